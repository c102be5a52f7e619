#pragma once

#include "gui/controls/QoCLAF_Base.h"

// Clear-delay-lines button: the eraser icon whatever the text, lit while pressed.
class QoCLAF_DelayBufClearButton : public QoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
