/*
 * Paints a flat pan knob. drawRotarySlider hands its hover state to drawKnob. drawKnob rewrites
 * the geometry members from the component's size, fills the background and a track arc at a fixed
 * angle range, and stops there if the slider is disabled or named "----". Otherwise it adds a
 * value arc running towards the pointer, a rotated pointer, and, while hovered, bracket outlines
 * fitted to the knob box.
 */
#include "gui/controls/QoCLAF_FlatPanKnob.h"
#include "gui/controls/QoPathFit.h"

namespace
{
constexpr float arcPi = juce::MathConstants<float>::pi;

// Adds a centred arc to the path and replaces the path by its stroked outline.
void makeStrokedArc (juce::Path& path, float cx, float cy, float r, float fromAngle, float toAngle, float thickness)
{
    // Angles run clockwise from 12 o'clock. The outline is filled by the caller, not stroked.
    path.addCentredArc (cx, cy, r, r, 0.0f, fromAngle, toAngle, true);
    juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (path, path);
}
} // namespace

void QoCLAF_FlatPanKnob::drawRotarySlider (juce::Graphics& g, int, int, int width, int, float sliderPos,
                                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    drawKnob (g, width, sliderPos, rotaryStartAngle, rotaryEndAngle, slider, slider.isMouseOverOrDragging());
}

void QoCLAF_FlatPanKnob::drawKnob (juce::Graphics& g, int width, float sliderPos, float rotaryStartAngle,
                                   float rotaryEndAngle, juce::Slider& slider, bool hovered)
{
    const int W = slider.getWidth(), H = slider.getHeight();
    const int m = juce::jmin (W, H);
    // The smaller side minus a 1 px margin on each edge, or zero at 2 px or less. A 50 × 40 slider
    // gives size 38, radius 19 and centre (20, 20).
    const float size = m <= 2 ? 0.0f : (float) (m - 2);
    radius = size / 2.0f;
    centreX = centreY = radius + 1.0f;
    knobBox = { 1.0f, 1.0f, size, size };
    pointerLength = 0.78f * radius;
    pointerWidth = 0.12f * size;

    // The thickness comes from the framework's width, not the component's, and is never below 1: a
    // width of 40 gives 3.2.
    const float thickness = juce::jmax (1.0f, 0.08f * (float) width);

    // The track ignores the slider's rotary angles.
    trackPath.clear();
    // The track runs 0.8π either side of the top (2π), a sweep of 1.6π.
    makeStrokedArc (trackPath, centreX, centreY, 0.95f * radius, 1.2f * arcPi, 2.8f * arcPi, thickness);

    // With the angles 1.2π and 2.8π, a sliderPos of 0.25 gives 1.6π.
    const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const bool enabled = slider.isEnabled();
    // A knob named "----" or a disabled one shows only its track. "Type" shows its value but never
    // brackets.
    const bool showValue = enabled && slider.getName() != "----";
    const bool showBrackets = hovered && showValue && slider.getName() != "Type";

    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillRect (0, 0, W, H);
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillPath (trackPath);

    if (! showValue)
        return;

    const auto valueColour = slider.findColour (juce::Slider::trackColourId);

    // The value arc leaves a gap of 0.06π at the top; near the centre there is none.
    if (sliderPos < 0.48f || sliderPos > 0.52f)
    {
        juce::Path valueArc;
        // Below the centre the arc runs from the pointer up to the gap; above it, from the gap to
        // the pointer. sliderPos 0.25 at 1.6π gives an arc from 1.6π to 1.97π.
        if (sliderPos < 0.48f)
            makeStrokedArc (valueArc, centreX, centreY, 0.95f * radius, angle, 1.97f * arcPi, thickness);
        else
            makeStrokedArc (valueArc, centreX, centreY, 0.95f * radius, 2.03f * arcPi, angle, thickness);
        g.setColour (valueColour);
        g.fillPath (valueArc);
    }

    juce::Path pointer;
    // Before rotation the bar runs from 0.75 r above the centre to 0.03 r below it and is 0.24 r
    // wide.
    pointer.addRoundedRectangle (-0.12f * radius, -0.75f * radius, 0.24f * radius, pointerLength, 1.0f);
    // Rotating about the origin before moving the bar keeps it pivoting on the knob centre.
    pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (centreX, centreY));
    g.setColour (valueColour);
    g.fillPath (pointer);

    if (showBrackets)
    {
        // Fitted through the common rule: an empty knob box draws no brackets at all.
        const auto brackets = qo::gui::fittedPath (knobPaths.path0, knobBox);
        if (! brackets.isEmpty())
        {
            g.setColour (valueColour.withAlpha ((juce::uint8) 0xcc));
            g.strokePath (brackets, juce::PathStrokeType (1.1f, juce::PathStrokeType::mitered,
                                                          juce::PathStrokeType::butt));
        }
    }
}
