/*
 * Paints a rotary slider as a depth knob. The layers are a background, an inset disc, a two-part
 * track ring, the depth segment (only when enabled), the centre text and, under the mouse, hover
 * brackets. Every call first rewrites the geometry members from the slider's current size, so they
 * describe only the knob last drawn, and the later steps read them.
 */
#include "gui/controls/QoCLAF_ModKnob.h"

#include "gui/controls/ModDepthKnobDrawing.h"

namespace dk = qo::gui::depthknob;

QoCLAF_ModKnob::QoCLAF_ModKnob() = default;
QoCLAF_ModKnob::~QoCLAF_ModKnob() = default;

void QoCLAF_ModKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                       float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto W = (float) slider.getWidth();
    const auto H = (float) slider.getHeight();
    // The radius comes from the slider's whole size, not from the x/y/width/height box; 0.49
    // leaves a thin margin. A 100 × 60 slider gives radius 29.4.
    radius = juce::jmin (0.49f * W, 0.49f * H);
    centreX = (float) x + 0.5f * (float) width;
    centreY = (float) y + 0.5f * (float) height;
    knobBox = { centreX - radius, centreY - radius, 2.0f * radius, 2.0f * radius };
    // Eight per cent of the width, but never thinner than one pixel: a 10-pixel-wide knob gets
    // 1.0, not 0.8.
    lineThickness = juce::jmax (1.0f, 0.08f * (float) width);

    const auto pi = juce::MathConstants<float>::pi;
    // Two halves with gaps of 0.1 pi at 12 and 6 o'clock.
    trackRing.clear();
    // JUCE pie angles run clockwise from 12 o'clock, so 1.05π–1.95π is the left half and
    // 2.05π–2.95π the right. An inner proportion of 0.78 makes each half a band 22% of the radius
    // deep.
    trackRing.addPieSegment (knobBox, 1.05f * pi, 1.95f * pi, 0.78f);
    trackRing.closeSubPath();
    trackRing.addPieSegment (knobBox, 2.05f * pi, 2.95f * pi, 0.78f);
    trackRing.closeSubPath();

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    // The inset is 16% of the height, truncated to whole pixels, and is taken from the slider's
    // own origin. At 100 × 50, d is 8 and the disc is 84 × 34; jmax keeps a tiny slider from
    // getting a negative size.
    const int d = (int) (0.16f * H);
    g.setColour (slider.findColour (juce::Slider::textBoxBackgroundColourId));
    g.fillEllipse ((float) d, (float) d, juce::jmax (0.0f, W - 2.0f * (float) d), juce::jmax (0.0f, H - 2.0f * (float) d));

    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    g.fillPath (trackRing);

    const bool enabled = slider.isEnabled();
    if (enabled)
    {
        // A disabled knob keeps its disc and ring but shows no depth segment.
        const auto angle = dk::depthAngle (sliderPos, rotaryStartAngle, rotaryEndAngle);
        g.setColour (slider.findColour (juce::Slider::trackColourId).brighter (0.05f).withAlpha ((juce::uint8) 0xc4));
        g.fillPath (dk::valueSegment (knobBox, sliderPos, angle, ringRatio));
    }

    dk::drawCentreText (g, slider, slider.getWidth(), slider.getHeight());

    // Drawn last, so the brackets sit over the centre text.
    if (enabled && slider.isMouseOverOrDragging())
    {
        g.setColour (slider.findColour (juce::Slider::textBoxBackgroundColourId));
        dk::drawHoverBrackets (g, knobPaths.path1, slider.getWidth(), slider.getHeight(), lineThickness);
    }
}
