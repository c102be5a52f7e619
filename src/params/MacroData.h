#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

// The four macro values (modulation sources 5 to 8) and their keys.
struct MacroData
{
    static constexpr int numMacros = 4;

    MacroData();

    // Fills macroKeys with "macro1" .. "macro4"; the processor does this once at construction.
    void createParamMap();

    // Stores macro `index` (0..3) unchanged; a non-finite value or another index changes nothing.
    void storeValue (int index, float value) noexcept;

    std::array<std::atomic<float>, numMacros> macroValues;
    juce::StringArray macroKeys;

    JUCE_DECLARE_NON_COPYABLE (MacroData)
};
