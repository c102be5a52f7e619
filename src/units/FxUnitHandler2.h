#pragma once

// Shared read-only catalogue of the effect types; held through
// juce::SharedResourcePointer<FxUnitHandler2>. Filled in with the catalogue.
class FxUnitHandler2
{
public:
    FxUnitHandler2() = default;
};
