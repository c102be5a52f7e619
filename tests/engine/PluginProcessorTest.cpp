#include <gtest/gtest.h>

#include "engine/PluginProcessor.h"

TEST (TarnixAudioProcessor, PublishesTheParameterTableWithDefaults)
{
    TarnixAudioProcessor proc;
    const auto& params = proc.getParameters();
    ASSERT_EQ (params.size(), 122);
    EXPECT_TRUE (proc.paramStateReady.load());
    for (int i = 0; i < params.size(); ++i)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->paramID, proc.paramProfile.paramIds[i]);
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getValue()), proc.paramProfile.paramDefaults[i]) << i;
    }
    EXPECT_EQ (proc.getName(), "Tarnix_free");
}

TEST (TarnixAudioProcessor, PassesAudioThrough)
{
    TarnixAudioProcessor proc;
    proc.setPlayConfigDetails (2, 2, 48000.0, 64);
    proc.prepareToPlay (48000.0, 64);

    juce::AudioBuffer<float> buffer (3, 64); // main input pair, then the side chain
    for (int ch = 0; ch < 3; ++ch)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (ch, i, (float) (ch + 1) * 0.01f * (float) i);
    juce::AudioBuffer<float> original (buffer);

    juce::MidiBuffer midi;
    proc.processBlock (buffer, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ (buffer.getSample (ch, i), original.getSample (ch, i));
}

TEST (TarnixAudioProcessor, ReleasesTheRandomiser)
{
    TarnixAudioProcessor proc;
    proc.trigRandomizer ("AMP", 1);
    EXPECT_TRUE (proc.rndBusy);
    EXPECT_TRUE (proc.isTimerRunning (4));
    EXPECT_EQ (proc.getTimerInterval (4), 200);
    proc.timerCallback (4);
    EXPECT_FALSE (proc.rndBusy);
    EXPECT_FALSE ((bool) proc.randomisingValue.getValue());
    EXPECT_FALSE (proc.isTimerRunning (4));
}
