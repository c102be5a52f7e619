#include "engine/HostStateBridge.h"
#include "engine/MessageThreadStallProbe.h"
#include "engine/ProcessorTestSupport.h"
#include "params/QoSafeXml.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sys/resource.h>

// Named per file: the test files compile in batches, which share one scope.
namespace hoststatebridgetest
{
using tarnix::test::chunkWithText;
using tarnix::test::feedbackOf;
using tarnix::test::runMessageLoop;
using tarnix::test::rawValues;
using tarnix::test::stateNamed;
using tarnix::test::textOf;
using tarnix::test::whileMessageThreadHeld;

using HostStateBridgeTest = tarnix::test::AfterAnyStallTest;

TEST_F (HostStateBridgeTest, AParkedRestoreIsDroppedOnlyOnceApplied)
{
    int applied = 0;
    HostStateBridge bridge ([&] { ++applied; });
    auto parkText = [&] (const juce::String& text) {
        bridge.park ({ std::make_unique<juce::XmlElement> ("TARNIXFREE"), text });
    };

    parkText ("first");
    const auto first = bridge.parked();
    ASSERT_NE (first, nullptr);
    parkText ("second");
    // The first was applied while the second arrived: the second stays parked.
    bridge.parkedApplied (first);
    ASSERT_NE (bridge.parked(), nullptr);
    EXPECT_EQ (bridge.parked()->text, "second");

    runMessageLoop (20);
    EXPECT_EQ (applied, 1) << "one message applies whatever is parked by then";
    bridge.parkedApplied (bridge.parked());
    EXPECT_EQ (bridge.parked(), nullptr);

    parkText ("third");
    bridge.dropParked();
    EXPECT_EQ (bridge.parked(), nullptr);
}

// Eight instances restored on a host thread while the message thread is held: one wait in all,
// each save meanwhile returns that instance's own state, and each state is in force once the
// message thread runs.
TEST_F (HostStateBridgeTest, EightInstancesRestoredDuringOneStall)
{
    constexpr int numInstances = 8;
    std::vector<std::unique_ptr<TarnixAudioProcessor>> instances;
    std::vector<juce::MemoryBlock> states;
    for (int i = 0; i < numInstances; ++i)
    {
        instances.push_back (std::make_unique<TarnixAudioProcessor>());
        states.push_back (stateNamed ("Instance " + juce::String (i), 0.1 + 0.1 * i));
    }
    const auto before = rawValues (*instances[0]);

    const auto waitsBefore = MessageThreadStallProbe::lockWaitsBegun();
    std::vector<juce::MemoryBlock> savedMeanwhile (numInstances);
    std::vector<std::vector<float>> valuesMeanwhile (numInstances);
    whileMessageThreadHeld ([&] {
        for (int i = 0; i < numInstances; ++i)
        {
            instances[(size_t) i]->setStateInformation (states[(size_t) i].getData(), (int) states[(size_t) i].getSize());
            valuesMeanwhile[(size_t) i] = rawValues (*instances[(size_t) i]);
            instances[(size_t) i]->getStateInformation (savedMeanwhile[(size_t) i]);
        }
    });
    EXPECT_EQ (MessageThreadStallProbe::lockWaitsBegun() - waitsBefore, 1u) << "only the first call waited";

    for (int i = 0; i < numInstances; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (valuesMeanwhile[(size_t) i], before) << "not applied while the message thread is held";
        EXPECT_TRUE (savedMeanwhile[(size_t) i] == states[(size_t) i]) << "a save meanwhile returns the host's state";
    }

    runMessageLoop();
    for (int i = 0; i < numInstances; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (instances[(size_t) i]->presetNameValue.toString(), "Instance " + juce::String (i));
        EXPECT_FLOAT_EQ (feedbackOf (*instances[(size_t) i]), (float) (0.1 + 0.1 * i));
    }
}

// A save that cannot have the lock while the message thread renames the preset, moves the order
// list and the preset path in a loop: it reads none of what that thread writes (run under
// ThreadSanitizer), and every save is a whole state of names that thread has set.
TEST_F (HostStateBridgeTest, ASaveThatCannotWaitReadsOnlyWhatTheMessageThreadKept)
{
    TarnixAudioProcessor processor;
    const juce::String eAcute (juce::CharPointer_UTF8 ("\xc3\xa9"));
    const juce::StringArray names { "Dub Echo", "Tape " + eAcute, "Ping > Pong", "Long" + juce::String::repeatedString ("x", 200) };
    const juce::StringArray orders { "TB:1 2 3 4 5 6", "TB:6 5 4 3 2 1", "TB:2 1 3 4 6 5" };
    const juce::StringArray paths { "/presets/a.zip", "/presets/" + eAcute + "/b.zip", "" };
    const auto waitsBefore = MessageThreadStallProbe::lockWaitsBegun();

    std::atomic<bool> savesDone { false };
    std::vector<juce::MemoryBlock> saves;
    std::thread host ([&] {
        for (int i = 0; i < 300; ++i)
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);
            saves.push_back (std::move (block));
        }
        savesDone = true;
    });
    // Busy, never returning to its loop until the saves are done.
    for (int i = 0; ! savesDone.load(); ++i)
    {
        processor.presetNameValue = names[i % names.size()];
        processor.uistateTree.setProperty ("procorder", orders[i % orders.size()], nullptr);
        processor.setCurrentPresetPath (paths[i % paths.size()]);
        processor.uistateTree.setProperty ("masterlock", i % 2, nullptr);
    }
    host.join();
    EXPECT_EQ (MessageThreadStallProbe::lockWaitsBegun() - waitsBefore, 1u);

    std::set<juce::String> seenNames;
    for (const auto& save : saves)
    {
        const auto text = textOf (save);
        ASSERT_TRUE (qo::safexml::isAcceptable (text)) << text.substring (0, 200);
        const auto element = qo::safexml::parse (text);
        ASSERT_NE (element, nullptr);
        const auto name = element->getStringAttribute ("presetName");
        EXPECT_TRUE (names.contains (name) || name == "Preset") << name;
        EXPECT_TRUE (orders.contains (element->getStringAttribute ("procorder")));
        EXPECT_TRUE (paths.contains (element->getStringAttribute ("lastPresetFolder")));
        seenNames.insert (name);
    }
    EXPECT_GT (seenNames.size(), 1u) << "the saves followed the renames";
}

