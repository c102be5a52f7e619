#pragma once

#include "params/ModSlotStore.h"
#include "units/Scurve.h"

#include <juce_core/juce_core.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

// Values of the 3-band EQ, written by the engine's dispatch on the thread that
// changes a parameter and read by the EQ unit on the audio thread.
class EqData
{
public:
    static constexpr int numKeys = 31;
    static constexpr int numModValues = 6; // low, mid, high gain; low, mid, high freq

    EqData();

    // Clears and rebuilds the key list (dispatch order) and zeroes the modulation fields.
    void createParamMap();

    // Position of `key` in the key list, or -1.
    int indexOfKey (const juce::String& key) const { return paramKeys.indexOf (key); }

    // Stores `value` into the field that key index `index` selects. Non-finite values and
    // unknown indices change nothing; returns whether the index was valid.
    bool setValueAt (int index, float value) noexcept;

    // Lookup and store in one call; returns whether the key was this record's.
    bool setParam (const juce::String& key, float value);

    std::atomic<float> lowFreq { 0.5f }, lowGain { 0.5f }, midFreq { 0.5f }, midGain { 0.5f },
        highFreq { 0.5f }, highGain { 0.5f };
    std::atomic<bool> isOn { false };

    std::array<std::atomic<float>, 2 * numModValues> modDepth {};
    std::array<std::atomic<int>, 2 * numModValues> modSource {};
    std::array<std::atomic<bool>, numModValues> modActive {};

    juce::SharedResourcePointer<Scurve> scurve;
    juce::StringArray paramKeys;

    // The 24 companion keys in the order they stand in paramKeys (indices 7..30).
    std::array<juce::String, 4 * numModValues> modKeyTexts;

private:
    qo::modslots::Fields<numModValues> modFields() noexcept { return { modDepth, modSource, modActive }; }

    JUCE_DECLARE_NON_COPYABLE (EqData)
};
