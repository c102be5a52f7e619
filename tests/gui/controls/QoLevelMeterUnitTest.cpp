#include "MeterTestSupport.h"

#include "gui/controls/QoLevelMeterUnit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>

// Named per file: the test files compile in batches, which share one scope.
namespace qolevelmeterunittest
{
using metertest::constantBlock;

namespace
{
// Waits on the message thread, pumping its loop, until the condition holds or 10 s pass.
template <typename Condition>
bool pumpUntil (Condition condition)
{
    const auto giveUp = juce::Time::getMillisecondCounter() + 10000;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > giveUp)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

// Feeds both meters like the audio thread does, until told to stop.
class AudioWriter
{
public:
    AudioWriter (QoMeter& l, QoMeter& r, float levelToWrite) : left (l), right (r), level (levelToWrite) {}
    ~AudioWriter() { stop(); }

    void start()
    {
        thread = std::thread ([this] {
            const auto block = constantBlock (512, level);
            while (! shouldStop.load())
            {
                left.copySamples (block.data(), (int) block.size());
                right.copySamples (block.data(), (int) block.size());
                blocksWritten.fetch_add (1);
                std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
        });
    }

    void stop()
    {
        shouldStop.store (true);
        if (thread.joinable())
            thread.join();
    }

    std::atomic<int> blocksWritten { 0 };

private:
    QoMeter& left;
    QoMeter& right;
    const float level;
    std::atomic<bool> shouldStop { false };
    std::thread thread;
};

// Thread::getPriority() is protected; a member pointer taken through a subclass reads it on any thread object.
struct PriorityPeek : juce::Thread
{
    static Priority of (const juce::Thread& t) { return (t.*(&PriorityPeek::getPriority))(); }
};

// Records, on the first analysis, the thread that runs it. The test waits on the latch, not on a
// level: the meters' own timer decays the held peak, so a level is there only for a moment.
struct ThreadProbeMeter : QoMeter
{
    juce::WaitableEvent analysed { true };
    const juce::Thread* thread = nullptr;
    juce::Thread::Priority priority = juce::Thread::Priority::normal;

    void process() override
    {
        if (! analysed.wait (0))
        {
            thread = juce::Thread::getCurrentThread();
            if (thread != nullptr)
                priority = PriorityPeek::of (*thread); // JUCE allows asking only on the thread itself
            analysed.signal();
        }
        QoMeter::process();
    }
};
} // namespace

TEST (QoLevelMeterUnit, LayoutSplitsTheInnerAreaBetweenTheMeters)
{
    struct Case { int w, h; juce::Rectangle<int> left, right; const char* why; };
    const Case cases[] = {
        { 100, 60, { 1, 1, 47, 58 }, { 52, 1, 47, 58 }, "inner 98 x 58, e = 51, gap of 4" },
        { 10, 40, { 1, 1, 4, 38 }, { 5, 1, 4, 38 }, "e = trunc(8 * 0.53) = 4, no gap" },
        { 2, 2, { 1, 1, 0, 0 }, { 1, 1, 0, 0 }, "no inner area" },
        { 1, 50, { 1, 1, 0, 48 }, { 1, 1, 0, 48 }, "narrower than the frame" },
        { 0, 0, { 1, 1, 0, 0 }, { 1, 1, 0, 0 }, "empty unit" },
    };

    QoMeter left, right;
    QoLevelMeterUnit unit (left, right);
    for (const auto& c : cases)
    {
        unit.setSize (c.w, c.h);
        EXPECT_EQ (left.getBounds(), c.left) << c.why;
        EXPECT_EQ (right.getBounds(), c.right) << c.why;
    }

    EXPECT_EQ (left.getParentComponent(), &unit);
    EXPECT_EQ (right.getParentComponent(), &unit);
    EXPECT_TRUE (left.isVisible() && right.isVisible());
    bool childClicks = true, ownClicks = true;
    left.getInterceptsMouseClicks (ownClicks, childClicks);
    EXPECT_FALSE (ownClicks || childClicks) << "clicks fall through to the unit";
}

TEST (QoLevelMeterUnit, PaintsItsBackgroundAroundTheMeters)
{
    QoMeter left, right;
    QoLevelMeterUnit unit (left, right);
    unit.setSize (100, 60);
    const auto image = unit.createComponentSnapshot (unit.getLocalBounds(), true, 1.0f);
    guitest::writePng (image, "level_meter_unit_100x60");

    const juce::uint32 unitBackground = 0xff767671; // theme colour 19 darkened by 0.2
    EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), unitBackground);
    EXPECT_EQ (image.getPixelAt (49, 30).getARGB(), unitBackground) << "the gap between the meters";
    // Unit row 31 is meter row 30, clear of the antialiased separator at 28.5.
    EXPECT_EQ (image.getPixelAt (24, 31).getARGB(), 0xff484844u) << "an unlit segment of the left meter";
    EXPECT_EQ (image.getPixelAt (75, 31).getARGB(), 0xff484844u) << "an unlit segment of the right meter";
}

