#pragma once

#include "gui/controls/QoCLAF_Base.h"

// Feedback-invert toggle: an outlined box that always reads "Inv", whatever the button's text.
class QoCLAF_FbInvButton : public QoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
