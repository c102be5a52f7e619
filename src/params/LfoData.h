#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>

// The display values cross from the audio thread; they must not hide a lock.
static_assert (std::atomic<double>::is_always_lock_free);

// Settings of one modulation unit's LFO. Written by the parameter routing on
// whichever thread changes a value, read by the LFO engine on the audio thread.
class LfoData
{
public:
    LfoData() = default;

    enum Index
    {
        waveIndex, rateIndex, syncIndex, phaseIndex, invertIndex, offsetIndex,
        jitterIndex, squareIndex, saturateIndex, widthIndex, smoothIndex, numKeys
    };

    // Builds the keys "mod<unit+1>_lfo_wave" .. "mod<unit+1>_lfo_smth".
    void createParamMap (int unit);

    // Stores the value when the key is one of ours and says whether it was.
    // A non-finite value is claimed but not stored.
    bool isContain (const juce::String& key, float value);
    // Stores into the field of key index `index`; unknown indices and non-finite values change nothing.
    void setValueAt (int index, float value) noexcept;

    std::atomic<int> wave { 0 };
    std::atomic<float> rate { 0.5f };
    std::atomic<bool> sync { false };
    std::atomic<float> phase { 0.0f };
    std::atomic<bool> invert { false };
    std::atomic<float> offset { 0.0f }; // -1..1, stored as (v - 0.5) * 2
    std::atomic<float> jitter { 0.0f };
    std::atomic<bool> square { false };
    std::atomic<bool> saturate { false };
    std::atomic<float> width { 0.0f };
    std::atomic<float> smooth { 0.0f };

    // Raised by a rate or sync store; the LFO engine lowers it when it takes the rate.
    std::atomic<bool> rateChanged { true };

    // The engine's phase after each rendered block. The audio thread must not
    // write a juce::Value, so it writes this and the message thread copies it
    // into updateValue for display.
    std::atomic<double> displayPhase { 0.0 };

    juce::Value updateValue;
    juce::StringArray paramKeys;

private:
    JUCE_DECLARE_NON_COPYABLE (LfoData)
};
