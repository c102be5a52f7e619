/*
 * Paints a rotary slider as a titled number box and formats its read-out by the slider's name.
 * drawRotarySlider ignores the rotary geometry and passes the hover state to drawNumbBox.
 * drawNumbBox splits the height into a title strip and a value box, and asks the two free
 * functions for the bar and the text. All name matches are exact strings, so a renamed slider
 * falls to the "%" default and draws no bar.
 */
#include "gui/controls/QoCLAF_NumbBoxSlider.h"

#include <cmath>

namespace qo::gui
{
namespace
{
    // Whole numbers print without decimals; adding +0.0 keeps a floored -0 from showing as "-0".
    juce::String wholeNumber (double n) { return juce::String (n + 0.0, 0); }
} // namespace

// Narrowing to float first makes 0.29 become 0.28999…, so the floored percentage is 28. The sign
// test uses v, while the shown number is floored: 0.004 reads "+0" and −0.004 reads "-1".
juce::String numbBoxValueText (const juce::String& sliderName, double value)
{
    const auto v = (float) value;
    const auto percent = std::floor (100.0 * (double) v);

    if (sliderName == "Input" || sliderName == "Output")
        return (v > 0.0f ? "+" : "") + wholeNumber (percent);
    // Computed in float and floored: 0 gives "5ms" and 1 gives "100ms", so the range is 5–100 ms.
    if (sliderName == "Grain Len")
        return wholeNumber ((double) std::floor (95.0f * v + 5.0f)) + "ms";
    if (sliderName == "Diffuse")
        return wholeNumber (percent);
    return wholeNumber (percent) + "%"; // "Mix", "Pitch Rnd" and every other name
}

bool numbBoxHasValueBar (const juce::String& sliderName)
{
    // Matching is case-sensitive; any other name gets no bar.
    return sliderName == "Grain Len" || sliderName == "Diffuse" || sliderName == "Pitch Rnd";
}
} // namespace qo::gui

void QoCLAF_NumbBoxSlider::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                             juce::Slider& slider)
{
    drawNumbBox (g, slider, slider.isMouseOverOrDragging());
}

void QoCLAF_NumbBoxSlider::drawNumbBox (juce::Graphics& g, juce::Slider& slider, bool hovered)
{
    // T is the title strip (41% of H), R is the rest, G is a one-pixel gap (zero if R is zero) and
    // V is the value text height. BW and BH give the box inset one pixel on each side, never
    // negative. For H = 40: T = 16, R = 24, G = 1, V = 23, BH = 22.
    const int W = slider.getWidth(), H = slider.getHeight();
    const int T = juce::jmin (H, (int) (0.41f * (float) H));
    const int R = H - T;
    const int G = juce::jmin (1, R);
    const int V = R - G;
    const int BW = juce::jmax (0, W - 2);
    const int BH = juce::jmax (0, R - 2);

    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillRect (0, 0, W, H);

    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);
    const juce::Font titleFont ("SemiBold", (float) T, juce::Font::bold);
    g.setColour (textColour.darker (0.35f));
    g.setFont (titleFont.withPointHeight (0.83f * (float) T));
    // The title may shrink to 30% of its width to fit one line in the top strip.
    g.drawFittedText (slider.getName(), 0, 0, W, T, juce::Justification::centred, 1, 0.3f);

    const auto name = slider.getName();
    const auto v = (float) slider.getValue();
    if (qo::gui::numbBoxHasValueBar (name))
    {
        g.setColour (slider.findColour (juce::Slider::trackColourId).withAlpha ((juce::uint8) 0x40));
        // The bar width is the value as a fraction of the box. jmax stops negative values at zero,
        // but values above 1 run past the box.
        g.fillRect (juce::Rectangle<float> (1.0f, (float) (T + 1), juce::jmax (0.0f, v * (float) BW), (float) BH));
    }

    g.setColour (textColour);
    // Same face as the title, sized from the value strip rather than from the whole height.
    g.setFont (titleFont.withPointHeight (0.65f * (float) V));
    g.drawFittedText (qo::gui::numbBoxValueText (name, slider.getValue()), 0, T + G, W, V,
                      juce::Justification::centred, 1, 0.3f);

    const auto outline = slider.findColour (juce::Slider::textBoxOutlineColourId);
    g.setColour (hovered ? outline.brighter (0.8f) : outline); // lightened by 5/9 while hovered
    // The outline uses the bar's rectangle, so the bar sits inside it; hover also thickens it from
    // 1.3 to 3 pixels.
    g.drawRect (juce::Rectangle<float> (1.0f, (float) (T + 1), (float) BW, (float) BH), hovered ? 3.0f : 1.3f);
}