// What the thread does in each slice is QoMeterBallistics' business; here, that the unit starts
// it with both meters as clients at the lowest priority. On Linux JUCE 7 records the priority but
// schedules every thread it starts like a normal one (it passes no priority to the system), so
// the latch below waits on an ordinary thread, never on an idle-class one.
TEST (QoLevelMeterUnit, RunsTheLowestPriorityMeterThread)
{
    ThreadProbeMeter left, right;
    QoLevelMeterUnit unit (left, right);
    const auto& thread = unit.getMeterThread();

    EXPECT_EQ (thread.getThreadName(), "Meter Thread");
    EXPECT_TRUE (thread.isThreadRunning());
    ASSERT_EQ (thread.getNumClients(), 2);
    EXPECT_EQ (thread.getClient (0), &left);
    EXPECT_EQ (thread.getClient (1), &right);

    const auto block = constantBlock (512, 0.5f);
    left.copySamples (block.data(), 512);
    ASSERT_TRUE (left.analysed.wait (60000)) << "the meter thread never ran";
    EXPECT_EQ (left.thread, &thread);
    EXPECT_EQ (left.priority, juce::Thread::Priority::background);
}

TEST (QoLevelMeterUnit, DestroyedWhileTheAudioThreadWritesAndRebuiltLater)
{
    QoMeter left, right;
    AudioWriter writer (left, right, 1.0f);
    writer.start();

    auto unit = std::make_unique<QoLevelMeterUnit> (left, right);
    unit->setSize (100, 60);
    // Let some blocks arrive while the unit and its thread exist (the writer runs at normal priority).
    const int writtenAtOpen = writer.blocksWritten.load();
    ASSERT_TRUE (pumpUntil ([&] { return writer.blocksWritten.load() > writtenAtOpen + 10; }));

    unit.reset();
    EXPECT_EQ (left.getParentComponent(), nullptr);
    EXPECT_EQ (right.getParentComponent(), nullptr);

    // Blocks keep arriving, but nothing analyses them any more: whatever the thread had
    // raised decays to nothing lit, and stays there.
    const int writtenAtClose = writer.blocksWritten.load();
    for (int tick = 0; tick < 250; ++tick)
    {
        left.timerCallback();
        right.timerCallback();
    }
    ASSERT_TRUE (pumpUntil ([&] { return writer.blocksWritten.load() > writtenAtClose + 10; }));
    left.timerCallback();
    right.timerCallback();
    EXPECT_EQ (left.getLitCount(), 0);
    EXPECT_EQ (right.getLitCount(), 0);
    EXPECT_LT (left.getHeldPeak(), 1.0e-10f);

    // A later editor's unit serves the same meters again, on a thread of its own.
    unit = std::make_unique<QoLevelMeterUnit> (left, right);
    const auto& thread = unit->getMeterThread();
    EXPECT_TRUE (thread.isThreadRunning());
    ASSERT_EQ (thread.getNumClients(), 2);
    EXPECT_EQ (thread.getClient (0), &left);
    EXPECT_EQ (thread.getClient (1), &right);

    unit.reset();
    writer.stop();
}

// Every thread of the meters at once: run under ThreadSanitizer (scripts/test --tsan).
TEST (QoLevelMeterUnitThreads, WritersMeterThreadAndMessageThreadRunTogether)
{
    QoMeter left, right;
    std::atomic<bool> stop { false };

    std::thread audio ([&] {
        std::mt19937 rng (7);
        std::uniform_int_distribution<int> sizes (0, 1100);
        std::uniform_real_distribution<float> values (-2.0f, 2.0f);
        std::vector<float> block (1100);
        int round = 0;
        while (! stop.load())
        {
            for (auto& s : block)
                s = values (rng);
            if (++round % 17 == 0)
                block[(size_t) sizes (rng) % block.size()] = std::numeric_limits<float>::quiet_NaN();
            const int n = sizes (rng);
            left.copySamples (block.data(), n);
            right.copySamples (block.data(), n);
        }
    });

    // The other writers: not for the audio thread, but they may run beside it and the meter thread.
    std::thread control ([&] {
        std::vector<float> a (2048, 0.25f), b (2048, -0.75f), c (2048, 0.5f);
        float* channels[] = { a.data(), b.data(), c.data() };
        int round = 0;
        while (! stop.load())
        {
            ++round;
            left.copySamples (channels, 256 + (round * 97) % 1792, 1 + round % 3);
            right.copyPeakValue ((float) (round % 10) * 0.1f);
            std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
    });

    auto unit = std::make_unique<QoLevelMeterUnit> (left, right);
    for (int i = 0; i < 400; ++i)
    {
        if (i % 100 == 99)
        {
            // The editor closes before the next one opens: one meter thread at a time.
            unit.reset();
            unit = std::make_unique<QoLevelMeterUnit> (left, right);
        }
        if (i % 10 == 0)
            unit->setSize (i % 30 == 0 ? 2 : 40 + i % 60, 30 + i % 90);

        left.timerCallback();
        right.timerCallback();
        const auto image = unit->createComponentSnapshot (unit->getLocalBounds(), true, 1.0f);
        juce::ignoreUnused (image);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1); // the meters' own 35 ms timers
    }
    unit.reset();

    stop.store (true);
    audio.join();
    control.join();

    // No check of what the meter thread analysed in the meantime: that depends on how the machine
    // schedules it. The point here is that all the threads may run together safely.
    for (auto* meter : { &left, &right })
    {
        EXPECT_TRUE (std::isfinite (meter->getHeldPeak()));
        EXPECT_GE (meter->getHeldPeak(), 0.0f);
    }
}
} // namespace qolevelmeterunittest
