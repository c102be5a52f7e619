#pragma once

#include "gui/controls/QoCLAF_Base.h"

namespace qo::gui
{
// Read-out of the bare number box: 100 × value floored in single precision, three digits
// ("000", "029", "100", "150": the value is not clamped).
juce::String bareNumbBoxText (double value);
} // namespace qo::gui

// A rotary slider drawn as a bare three-digit number box, outlined while the mouse is over it.
class QoCLAF_NumbBoxSlider2 : public QoCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    void drawNumbBox (juce::Graphics&, juce::Slider&, bool hovered);
};
