/*
 * Declares the look-and-feel for the flat confirmation buttons. Both overrides draw from the
 * framework's highlight and down flags rather than the toggle state.
 */
#pragma once

#include "gui/controls/QoCLAF_Base.h"

// Flat text buttons of the overwrite confirmation.
class QoCLAF_FlatButton : public QoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
