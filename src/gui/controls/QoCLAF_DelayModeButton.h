#pragma once

#include "gui/controls/QoCLAF_Base.h"

// Delay-mode strip buttons: a flat box, its text brightened under the mouse while off.
class QoCLAF_DelayModeButton : public QoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    // The text as drawn with or without the mouse over the button; drawButtonText asks the button.
    void drawModeText (juce::Graphics&, juce::TextButton&, bool mouseOver);
};
