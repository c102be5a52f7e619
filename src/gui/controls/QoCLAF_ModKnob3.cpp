/*
 * Chooses one of two faces on each paint. When the slider is enabled and has a non-empty
 * text-value suffix, it draws a disc, a depth segment on a circle inside the knob radius, and the
 * centre text. In every other case it draws only the target icon, fitted inside the same margin.
 * Geometry members are rewritten from the slider's size first; ringRatio is set anew in the first
 * branch, which is its only reader here.
 */
#include "gui/controls/QoCLAF_ModKnob3.h"

#include "gui/controls/ModDepthKnobDrawing.h"
#include "gui/controls/QoIconData.h"
#include "gui/controls/QoPathFit.h"

namespace dk = qo::gui::depthknob;

QoCLAF_ModKnob3::QoCLAF_ModKnob3() = default;
QoCLAF_ModKnob3::~QoCLAF_ModKnob3() = default;

void QoCLAF_ModKnob3::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                        float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto W = (float) slider.getWidth();
    const auto H = (float) slider.getHeight();
    radius = juce::jmin (0.49f * W, 0.49f * H);
    centreX = (float) x + 0.5f * (float) width;
    centreY = (float) y + 0.5f * (float) height;
    knobBox = { centreX - radius, centreY - radius, 2.0f * radius, 2.0f * radius };
    lineThickness = juce::jmax (1.0f, 0.08f * (float) width);
    // A margin of 5% of the height, at least one pixel, shared by the disc and the icon box.
    const float m = juce::jmax (1.0f, 0.05f * H);

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    const bool enabled = slider.isEnabled();
    if (enabled && slider.getTextValueSuffix().isNotEmpty())
    {
        g.setColour (slider.findColour (juce::Slider::textBoxBackgroundColourId));
        g.fillEllipse (m, m, juce::jmax (0.0f, W - 2.0f * m), juce::jmax (0.0f, H - 2.0f * m));

        // This writes the member, so it stays 0.75 after the first such draw; since only this
        // branch reads it, each draw sees 0.75.
        ringRatio = 0.75f;
        // The segment uses a circle of 0.77 of the radius, not knobBox: radius 24.5 gives r ≈
        // 18.87.
        const float r = 0.77f * radius;
        const auto angle = dk::depthAngle (sliderPos, rotaryStartAngle, rotaryEndAngle);
        g.setColour (slider.findColour (juce::Slider::trackColourId)
                         .brighter (0.05f)
                         .brighter (0.3f)
                         .withAlpha ((juce::uint8) 0xe6));
        g.fillPath (dk::valueSegment ({ centreX - r, centreY - r, 2.0f * r, 2.0f * r }, sliderPos, angle, ringRatio));

        dk::drawCentreText (g, slider, slider.getWidth(), slider.getHeight());
    }
    else
    {
        // An empty target (a knob too small for the icon) draws nothing rather than a design-size icon.
        g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
        // The icon box sits one pixel further in than the disc. A 40 × 40 knob has m = 2, giving
        // the box 3, 3, 34, 34.
        qo::gui::fillFittedData (g, svgTarget, sizeof (svgTarget),
                                 { m + 1.0f, m + 1.0f, juce::jmax (0.0f, W - 2.0f * m - 2.0f),
                                   juce::jmax (0.0f, H - 2.0f * m - 2.0f) });
    }

    if (enabled && slider.isMouseOverOrDragging())
    {
        // Unlike the disc colour, the hover colour is a darkened text-box outline, so it stands
        // out against the icon face.
        g.setColour (slider.findColour (juce::Slider::textBoxOutlineColourId).darker (0.5f));
        dk::drawHoverBrackets (g, knobPaths.path1, slider.getWidth(), slider.getHeight(), lineThickness);
    }
}
