#pragma once

#include <juce_graphics/juce_graphics.h>

// Outline paths in a 100 × 100 unit box that the knob look-and-feels copy, fit and draw.
// Built once; holders transform copies, never these.
class KnobPathHelper
{
public:
    KnobPathHelper();

    juce::Path path0; // corner brackets, arms 10
    juce::Path path1; // corner brackets, arms 20 (hover decoration)
    juce::Path path2; // empty
    juce::Path path3; // corner brackets, arms 15 across, 10 down
    juce::Path path4; // pointer triangle 120 wide, 100 high, apex at the bottom
};
