#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

// Store laws shared by the parameter-data records. Host automation can hand
// over NaN or infinity; a record keeps its field then, because truncating NaN
// to an int is undefined and a NaN rate or time poisons everything downstream.
namespace qo::record
{
inline bool isUsable (float value) noexcept { return std::isfinite (value); }

// Truncation toward zero, saturated to the int range so a huge value stays defined.
inline int toInt (float value) noexcept
{
    constexpr float limit = 2147483520.0f; // largest float below 2^31
    return static_cast<int> (juce::jlimit (-limit, limit, value));
}

// "mod" + (unit + 1) + suffix, "fx_unit" + (unit + 1) + suffix, ...
inline juce::String makeKey (const char* stem, int unit, const char* suffix)
{
    return juce::String (stem) + juce::String (unit + 1) + suffix;
}
} // namespace qo::record
