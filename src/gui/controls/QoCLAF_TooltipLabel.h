#pragma once

#include "gui/controls/QoCLAF_Base.h"

// The tooltip line of the bottom strip.
class QoCLAF_TooltipLabel : public QoCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    // Medium at a point height of 0.8 of the label's height, rounded to whole points.
    static juce::Font tooltipFont (int labelHeight);
};
