#include "units/QoMod_MpeEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace qomod_mpeenginetest
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr double pi = 3.141592653589793;

// The text a saved state carries for a curve.
juce::String encodeCurve (const std::vector<float>& values)
{
    juce::MemoryBlock block (values.data(), values.size() * sizeof (float));
    return block.toBase64Encoding();
}

struct Rig
{
    explicit Rig (std::function<void (MpeData&)> setUp)
    {
        record.createParamMap (0);
        setUp (record);
        engine = std::make_unique<QoMod_MpeEngine> (record, 0);
        engine->initialize();
        engine->prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    }

    std::vector<float> render (float ppq = 0.0f, bool playing = false, int n = blockSize)
    {
        std::vector<float> out ((size_t) n, -5.0f);
        float* ptr = out.data();
        juce::dsp::AudioBlock<float> block (&ptr, 1, (size_t) n), none;
        engine->processBlock (block, none, none, ppq, playing, -1, false, n);
        return out;
    }

    MpeData record;
    std::unique_ptr<QoMod_MpeEngine> engine;
};

// The record's division number r selects division 26 - r; rates of divisions at 120 bpm.
constexpr double hz64th = 32.0, hz16by1 = 0.03125, hzDottedQuarter = 4.0 / 3.0;
} // namespace

TEST (QoMod_MpeEngine, RateLaws)
{
    struct Case { bool sync; float freeRate, division, tempo; double expected; };
    const Case cases[] = {
        { false, 0.0f, 0, 120, 0.01 },
        { false, 0.5f, 0, 120, 0.01 * std::sqrt (1000.0) },  // 0.3162 Hz
        { false, 1.0f, 0, 120, 10.0 },
        { false, 5.0f, 0, 120, 10.0 },                        // free rate limited to 1
        { true, 0.5f, 0, 120, hz64th },                       // division 0: the 27th row
        { true, 0.5f, 26, 120, hz16by1 },                     // division 26: the first row
        { true, 0.5f, 14, 120, hzDottedQuarter },             // row 12, "1/4D"
        { true, 0.5f, 0, 90, hz64th * 0.75 },
        { true, 0.5f, 40, 120, hz16by1 },                     // division limited to 26
        { true, 0.5f, -3, 120, hz64th },
    };
    for (const auto& c : cases)
    {
        Rig rig ([&] (MpeData& d) {
            d.sync = c.sync;
            d.freeRate = c.freeRate;
            d.syncedRate = c.division;
        });
        rig.engine->setBpm (c.tempo);
        rig.render();
        EXPECT_NEAR (rig.engine->getPhasor().getRate(), c.expected, c.expected * 1e-5)
            << "sync " << c.sync << " free " << c.freeRate << " division " << c.division << " at " << c.tempo;
    }
}

TEST (QoMod_MpeEngine, SetBpmEdges)
{
    struct Case { float bpm; double tempo; };
    const Case cases[] = {
        { 90, 90 }, { 0, 120 }, { -5, 120 }, { std::numeric_limits<float>::quiet_NaN(), 120 }, { 4, 10 }, { 10, 10 },
    };
    for (const auto& c : cases)
    {
        Rig synced ([] (MpeData& d) { d.sync = true; d.syncedRate = 12.0f; }); // row 14, "1/4": 2 Hz at 120
        synced.render();
        synced.engine->setBpm (c.bpm);
        EXPECT_EQ (synced.engine->getPhasor().getTempo(), (float) c.tempo) << c.bpm;
        EXPECT_NEAR (synced.engine->getPhasor().getRate(), 2.0 * c.tempo / 120.0, 1e-5) << "synced rate follows at once";

        Rig free ([] (MpeData& d) { d.freeRate = 1.0f; });
        free.render();
        free.engine->setBpm (c.bpm);
        EXPECT_NEAR (free.engine->getPhasor().getRate(), 10.0, 1e-4) << "a free rate ignores the tempo";
    }
}

