/*
 * Supplies tab-bar sizing and painting. It sizes tabs from their text, carves out room for extra
 * components, and paints each tab's fill, edges and text, plus a shadow and line where the bar
 * meets its content. The helpers turn a button's text area into an along-bar length, an across-bar
 * depth and a transform, so text is always laid out in a box at 0, 0, length, depth and then
 * mapped onto the button. Both text routines restore the graphics state after drawing.
 */
#include "gui/controls/QoCLAF_TabbedComp.h"

#include <cmath>

namespace
{
using Orientation = juce::TabbedButtonBar::Orientation;

bool isVertical (Orientation o) { return o == juce::TabbedButtonBar::TabsAtLeft || o == juce::TabbedButtonBar::TabsAtRight; }

// Text area with its length (along the bar) and depth (across it).
struct TextGeometry
{
    juce::Rectangle<int> area;
    float length, depth;
};

// On a vertical bar the sides swap: a 20 × 80 area on a right-hand bar gives length 80 and depth
// 20.
TextGeometry textGeometry (const juce::TabBarButton& button)
{
    const auto area = button.getTextArea();
    const bool vertical = isVertical (button.getTabbedButtonBar().getOrientation());
    const auto w = (float) area.getWidth(), h = (float) area.getHeight();
    return { area, vertical ? h : w, vertical ? w : h };
}

// Text runs along the bar: turned a quarter clockwise for tabs at the right. Tabs at the left
// (which no bar here uses) keep their text unturned.
juce::AffineTransform textTransform (const juce::TabBarButton& button, juce::Rectangle<int> area)
{
    switch (button.getTabbedButtonBar().getOrientation())
    {
        case juce::TabbedButtonBar::TabsAtTop:
        case juce::TabbedButtonBar::TabsAtBottom:
            // Horizontal bars only move the text box to the area's corner.
            return juce::AffineTransform::translation ((float) area.getX(), (float) area.getY());
        case juce::TabbedButtonBar::TabsAtRight:
            // Rotating then translating to the area's top-right corner maps the local box exactly
            // onto the area. For an area at 10, 0, 20 × 80, the point (80, 0) lands at (30, 80)
            // and (0, 20) at (10, 0).
            return juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi)
                .translated ((float) area.getRight(), (float) area.getY());
        case juce::TabbedButtonBar::TabsAtLeft:
        default:
            // The identity transform draws the box at the button's own origin, not at the text
            // area's corner.
            return {};
    }
}

juce::TabbedButtonBar& barOf (juce::TabBarButton& button)
{
    // An enclosing bar found among the parents wins; otherwise the button's own bar reference is
    // used.
    if (auto* bar = button.findParentComponentOfClass<juce::TabbedButtonBar>())
        return *bar;
    return button.getTabbedButtonBar();
}
} // namespace

int QoCLAF_TabbedComp::getTabButtonSpaceAroundImage() { return 0; }

// Returned for every depth. getTabButtonBestWidth adds twice this value, so every measured width
// loses 2 pixels.
int QoCLAF_TabbedComp::getTabButtonOverlap (int) { return -1; }

int QoCLAF_TabbedComp::getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth)
{
    // The measuring font is 60% of the depth, clamped to a valid height; the text is trimmed
    // first, as it is when drawn.
    const juce::Font font (juce::jlimit (0.1f, 10000.0f, 0.6f * (float) tabDepth));
    int width = (int) std::ceil (font.getStringWidthFloat (button.getButtonText().trim()))
                + 2 * getTabButtonOverlap (tabDepth);

    // An extra component adds its height on a vertical bar and its width otherwise.
    if (auto* extra = button.getExtraComponent())
        width += button.getTabbedButtonBar().isVertical() ? extra->getHeight() : extra->getWidth();

    // The width is held between 3 and 10 depths. At depth 20, text 30 wide becomes 28 and is
    // raised to 60; text 250 wide becomes 248 and is cut to 200.
    if (width < 3 * tabDepth)
        return 3 * tabDepth;
    return juce::jmin (width, 10 * tabDepth);
}

