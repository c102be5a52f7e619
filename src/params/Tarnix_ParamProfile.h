#pragma once

#include <juce_core/juce_core.h>

// The table of the 122 host parameters: ids, display names, ranges and defaults by row.
// The row number is also the host parameter index. Filled once at construction,
// read-only afterwards.
class Tarnix_ParamProfile
{
public:
    static constexpr int numParams = 122;

    Tarnix_ParamProfile();

    // Fills all rows; a second call leaves the same rows.
    void makeMyParamProfiles();

    juce::Array<juce::String> paramIds;
    juce::Array<juce::String> paramNames;
    juce::Array<juce::NormalisableRange<float>> paramRanges;
    juce::Array<float> paramDefaults;
    juce::Array<int> nonAutomatableIndices;
};
