#pragma once

#include "params/ModSlotStore.h"
#include "units/Scurve.h"

#include <juce_core/juce_core.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

// Volume and pan of the amp unit, written by the engine's dispatch and read by
// the amp on the audio thread.
class AmpData
{
public:
    static constexpr int numKeys = 10;
    static constexpr int numModValues = 2; // volume, pan

    AmpData() = default;

    // Clears and rebuilds the key list (dispatch order) and zeroes the modulation fields.
    void createParamMap();

    int indexOfKey (const juce::String& key) const { return paramKeys.indexOf (key); }

    // Stores `value` into the field of key index `index`; non-finite values and
    // unknown indices change nothing. Returns whether the index was valid.
    bool setValueAt (int index, float value) noexcept;

    bool setParam (const juce::String& key, float value);

    std::atomic<float> volume { 0.5f }, pan { 0.5f };

    std::array<std::atomic<float>, 2 * numModValues> modDepth {};
    std::array<std::atomic<int>, 2 * numModValues> modSource {};
    std::array<std::atomic<bool>, numModValues> modActive {};

    juce::SharedResourcePointer<Scurve> scurve;
    juce::StringArray paramKeys;

private:
    qo::modslots::Fields<numModValues> modFields() noexcept { return { modDepth, modSource, modActive }; }

    JUCE_DECLARE_NON_COPYABLE (AmpData)
};
