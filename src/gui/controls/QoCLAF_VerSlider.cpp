/*
 * Draws a vertical linear slider from the shared slider parts. It fills the background over the
 * whole component and draws a full-length track. When the slider is enabled it adds a value bar
 * and a thumb at the clamped position, and a slider named "balance" also gets end labels.
 */
#include "gui/controls/QoCLAF_VerSlider.h"
#include "gui/controls/QoLinearSliderParts.h"

using namespace qo::gui::linearslider;

void QoCLAF_VerSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                         float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    drawSlider (g, x, y, width, height, sliderPos, slider, slider.isMouseOverOrDragging());
}

void QoCLAF_VerSlider::drawSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                   juce::Slider& slider, bool hovered)
{
    const bool balance = slider.getName() == "balance";
    const auto H = (float) slider.getHeight();

    // The fill covers the component's whole local bounds, not only the framework's slider area.
    sliderBounds = slider.getLocalBounds();
    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillRect (sliderBounds);

    trackThickness = 0.23f * (float) width;
    const float cx = (float) x + (float) width / 2.0f;
    trackStart = { cx, (float) (y + height) };
    trackEnd = { cx, (float) y };
    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    strokeRounded (g, trackStart, trackEnd, trackThickness);

    // The thumb stays between 7 % and 93 % of the component's height: with H = 200, a sliderPos of
    // 5 is drawn at 14.
    const float p = juce::jlimit (0.07f * H, 0.93f * H, sliderPos);

    // A disabled slider keeps its track and labels but shows no value.
    if (slider.isEnabled())
    {
        g.setColour (slider.findColour (juce::Slider::trackColourId).withAlpha (valueBarAlpha));
        // A balance bar runs from the vertical middle to the thumb, up or down; any other bar
        // starts at the bottom of the track.
        strokeRounded (g, balance ? juce::Point<float> (cx, H / 2.0f) : trackStart, { cx, p }, trackThickness);
        drawThumb (g, slider, { cx, p }, trackThickness, hovered);
    }

    if (balance)
        drawEndLabels (g, slider, "1", "2");
}
