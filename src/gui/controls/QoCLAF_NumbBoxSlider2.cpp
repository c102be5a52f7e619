/*
 * Paints a rotary slider as a bare three-digit number over its background. drawRotarySlider
 * ignores the rotary geometry and passes only the hover state to drawNumbBox, which draws the text
 * across the whole slider and, when hovered, a one-pixel outline.
 */
#include "gui/controls/QoCLAF_NumbBoxSlider2.h"

#include <cmath>

namespace qo::gui
{
juce::String bareNumbBoxText (double value)
{
    // The product is taken in double and floored in single precision, so 0.29 shows 29, not 28.
    const auto n = std::floor ((float) (100.0 * value));
    // Adding +0.0 turns a floored −0 into 0, and padding brings 0.07 to "007". Numbers of three or
    // more characters are left as they are, so 10 shows "1000".
    return juce::String ((double) n + 0.0, 0).paddedLeft ('0', 3);
}
} // namespace qo::gui

void QoCLAF_NumbBoxSlider2::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                              juce::Slider& slider)
{
    drawNumbBox (g, slider, slider.isMouseOverOrDragging());
}

void QoCLAF_NumbBoxSlider2::drawNumbBox (juce::Graphics& g, juce::Slider& slider, bool hovered)
{
    const int W = slider.getWidth(), H = slider.getHeight();

    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillRect (0, 0, W, H);

    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    // Text height is 70% of the slider height; drawFittedText may squeeze it to 30% width.
    g.setFont (juce::Font ("SemiBold", (float) H, juce::Font::bold).withPointHeight (0.7f * (float) H));
    g.drawFittedText (qo::gui::bareNumbBoxText (slider.getValue()), 0, 0, W, H, juce::Justification::centred, 1,
                      0.3f);

    if (hovered)
    {
        g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
        g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) W, (float) H), 1.0f);
    }
}
