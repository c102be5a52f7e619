#pragma once

#include "params/Scurve.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

// Waveshaper record. Owned by the processor; the main engine fills its key list.
// No dispatch stores into its value fields in this build.
class WsData
{
public:
    static constexpr int numKeys = 22;
    static constexpr int numModValues = 4; // curve, in, mix, out

    WsData() = default;

    // Clears and rebuilds the 22 keys, then marks the record as set up by the
    // engine (engineSetValue = 1.0). Call on the message thread.
    void createParamMap();

    int indexOfKey (const juce::String& key) const { return paramKeys.indexOf (key); }

    std::atomic<bool> isOn { true };
    std::atomic<float> inGain { 0.0f }, mix { 0.0f }, outGain { 0.0f }, curve { 1.0f }, mode { 0.0f };

    std::array<std::atomic<float>, 2 * numModValues> modDepth {};
    std::array<std::atomic<int>, 2 * numModValues> modSource {};
    std::array<std::atomic<bool>, numModValues> modActive {};

    // Two further switches that nothing in this build sets.
    std::atomic<bool> auxSwitch1 { false }, auxSwitch2 { false };

    juce::Value engineSetValue;
    juce::SharedResourcePointer<Scurve> scurve;
    juce::StringArray paramKeys;

    // Curve data arrays; nothing in this build fills them.
    juce::Array<float> curvePoints, curveFlags;

    juce::Value rndRstValue; // set by the processor's randomiser hook
    juce::Value spareValue;

private:
    JUCE_DECLARE_NON_COPYABLE (WsData)
};
