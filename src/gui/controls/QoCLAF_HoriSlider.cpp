/*
 * Paints a horizontal linear slider. It draws a background, then a rounded track across the
 * framework's slider area at mid-height. When the slider is enabled, a value bar and a thumb
 * follow. The names "balance" and "shuffle" draw the bar from the component's centre and add end
 * labels. The bounds, track ends and thickness are written to members on each paint.
 */
#include "gui/controls/QoCLAF_HoriSlider.h"
#include "gui/controls/QoLinearSliderParts.h"

using namespace qo::gui::linearslider;

void QoCLAF_HoriSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    drawSlider (g, x, y, width, height, sliderPos, slider, slider.isMouseOverOrDragging());
}

void QoCLAF_HoriSlider::drawSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                    juce::Slider& slider, bool hovered)
{
    const auto name = slider.getName();
    const bool fromMiddle = name == "balance" || name == "shuffle";
    const auto W = (float) slider.getWidth();

    sliderBounds = slider.getLocalBounds();
    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillRect (sliderBounds);

    // The track is a fifth of the framework's height thick: 20 px gives 4.
    trackThickness = 0.2f * (float) height;
    trackStart = { (float) x, (float) height / 2.0f };
    trackEnd = { (float) (x + width), (float) height / 2.0f };
    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    strokeRounded (g, trackStart, trackEnd, trackThickness);

    // The thumb is kept between 7 % and 93 % of the component width, so a 200 px slider clamps it
    // to 14–186.
    const float p = juce::jlimit (0.07f * W, 0.93f * W, sliderPos);
    const float cy = (float) y + (float) height / 2.0f;

    // A disabled slider keeps its track and labels but shows no value.
    if (slider.isEnabled())
    {
        g.setColour (slider.findColour (juce::Slider::trackColourId).withAlpha (valueBarAlpha));
        // A centred slider grows its bar either way from the middle; the others grow from the
        // track's start.
        strokeRounded (g, fromMiddle ? juce::Point<float> (W / 2.0f, cy) : trackStart, { p, cy }, trackThickness);
        drawThumb (g, slider, { p, cy }, trackThickness, hovered);
    }

    // End labels are drawn even when the slider is disabled.
    if (name == "balance")
        drawEndLabels (g, slider, "1", "2");
    else if (name == "shuffle")
        drawEndLabels (g, slider, "-", "+");
}
