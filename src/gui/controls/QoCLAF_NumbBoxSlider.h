#pragma once

#include "gui/controls/QoCLAF_Base.h"

namespace qo::gui
{
// Read-out of the titled number box, chosen by the slider's name: "+0" for "Input" just above 0,
// "52ms" for "Grain Len" at 0.5, "28%" for an unknown name at 0.29.
juce::String numbBoxValueText (const juce::String& sliderName, double value);

// Whether the titled number box draws a value bar for this slider name.
bool numbBoxHasValueBar (const juce::String& sliderName);
} // namespace qo::gui

// A rotary slider drawn as a titled number box: the slider's name on top, its value in an
// outlined box below, with a translucent value bar for a few names.
class QoCLAF_NumbBoxSlider : public QoCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // The whole box in the slider's local bounds; a hovered box gets a lighter, thicker outline.
    void drawNumbBox (juce::Graphics&, juce::Slider&, bool hovered);
};
