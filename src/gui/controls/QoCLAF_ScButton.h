#pragma once

#include "gui/controls/QoCLAF_Base.h"

// Side-chain switch: the plug-and-socket icon, drawn as the power switch draws its icon.
class QoCLAF_ScButton : public QoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
