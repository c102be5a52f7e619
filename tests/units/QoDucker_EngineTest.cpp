/*
 * Tests the ducker inside the master-out engine, which lowers a wet signal's gain as a key signal
 * rises above a -40 dB threshold. DuckRig builds both parameter stores, switches the ducker on at
 * full sensitivity, prepares the master and then calls applyDucking directly. The wet block is
 * 1.0, so the wet output is the gain itself. The key is the dry signal unless ducker_sc selects
 * the side chain. The tests cover the knob laws, prepared coefficients, settled gains, attack and
 * release times, key selection, non-finite keys, channel limits, the off state, re-preparation and
 * blocks longer than prepared.
 */
#include "units/QoMasterOutEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace qoducker_enginetest
{
namespace
{
// Ratio factor the tests expect the ducker to hold; the settled gain in dB is (ratio - 1) times
// the dB above threshold.
constexpr double ratio = 0.02003467;

// Wet gain for a key magnitude settled long enough, from the ducker's law.
double settledGain (double keyMagnitude, double keyGain)
{
    const double v = keyMagnitude * keyGain;
    // A zero or negative product, or a level below -100 dB, counts as -100 dB, which lies under
    // the threshold and gives gain 1.
    const double level = v > 0 ? std::max (20.0 * std::log10 (v), -100.0) : -100.0;
    const double over = std::max (level + 40.0, 0.0);
    return std::pow (10.0, (ratio - 1.0) * over / 20.0);
}

// Exponential knob curve, 0 at x = 0 and 1 at x = 1; at 0.5 it is (sqrt(20) - 1) / 19 = 0.1827.
double expLaw (double x) { return (std::pow (20.0, x) - 1.0) / 19.0; }

struct DuckRig
{
    // masterData and duckData are declared before master, so they exist when they are passed to
    // its constructor.
    explicit DuckRig (double sampleRate = 44100.0, int blockSize = 256)
        : master (masterData, duckData), rate (sampleRate), n (blockSize)
    {
        masterData.createParamMap();
        duckData.createParamMap();
        // Ducker on and sensitivity at 1, a key gain of 1.94797, unless a test changes them.
        duckData.setParam ("ducker_onoff", 1.0f);
        duckData.setParam ("ducker_sens", 1.0f);
        master.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    }

    // Ducks `blocks` blocks of constant wet 1.0 with a constant key; returns the wet gain per sample.
    std::vector<float> run (int blocks, float dryKey, float sideKey = 0.0f, int sideChannels = 1, int wetChannels = 2)
    {
        std::vector<float> gains;
        // side always has at least one channel so the buffer is valid, while sideView can cut it
        // down to sideChannels, including 0.
        juce::AudioBuffer<float> wet (wetChannels, n), dry (2, n), side (std::max (sideChannels, 1), n);
        for (int b = 0; b < blocks; ++b)
        {
            // Inputs are refilled every block because applyDucking writes the wet buffer in place.
            for (int ch = 0; ch < wetChannels; ++ch)
                juce::FloatVectorOperations::fill (wet.getWritePointer (ch), 1.0f, n);
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (dry.getWritePointer (ch), dryKey, n);
            for (int ch = 0; ch < side.getNumChannels(); ++ch)
                juce::FloatVectorOperations::fill (side.getWritePointer (ch), sideKey, n);

            juce::dsp::AudioBlock<float> w (wet), d (dry), s (side);
            auto sideView = s.getSubsetChannelBlock (0, (size_t) sideChannels);
            master.ducker.applyDucking (w, d, sideView);
            for (int i = 0; i < n; ++i)
            {
                // With a wet input of 1.0 the sample is the applied gain, and channel 1 must carry
                // the same gain.
                gains.push_back (wet.getSample (0, i));
                if (wetChannels > 1)
                {
                    EXPECT_EQ (wet.getSample (1, i), wet.getSample (0, i));
                }
            }
        }
        return gains;
    }

    MasterOutData masterData;
    DuckData duckData;
    QoMasterOutEngine master;
    double rate;
    int n;
};

// Worked: key * 1.94797 = 0.1, which is -20 dB.
const float keyForOver20 = (float) (0.1 / 1.94797); // 20 dB above -40 dB at sensitivity 1
} // namespace

TEST (QoDucker_Engine, LawsAndPreparedCoefficients)
{
    // Key gain law: 0 at knob 0 and expLaw(knob) * 1.95 in between, e.g. 0.1827 * 1.95 = 0.3563 at
    // 0.5.
    EXPECT_NEAR (QoDucker_Engine::keyGainFor (1.0f), 1.94797, 1e-5);
    EXPECT_EQ (QoDucker_Engine::keyGainFor (0.0f), 0.0f);
    EXPECT_NEAR (QoDucker_Engine::keyGainFor (0.5f), expLaw (0.5) * 1.95, 1e-4);
    // Attack spans 3..500 ms, with expLaw(0.5) * 497 + 3 = 93.82 ms; release spans 30..2000 ms.
    EXPECT_NEAR (QoDucker_Engine::attackMsFor (0.0f), 3.0, 1e-4);
    EXPECT_NEAR (QoDucker_Engine::attackMsFor (1.0f), 500.0, 1e-2);
    EXPECT_NEAR (QoDucker_Engine::attackMsFor (0.5f), 93.82, 1e-2);
    EXPECT_NEAR (QoDucker_Engine::releaseMsFor (0.0f), 30.0, 1e-4);
    EXPECT_NEAR (QoDucker_Engine::releaseMsFor (1.0f), 2000.0, 0.05);

    DuckRig rig;
    const auto& d = rig.master.ducker;
    // 4410 and 22050 samples are 100 ms and 500 ms at 44.1 kHz, the times a freshly prepared
    // ducker uses.
    EXPECT_NEAR (d.attackCoef, std::exp (-4.6051702 / 4410.0), 1e-6);
    EXPECT_NEAR (d.releaseCoef, std::exp (-4.6051702 / 22050.0), 1e-6);
    EXPECT_NEAR (d.attackCoef, 0.998956, 1e-6);
    EXPECT_NEAR (d.releaseCoef, 0.999791, 1e-6);
    EXPECT_FLOAT_EQ (d.ratioFactor, 0.02003467f);
    EXPECT_FLOAT_EQ (d.thresholdDb, -40.0f);
    // The work block is sized to the prepared two channels and 256 samples.
    EXPECT_EQ (d.workBlock.getNumChannels(), 2u);
    EXPECT_EQ (d.workBlock.getNumSamples(), 256u);
}

TEST (QoDucker_Engine, SteadyStateGainForAConstantKey)
{
    struct Row
    {
        float sensitivity, key;
    };
    // Sensitivity 0 gives key gain 0 and so gain 1; key 0.001 at sensitivity 1 is about -54 dB,
    // below the threshold, also gain 1.
    const Row rows[] = { { 1.0f, keyForOver20 }, { 1.0f, 0.5f }, { 0.5f, 0.1f }, { 1.0f, 0.001f }, { 0.0f, 1.0f } };
    for (const auto& r : rows)
    {
        DuckRig rig;
        rig.duckData.setParam ("ducker_sens", r.sensitivity);
        // Attack at knob 0 is 3 ms, so 400 blocks of 256 samples are far past settling.
        rig.duckData.setParam ("ducker_atk", 0.0f);
        const auto g = rig.run (400, r.key);
        // Uses 1.94797 at full sensitivity and expLaw * 1.95 otherwise, the same split the key
        // gain law shows.
        const double keyGain = r.sensitivity == 1.0f ? 1.94797 : expLaw (r.sensitivity) * 1.95;
        EXPECT_NEAR (g.back(), settledGain (r.key, keyGain), 1e-3) << r.sensitivity << " " << r.key;
    }
    // The worked example: 20 dB over the threshold settles at 0.1047.
    DuckRig rig;
    EXPECT_NEAR (rig.run (800, keyForOver20).back(), 0.1047, 5e-4);
}

TEST (QoDucker_Engine, AttackAndReleaseTimes)
{
    for (float knob : { 0.0f, 0.3f, 0.7f })
    {
        // At 48 kHz, 48 samples per ms turn the times into sample counts.
        DuckRig rig (48000.0);
        rig.duckData.setParam ("ducker_atk", knob);
        rig.duckData.setParam ("ducker_rel", knob);
        // Worked for knob 0.3: expLaw = (20^0.3 - 1) / 19 = 0.0767, so attack = 41.1 ms, about
        // 1972 samples.
        const double attackMs = expLaw (knob) * 497.0 + 3.0;
        const double releaseMs = expLaw (knob) * 1970.0 + 30.0;

        // The reduction in dB covers 99 % of its step in the attack time, and decays to 1 % in the release time.
        const auto up = rig.run ((int) (attackMs * 48 * 2 / 256) + 4, keyForOver20);
        const double fullDb = 20.0 * std::log10 (settledGain (keyForOver20, 1.94797));
        size_t reached = 0;
        // Counts samples until the reduction in dB first reaches 99 % of the settled reduction.
        while (reached < up.size() && 20.0 * std::log10 (up[reached]) > 0.99 * fullDb)
            ++reached;
        EXPECT_NEAR ((double) reached, attackMs * 48.0, 2.0) << knob;

        // 400 more blocks settle the full reduction before the key drops to 0.
        rig.run (400, keyForOver20);
        const auto down = rig.run ((int) (releaseMs * 48 * 2 / 256) + 4, 0.0f);
        size_t released = 0;
        // Counts samples until the reduction falls under 1 % of the settled one.
        while (released < down.size() && 20.0 * std::log10 (down[released]) < 0.01 * fullDb)
            ++released;
        EXPECT_NEAR ((double) released, releaseMs * 48.0, 2.0) << knob;
    }
}

// With ducker_sc off the dry signal is the key and the side chain is ignored; with it on the roles
// swap; a two-channel side chain keys on its larger magnitude.
TEST (QoDucker_Engine, DryKeyVersusSideChainKey)
{
    {
        DuckRig rig;
        EXPECT_NEAR (rig.run (100, 0.0f, 0.5f).back(), 1.0f, 1e-6) << "side chain ignored while the dry signal keys";
    }
    {
        DuckRig rig;
        rig.duckData.setParam ("ducker_sc", 1.0f);
        EXPECT_NEAR (rig.run (400, 0.0f, 0.5f).back(), settledGain (0.5, 1.94797), 1e-3);
    }
    {
        DuckRig rig;
        rig.duckData.setParam ("ducker_sc", 1.0f);
        EXPECT_NEAR (rig.run (100, 0.5f, 0.0f).back(), 1.0f, 1e-6) << "dry ignored while the side chain keys";
    }
    {
        // A stereo key uses the larger magnitude of its two channels.
        DuckRig rig;
        rig.duckData.setParam ("ducker_sc", 1.0f);
        // Side chain magnitudes of 0.01 and 0.3 settle the gain on 0.3; the sign of -0.3 plays no
        // part.
        juce::AudioBuffer<float> wet (2, 256), dry (2, 256), side (2, 256);
        for (int b = 0; b < 400; ++b)
        {
            wet.clear();
            dry.clear();
            juce::FloatVectorOperations::fill (wet.getWritePointer (0), 1.0f, 256);
            juce::FloatVectorOperations::fill (wet.getWritePointer (1), 1.0f, 256);
            juce::FloatVectorOperations::fill (side.getWritePointer (0), 0.01f, 256);
            juce::FloatVectorOperations::fill (side.getWritePointer (1), -0.3f, 256);
            juce::dsp::AudioBlock<float> w (wet), d (dry), s (side);
            rig.master.ducker.applyDucking (w, d, s);
        }
        EXPECT_NEAR (wet.getSample (1, 255), settledGain (0.3, 1.94797), 1e-3);
    }
}

TEST (QoDucker_Engine, MissingSideChainChannelDoesNotDuck)
{
    DuckRig rig;
    rig.duckData.setParam ("ducker_sc", 1.0f);
    // sideChannels 0 gives an empty side view, so with the side chain selected nothing keys, even
    // though the dry signal is at 0.9.
    const auto g = rig.run (50, 0.9f, 0.9f, 0);
    for (float v : g)
        ASSERT_EQ (v, 1.0f);
}

TEST (QoDucker_Engine, RecoversAfterNonFiniteKeySamples)
{
    // Infinity and NaN each go into one sample of an otherwise steady key.
    for (float bad : { std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() })
    {
        DuckRig rig;
        rig.duckData.setParam ("ducker_rel", 0.0f); // 30 ms
        // Brings the gain to its settled 0.1047 before the bad sample.
        rig.run (200, keyForOver20);

        juce::AudioBuffer<float> wet (2, 256), dry (2, 256);
        juce::FloatVectorOperations::fill (wet.getWritePointer (0), 1.0f, 256);
        juce::FloatVectorOperations::fill (wet.getWritePointer (1), 1.0f, 256);
        juce::FloatVectorOperations::fill (dry.getWritePointer (0), keyForOver20, 256);
        juce::FloatVectorOperations::fill (dry.getWritePointer (1), keyForOver20, 256);
        // Sample 10 of channel 0 carries the non-finite value.
        dry.setSample (0, 10, bad);
        // A default AudioBlock has no channels and serves as the empty side chain.
        juce::dsp::AudioBlock<float> w (wet), d (dry), none;
        rig.master.ducker.applyDucking (w, d, none);
        EXPECT_TRUE (std::isfinite (rig.master.ducker.envelopeDb));
        for (int i = 0; i < 256; ++i)
            ASSERT_TRUE (std::isfinite (wet.getSample (0, i))) << i;

        // Afterwards the ducker still settles at 0.1047 and, with the 30 ms release, returns to 1
        // within 100 blocks.
        EXPECT_NEAR (rig.run (200, keyForOver20).back(), 0.1047, 5e-4) << "keeps ducking";
        EXPECT_NEAR (rig.run (100, 0.0f).back(), 1.0f, 1e-5) << "and lets go";
    }
}

TEST (QoDucker_Engine, OneChannelWetBlockIsLeftAlone)
{
    DuckRig rig;
    // A one-channel wet block: the gain and the envelope stay untouched even with a 0.5 dry key.
    const auto g = rig.run (20, 0.5f, 0.0f, 1, 1);
    for (float v : g)
        ASSERT_EQ (v, 1.0f);
    EXPECT_EQ (rig.master.ducker.envelopeDb, 0.0f);
}

TEST (QoDucker_Engine, OffLeavesWetAndEnvelope)
{
    DuckRig rig;
    rig.run (100, 0.5f);
    // The envelope after ducking, which must stay frozen once the ducker is off.
    const float env = rig.master.ducker.envelopeDb;
    ASSERT_GT (env, 0.0f);
    // When off, the wet signal passes unchanged and the envelope keeps its value.
    rig.duckData.setParam ("ducker_onoff", 0.0f);
    for (float v : rig.run (10, 0.5f))
        ASSERT_EQ (v, 1.0f);
    EXPECT_EQ (rig.master.ducker.envelopeDb, env);
}

TEST (QoDucker_Engine, NewPreparationUsesTheKnobTimes)
{
    DuckRig rig;
    rig.duckData.setParam ("ducker_atk", 0.0f);
    rig.duckData.setParam ("ducker_rel", 1.0f);
    // One call before and one after re-preparing at 48 kHz; the coefficients must then come from
    // the knob times (3 ms, 2000 ms), not from the 100 ms and 500 ms of the first preparation.
    rig.run (1, 0.0f);
    rig.master.prepare ({ 48000.0, 512, 2 });
    rig.run (1, 0.0f);
    const auto& d = rig.master.ducker;
    EXPECT_NEAR (d.attackMs, 3.0f, 1e-4);
    EXPECT_NEAR (d.releaseMs, 2000.0f, 0.05);
    // Coefficients recomputed at 48 samples per ms.
    EXPECT_NEAR (d.attackCoef, std::exp (-4.6051702 / (3.0 * 48.0)), 1e-6);
    EXPECT_NEAR (d.releaseCoef, std::exp (-4.6051702 / (2000.0 * 48.0)), 1e-6);
}

TEST (QoDucker_Engine, BlockLongerThanPreparedIsDuckedInPieces)
{
    // Prepared for 64 samples, then given 1000-sample blocks, longer than the work block; the gain
    // must still settle at 0.1047.
    DuckRig rig (44100.0, 64);
    juce::AudioBuffer<float> wet (2, 1000), dry (2, 1000);
    for (int b = 0; b < 100; ++b)
    {
        juce::FloatVectorOperations::fill (wet.getWritePointer (0), 1.0f, 1000);
        juce::FloatVectorOperations::fill (wet.getWritePointer (1), 1.0f, 1000);
        juce::FloatVectorOperations::fill (dry.getWritePointer (0), keyForOver20, 1000);
        juce::FloatVectorOperations::fill (dry.getWritePointer (1), keyForOver20, 1000);
        juce::dsp::AudioBlock<float> w (wet), d (dry), none;
        rig.master.ducker.applyDucking (w, d, none);
    }
    EXPECT_NEAR (wet.getSample (1, 999), 0.1047, 5e-4);
}
} // namespace qoducker_enginetest
