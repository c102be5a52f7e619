/*
 * Strokes a fixed design outline in place of an EQ band label's text. "low" uses the shelf
 * outline, "high" uses the same shelf flipped about its centre, and "mid" uses the bell outline.
 * Each paint copies the chosen outline, fits the copy to a target rectangle in the label, and
 * strokes it 2 px wide in the text colour. Any other text leaves only the background.
 */
#include "gui/controls/QoCLAF_EqLabel.h"

#include "gui/controls/QoLabelDrawing.h"

namespace
{
juce::Path makeLowIcon()
{
    juce::Path p;
    p.startNewSubPath (60.0f, 15.0f);
    p.lineTo (52.0f, 15.0f);
    p.lineTo (47.0f, 10.5f);
    p.lineTo (40.0f, 10.5f);
    p.startNewSubPath (52.0f, 15.0f);
    p.lineTo (47.0f, 19.5f);
    p.lineTo (40.0f, 19.5f);
    return p;
}

juce::Path makeMidIcon()
{
    juce::Path p;
    p.startNewSubPath (-10.0f, 15.0f);
    p.lineTo (15.0f, 15.0f);
    p.quadraticTo (50.0f, -16.5f, 85.0f, 15.0f);
    p.lineTo (110.0f, 15.0f);
    p.startNewSubPath (15.0f, 15.0f);
    p.quadraticTo (50.0f, 46.5f, 85.0f, 15.0f);
    return p;
}
} // namespace

QoCLAF_EqLabel::QoCLAF_EqLabel() : lowIconPath (makeLowIcon()), midIconPath (makeMidIcon()) {}

void QoCLAF_EqLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    qo::gui::label::fillBackground (g, label);

    const auto w = (float) label.getWidth();
    const auto h = (float) label.getHeight();
    // Insets 13 % of the width and 23 % of the height on each side: a 100 × 30 label gives (13,
    // 6.9, 74, 16.2). jmax keeps both sizes at zero or above.
    const juce::Rectangle<float> shelfArea (0.13f * w, 0.23f * h, juce::jmax (0.0f, w - 2.0f * (0.13f * w)),
                                            juce::jmax (0.0f, h - 2.0f * (0.23f * h)));

    const auto text = label.getText();
    juce::Path icon;
    juce::Rectangle<float> target;
    if (text == "low")
    {
        icon = lowIconPath;
        target = shelfArea;
    }
    else if (text == "mid")
    {
        icon = midIconPath;
        target = { 0.0f, 0.0f, w, h };
    }
    else if (text == "high")
    {
        // Half a turn about the target's centre: the low shelf mirrored left to right.
        icon = lowIconPath;
        target = shelfArea;
        const auto c = target.getCentre();
        // Maps (x, y) to (2cx − x, 2cy − y). The scale-to-fit below refits the path's own bounds,
        // so only the flip survives, not the position.
        icon.applyTransform (juce::AffineTransform (-1.0f, 0.0f, 2.0f * c.x, 0.0f, -1.0f, 2.0f * c.y));
    }
    else
        return;

    // An empty target draws nothing: the framework's identity fallback would stroke the design size.
    if (target.isEmpty())
        return;

    g.setColour (label.findColour (juce::Label::textColourId));
    // Stretched on both axes, not kept in proportion.
    icon.applyTransform (icon.getTransformToScaleToFit (target, false));
    g.strokePath (icon, juce::PathStrokeType (2.0f));
}
