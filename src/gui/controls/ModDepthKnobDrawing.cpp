/*
 * Stateless drawing steps for the depth knobs: depthAngle maps the slider position to a signed
 * angle, valueSegment takes that angle to build the ring segment, and drawCentreText and
 * drawHoverBrackets paint only into the graphics they are given.
 */
#include "gui/controls/ModDepthKnobDrawing.h"

#include "gui/controls/QoPathFit.h"

namespace qo::gui::depthknob
{
float depthAngle (float sliderPos, float rotaryStartAngle, float rotaryEndAngle)
{
    // Half the rotary range falls on each side of 0. With a range of −2.4 to 2.4, position 0.75
    // gives 1.2 rad and position 0 gives −2.4.
    return (rotaryEndAngle - rotaryStartAngle) * (sliderPos - 0.5f);
}

juce::Path valueSegment (juce::Rectangle<float> box, float sliderPos, float angle, float ringRatio)
{
    juce::Path segment;
    // The comparison is exact, so only the true centre gives an empty path.
    if (sliderPos == 0.5f)
        return segment;

    // The segment always starts just off 12 o'clock, so a tiny depth shows as a sliver there.
    const float from = sliderPos > 0.5f ? 0.1f : -0.1f;
    segment.addPieSegment (box, from, angle, ringRatio);
    segment.closeSubPath();
    return segment;
}

void drawCentreText (juce::Graphics& g, juce::Slider& slider, int width, int height)
{
    // For a width of 40, t is 10 and the text box is 20 wide.
    const int t = (int) (0.25f * (float) width);
    const int textW = juce::jmax (0, width - 2 * t);
    const int textH = juce::jmax (0, height - 2 * t);

    g.setFont (juce::Font ("Numb", 1.0f, juce::Font::bold).withPointHeight (0.955f * (float) textH));
    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    g.drawFittedText (slider.getTextValueSuffix(), t, t, textW, textH, juce::Justification::centred, 1, 0.3f);
}

void drawHoverBrackets (juce::Graphics& g, const juce::Path& unitBrackets, int width, int height, float thickness)
{
    const auto brackets = fittedPath (unitBrackets, { 0.0f, 0.0f, (float) width, (float) height });
    if (! brackets.isEmpty())
        g.strokePath (brackets, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered,
                                                       juce::PathStrokeType::butt));
}
} // namespace qo::gui::depthknob