juce::Rectangle<int> QoCLAF_TabbedComp::getTabButtonExtraComponentBounds (const juce::TabBarButton& button,
                                                                          juce::Rectangle<int>& textArea,
                                                                          juce::Component& extra)
{
    // textArea is a reference: each case removes the extra component's strip from it, so the
    // caller's text area no longer covers that strip.
    const bool before = button.getExtraComponentPlacement() == juce::TabBarButton::beforeText;
    switch (button.getTabbedButtonBar().getOrientation())
    {
        case juce::TabbedButtonBar::TabsAtTop:
        case juce::TabbedButtonBar::TabsAtBottom:
            return before ? textArea.removeFromLeft (extra.getWidth()) : textArea.removeFromRight (extra.getWidth());
        case juce::TabbedButtonBar::TabsAtLeft:
            return before ? textArea.removeFromBottom (extra.getHeight()) : textArea.removeFromTop (extra.getHeight());
        case juce::TabbedButtonBar::TabsAtRight:
            return before ? textArea.removeFromTop (extra.getHeight()) : textArea.removeFromBottom (extra.getHeight());
        default:
            // For an unknown orientation the extra component gets empty bounds and the text area
            // is unchanged.
            return {};
    }
}

void QoCLAF_TabbedComp::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool)
{
    const auto orientation = button.getTabbedButtonBar().getOrientation();
    const bool front = button.getToggleState();
    const auto activeArea = button.getActiveArea();

    // A pressed mouse button changes nothing; hover darkens the front tab and lightens the others.
    juce::Colour fill;
    if (front)
        fill = isMouseOver ? button.getTabBackgroundColour().darker (0.15f) : button.getTabBackgroundColour();
    else
    {
        const auto base = button.findColour (juce::TextButton::buttonColourId);
        fill = isMouseOver ? base.brighter (0.15f) : base;
    }
    g.setColour (fill);
    g.fillRect (activeArea);

    // Edges on every side but the one that meets the content.
    g.setColour (button.findColour (juce::TabbedButtonBar::tabOutlineColourId));
    // Each edge is removed from r before the next is drawn, so corners are painted once. A bar
    // with tabs at the top gets top, left and right edges but no bottom one.
    auto r = activeArea;
    if (orientation != juce::TabbedButtonBar::TabsAtBottom)
        g.fillRect (r.removeFromTop (1));
    if (orientation != juce::TabbedButtonBar::TabsAtTop)
        g.fillRect (r.removeFromBottom (1));
    if (orientation != juce::TabbedButtonBar::TabsAtRight)
        g.fillRect (r.removeFromLeft (1));
    if (orientation != juce::TabbedButtonBar::TabsAtLeft)
        g.fillRect (r.removeFromRight (1));

    auto& bar = barOf (button);
    // The text colour is looked up on the bar rather than on the button, and depends only on
    // whether this is the front tab.
    const auto textColour = bar.findColour (front ? juce::TabbedButtonBar::frontTextColourId
                                                  : juce::TabbedButtonBar::tabTextColourId);
    const auto text = textGeometry (button);

    juce::AttributedString s;
    s.setJustification (juce::Justification::centred);
    // Bold at 75% of the depth, laid out to the along-bar length before the transform is applied.
    s.append (button.getButtonText().trim(), juce::Font ("Bold", 0.75f * text.depth, juce::Font::bold), textColour);
    juce::TextLayout layout;
    layout.createLayout (s, text.length);

    // The saved state undoes the transform when the function returns.
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (textTransform (button, text.area));
    layout.draw (g, { 0.0f, 0.0f, text.length, text.depth });
}

