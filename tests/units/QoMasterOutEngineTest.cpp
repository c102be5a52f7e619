/*
 * Drives QoMasterOutEngine one block at a time through MasterRig::run, in the order the engine
 * needs: updateTargets, input gain, a dry copy of the gained signal, the wet signal written over
 * the block, mix, then output gain. knobGain is the expected knob law, from -16 dB at 0 to +16 dB
 * at 1, with unity at 0.5. The tests check ramp lengths, settled gains with an equal-power mix,
 * linear ramps, the gains the engine starts from, and a dry block shorter than the wet one.
 */
#include "units/QoMasterOutEngine.h"

#include <gtest/gtest.h>

#include <cmath>

// Named per file: the test files compile in batches, which share one scope.
namespace qomasteroutenginetest
{
namespace
{
double knobGain (double v) { return std::pow (10.0, (32.0 * v - 16.0) / 20.0); }

struct MasterRig
{
    // Both parameter maps must exist before prepare.
    explicit MasterRig (double rate = 44100.0) : master (data, duck)
    {
        data.createParamMap();
        duck.createParamMap();
        master.prepare ({ rate, 512, 2 });
    }

    // One block: input gain on `in`, then mix of wet `wetValue` with the gained input as dry, then output gain.
    juce::AudioBuffer<float> run (int n, float in, float wetValue)
    {
        juce::AudioBuffer<float> io (2, n), dry (2, n);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (io.getWritePointer (ch), in, n);
        juce::dsp::AudioBlock<float> block (io), dryBlock (dry);
        master.updateTargets();
        master.applyInputGain (block);
        // The dry copy is taken after the input gain, so the mix treats the gained input as dry.
        dryBlock.copyFrom (block);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (io.getWritePointer (ch), wetValue, n);
        master.mix (block, dryBlock);
        master.applyOutputGain (block);
        return io;
    }

    MasterOutData data;
    DuckData duck;
    QoMasterOutEngine master;
};
} // namespace

TEST (QoMasterOutEngine, RampLengthsPerRate)
{
    EXPECT_EQ (MasterRig (44100.0).master.getRampLength(), 220);
    EXPECT_EQ (MasterRig (48000.0).master.getRampLength(), 239);
}

TEST (QoMasterOutEngine, GainAndMixTable)
{
    struct Row
    {
        float in, mix, out;
    };
    const Row rows[] = { { 0.5f, 0.5f, 0.5f }, { 0.0f, 0.0f, 0.5f }, { 1.0f, 1.0f, 0.5f },
                         { 0.5f, 0.25f, 1.0f }, { 0.75f, 0.5f, 0.0f } };
    for (const auto& r : rows)
    {
        MasterRig rig;
        rig.data.setParam ("master_in", r.in);
        rig.data.setParam ("master_mix", r.mix);
        rig.data.setParam ("master_out", r.out);
        // The 1000-sample block lets the 220-sample ramps finish, so the 16-sample block runs at
        // the settled gains.
        rig.run (1000, 0.1f, 0.3f);
        const auto out = rig.run (16, 0.1f, 0.3f);
        // Equal-power mix of the gained dry input and the wet signal, then the output gain.
        const double expected = (0.3 * std::sqrt (r.mix) + 0.1 * knobGain (r.in) * std::sqrt (1.0 - r.mix)) * knobGain (r.out);
        EXPECT_NEAR (out.getSample (0, 15), expected, expected * 1e-5) << r.in << " " << r.mix << " " << r.out;
        EXPECT_NEAR (out.getSample (1, 0), expected, expected * 1e-5);
    }
    EXPECT_NEAR (QoMasterOutEngine::gainFor (0.0f), 0.158489, 1e-5) << "-16 dB, never silent";
    EXPECT_NEAR (QoMasterOutEngine::gainFor (1.0f), 6.309573, 1e-4);
}

TEST (QoMasterOutEngine, RampsAreLinearOverTheirLength)
{
    MasterRig rig;
    rig.data.setParam ("master_mix", 0.0f); // dry only: the output shows the input ramp
    rig.run (1000, 1.0f, 0.0f);
    rig.data.setParam ("master_in", 1.0f);
    const auto out = rig.run (300, 1.0f, 0.0f);
    // Sample i holds the (i+1)-th of 220 equal steps, so the target is reached at index 219.
    const double from = 1.0, to = knobGain (1.0);
    for (int i = 0; i < 220; ++i)
        ASSERT_NEAR (out.getSample (0, i), from + (to - from) * (i + 1) / 220.0, 1e-4) << i;
    EXPECT_NEAR (out.getSample (1, 299), to, 1e-4);
}

TEST (QoMasterOutEngine, FirstBlocksStartFromTheConstructionGains)
{
    MasterRig rig; // targets 0.5 everywhere: in and out 1.0, dry and wet 0.7071
    const auto out = rig.run (4, 1.0f, 1.0f);
    // The mix gains start at 0.5 and take their first of 220 steps toward sqrt(0.5); dry and wet
    // are both 1, so the sample is twice that.
    const double start = 0.5 + (std::sqrt (0.5) - 0.5) / 220.0;
    EXPECT_NEAR (out.getSample (0, 0), 2.0 * start, 1e-5);
}

TEST (QoMasterOutEngine, ShortDryBlockAddsWhatItHas)
{
    MasterRig rig;
    juce::AudioBuffer<float> wet (2, 300), dry (1, 100);
    wet.clear();
    juce::FloatVectorOperations::fill (dry.getWritePointer (0), 1.0f, 100);
    juce::dsp::AudioBlock<float> w (wet), d (dry);
    rig.master.updateTargets();
    // A prepare after updateTargets puts every ramp on its target.
    rig.master.prepare ({ 44100.0, 512, 2 }); // ramps jump to their targets
    rig.master.mix (w, d);
    // Only the 100 dry samples are added, scaled by sqrt(0.5); past them, and on wet channel 1,
    // the cleared wet stays 0.
    EXPECT_NEAR (wet.getSample (0, 99), std::sqrt (0.5), 1e-5);
    EXPECT_EQ (wet.getSample (0, 100), 0.0f);
    EXPECT_EQ (wet.getSample (1, 50), 0.0f);
}
} // namespace qomasteroutenginetest
