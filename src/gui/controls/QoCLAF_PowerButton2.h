#pragma once

#include "gui/controls/QoCLAF_Base.h"

// Power switch: the on/off icon in the on or off text colour; a grey frame under the mouse.
class QoCLAF_PowerButton2 : public QoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
