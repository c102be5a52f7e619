/*
 * Checks that the mode-holder engine sends audio through the simple delay engine for every
 * delay-mode value, and that it passes its mod signal, tempo, reset and preparation on to that
 * engine. runHolder builds a holder with fixed settings, feeds it seeded noise in 128-sample
 * blocks and returns the joined output, so runs can be compared sample for sample.
 */
#include "engine/Tarnix_DelayModeEngineMain.h"
#include "DelayTestSupport.h"
#include "engine/Tarnix_SimpleDelayEngine.h"

#include <gtest/gtest.h>

#include <random>

// Named per file: the test files compile in batches, which share one scope.
namespace tarnix_delaymodeenginemaintest
{
namespace
{
juce::AudioBuffer<float> runHolder (float delayMode, int blocks)
{
    Tarnix_DelayData data;
    data.createParamMap();
    data.setParamVal ("simpl_timel", 0.2f);
    data.setParamVal ("simpl_fb", 0.8f);
    data.setParamVal ("delaymode", delayMode);
    Tarnix_DelayModeEngineMain holder (data);
    holder.prepare ({ 48000.0, 128, 2 });

    // The fixed seed gives every call the same input, so different modes can be compared with
    // exact equality.
    std::mt19937 rng (1);
    std::uniform_real_distribution<float> u (-0.5f, 0.5f);
    juce::AudioBuffer<float> all (2, 128 * blocks);
    for (int b = 0; b < blocks; ++b)
    {
        juce::AudioBuffer<float> buf (2, 128);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 128; ++i)
                buf.setSample (c, i, u (rng));
        juce::dsp::AudioBlock<float> block (buf);
        holder.process (juce::dsp::ProcessContextReplacing<float> (block));
        for (int c = 0; c < 2; ++c)
            all.copyFrom (c, b * 128, buf, c, 0, 128);
    }
    return all;
}

using tarnix::test::linesAreEmpty;
} // namespace

TEST (DelayModeEngineMain, RunsTheSimpleEngineWhateverTheMode)
{
    const auto simple = runHolder (0.0f, 80);
    // Guards against a trivial pass: if the output were silent, every mode would match.
    ASSERT_GT (simple.getMagnitude (0, simple.getNumSamples()), 0.1f);
    // Each other mode value must reproduce the mode-0 output bit for bit, over all 80 blocks on
    // both channels.
    for (float mode : { 1.0f, 2.0f, 3.0f, 4.0f, 5.0f })
    {
        const auto other = runHolder (mode, 80);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < simple.getNumSamples(); ++i)
                ASSERT_EQ (other.getSample (c, i), simple.getSample (c, i)) << "mode " << mode;
    }
}

TEST (DelayModeEngineMain, ResetEmptiesTheLinesAndPrepareKeepsTheTempo)
{
    Tarnix_DelayData data;
    data.createParamMap();
    data.setParamVal ("simpl_fb", 0.9f);
    Tarnix_DelayModeEngineMain holder (data);
    // The eight-channel mod block is set before prepare, and the check below shows prepare keeps
    // it on the engine.
    juce::AudioBuffer<float> mod (8, 512);
    mod.clear();
    holder.setModSignalBlock (juce::dsp::AudioBlock<float> (mod));
    holder.prepare ({ 44100.0, 256, 2 });
    EXPECT_EQ (holder.getDelayEngine().modSignalBlock.getNumChannels(), 8u);
    // At 44.1 kHz the buffer holds 224909 samples and the usable line is one shorter.
    EXPECT_EQ (holder.getDelayEngine().getLineLength(), 224908);

    holder.setBpm (93.0f);
    EXPECT_EQ (holder.bpm, 93.0f);
    EXPECT_EQ (holder.getDelayEngine().bpm, 93.0f);

    juce::AudioBuffer<float> buf (2, 256);
    // Twenty blocks of sine fill the lines, so the ASSERT_FALSE proves reset had something to
    // clear.
    for (int b = 0; b < 20; ++b)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                buf.setSample (c, i, std::sin ((float) (b * 256 + i) * 0.05f));
        juce::dsp::AudioBlock<float> block (buf);
        holder.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
    ASSERT_FALSE (linesAreEmpty (holder.getDelayEngine()));
    holder.reset();
    EXPECT_TRUE (linesAreEmpty (holder.getDelayEngine()));

    holder.prepare ({ 96000.0, 256, 2 });
    // Re-preparing at 96 kHz resizes the line (489599 buffer samples, 489598 usable) but leaves
    // the tempo set before it on both the holder and the engine.
    EXPECT_EQ (holder.getDelayEngine().getLineLength(), 489598);
    EXPECT_EQ (holder.bpm, 93.0f);
    EXPECT_EQ (holder.getDelayEngine().bpm, 93.0f);
}
} // namespace tarnix_delaymodeenginemaintest
