#pragma once

#include "gui/controls/QoCLAF_Base.h"

// Delay-panel toggles: a rounded box with the metronome, ping-pong or broken-chain icon by text, or "Inv".
class QoCLAF_SvgButton : public QoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
