/*
 * Zeroes the four macros, names their keys and stores one value by index.
 */
#include "params/MacroData.h"

#include "params/RecordStore.h"

MacroData::MacroData()
{
    for (auto& v : macroValues)
        v = 0.0f;
}

void MacroData::createParamMap()
{
    macroKeys.clear();
    for (int i = 1; i <= numMacros; ++i)
        macroKeys.add ("macro" + juce::String (i));
}

void MacroData::storeValue (int index, float value) noexcept
{
    // An index of 4 or -1 fails isPositiveAndBelow and is dropped.
    if (juce::isPositiveAndBelow (index, numMacros) && qo::record::isUsable (value))
        macroValues[(size_t) index] = value;
}
