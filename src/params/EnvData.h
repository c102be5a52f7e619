#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>

// The display values cross from the audio thread; they must not hide a lock.
static_assert (std::atomic<double>::is_always_lock_free);

// Settings of one modulation unit's envelope follower.
class EnvData
{
public:
    EnvData() = default;

    enum Index
    {
        hpIndex, lpIndex, attackIndex, releaseIndex, gainIndex, smoothIndex,
        amountIndex, delayIndex, invertIndex, sidechainIndex, numKeys
    };

    // Builds the keys "mod<unit+1>_env_hp" .. "mod<unit+1>_env_sc".
    void createParamMap (int unit);

    // Stores the value when the key is one of ours and says whether it was.
    // A non-finite value is claimed but not stored.
    bool isContain (const juce::String& key, float value);
    // Stores into the field of key index `index`; unknown indices and non-finite values change nothing.
    void setValueAt (int index, float value) noexcept;

    std::atomic<float> hp { 0.0f };
    std::atomic<float> lp { 1.0f };
    std::atomic<float> attack { 0.5f };
    std::atomic<float> release { 0.5f };
    std::atomic<float> gain { 0.0f };
    std::atomic<bool> invert { false };
    std::atomic<bool> sidechain { false };
    std::atomic<float> amount { 1.0f };
    std::atomic<float> delay { 0.0f };
    std::atomic<float> smooth { 0.0f };

    // Raised by every store; the envelope engine lowers it when it takes the values.
    std::atomic<bool> changed { true };

    // Peak of the last rendered block, written by the engine on the audio
    // thread; the message thread copies it into updateValue for display.
    std::atomic<double> displayLevel { 0.0 };

    juce::Value updateValue;
    juce::StringArray paramKeys;

private:
    JUCE_DECLARE_NON_COPYABLE (EnvData)
};
