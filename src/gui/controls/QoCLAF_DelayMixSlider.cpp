/*
 * Paints a rotary slider as a flat box: a background fill, a faint lighter wash while the mouse is
 * over or dragging, and the value as a padded percentage in the top-left corner. drawRotarySlider
 * ignores the framework's geometry and passes the slider and its hover state to drawMixBox, which
 * sizes everything from the component itself.
 */
#include "gui/controls/QoCLAF_DelayMixSlider.h"

#include <cmath>

namespace qo::gui
{
juce::String mixBoxText (double value)
{
    // paddedLeft only adds zeros, so values of 10 or more give four digits: 10.0 gives "1000 %".
    return juce::String (std::abs (std::floor (100.0 * value)), 0).paddedLeft ('0', 3) + " %";
}
} // namespace qo::gui

void QoCLAF_DelayMixSlider::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                              juce::Slider& slider)
{
    drawMixBox (g, slider, slider.isMouseOverOrDragging());
}

void QoCLAF_DelayMixSlider::drawMixBox (juce::Graphics& g, juce::Slider& slider, bool hovered)
{
    const int W = slider.getWidth(), H = slider.getHeight();
    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);

    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillAll();

    if (hovered)
    {
        // Lightened by 2/3, faint.
        g.setColour (textColour.brighter (0.5f).withAlpha ((juce::uint8) 0x26));
        g.fillRect (0, 0, W, H);
    }

    g.setColour (textColour.darker (0.35f));
    // The point height follows the box height: a 20 px box gets 15 pt text.
    g.setFont (juce::Font ("SemiBold", (float) H, juce::Font::bold).withPointHeight (0.75f * (float) H));
    // One line only; the text may be squeezed to 30 % of its width before it is truncated.
    g.drawFittedText (qo::gui::mixBoxText (slider.getValue()), 0, 0, W, H, juce::Justification::topLeft, 1, 0.3f);
}
