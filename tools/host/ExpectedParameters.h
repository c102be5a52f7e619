#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// What a host should find in Tarnix_free: the 122 parameters with their ids, names,
// plain ranges and defaults. Written out here on its own so that `validate` checks
// the built bundle against an independent list, not against the plug-in's code.
struct ExpectedParameter
{
    juce::String id;
    juce::String name;
    float minimum = 0.0f, maximum = 1.0f, defaultValue = 0.0f;
    bool wholeNumbers = false; // switches, the mode, the time range and the modulation sources

    float normalise (float plain) const { return (plain - minimum) / (maximum - minimum); }
    float normalisedDefault() const { return normalise (defaultValue); }
};

const std::vector<ExpectedParameter>& expectedParameters();

// The row with this id, or nullptr.
const ExpectedParameter* findExpectedParameter (const juce::String& id);
