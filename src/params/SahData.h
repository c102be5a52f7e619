#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// Settings of one modulation unit's sample-and-hold source.
class SahData
{
public:
    SahData() = default;

    enum Index
    {
        srcWaveIndex, srcRateIndex, srcSyncIndex, srcPhaseIndex,
        dstRateIndex, dstSyncIndex, smoothIndex, numKeys
    };

    // Builds the keys "mod<unit+1>_sah_srcwave" .. "mod<unit+1>_sah_smth".
    void createParamMap (int unit);

    // Stores the value when the key is one of ours and says whether it was.
    // A non-finite value is claimed but not stored.
    bool isContain (const juce::String& key, float value);
    // Stores into the field of key index `index`; unknown indices and non-finite values change nothing.
    void setValueAt (int index, float value) noexcept;

    std::atomic<int> srcWave { 0 };
    std::atomic<float> srcRate { 0.5f };
    std::atomic<bool> srcSync { false };
    std::atomic<float> srcPhase { 0.0f };
    std::atomic<float> dstRate { 0.5f };
    std::atomic<bool> dstSync { false };
    std::atomic<float> smooth { 0.0f };

    // Raised by the stores of the source and the clock rate; the engine lowers each.
    std::atomic<bool> srcRateChanged { true };
    std::atomic<bool> dstRateChanged { true };

    // Two output samples of the last rendered block, for display.
    std::atomic<float> outputSample1 { 0.0f };
    std::atomic<float> outputSample2 { 0.0f };

    juce::StringArray paramKeys;

private:
    JUCE_DECLARE_NON_COPYABLE (SahData)
};
