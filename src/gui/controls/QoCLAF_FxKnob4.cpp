/*
 * Paints the shared main knob from the slider's size, name, enabled state and hover state.
 * drawRotarySlider first rewrites the geometry members: knob, caption, bracket and side-label
 * boxes. It then paints in layers: background, track ring, a centre mark for bipolar names, and
 * the body. An active knob adds a shaded cap, a pointer and hover brackets. The caption comes
 * last, followed by side labels for bipolar names. captionFor maps component names to caption
 * text, and sideLabelsFor picks the end labels.
 */
#include "gui/controls/QoCLAF_FxKnob4.h"

#include "gui/controls/QoPathFit.h"

#include <cmath>
#include <optional>

namespace
{
const juce::Colour bodyColour { 0xff2d2d1f };
const juce::Colour pointerColour { 0xffeaeae1 };
const juce::String inactiveName { "----" };

juce::Font namedFont (const char* typeface, float pointHeight)
{
    // The font is built at height 1 and then set to the requested point height.
    return juce::Font (typeface, 1.0f, juce::Font::bold).withPointHeight (pointHeight);
}

struct SideLabels
{
    // Multiplied by the side-label box height to give the labels' point height.
    float heightFactor;
    const char* left;
    const char* right;
};

// Side labels of a centred knob by name; CTone has none.
std::optional<SideLabels> sideLabelsFor (const juce::String& name)
{
    if (name == "Pan")
        return SideLabels { 0.75f, "L", "R" };
    if (name == "Offset")
        return SideLabels { 0.55f, "0.7", "1.3" };
    if (name == "Tone")
        return SideLabels { 0.8f, "LP", "HP" };
    if (name == "CTone")
        return std::nullopt;
    // Any other name gets "-" and "+". Labels are only drawn for names the shared unit reports as
    // bipolar.
    return SideLabels { 0.99f, "-", "+" };
}
} // namespace

QoCLAF_FxKnob4::QoCLAF_FxKnob4() = default;
QoCLAF_FxKnob4::~QoCLAF_FxKnob4() = default;

juce::String QoCLAF_FxKnob4::captionFor (const juce::String& name, double value)
{
    if (name == "Type")
    {
        const auto v = (float) value;
        if (v < 0.5f)
        {
            // Below 0.5 the blend is low-pass to band-pass: v = 0.2 gives "LP 60|BP 40". In the
            // branch below, v = 0.75 gives "HP 50|BP 50" and v = 0.5 gives "HP 0|BP 100".
            const auto n = (int) std::floor ((1.0f - 2.0f * v) * 100.0f);
            return "LP " + juce::String (n) + "|BP " + juce::String (100 - n);
        }
        const auto n = (int) std::floor ((v - 0.5f) * 200.0f);
        return "HP " + juce::String (n) + "|BP " + juce::String (100 - n);
    }
    if (name == "AmpVol")
        return "Vol";
    if (name == "Gain_bi")
        return "Gain";
    if (name == "Freq_bi")
        return "Freq";
    if (name == "CTone")
        return "Tone";
    return name;
}

