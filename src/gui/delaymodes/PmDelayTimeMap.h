#pragma once

#include <array>

// The Pm mode's 60 tap times in seconds, rising from 0 to 0.256 s. One instance is shared by every
// Pm readout (juce::SharedResourcePointer).
class PmDelayTimeMap
{
public:
    PmDelayTimeMap();

    static constexpr int numTimes = 60;

    // Entry i, with i clamped to 0..59.
    float timeAt (int index) const noexcept;

    std::array<float, numTimes> times;
};