// What a save returns while a restore is parked passes the gate and loads back to what the
// restore itself gives, even when the host's text holds what JUCE's writer would blow up.
TEST_F (HostStateBridgeTest, ASaveWhileARestoreIsParkedLoadsBack)
{
    struct Case
    {
        const char* what;
        juce::String name;
    };
    const Case cases[] = {
        { "16,000 raw e-acute in the name", juce::String::repeatedString (juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")), 16000) },
        { "a name of 3,000 newlines", juce::String::repeatedString ("\n", 3000) },
        { "a short plain name", "Dub" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TarnixAudioProcessor source;
        auto element = source.getXmlStateForSaveingPreset();
        element.setAttribute ("simpl_fb", 0.42);
        auto text = element.toString (juce::XmlElement::TextFormat().singleLine());
        text = text.replace ("presetName=\"Preset\"", "presetName=\"" + c.name + "\"");
        ASSERT_TRUE (qo::safexml::isAcceptable (text));
        const auto chunk = chunkWithText (text);

        TarnixAudioProcessor direct;
        direct.setStateInformation (chunk.getData(), (int) chunk.getSize());

        TarnixAudioProcessor parked;
        juce::MemoryBlock savedWhileParked;
        MessageThreadStallProbe::markMessageThreadStuck();
        whileMessageThreadHeld ([&] {
            parked.setStateInformation (chunk.getData(), (int) chunk.getSize());
            parked.getStateInformation (savedWhileParked);
        });
        EXPECT_TRUE (qo::safexml::isAcceptable (textOf (savedWhileParked))) << savedWhileParked.getSize() << " bytes";

        TarnixAudioProcessor reloaded;
        reloaded.setStateInformation (savedWhileParked.getData(), (int) savedWhileParked.getSize());
        runMessageLoop();
        for (auto* p : { &reloaded, &parked })
        {
            EXPECT_EQ (rawValues (*p), rawValues (direct));
            EXPECT_EQ (p->presetNameValue.toString(), direct.presetNameValue.toString());
        }
    }
}
} // namespace hoststatebridgetest

// The sanitizers reserve far more address space than a limit on it would leave them.
#if ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
namespace hoststatebridgetest
{
namespace
{
long addressSpaceInUse()
{
    std::ifstream status ("/proc/self/status");
    std::string line;
    while (std::getline (status, line))
        if (line.rfind ("VmSize:", 0) == 0)
            return std::stol (line.substr (7)) * 1024;
    return 0;
}

// No thread can be started (the address space is used up): the wait for the message thread
// cannot be bounded, so the restore is parked at once, and nothing is thrown into the host.
// Returns the child's exit code: 0 when all holds.
int restoreWithNoThreadToBeHad()
{
    TarnixAudioProcessor processor;
    const auto chunk = stateNamed ("Parked", 0.75);
    const auto before = rawValues (processor);
    std::atomic<bool> go { false };
    int outcome = 0;
    juce::MemoryBlock saved;
    std::thread host ([&] {
        std::vector<char> warmUp (1 << 20, 1); // this thread's heap, before the limit
        while (! go.load())
            std::this_thread::yield();
        try
        {
            processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
            processor.getStateInformation (saved);
            outcome = 1;
        }
        catch (...)
        {
            outcome = 2;
        }
    });
    // Threads started from now on ask for a stack larger than what is left.
    pthread_attr_t attributes;
    pthread_attr_init (&attributes);
    pthread_attr_setstacksize (&attributes, 16 << 20);
    pthread_setattr_default_np (&attributes);
    rlimit limit {};
    limit.rlim_cur = (rlim_t) addressSpaceInUse() + (6 << 20);
    limit.rlim_max = RLIM_INFINITY;
    if (setrlimit (RLIMIT_AS, &limit) != 0)
        return 3;
    go = true;
    host.join();
    if (outcome != 1)
        return 10 + outcome;
    if (! (saved == chunk) || rawValues (processor) != before)
        return 4;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    return processor.presetNameValue.toString() == "Parked" ? 0 : 5;
}
} // namespace

TEST (HostStateBridgeDeathTest, WithNoThreadToBeHadARestoreIsParkedAndNothingThrows)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (std::_Exit (restoreWithNoThreadToBeHad()), ::testing::ExitedWithCode (0), "");
}
} // namespace hoststatebridgetest
#endif
