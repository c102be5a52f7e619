#pragma once

#include "params/AmpData.h"
#include "units/QoProcBase.h"

#include <juce_dsp/juce_dsp.h>

// Volume and left/right balance of the wet signal, with 3 ms linear ramps.
class QoAmpEngine : public QoProcBase
{
public:
    explicit QoAmpEngine (AmpData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override {}

    void setModSignalBlock (const juce::dsp::AudioBlock<float>& block) { modSignalBlock = block; }

    // Laws of the volume and pan knobs (0..1).
    static float volumeGainFor (float volumeValue) noexcept;
    static float leftGainFor (float panValue) noexcept;
    static float rightGainFor (float panValue) noexcept;

    int getRampLength() const noexcept { return rampLength; }

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    juce::dsp::ProcessSpec spec { 44100.0, 0, 0 };
    Ramp volumeGain { 1.0f };
    Ramp leftGain { 0.0f };
    Ramp rightGain { 0.0f };
    AmpData& ampData;
    juce::dsp::AudioBlock<float> modSignalBlock; // not read by the amp
    int rampLength = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoAmpEngine)
};
