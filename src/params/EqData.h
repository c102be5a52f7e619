#pragma once

#include "params/UnitRecord.h"

#include <array>
#include <atomic>

// Values of the 3-band EQ, written by the engine's dispatch on the thread that
// changes a parameter and read by the EQ unit on the audio thread.
class EqData : public UnitRecord<6> // low, mid, high gain; low, mid, high freq
{
public:
    static constexpr int numKeys = 31;

    EqData();

    std::atomic<float> lowFreq { 0.5f }, lowGain { 0.5f }, midFreq { 0.5f }, midGain { 0.5f },
        highFreq { 0.5f }, highGain { 0.5f };
    std::atomic<bool> isOn { false };

    // The 24 companion keys in the order they stand in paramKeys (indices 7..30).
    std::array<juce::String, 4 * numModValues> modKeyTexts;
};