// Output sample = curve read at phase * 1023 with linear interpolation.
TEST (QoMod_MpeEngine, CurveIsLoopedAtTheRate)
{
    std::vector<float> curve (1024);
    for (size_t k = 0; k < curve.size(); ++k)
        curve[k] = (float) (0.5 + 0.45 * std::sin (2.0 * pi * 3.0 * (double) k / 1024.0) + (k % 2 == 0 ? 0.01 : 0.0));

    Rig rig ([] (MpeData& d) { d.freeRate = 1.0f; });
    EXPECT_EQ (rig.render(), std::vector<float> ((size_t) blockSize, 0.0f)) << "all zeros until a curve arrives";

    rig.record.setMpEnvTableStateFromString (encodeCurve (curve));
    int sample = blockSize;
    for (int b = 0; b < 40; ++b)
    {
        const auto out = rig.render();
        for (int i = 0; i < blockSize; ++i, ++sample)
        {
            const double phase = std::fmod (sample * 10.0 / sampleRate, 1.0);
            if (phase > 0.9999 || phase < 0.0001)
                continue; // right at the wrap a rounding step either way jumps to the other end
            const double x = phase * 1023.0;
            const auto k = (size_t) x;
            const double expected = curve[k] + (curve[k + 1] - curve[k]) * (x - (double) k);
            ASSERT_NEAR (out[(size_t) i], expected, 5e-4) << "sample " << sample;
        }
    }

    // Phase 0.5 (the first division synced, ppq 32) reads halfway between points 511 and 512.
    std::vector<float> spike (1024, 0.0f);
    spike[511] = 0.2f;
    spike[512] = 0.8f;
    Rig synced ([] (MpeData& d) { d.sync = true; d.syncedRate = 26.0f; });
    synced.record.setMpEnvTableStateFromString (encodeCurve (spike));
    EXPECT_NEAR (synced.render (32.0f, true)[0], 0.5, 1e-6);
}

TEST (QoMod_MpeEngine, DisplayPostsAtMostEvery1000Samples)
{
    Rig rig ([] (MpeData& d) { d.freeRate = 1.0f; });
    rig.record.displayPhase = -1.0;

    rig.render();
    const double first = rig.record.displayPhase.load();
    const double phaseAfterFirst = blockSize * 10.0 / sampleRate;
    EXPECT_GE (first, phaseAfterFirst - 1e-6) << "the first block posts at once";
    EXPECT_LT (first, phaseAfterFirst + 1.1e-5) << "plus an offset below 1e-5";

    for (int b = 0; b < 3; ++b)
    {
        rig.render(); // 768 samples since the post
        EXPECT_EQ (rig.record.displayPhase.load(), first);
    }
    rig.render(); // 1024
    EXPECT_NEAR (rig.record.displayPhase.load(), 5 * blockSize * 10.0 / sampleRate, 1.1e-5);
}

// A writer replacing the curve while the engine renders: every block is read
// from one whole curve, never from a half-written one.
TEST (QoMod_MpeEngine, NewCurvesArriveWholeBetweenBlocks)
{
    const auto low = encodeCurve (std::vector<float> (1024, 0.25f));
    const auto high = encodeCurve (std::vector<float> (1024, 0.75f));

    Rig rig ([] (MpeData& d) { d.freeRate = 1.0f; });
    rig.record.setMpEnvTableStateFromString (low);
    EXPECT_EQ (rig.render()[0], 0.25f) << "a curve flagged between blocks is used from the next block's first sample";

    std::atomic<bool> done { false };
    std::atomic<int> written { 0 };
    std::thread writer ([&] {
        for (int i = 0; ! done.load(); ++i)
        {
            rig.record.setMpEnvTableStateFromString (i % 2 == 0 ? high : low);
            ++written;
        }
    });

    // Runs until both curves have come through a few times; on a busy machine the
    // writer may need a while to get going, hence the generous bound.
    int changes = 0;
    float last = 0.25f;
    const auto giveUp = juce::Time::getMillisecondCounter() + 20000;
    for (int b = 0; b < 3000 || (changes < 4 && juce::Time::getMillisecondCounter() < giveUp); ++b)
    {
        const auto out = rig.render();
        for (float x : out)
            ASSERT_EQ (x, out[0]) << "a mixed block in block " << b;
        ASSERT_TRUE (out[0] == 0.25f || out[0] == 0.75f);
        changes += out[0] != last ? 1 : 0;
        last = out[0];
        if (b % 64 == 0)
            std::this_thread::yield();
    }
    done = true;
    writer.join();
    EXPECT_GT (written.load(), 1);
    EXPECT_GE (changes, 4);
}
} // namespace qomod_mpeenginetest
