#pragma once

#include "params/DuckData.h"
#include "params/MasterOutData.h"
#include "units/QoDucker_Engine.h"
#include "units/QoProcBase.h"

#include <juce_dsp/juce_dsp.h>

// Master stage after the chain: input gain, dry/wet mix and output gain, each
// through a 5 ms linear ramp, plus the ducker. The block path calls the
// functions below in the order updateTargets, applyInputGain, (chain),
// ducker.applyDucking, mix, applyOutputGain.
class QoMasterOutEngine : public QoProcBase
{
public:
    QoMasterOutEngine (MasterOutData& masterData, DuckData& duckData);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override {}

    void setModSignalBlock (const juce::dsp::AudioBlock<float>& block) { modSignalBlock = block; }

    // Gain of a master gain knob: 32v - 16 dB, silent at or below -100 dB.
    static float gainFor (float value) noexcept;

    // Takes this block's targets from the record; an unchanged target leaves its ramp alone.
    void updateTargets() noexcept;

    // Scales the block by the input-gain ramp (one ramp step per sample, all channels alike).
    void applyInputGain (juce::dsp::AudioBlock<float>& block) noexcept;

    // wet := wet * wet gain + dry * dry gain, channel by channel, over the wet block's
    // length. `dry` is scaled in place; channels or samples it lacks add nothing.
    void mix (juce::dsp::AudioBlock<float>& wet, juce::dsp::AudioBlock<float>& dry) noexcept;

    void applyOutputGain (juce::dsp::AudioBlock<float>& block) noexcept;

    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    juce::dsp::ProcessSpec spec { 44100.0, 0, 0 };
    Ramp inGainRamp { 1.0f };
    Ramp dryGainRamp { 0.5f };
    Ramp wetGainRamp { 0.5f };
    Ramp outGainRamp { 1.0f };
    MasterOutData& masterOutData;
    juce::dsp::AudioBlock<float> modSignalBlock; // not read
    QoDucker_Engine ducker;
    DuckData& duckData;

    int getRampLength() const noexcept { return rampLength; }

private:
    int rampLength = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoMasterOutEngine)
};