void QoCLAF_FxKnob4::drawRotarySlider (juce::Graphics& g, int, int, int, int, float sliderPos,
                                       float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const int W = slider.getWidth();
    const int H = slider.getHeight();
    const auto Wf = (float) W;
    const auto Hf = (float) H;

    const int top4 = (int) (0.04f * Hf);
    // A component at least as tall as wide gets a square the width of the component, 4 % down from
    // the top. For W = 60 and H = 100, box = (0, 4, 60, 60) and knobBox = (2, 6, 56, 56).
    const auto box = H >= W ? juce::Rectangle<int> (0, top4, W, W) : juce::Rectangle<int> (0, 0, W, H);
    const auto bx = (float) box.getX() + 2.0f;
    const auto by = (float) box.getY() + 2.0f;
    const auto bw = (float) juce::jmax (0, box.getWidth() - 4);
    const auto bh = (float) juce::jmax (0, box.getHeight() - 4);
    knobBox = { bx, by, bw, bh };

    knobSize = 0.95f * bh;
    radius = 0.5f * knobSize;
    centreX = bx + 0.5f * bw;
    // The knob hangs from the top of the box, not its centre. In the example, knobSize is 53.2,
    // the radius 26.6 and the centre (30, 32.6).
    centreY = by + radius;
    const float r = radius;

    // The caption gets the height left above 80 % of the component: (100 − 4) − 80 = 16. Its y is
    // set only when the caption is drawn.
    const int th = juce::jmax (0, (H - top4) - (int) (0.8f * Hf));
    captionBox = { 0.0f, 0.0f, Wf, (float) th };
    bracketBox = { 1.0f, 1.0f, (float) (juce::jmax (W, 2) - 2), (float) (juce::jmax (H, 2) - 2) };
    const int m = (int) (0.05f * Wf);
    const int sideTop = (int) (0.73f * Hf);
    const int sh = juce::jmax (0, (int) (0.9f * Hf) - sideTop);
    // The side labels span 73 % to 90 % of the height, with a margin of 5 % of the width: (3, 73,
    // 54, 17) for the example.
    sideLabelBox = { (float) m, (float) sideTop, (float) juce::jmax (0, W - 2 * m), (float) sh };

    const auto name = slider.getName();
    const bool enabled = slider.isEnabled();
    const bool hovered = enabled && slider.isMouseOverOrDragging();
    const bool active = enabled && name != inactiveName;
    const bool bipolar = fxUnitShared->isBipolar (name);
    const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    const auto background = slider.findColour (juce::Slider::backgroundColourId);
    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);
    const juce::PathStrokeType thinStroke (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    const auto pi = juce::MathConstants<float>::pi;

    g.fillAll (background);

    {
        juce::Path arc;
        // With the default factors this is 0.8π either side of the top, stroked 1 px and filled.
        arc.addCentredArc (centreX, centreY, r, r, 0.0f, trackStartFactor * pi, trackEndFactor * pi, true);
        juce::Path ring;
        thinStroke.createStrokedPath (ring, arc);
        g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
        g.fillPath (ring);
    }

    if (bipolar)
    {
        g.setColour (textColour.withAlpha ((juce::uint8) 0xcc));
        // The centre mark is fitted to a strip across the box's width at the top of the component,
        // 9 % of knobSize high.
        qo::gui::fillFitted (g, knobPaths.path4, { bx, 0.0f, bw, 0.09f * knobSize });
    }

    // Only line-to steps, so the outline starts at the component's origin; the two edges through
    // the origin enclose no area and the fill is the disc.
    juce::Path body;
    {
        const float bodyRadius = 0.62f * r;
        auto vertex = [&] (float a) {
            return juce::Point<float> (centreX + bodyRadius * std::sin (a), centreY - bodyRadius * std::cos (a));
        };
        body.startNewSubPath (0.0f, 0.0f);
        // Vertex angles run clockwise from the top in steps of 0.05 rad. The last vertex at 2π
        // lands back on the first.
        for (float a = 0.0f; a < 2.0f * pi; a += 0.05f)
            body.lineTo (vertex (a));
        body.lineTo (vertex (2.0f * pi));
        body.closeSubPath();
    }
    // The body colour is fixed; an inactive knob uses its background darkened instead.
    g.setColour (active ? bodyColour : background.darker (0.7f));
    g.fillPath (body);

    // The cap's bounds include the scaled origin, which stretches its vertical gradient upwards.
    auto cap = body;
    cap.applyTransform (juce::AffineTransform::scale (0.85f, 0.85f, centreX, centreY));
    // In the example the origin scales to (4.5, 4.89), so the bounds start at y 4.89 although the
    // cap's disc tops out near 18.58. y2 is 46.62.
    const auto capBounds = cap.getBounds();
    const float y2 = capBounds.getBottom();
    if (active)
    {
        const auto thumb = slider.findColour (juce::Slider::thumbColourId);
        const float xm = capBounds.getCentreX();
        g.setGradientFill (juce::ColourGradient (thumb.brighter (0.15f), xm, capBounds.getY(), thumb.darker (0.55f), xm,
                                                 y2, false));
        g.fillPath (cap);

        juce::Path pointer;
        // Before rotation the pointer runs from 0.57 r above the centre to 0.04 r above it and is
        // 0.23 r wide.
        pointer.addRoundedRectangle (-0.115f * r, -0.57f * r, 0.23f * r, 0.53f * r, 2.0f);
        pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (centreX, centreY));
        g.setColour (pointerColour);
        g.fillPath (pointer);
        g.setColour (bodyColour);
        g.strokePath (pointer, thinStroke);

        // hovered is already false for a disabled knob, so brackets need an enabled, active knob
        // under the mouse that is not "Type".
        if (hovered && name != "Type")
        {
            const auto brackets = qo::gui::fittedPath (knobPaths.path0, bracketBox);
            if (! brackets.isEmpty())
            {
                g.setColour (textColour.withAlpha ((juce::uint8) 0x99));
                g.strokePath (brackets, juce::PathStrokeType (1.1f, juce::PathStrokeType::mitered,
                                                               juce::PathStrokeType::butt));
            }
        }
    }

    // The caption's position comes from the cap's bottom. In the example t0 is 41.96 and gap
    // 58.04, which puts the caption at y 71, or at y 78 for "Type". The font is 15.84 pt.
    const float t0 = 0.9f * y2;
    const float gap = Hf - t0;
    g.setFont (namedFont ("SemiBold", 0.99f * (float) th));
    // An inactive knob's text is drawn at 35 % opacity.
    g.setColour (textColour.withAlpha (active ? 1.0f : 0.35f));
    if (name == "Type")
    {
        captionBox.setY ((float) (int) (t0 + (float) (int) (0.65f * gap)));
        // The "Type" caption is longer, so it may shrink to 30 % width; other captions stop at 50
        // %.
        g.drawFittedText (captionFor (name, slider.getValue()), captionBox.toNearestInt(),
                          juce::Justification::centred, 1, 0.3f);
    }
    else
    {
        captionBox.setY ((float) ((int) (t0 + (float) (int) (0.5f * gap)) + 1));
        g.drawFittedText (captionFor (name, slider.getValue()), captionBox.toNearestInt(),
                          juce::Justification::centred, 1, 0.5f);
    }

    if (bipolar)
        if (const auto labels = sideLabelsFor (name))
        {
            // Both labels share one box, one pushed left and one right. "Pan" in the example gets
            // 0.75 × 17 = 12.75 pt.
            const auto area = sideLabelBox.toNearestInt();
            g.setFont (namedFont ("Bold", labels->heightFactor * (float) sh));
            g.setColour (textColour.withAlpha ((juce::uint8) 0xcc));
            g.drawFittedText (labels->left, area, juce::Justification::left, 1, 0.5f);
            g.drawFittedText (labels->right, area, juce::Justification::right, 1, 0.5f);
        }
}
