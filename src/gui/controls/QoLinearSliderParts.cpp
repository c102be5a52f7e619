/*
 * Draws the pieces shared by the linear sliders: rounded strokes for the track and value bar, a
 * round outlined thumb, and a bottom strip holding two end labels and a small triangular centre
 * marker.
 */
#include "gui/controls/QoLinearSliderParts.h"

namespace qo::gui::linearslider
{
void strokeRounded (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float thickness)
{
    juce::Path line;
    line.startNewSubPath (from);
    line.lineTo (to);
    g.strokePath (line, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawThumb (juce::Graphics& g, juce::Slider& slider, juce::Point<float> centre, float trackThickness, bool hovered)
{
    // A track 10 px thick gives a thumb 23.5 px across, centred on the given point.
    const float d = 2.35f * trackThickness;
    const juce::Rectangle<float> thumb (centre.x - d / 2.0f, centre.y - d / 2.0f, d, d);
    const auto colour = slider.findColour (juce::Slider::thumbColourId);
    g.setColour (hovered ? colour.brighter (0.5f) : colour);
    g.fillEllipse (thumb);
    g.setColour (juce::Colour (0x90292929));
    g.drawEllipse (thumb, 1.0f);
}

void drawEndLabels (juce::Graphics& g, juce::Slider& slider, const juce::String& left, const juce::String& right)
{
    const int W = slider.getWidth(), H = slider.getHeight();
    const int c = (int) (0.69f * (float) H);
    const int s = juce::jmax (0, H - 1 - c);
    const int m = (int) (0.08f * (float) W);
    // With W = 50 and H = 100: c = 69, s = 30 and m = 4, so the strip is (4, 69, 42, 30) and the
    // font's point height is 28.5.
    const juce::Rectangle<int> strip (m, c, juce::jmax (0, W - 2 * m), s);

    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId).darker (0.35f));
    g.setFont (juce::Font ("Bold", (float) s, juce::Font::bold).withPointHeight (0.95f * (float) s));
    g.drawFittedText (left, strip, juce::Justification::centredLeft, 1, 0.3f);
    g.drawFittedText (right, strip, juce::Justification::centredRight, 1, 0.3f);

    juce::Path marker;
    // The tip sits at the strip's centre, (25, 84) in that example, and the base runs along y = 99
    // from 23.25 to 26.75; the marker is filled in the label colour still set on g.
    marker.addTriangle ((float) m + (float) strip.getWidth() / 2.0f, (float) c + (float) s / 2.0f,
                        0.465f * (float) W, (float) (c + s),
                        0.535f * (float) W, (float) (c + s));
    g.fillPath (marker);
}
} // namespace qo::gui::linearslider