void QoCLAF_TabbedComp::drawTabButtonText (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver,
                                           bool isMouseDown)
{
    const auto text = textGeometry (button);

    // The size uses the raw area height, which on a vertical bar is the length along the bar.
    juce::Font font ("Bold", 0.9f * (float) text.area.getHeight(), juce::Font::bold);
    // The underline marks keyboard focus only.
    font.setUnderline (button.hasKeyboardFocus (false));

    juce::Colour colour;
    // Precedence: the front text colour if this is the front tab and that colour is set on the
    // button or here; then the tab text colour if set; otherwise black or white, whichever
    // contrasts with the tab background.
    if (button.isFrontTab() && (button.isColourSpecified (juce::TabbedButtonBar::frontTextColourId)
                                || isColourSpecified (juce::TabbedButtonBar::frontTextColourId)))
        colour = button.findColour (juce::TabbedButtonBar::frontTextColourId);
    else if (button.isColourSpecified (juce::TabbedButtonBar::tabTextColourId)
             || isColourSpecified (juce::TabbedButtonBar::tabTextColourId))
        colour = button.findColour (juce::TabbedButtonBar::tabTextColourId);
    else
        colour = button.getTabBackgroundColour().getPerceivedBrightness() >= 0.5f ? juce::Colours::black
                                                                                 : juce::Colours::white;

    // A disabled tab is drawn at 0.3 alpha, a hovered or pressed one at full alpha, and any other
    // at 0.8.
    const float alpha = ! button.isEnabled() ? 0.3f : (isMouseOver || isMouseDown) ? 1.0f : 0.8f;

    juce::Graphics::ScopedSaveState state (g);
    g.setColour (colour.withMultipliedAlpha (alpha));
    g.setFont (font);
    g.addTransform (textTransform (button, text.area));
    // Length and depth are truncated to whole pixels; the text may shrink to half width to stay on
    // one line.
    g.drawFittedText (button.getButtonText().trim(), 0, 0, (int) text.length, (int) text.depth,
                      juce::Justification::centred, 1, 0.5f);
}

void QoCLAF_TabbedComp::drawTabAreaBehindFrontButton (juce::TabbedButtonBar& bar, juce::Graphics& g, int w, int h)
{
    // Black shadow whose alpha halves on a disabled bar.
    const juce::Colour shadow (bar.isEnabled() ? 0x14000000u : 0x0a000000u);
    const auto fw = (float) w, fh = (float) h;

    juce::Point<float> from, to;
    juce::Rectangle<int> shadowArea, line;
    // The gradient runs from the edge that meets the content inward over 15% of the bar's depth.
    // With tabs at the top and h = 30, the shadow covers rows 25–29 and fades from y = 30 to 25.5.
    switch (bar.getOrientation())
    {
        case juce::TabbedButtonBar::TabsAtBottom:
            from = { 0.0f, 0.0f };
            to = { 0.0f, 0.15f * fh };
            shadowArea = { 0, 0, w, (int) (0.15f * fh) };
            line = { 0, 0, w, 1 };
            break;
        case juce::TabbedButtonBar::TabsAtRight:
            from = { 0.0f, 0.0f };
            to = { 0.15f * fw, 0.0f };
            shadowArea = { 0, 0, (int) (0.15f * fw), h };
            line = { 0, 0, 1, h };
            break;
        case juce::TabbedButtonBar::TabsAtTop:
        case juce::TabbedButtonBar::TabsAtLeft: // unused here: drawn as for the top
        default:
        {
            const int s = (int) (0.85f * fh);
            from = { 0.0f, fh };
            to = { 0.0f, 0.85f * fh };
            shadowArea = { 0, s, w, h - s };
            line = { 0, h - 1, w, 1 };
            break;
        }
    }

    g.setGradientFill (juce::ColourGradient (shadow, from, juce::Colours::transparentBlack, to, false));
    // Growing the rectangle by 2 pixels on every side carries the shadow past the ends and the
    // edge.
    g.fillRect (shadowArea.expanded (2));

    g.setColour (bar.findColour (juce::TabbedButtonBar::tabOutlineColourId));
    // The one-pixel line on the content edge is drawn after the shadow so it stays crisp on top.
    g.fillRect (line);
}
