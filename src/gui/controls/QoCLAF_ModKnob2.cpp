/*
 * Paints a smaller depth knob with no track ring. The layers are a background, a disc filling the
 * slider but for one pixel, the depth segment when enabled, the centre text and hover brackets.
 * The geometry members are rewritten from the slider's size on every call before anything reads
 * them.
 */
#include "gui/controls/QoCLAF_ModKnob2.h"

#include "gui/controls/ModDepthKnobDrawing.h"

namespace dk = qo::gui::depthknob;

QoCLAF_ModKnob2::QoCLAF_ModKnob2() = default;
QoCLAF_ModKnob2::~QoCLAF_ModKnob2() = default;

void QoCLAF_ModKnob2::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                        float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto W = (float) slider.getWidth();
    const auto H = (float) slider.getHeight();
    // Four fifths of the full-size radius: a 50 × 50 slider gives 0.8 × 24.5 = 19.6, so the
    // segment's box is 39.2 wide.
    radius = 0.8f * juce::jmin (0.49f * W, 0.49f * H);
    centreX = (float) x + 0.5f * (float) width;
    centreY = (float) y + 0.5f * (float) height;
    knobBox = { centreX - radius, centreY - radius, 2.0f * radius, 2.0f * radius };
    lineThickness = juce::jmax (1.0f, 0.08f * (float) width);

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    g.setColour (slider.findColour (juce::Slider::textBoxBackgroundColourId));
    // A one-pixel inset on every side, measured from the slider's origin; jmax guards sizes under
    // two pixels.
    g.fillEllipse (1.0f, 1.0f, juce::jmax (0.0f, W - 2.0f), juce::jmax (0.0f, H - 2.0f));

    const bool enabled = slider.isEnabled();
    if (enabled)
    {
        const auto angle = dk::depthAngle (sliderPos, rotaryStartAngle, rotaryEndAngle);
        // The two brighter steps compound, and 0xe6 leaves the segment slightly translucent over
        // the disc.
        g.setColour (slider.findColour (juce::Slider::trackColourId)
                         .brighter (0.05f)
                         .brighter (0.2f)
                         .withAlpha ((juce::uint8) 0xe6));
        g.fillPath (dk::valueSegment (knobBox, sliderPos, angle, ringRatio));
    }

    dk::drawCentreText (g, slider, slider.getWidth(), slider.getHeight());

    // Brackets appear only on an enabled knob that is hovered or being dragged.
    if (enabled && slider.isMouseOverOrDragging())
    {
        g.setColour (slider.findColour (juce::Slider::textBoxBackgroundColourId));
        dk::drawHoverBrackets (g, knobPaths.path1, slider.getWidth(), slider.getHeight(), lineThickness);
    }
}
