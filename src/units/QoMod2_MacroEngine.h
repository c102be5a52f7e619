#pragma once

#include "params/MacroData.h"
#include "units/QoMod2_EngineBase.h"

#include <array>

// Turns the four macro values into four smoothed control signals (channels 0..3).
class QoMod2_MacroEngine : public QoMod2_EngineBase
{
public:
    explicit QoMod2_MacroEngine (MacroData& macroData);

    using QoMod2_EngineBase::processBlock;

    void prepare (const juce::dsp::ProcessSpec&) override;
    void reset() override {}
    void initialize() override;
    void parameterChanged (const juce::String&, float) override {}

    // Fills channels 0..3 with macros 1..4; any further channel holds 1.
    void processBlock (juce::dsp::AudioBlock<float>& block) override;

    int getRampLength() const noexcept { return rampLength; }

private:
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    std::array<Smoother, MacroData::numMacros> smoothers;
    MacroData& data;
    int rampLength = 0;
};
