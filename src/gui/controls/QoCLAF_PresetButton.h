#pragma once

#include "gui/controls/QoCLAF_Base.h"

// Preset-bar buttons: arrows, undo, redo and menu icons chosen by the exact text, other texts as text.
class QoCLAF_PresetButton : public QoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
