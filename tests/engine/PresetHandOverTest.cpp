#include "engine/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <map>

// Named per file: the test files compile in batches, which share one scope.
namespace presethandovertest
{
using tarnix::test::HostedProcessor;

namespace
{
std::unique_ptr<juce::XmlElement> presetNamed (TarnixAudioProcessor& p, const juce::String& name)
{
    auto element = std::make_unique<juce::XmlElement> (p.getXmlStateForSaveingPreset());
    element->setAttribute ("presetName", name);
    return element;
}
} // namespace

// Two loads close together: each must be applied while the output is silent. The processor's
// timers 6 (apply) and 7 (fade in) are driven by a millisecond model of the message loop that
// asks the processor which of them are still running after each step.
TEST (PresetHandOver, EveryLoadHappensAtSilence)
{
    for (const int secondAtMs : { 20, 60 })
    {
        SCOPED_TRACE (secondAtMs);
        HostedProcessor host (48000.0, 48); // 1 ms blocks
        auto& p = *host.processor;
        p.initialRestore = false;

        juce::AudioBuffer<float> buffer (host.numBufferChannels(), host.blockSize);
        auto runBlock = [&] {
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, buffer.getNumSamples());
            host.process (buffer);
            // Only the main outputs: further channels are the side-chain input.
            return juce::jmax (buffer.getMagnitude (0, 0, buffer.getNumSamples()),
                               buffer.getMagnitude (1, 0, buffer.getNumSamples()));
        };

        for (int i = 0; i < 50; ++i)
            runBlock();
        ASSERT_GT (runBlock(), 0.01f) << "the probe signal must reach the output";

        std::map<int, int> due; // timer id -> ms
        auto followTimers = [&] (int now, int started, int interval) {
            if (started >= 0)
                due[started] = now + interval;
            for (int id : { (int) TarnixAudioProcessor::jobPendingPresetLoad, (int) TarnixAudioProcessor::jobFadeInAfterLoad })
                if (! p.juce::MultiTimer::isTimerRunning (id))
                    due.erase (id);
        };

        int loads = 0;
        bool loadedNow = false;
        for (int now = 0; now < 300; ++now)
        {
            if (now == 0 || now == secondAtMs)
            {
                p.handOverPreset (presetNamed (p, now == 0 ? "A" : "B"));
                followTimers (now, TarnixAudioProcessor::jobPendingPresetLoad, 30);
            }
            for (int id : { (int) TarnixAudioProcessor::jobFadeInAfterLoad, (int) TarnixAudioProcessor::jobPendingPresetLoad })
            {
                auto it = due.find (id);
                if (it == due.end() || it->second != now)
                    continue;
                due.erase (it);
                if (id == TarnixAudioProcessor::jobPendingPresetLoad)
                {
                    ++loads;
                    EXPECT_EQ (p.outputFade.getCurrentValue(), 0.0f) << "load at " << now << " ms";
                    EXPECT_EQ (p.outputFade.getTarget(), 0.0f) << "load at " << now << " ms";
                    p.timerCallback (id);
                    followTimers (now, TarnixAudioProcessor::jobFadeInAfterLoad, 50);
                    loadedNow = true;
                    continue;
                }
                p.timerCallback (id);
                followTimers (now, -1, 0);
            }
            const float out = runBlock();
            if (loadedNow)
            {
                EXPECT_LT (out, 1.0e-6f) << "block after the load at " << now << " ms";
            }
            loadedNow = false;
        }

        EXPECT_EQ (loads, secondAtMs < 30 ? 1 : 2);
        EXPECT_EQ (p.presetNameValue.toString(), "B");
        EXPECT_FALSE (p.presetLoadBusy.load());
        EXPECT_EQ (p.outputFade.getTarget(), 1.0f);
        EXPECT_GT (runBlock(), 0.01f) << "the output comes back";
    }
}
} // namespace presethandovertest
