#pragma once

#include "gui/controls/QoCLAF_Base.h"

namespace qo::gui
{
// Read-out of the mix box: |floor (100 × value)| as three digits and " %" ("050 %"); never a
// minus sign, so -0.005 shows "001 %".
juce::String mixBoxText (double value);
} // namespace qo::gui

// A rotary slider drawn as a filled box with its percentage in the top-left corner, lighter
// while the mouse is over it.
class QoCLAF_DelayMixSlider : public QoCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    void drawMixBox (juce::Graphics&, juce::Slider&, bool hovered);
};
