/*
 * Tests the amp engine's volume law, linear balance and gain ramps by feeding blocks of constant
 * 1.0, so each output sample is the gain applied. AmpRig prepares the engine once and reuses its
 * buffer across calls. Balance gains start at 0 on a fresh engine, so most tests first settle with
 * one long block and only then measure.
 */
#include "units/QoAmpEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace qoampenginetest
{
namespace
{
// The volume law written out from its definition.
double volumeDb (double v) { return v < 0.5 ? 32.0 * std::pow (2.0 * v, 0.4) - 32.0 : 32.0 * v - 16.0; }
// Converts dB to linear amplitude, e.g. +16 dB to 6.3096 and -32 dB to 0.02512.
double dbToGain (double db) { return std::pow (10.0, db / 20.0); }

struct AmpRig
{
    explicit AmpRig (double rate = 44100.0, int channels = 2, int blockSize = 512)
        : amp (data), buffer (channels, blockSize)
    {
        data.createParamMap();
        amp.prepare ({ rate, (juce::uint32) blockSize, (juce::uint32) channels });
    }

    // Processes one block of constant 1.0 and returns it.
    juce::AudioBuffer<float>& run (int numSamples)
    {
        // Resizes in place, keeping the allocation, and refills with 1.0 because the previous
        // call's output overwrote the buffer.
        buffer.setSize (buffer.getNumChannels(), numSamples, false, false, true);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 1.0f, numSamples);
        juce::dsp::AudioBlock<float> block (buffer);
        amp.process (juce::dsp::ProcessContextReplacing<float> (block));
        return buffer;
    }

    // 4096 samples are longer than the 132- or 144-sample ramp, so all gains sit at their targets
    // afterwards.
    void settle() { run (4096); }

    AmpData data;
    QoAmpEngine amp;
    juce::AudioBuffer<float> buffer;
};
} // namespace

TEST (QoAmpEngine, VolumeLawTable)
{
    // Covers both branches of the law: 0.4999 and 0.5 lie on either side of the branch point,
    // where both give about 0 dB.
    for (float v : { 0.0f, 0.1f, 0.25f, 0.4999f, 0.5f, 0.75f, 1.0f })
    {
        AmpRig rig;
        rig.data.setParam ("amp_vol", v);
        rig.settle();
        auto& out = rig.run (64);
        const double expected = dbToGain (volumeDb (v));
        // Relative tolerance, because the gain spans 0.025 to 6.3.
        EXPECT_NEAR (out.getSample (0, 63), expected, expected * 1e-4) << v;
        EXPECT_NEAR (out.getSample (1, 0), expected, expected * 1e-4) << v;
    }
    // Worked values: -32 dB at 0 (not silence), +16 dB at 1.
    EXPECT_NEAR (QoAmpEngine::volumeGainFor (0.0f), 0.02512, 1e-4);
    EXPECT_NEAR (QoAmpEngine::volumeGainFor (1.0f), 6.3096, 1e-3);
}

TEST (QoAmpEngine, LinearBalanceTable)
{
    struct Row
    {
        float pan, left, right;
    };
    // Each side stays at 1 until the pan passes the centre, then falls linearly to 0: pan 0.6
    // gives left 2 * (1 - 0.6) = 0.8 and right 1.
    const Row rows[] = { { 0.0f, 1.0f, 0.0f }, { 0.25f, 1.0f, 0.5f }, { 0.5f, 1.0f, 1.0f },
                         { 0.75f, 0.5f, 1.0f }, { 1.0f, 0.0f, 1.0f }, { 0.6f, 0.8f, 1.0f } };
    for (const auto& r : rows)
    {
        AmpRig rig;
        rig.data.setParam ("amp_pan", r.pan);
        rig.settle();
        auto& out = rig.run (32);
        EXPECT_NEAR (out.getSample (0, 31), r.left, 1e-6) << r.pan;
        EXPECT_NEAR (out.getSample (1, 31), r.right, 1e-6) << r.pan;
    }
}

TEST (QoAmpEngine, OneChannelBlockTakesOnlyTheLeftGain)
{
    // A mono block gets only the left balance gain: pan 0.8 gives 2 * 0.2 = 0.4, pan 0.2 gives 1
    // and pan 1.0 gives 0.
    for (auto [pan, expected] : { std::pair { 0.8f, 0.4f }, std::pair { 0.2f, 1.0f }, std::pair { 1.0f, 0.0f } })
    {
        AmpRig rig (44100.0, 1);
        rig.data.setParam ("amp_pan", pan);
        rig.settle();
        EXPECT_NEAR (rig.run (16).getSample (0, 15), expected, 1e-6) << pan;
    }
}

TEST (QoAmpEngine, RampLengthsPerRate)
{
    // 3 ms truncated: 132 samples at 44.1 kHz, 144 at 48 kHz.
    for (auto [rate, n] : { std::pair { 44100.0, 132 }, std::pair { 48000.0, 144 } })
    {
        AmpRig rig (rate);
        EXPECT_EQ (rig.amp.getRampLength(), n);
        rig.settle();

        rig.data.setParam ("amp_vol", 1.0f);
        // From gain 1 to vol 1.0 (+16 dB, 6.3096): sample i carries step i + 1 of n, so the last
        // ramp sample, i = n - 1, is exactly the target.
        auto& out = rig.run (n + 10);
        const double target = dbToGain (16.0);
        for (int i = 0; i < n; ++i) // linear from gain 1 to the target, reached at step n
            ASSERT_NEAR (out.getSample (0, i), 1.0 + (target - 1.0) * (i + 1) / n, 1e-4) << rate << " " << i;
        EXPECT_NEAR (out.getSample (0, n - 2), 1.0 + (target - 1.0) * (n - 1) / n, 1e-4);
        EXPECT_NEAR (out.getSample (1, n + 9), target, 1e-4);
    }
}

TEST (QoAmpEngine, ChangeDuringRampRestartsAFullRamp)
{
    AmpRig rig;
    rig.settle();
    rig.data.setParam ("amp_vol", 1.0f);
    // 66 of 132 steps: reached is about 1 + 5.3096 * 0.5 = 3.65.
    const float reached = rig.run (66).getSample (0, 65); // half-way
    rig.data.setParam ("amp_vol", 0.5f);
    auto& out = rig.run (140);
    // The new target, vol 0.5 or gain 1, is reached in a full 132 steps from reached, not in the
    // 66 steps left of the old ramp.
    for (int i = 0; i < 132; ++i)
        ASSERT_NEAR (out.getSample (0, i), reached + (1.0 - reached) * (i + 1) / 132.0, 1e-4) << i;
    EXPECT_NEAR (out.getSample (0, 135), 1.0, 1e-6);
}

TEST (QoAmpEngine, FirstBlockFadesInFromSilence)
{
    AmpRig rig;
    // A fresh engine with no settle, so this first block shows the start-up ramp.
    auto& out = rig.run (200);
    // Balance gains start at 0 and rise over 132 samples; the volume ramps from 1 to 1.
    EXPECT_NEAR (out.getSample (0, 0), 1.0 / 132.0, 1e-6);
    EXPECT_NEAR (out.getSample (1, 65), 66.0 / 132.0, 1e-5);
    EXPECT_NEAR (out.getSample (0, 131), 1.0, 1e-6);
    EXPECT_NEAR (out.getSample (1, 199), 1.0, 1e-6);
}
} // namespace qoampenginetest
