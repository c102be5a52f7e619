#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Drawing steps shared by the three modulation-depth knob looks: a bipolar pie segment that grows
// from 12 o'clock, the short text in the middle and the hover brackets. Message thread only.
namespace qo::gui::depthknob
{
// Depth angle from 12 o'clock, clockwise positive; 0 at the centre of the arc.
float depthAngle (float sliderPos, float rotaryStartAngle, float rotaryEndAngle);

// The value segment: from +0.1 rad (or -0.1 rad) to the depth angle, nothing at exactly the centre.
juce::Path valueSegment (juce::Rectangle<float> box, float sliderPos, float depthAngle, float ringRatio);

// The slider's text-value suffix (the slot's source number) in the "Numb" face, centred in the
// inner box that leaves a quarter of the width on each side.
void drawCentreText (juce::Graphics&, juce::Slider&, int width, int height);

// Corner brackets fitted into the whole knob, stroked with the line thickness.
void drawHoverBrackets (juce::Graphics&, const juce::Path& unitBrackets, int width, int height, float thickness);
} // namespace qo::gui::depthknob
