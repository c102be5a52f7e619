/*
 * Paints toolbar items and their text-button backgrounds for a process-order strip. Button
 * backgrounds are flat, with a dark seam column at each side; the toolbar itself paints nothing.
 * Each item label is a framed rounded tab holding its text and two outward triangles.
 * paintToolbarButtonLabel only reads the item's hover state and hands off to paintItemLabel, which
 * refills the member path for the triangles on every call.
 */
#include "gui/controls/QoCLAF_ToolbarButton.h"

void QoCLAF_ToolbarButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool,
                                                 bool)
{
    g.fillAll (juce::Colour (0xff121212));
    // One dark pixel stays at each side, as a seam between neighbouring buttons.
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                              : juce::TextButton::buttonColourId));
    // Width 40 fills columns 1 to 38, so columns 0 and 39 keep the dark fill; jmax keeps a button
    // under two pixels wide from getting a negative width.
    g.fillRect (juce::Rectangle<float> (1.0f, 0.0f, (float) juce::jmax (0, button.getWidth() - 2),
                                        (float) juce::jmax (0, button.getHeight())));
}

// Empty, so toolbar text buttons show only their background.
void QoCLAF_ToolbarButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}

void QoCLAF_ToolbarButton::paintToolbarBackground (juce::Graphics& g, int, int, juce::Toolbar& toolbar)
{
    // Nothing painted: the strip shows what lies behind it.
    g.setColour (toolbar.findColour (juce::Toolbar::backgroundColourId));
}

void QoCLAF_ToolbarButton::paintToolbarButtonLabel (juce::Graphics& g, int x, int y, int width, int height,
                                                    const juce::String& text, juce::ToolbarItemComponent& item)
{
    paintItemLabel (g, x, y, width, height, text, item, item.isMouseOverOrDragging());
}

void QoCLAF_ToolbarButton::paintItemLabel (juce::Graphics& g, int x, int y, int width, int height,
                                           const juce::String& text, juce::ToolbarItemComponent& item, bool over)
{
    const auto base = item.findColour (juce::Toolbar::backgroundColourId);
    const auto W = item.getWidth();
    const auto H = item.getHeight();

    // The whole item starts from a much darker shade of the base, which then shows in the 1.5 px
    // left outside the frame at each side.
    g.fillAll (base.darker (0.9f));
    const juce::Rectangle<float> frame (1.5f, 0.0f, (float) juce::jmax (0, W - 3), (float) juce::jmax (0, H));
    g.setColour (over ? base.darker (0.55f) : base);
    g.fillRoundedRectangle (frame, 2.0f);
    g.setColour (base.brighter (0.5f));
    g.drawRoundedRectangle (frame, 2.0f, 1.0f);

    const auto ink = base.brighter (3.8f);
    g.setFont (juce::Font ("SemiBold", 1.0f, juce::Font::bold).withPointHeight (0.53f * (float) H));
    g.setColour (ink);
    // Text sits two pixels in from each side, so a label 4 px wide or less gets none.
    if (width > 4)
        g.drawFittedText (text, x + 2, y, width - 4, height, juce::Justification::centred, 1, 0.5f);

    // Triangles in the last quarter of the label, inset by 0.28 of its height, and their mirror image.
    const auto q = (int) (0.75f * (float) width);
    // Worked with x = 0, width 100, height 20: q = 75, quarter 25, k = 5.6, tw = 13.8, th = 8.8,
    // so the right triangle runs from 80.6 to its tip at 94.4 at mid height 10, and mirrored = 5.6
    // puts the left triangle's tip at 5.6 and its upright edge at 19.4.
    const auto quarter = juce::jmax (0, width - q);
    const auto k = 0.28f * (float) height;
    const auto tw = juce::jmax (0.0f, (float) quarter - 2.0f * k);
    const auto th = juce::jmax (0.0f, (float) height - 2.0f * k);
    const auto left = (float) (x + q) + k;
    const auto top = (float) y + k;
    const auto bottom = top + th;
    const auto right = left + tw;
    const auto mid = top + th / 2.0f;
    const auto mirrored = (float) (x + width) - right;

    triangles.clear();
    triangles.addTriangle (left, top, left, bottom, right, mid);
    triangles.addTriangle (mirrored + tw, top, mirrored + tw, bottom, mirrored, mid);
    g.fillPath (triangles);
}
