#pragma once

#include "gui/controls/QoCLAF_Base.h"

// Master lock: a closed padlock when on, an open one when off, over the whole button.
class QoCLAF_LockButton : public QoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
