/*
 * Checks QoMod2_MacroEngine, which fills channel k of each block with MacroData's macroValues[k]
 * and ramps linearly to each new value over a length set in prepare. The tests cover the ramp
 * length per rate, the linear rise and the sample it lands on, a new target arriving mid-ramp,
 * settled values, and blocks with more or fewer than four channels.
 */
#include "units/QoMod2_MacroEngine.h"

#include <gtest/gtest.h>

#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace qomod2_macroenginetest
{
namespace
{
struct Block
{
    // Every sample starts at -3, so a sample the engine leaves unwritten cannot pass for 0, 1 or a
    // macro value.
    Block (int channels, int samples) : data ((size_t) (channels * samples), -3.0f), ptrs ((size_t) channels)
    {
        for (int c = 0; c < channels; ++c)
            ptrs[(size_t) c] = data.data() + c * samples;
        block = juce::dsp::AudioBlock<float> (ptrs.data(), (size_t) channels, (size_t) samples);
    }
    std::vector<float> data;
    std::vector<float*> ptrs;
    juce::dsp::AudioBlock<float> block;
};
} // namespace

TEST (QoMod2_MacroEngine, RampLengthIsTenMillisecondsInSinglePrecision)
{
    MacroData data;
    QoMod2_MacroEngine e (data);
    // Each expected count is one below a hundredth of the rate, e.g. 441 - 1 = 440 at 44.1 kHz.
    struct { double rate; int expected; } cases[] = { { 44100.0, 440 }, { 48000.0, 479 }, { 96000.0, 959 }, { 10000.0, 99 } };
    for (const auto& c : cases)
    {
        e.prepare ({ c.rate, 512, 2 });
        EXPECT_EQ (e.getRampLength(), c.expected) << c.rate;
    }
}

TEST (QoMod2_MacroEngine, RampRisesLinearlyAndLandsOnSample440)
{
    MacroData data;
    QoMod2_MacroEngine e (data);
    e.prepare ({ 44100.0, 512, 2 });
    data.macroValues[0] = 1.0f;

    Block b (4, 512);
    e.processBlock (b.block);
    const float* ch0 = b.block.getChannelPointer (0);
    // Each step adds 1/440, so sample i holds (i + 1)/440 and index 439 lands exactly on 1.
    for (int i = 0; i < 439; ++i)
        ASSERT_NEAR (ch0[i], (i + 1) / 440.0f, 1e-5) << i;
    EXPECT_LT (ch0[438], 1.0f);
    EXPECT_EQ (ch0[439], 1.0f) << "the 440th sample reaches the target";
    for (int i = 440; i < 512; ++i)
        ASSERT_EQ (ch0[i], 1.0f);
    for (int ch = 1; ch < 4; ++ch)
        EXPECT_EQ (b.block.getSample (ch, 100), 0.0f) << "untouched macros stay 0";
}

TEST (QoMod2_MacroEngine, NewTargetMidRampRestartsFromTheCurrentValue)
{
    MacroData data;
    QoMod2_MacroEngine e (data);
    e.prepare ({ 44100.0, 220, 4 });
    data.macroValues[1] = 1.0f;
    Block first (4, 220);
    e.processBlock (first.block);
    // 220 of 440 steps leave macro 1 halfway.
    const float reached = first.block.getSample (1, 219); // 220 / 440
    EXPECT_NEAR (reached, 0.5f, 1e-5);

    data.macroValues[1] = 0.0f;
    Block second (4, 220);
    e.processBlock (second.block);
    // The new ramp starts from 0.5 and again spans 440 samples, so it ends this block at 0.25.
    for (int i = 0; i < 220; ++i)
        ASSERT_NEAR (second.block.getSample (1, i), reached - reached * (i + 1) / 440.0f, 1e-5) << i;
}

TEST (QoMod2_MacroEngine, SteadyValuesAndExtraChannels)
{
    MacroData data;
    QoMod2_MacroEngine e (data);
    e.prepare ({ 48000.0, 512, 2 });
    const float values[4] = { 0.25f, 0.5f, 0.75f, 1.0f };
    for (size_t k = 0; k < 4; ++k)
        data.macroValues[k] = values[k];

    Block settle (4, 512);
    e.processBlock (settle.block); // ramps of 479 samples finish inside this block

    Block b (5, 512);
    e.processBlock (b.block);
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (b.block.getSample (ch, i), values[ch]) << ch << " " << i;
    // A fifth channel has no macro and is filled with 1.
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (b.block.getSample (4, i), 1.0f) << "a fifth channel holds 1";

    // A narrower block than four channels is served without touching memory it lacks.
    Block narrow (2, 64);
    // A two-channel, 64-sample block gets only the first two macros.
    e.processBlock (narrow.block);
    EXPECT_EQ (narrow.block.getSample (1, 63), 0.5f);
}
} // namespace qomod2_macroenginetest
