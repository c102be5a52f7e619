#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <atomic>

// Settings of one modulation unit's 16-step LFO.
class StepLfoData
{
public:
    static constexpr int numSteps = 16;
    static constexpr int numSingleKeys = 5;
    static constexpr int numKeys = numSingleKeys + 5 * numSteps; // 85

    enum SingleIndex { speedIndex, startIndex, sizeIndex, stepRateModeIndex, swingIndex };
    // Per-step groups follow the single keys, sixteen keys each, in this order.
    enum StepGroup { shapeGroup, valueGroup, rate1Group, rate2Group, onGroup };

    StepLfoData();

    // Stores `unit`, then builds the 85 keys "mod<unit+1>_slfo_spd" .. "mod<unit+1>_slfo_on16".
    void createParamMap (int unit);

    // Stores the value when the key is one of ours and says whether it was.
    // A non-finite value is claimed but not stored.
    bool isContain (const juce::String& key, float value);
    // Stores into the field of key index `index`; unknown indices and non-finite values change nothing.
    void setValueAt (int index, float value) noexcept;

    // 0.1 + 1.8v below 0.5, exactly 1 at 0.5, 1 + 19(2v - 1) above: 0.1 .. 20.
    static float secondRateFromValue (float value) noexcept;

    int unit = 0;

    std::array<std::atomic<int>, numSteps> stepShape;
    std::array<std::atomic<float>, numSteps> stepValue;
    std::array<std::atomic<int>, numSteps> stepRate1;
    std::array<std::atomic<float>, numSteps> stepRate2;
    std::array<std::atomic<float>, numSteps> stepOn;

    // Per-step mode-1 rates in Hz, computed by the step-LFO engine from stepRate1 and the tempo.
    std::array<std::atomic<float>, numSteps> stepRateFactors;

    std::atomic<int> stepRateMode { 0 };
    std::atomic<int> speed { 9 };
    std::atomic<int> startStep { 0 };
    std::atomic<int> size { 15 };
    std::atomic<float> swing { 0.5f };

    // Raised by a speed store / a mode-1 rate store; the engine lowers each when it has used it.
    std::atomic<bool> speedChanged { true };
    std::atomic<bool> stepRatesChanged { true };

    // Current step written by the engine on the audio thread; the message
    // thread copies it into updateValue for display.
    std::atomic<int> displayStep { 0 };

    juce::Value updateValue;
    juce::StringArray paramKeys;
    juce::Value rndRstMode;
    juce::Value rndRstAmount;

private:
    JUCE_DECLARE_NON_COPYABLE (StepLfoData)
};
