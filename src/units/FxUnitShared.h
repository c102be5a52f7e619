#pragma once

#include <juce_core/juce_core.h>

// Names of the controls drawn and snapped as centred (bipolar) knobs; a knob
// whose component name is in the list (exact, case-sensitive) is one.
// Held through juce::SharedResourcePointer<FxUnitShared>.
class FxUnitShared
{
public:
    FxUnitShared();

    bool isBipolar (const juce::String& componentName) const { return bipolarNames.contains (componentName); }

    juce::StringArray bipolarNames;
};
