/*
 * Checks a tab-bar look-and-feel by asking it for layout values and by rendering its draw calls
 * into images whose pixels are then probed. The tests cover button spacing, extra-component
 * strips, tab fill and edges, the shadowed strip behind the front tab, best widths, and text
 * colour, size and alpha. TabFixture builds a two-tab bar with distinct colours so that every
 * probed pixel can be traced to one colour id. drawTab renders a single button with hover and
 * press forced, so no mouse state is involved. darker15 and brighter15 predict the hover fills.
 */
#include "gui/controls/QoCLAF_TabbedComp.h"
#include "gui/controls/SliderLafTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

// Named per file: the test files compile in batches, which share one scope.
namespace qoclaf_tabbedcomptest
{
namespace
{
using Bar = juce::TabbedButtonBar;

// Passed to addTab for the first tab; the tests expect it as the front tab's fill, while the
// non-front fill comes from buttonColourId.
const juce::Colour frontTab { 0xff3070b0 };
const juce::Colour otherTab { 0xff605040 }; // the buttons' buttonColourId
// Set both on the bar and on each button; tests find the tab edges and the strip's line by
// matching this colour exactly.
const juce::Colour edge { 0xffe0e020 };
const juce::Colour frontText { 0xfff0f0f0 };
// Kept apart from frontText so a test can tell which of the two text colours a tab was drawn in.
const juce::Colour tabText { 0xff20f0a0 };

// A bar of `length` × `depth` (turned for vertical bars) with tabs "SIMPLE" (front) and "OTHER".
struct TabFixture
{
    // `length` runs along the bar and `depth` across it; for vertical orientations the bounds are
    // swapped. `firstColour` lets a test add the front tab with a transparent colour.
    explicit TabFixture (QoCLAF_TabbedComp& laf, Bar::Orientation o, int length = 300, int depth = 30,
                         juce::Colour firstColour = frontTab)
        : bar (o)
    {
        // The destructor clears this again, so each test declares its look-and-feel before the
        // fixture, which keeps the laf alive until the bar lets go of it.
        bar.setLookAndFeel (&laf);
        bar.setColour (Bar::tabOutlineColourId, edge); // the strip's line
        bar.setColour (Bar::frontTextColourId, frontText);
        bar.setColour (Bar::tabTextColourId, tabText);
        bar.addTab ("SIMPLE", firstColour, -1);
        // The green given here is never expected in any probe: the non-front tab's fill is checked
        // against the buttonColourId set below.
        bar.addTab ("OTHER", juce::Colour (0xff00ff00), -1);
        // Tab 0 is the front tab in every test; false sends no change message.
        bar.setCurrentTabIndex (0, false);
        // Fill and edges come from each button's own colours; text colours from the bar.
        for (int i = 0; i < bar.getNumTabs(); ++i)
        {
            bar.getTabButton (i)->setColour (juce::TextButton::buttonColourId, otherTab);
            bar.getTabButton (i)->setColour (Bar::tabOutlineColourId, edge);
        }
        // Bounds are set after both tabs exist, so the bar lays out its buttons and the tests can
        // read each button's size from that layout.
        if (bar.isVertical())
            bar.setBounds (0, 0, depth, length);
        else
            bar.setBounds (0, 0, length, depth);
    }

    // Detaches the look-and-feel so the bar does not keep referring to it once the test's laf goes
    // away.
    ~TabFixture() { bar.setLookAndFeel (nullptr); }

    // The pointer is dereferenced unchecked, so `i` must name an existing tab (0 or 1).
    juce::TabBarButton& tab (int i) { return *bar.getTabButton (i); }

    Bar bar;
};

// Renders one button at its own size with its top-left at the origin, calling drawTabButton
// directly so `over` and `down` take the given values whatever the mouse does.
juce::Image drawTab (QoCLAF_TabbedComp& laf, juce::TabBarButton& b, bool over, bool down)
{
    return guitest::renderWith (b.getWidth(), b.getHeight(), [&] (juce::Graphics& g) { laf.drawTabButton (b, g, over, down); });
}

// darker (0.15): c × 1/1.15 truncated; brighter (0.15): 255 − (255 − c)/1.15 truncated.
juce::Colour darker15 (juce::Colour c)
{
    // Example: red 0x30 = 48 gives 48 / 1.15 = 41.7, truncated to 41 = 0x29; green 112 gives 97 =
    // 0x61 and blue 176 gives 153 = 0x99, which is the 0xff296199 checked below.
    auto f = [] (int v) { return (juce::uint8) (v / 1.15); };
    return juce::Colour (f (c.getRed()), f (c.getGreen()), f (c.getBlue()));
}

juce::Colour brighter15 (juce::Colour c)
{
    // Example: 0x60 = 96 gives 255 − 159 / 1.15 = 116.7, truncated to 116.
    auto f = [] (int v) { return (juce::uint8) (255.0 - (255 - v) / 1.15); };
    return juce::Colour (f (c.getRed()), f (c.getGreen()), f (c.getBlue()));
}
} // namespace

// The overlap is −1 at every depth tried, including 0 and one far larger than any bar, so it does
// not depend on depth.
TEST (QoCLAF_TabbedComp, FixedSpacingAndOverlap)
{
    QoCLAF_TabbedComp laf;
    EXPECT_EQ (laf.getTabButtonSpaceAroundImage(), 0);
    for (int depth : { 0, 1, 30, 500 })
        EXPECT_EQ (laf.getTabButtonOverlap (depth), -1);
}

// Horizontal bars cut the strip along x, using the extra component's width of 30; vertical bars
// cut along y, using its height of 12. On tabs at the left, beforeText takes the bottom end; on
// tabs at the right it takes the top end.
TEST (QoCLAF_TabbedComp, ExtraComponentStripComesOffTheTextArea)
{
    QoCLAF_TabbedComp laf;
    using P = juce::TabBarButton::ExtraComponentPlacement;
    const struct
    {
        Bar::Orientation orientation;
        P placement;
        juce::Rectangle<int> strip, rest; // from a text area (0, 0, 100, 20) or (0, 0, 20, 100)
    } cases[] = {
        { Bar::TabsAtTop, P::beforeText, { 0, 0, 30, 20 }, { 30, 0, 70, 20 } },
        { Bar::TabsAtBottom, P::beforeText, { 0, 0, 30, 20 }, { 30, 0, 70, 20 } },
        { Bar::TabsAtTop, P::afterText, { 70, 0, 30, 20 }, { 0, 0, 70, 20 } },
        { Bar::TabsAtBottom, P::afterText, { 70, 0, 30, 20 }, { 0, 0, 70, 20 } },
        { Bar::TabsAtLeft, P::beforeText, { 0, 88, 20, 12 }, { 0, 0, 20, 88 } },
        { Bar::TabsAtLeft, P::afterText, { 0, 0, 20, 12 }, { 0, 12, 20, 88 } },
        { Bar::TabsAtRight, P::beforeText, { 0, 0, 20, 12 }, { 0, 12, 20, 88 } },
        { Bar::TabsAtRight, P::afterText, { 0, 88, 20, 12 }, { 0, 0, 20, 88 } },
    };
    for (const auto& c : cases)
    {
        TabFixture f (laf, c.orientation);
        // The tab needs an extra component so that the placement is read from it; the separate
        // `extra` below is the one whose size sets the strip.
        f.tab (0).setExtraComponent (new juce::Component(), c.placement);
        juce::Component extra;
        extra.setSize (30, 12); // a horizontal bar takes its width, a vertical one its height
        const bool vertical = f.bar.isVertical();
        juce::Rectangle<int> area = vertical ? juce::Rectangle<int> (0, 0, 20, 100) : juce::Rectangle<int> (0, 0, 100, 20);
        // The call returns the strip and trims `area` in place; the next check reads what remains.
        EXPECT_EQ (laf.getTabButtonExtraComponentBounds (f.tab (0), area, extra), c.strip)
            << (int) c.orientation << " " << (int) c.placement;
        EXPECT_EQ (area, c.rest) << (int) c.orientation << " " << (int) c.placement;
    }

    // Never more than the text area has.
    TabFixture f (laf, Bar::TabsAtBottom);
    f.tab (0).setExtraComponent (new juce::Component(), P::beforeText);
    juce::Component wide;
    wide.setSize (150, 12);
    juce::Rectangle<int> area (0, 0, 100, 20);
    // The 150-wide component is wider than the 100-wide area, so the strip is clamped to the whole
    // area and nothing is left for the text.
    EXPECT_EQ (laf.getTabButtonExtraComponentBounds (f.tab (0), area, wide), juce::Rectangle<int> (0, 0, 100, 20));
    EXPECT_TRUE (area.isEmpty());
}

TEST (QoCLAF_TabbedComp, TabFillFollowsFrontStateAndHover)
{
    QoCLAF_TabbedComp laf;
    TabFixture f (laf, Bar::TabsAtBottom);
    // Both text colours are made transparent so no glyph lands on the probed fill pixels.
    f.bar.setColour (Bar::frontTextColourId, juce::Colours::transparentBlack);
    f.bar.setColour (Bar::tabTextColourId, juce::Colours::transparentBlack);
    EXPECT_EQ (darker15 (frontTab), juce::Colour (0xff296199));
    // Hovering darkens the front tab and brightens the others; pressing alone leaves either fill
    // unchanged.
    const struct
    {
        int tab;
        bool over, down;
        juce::Colour fill;
    } cases[] = {
        { 0, false, false, frontTab },
        { 0, true, false, darker15 (frontTab) },
        { 0, false, true, frontTab }, // pressing changes nothing
        { 0, true, true, darker15 (frontTab) },
        { 1, false, false, otherTab },
        { 1, true, false, brighter15 (otherTab) },
        { 1, false, true, otherTab },
    };
    for (const auto& c : cases)
    {
        auto& b = f.tab (c.tab);
        const auto image = drawTab (laf, b, c.over, c.down);
        // Inside the edges: (1, 1) and the middle.
        EXPECT_TRUE (guitest::pixelIs (image, 1, 1, c.fill, 0)) << c.tab << c.over << c.down;
        EXPECT_TRUE (guitest::pixelIs (image, b.getWidth() / 2, b.getHeight() / 2, c.fill, 0)) << c.tab << c.over << c.down;
    }

    // A tab added with a transparent colour is a transparent front tab.
    TabFixture clear (laf, Bar::TabsAtBottom, 300, 30, juce::Colours::transparentBlack);
    clear.bar.setColour (Bar::frontTextColourId, juce::Colours::transparentBlack);
    const auto image = drawTab (laf, clear.tab (0), false, false);
    // A transparent tab colour leaves the fill fully transparent.
    EXPECT_TRUE (image.getPixelAt (10, 10).isTransparent());
    EXPECT_TRUE (guitest::pixelIs (image, 0, 10, edge, 0)); // its edges still show
}

// Each tab has an edge on three sides and none on the side that faces the content: a bottom bar
// leaves its top open, a right bar its left, and so on.
TEST (QoCLAF_TabbedComp, EdgesOnEverySideButTheContentSide)
{
    QoCLAF_TabbedComp laf;
    const struct
    {
        Bar::Orientation orientation;
        bool top, bottom, left, right;
    } cases[] = {
        { Bar::TabsAtBottom, false, true, true, true },
        { Bar::TabsAtTop, true, false, true, true },
        { Bar::TabsAtRight, true, true, false, true },
        { Bar::TabsAtLeft, true, true, true, false },
    };
    for (const auto& c : cases)
    {
        TabFixture f (laf, c.orientation);
        f.bar.setColour (Bar::frontTextColourId, juce::Colours::transparentBlack);
        auto& b = f.tab (0);
        const int w = b.getWidth(), h = b.getHeight();
        const auto image = drawTab (laf, b, false, false);
        // Tolerance 0: only an exact match with the edge colour counts as an edge.
        auto at = [&] (int x, int y) { return guitest::colourNear (image.getPixelAt (x, y), edge, 0); };
        EXPECT_EQ (at (w / 2, 0), c.top) << (int) c.orientation;
        EXPECT_EQ (at (w / 2, h - 1), c.bottom) << (int) c.orientation;
        EXPECT_EQ (at (0, h / 2), c.left) << (int) c.orientation;
        EXPECT_EQ (at (w - 1, h / 2), c.right) << (int) c.orientation;
        // The fill reaches row 1 whether or not row 0 holds an edge.
        EXPECT_TRUE (guitest::pixelIs (image, w / 2, 1, frontTab, 0)) << (int) c.orientation;
    }
}

TEST (QoCLAF_TabbedComp, StripBehindTheFrontTab)
{
    QoCLAF_TabbedComp laf;
    auto alphaAt = [] (const juce::Image& image, int x, int y) { return (int) image.getPixelAt (x, y).getAlpha(); };

    // Bottom bar 300 × 30: gradient from alpha 0x14 at y 0 to nothing at 0.15 × 30 = 4.5; shadow rectangle
    // (0, 0, 300, 4) filled as (−2, −2, 304, 8); line (0, 0, 300, 1).
    for (bool enabled : { true, false })
    {
        TabFixture f (laf, Bar::TabsAtBottom);
        f.bar.setEnabled (enabled);
        // The image is the bar's size and the same size is passed to the call, so rows can be read
        // as bar coordinates.
        const auto image = guitest::renderWith (300, 30, [&] (juce::Graphics& g) { laf.drawTabAreaBehindFrontButton (f.bar, g, 300, 30); });
        // A disabled bar halves the peak alpha, from 0x14 (20) to 0x0a (10).
        const int peak = enabled ? 0x14 : 0x0a;
        EXPECT_EQ (guitest::inkBoundsOf (image, edge, 0), juce::Rectangle<int> (0, 0, 300, 1)) << enabled;
        // Alpha falls from the peak at y 0 towards 0 at y 4.5; nothing from row 5 on.
        // Alpha falls linearly from the peak at y 0 to nothing at y 4.5 (sampled at pixel centres);
        // nothing from row 5 on.
        for (int y = 1; y < 5; ++y)
            EXPECT_NEAR (alphaAt (image, 150, y), juce::jmax (0.0, peak * (1.0 - (y + 0.5) / 4.5)), 1.5) << enabled << " row " << y;
        // Rows 5 to 29 must carry no ink at all.
        EXPECT_EQ (guitest::inkBounds (image.getClippedImage ({ 0, 5, 300, 25 }), 1), juce::Rectangle<int>()) << enabled;
        // Alpha is forced to 255 so that only the shadow's hue is compared: it is black.
        EXPECT_TRUE (guitest::colourNear (image.getPixelAt (1, 1).withAlpha ((juce::uint8) 255), juce::Colours::black, 0));
    }

    // Top: s = trunc (0.85 × 30) = 25; shadow (0, 25, 300, 5), gradient from y 30 up to 25.5; line at y 29.
    {
        TabFixture f (laf, Bar::TabsAtTop);
        const auto image = guitest::renderWith (300, 30, [&] (juce::Graphics& g) { laf.drawTabAreaBehindFrontButton (f.bar, g, 300, 30); });
        EXPECT_EQ (guitest::inkBoundsOf (image, edge, 0), juce::Rectangle<int> (0, 29, 300, 1));
        // The shadow grows darker towards the line at y 29, so row 28 has more alpha than row 27.
        EXPECT_GT (alphaAt (image, 150, 28), alphaAt (image, 150, 27));
        EXPECT_EQ (guitest::inkBounds (image.getClippedImage ({ 0, 0, 300, 25 }), 1), juce::Rectangle<int>());
    }

    // Right: 30 × 300, the same along x; line (0, 0, 1, 300).
    {
        TabFixture f (laf, Bar::TabsAtRight);
        const auto image = guitest::renderWith (30, 300, [&] (juce::Graphics& g) { laf.drawTabAreaBehindFrontButton (f.bar, g, 30, 300); });
        EXPECT_EQ (guitest::inkBoundsOf (image, edge, 0), juce::Rectangle<int> (0, 0, 1, 300));
        // As for the bottom bar, alpha falls off away from the line at x 0.
        EXPECT_GT (alphaAt (image, 1, 150), alphaAt (image, 3, 150));
        EXPECT_EQ (guitest::inkBounds (image.getClippedImage ({ 5, 0, 25, 300 }), 1), juce::Rectangle<int>());
    }

    // Left: drawn as for the top.
    {
        TabFixture f (laf, Bar::TabsAtLeft);
        // The image is 300 × 30 even though the bar is vertical, and the line expected is the top
        // case's line at y 29.
        const auto image = guitest::renderWith (300, 30, [&] (juce::Graphics& g) { laf.drawTabAreaBehindFrontButton (f.bar, g, 300, 30); });
        EXPECT_EQ (guitest::inkBoundsOf (image, edge, 0), juce::Rectangle<int> (0, 29, 300, 1));
    }
}

using QoCLAF_TabbedCompText = guitest::BaseLookAndFeelTest;

// At depth 20 the best width is clamped to 60 for empty text and 200 for very long text, i.e. 3
// and 10 depths; at depth 0 it is 0 whatever the text.
TEST_F (QoCLAF_TabbedCompText, BestWidthFromTheTextWithinThreeToTenDepths)
{
    QoCLAF_TabbedComp laf;
    TabFixture f (laf, Bar::TabsAtBottom, 300, 20);
    auto& b = f.tab (0);
    // Text width in a plain font of 0.6 × depth, rounded up, less 2 (twice the overlap of −1).
    auto textWidth = [] (const juce::String& text, int depth) {
        // The expected width is computed independently here; jlimit keeps the font height positive
        // when depth is 0.
        return (int) std::ceil (juce::Font (juce::jlimit (0.1f, 10000.0f, 0.6f * (float) depth)).getStringWidthFloat (text)) - 2;
    };

    b.setButtonText ("");
    EXPECT_EQ (laf.getTabButtonBestWidth (b, 20), 60);
    b.setButtonText ("A tab name far too long to show in full on any bar");
    EXPECT_EQ (laf.getTabButtonBestWidth (b, 20), 200);
    for (const char* text : { "", "SIMPLE", "A tab name far too long to show in full on any bar" })
    {
        b.setButtonText (text);
        EXPECT_EQ (laf.getTabButtonBestWidth (b, 0), 0) << text;
    }

    // In between, the trimmed text's width itself.
    b.setButtonText ("  Medium length tab  ");
    const int w = textWidth ("Medium length tab", 20);
    // These asserts keep `w`, and `w` plus the 30 added below, strictly between the clamps, so the
    // checks that follow see the text width and not a clamp value.
    ASSERT_GT (w, 60);
    ASSERT_LT (w + 30, 200);
    EXPECT_EQ (laf.getTabButtonBestWidth (b, 20), w);

    // An extra component adds its width along a horizontal bar…
    b.setExtraComponent (new juce::Component(), juce::TabBarButton::afterText);
    b.getExtraComponent()->setSize (30, 12);
    // Along a horizontal bar the extra component's width of 30 is added.
    EXPECT_EQ (laf.getTabButtonBestWidth (b, 20), w + 30);

    // …and its height along a vertical one.
    TabFixture v (laf, Bar::TabsAtRight, 300, 20);
    auto& vb = v.tab (0);
    vb.setButtonText ("Medium length tab");
    vb.setExtraComponent (new juce::Component(), juce::TabBarButton::afterText);
    vb.getExtraComponent()->setSize (30, 12);
    // Along a vertical bar the extra component's height of 12 is added instead.
    EXPECT_EQ (laf.getTabButtonBestWidth (vb, 20), w + 12);
}

TEST_F (QoCLAF_TabbedCompText, TabTextScalesWithDepthAndTurnsForRightHandTabs)
{
    QoCLAF_TabbedComp laf;
    auto textInk = [&] (Bar::Orientation o, int length, int depth, int tab, juce::Colour colour) {
        // The fixture's bar is always 400 long; the button is resized afterwards, so only the
        // tab's own size decides where the text goes. Tolerance 24 also picks up anti-aliased
        // glyph edges.
        TabFixture f (laf, o, 400, depth);
        auto& b = f.tab (tab);
        if (f.bar.isVertical())
            b.setSize (depth, length);
        else
            b.setSize (length, depth);
        return guitest::inkBoundsOf (drawTab (laf, b, false, false), colour, 24);
    };

    const auto small = textInk (Bar::TabsAtBottom, 120, 20, 0, frontText);
    const auto large = textInk (Bar::TabsAtBottom, 240, 40, 0, frontText);
    const auto longer = textInk (Bar::TabsAtBottom, 240, 20, 0, frontText);
    ASSERT_FALSE (small.isEmpty());
    // Doubling the depth roughly doubles the glyph height; lengthening the tab at the same depth
    // leaves it unchanged.
    EXPECT_NEAR (large.getHeight(), 2 * small.getHeight(), 2); // 0.75 × depth
    EXPECT_EQ (longer.getHeight(), small.getHeight());         // not the tab's length
    EXPECT_NEAR (small.getCentreX(), 60, 2);                    // centred along the tab
    EXPECT_NEAR (longer.getCentreX(), 120, 2);

    // The other tab is written in the bar's tab text colour.
    EXPECT_FALSE (textInk (Bar::TabsAtBottom, 120, 20, 1, tabText).isEmpty());
    // No pixel of the non-front tab matches frontText, so that colour is not used for it.
    EXPECT_TRUE (textInk (Bar::TabsAtBottom, 120, 20, 1, frontText).isEmpty());

    // Tabs at the right: text turned a quarter clockwise, running down the tab.
    const auto turned = textInk (Bar::TabsAtRight, 120, 20, 0, frontText);
    ASSERT_FALSE (turned.isEmpty());
    // Turned text swaps width and height against the same tab drawn unturned.
    EXPECT_NEAR (turned.getWidth(), small.getHeight(), 1);
    EXPECT_NEAR (turned.getHeight(), small.getWidth(), 1);
    EXPECT_NEAR (turned.getCentreY(), 60, 2);
}

TEST_F (QoCLAF_TabbedCompText, TextHookColourRuleAndAlpha)
{
    QoCLAF_TabbedComp laf;
    auto drawText = [&] (juce::TabBarButton& b, bool over, bool down) {
        return guitest::renderWith (b.getWidth(), b.getHeight(), [&] (juce::Graphics& g) { laf.drawTabButtonText (b, g, over, down); });
    };
    // Darkest text pixel's colour and alpha (the glyphs' solid middle).
    auto solid = [] (const juce::Image& image) {
        // A default Colour has alpha 0, so the first pixel with any alpha replaces it.
        juce::Colour best;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > best.getAlpha())
                    best = image.getPixelAt (x, y);
        return best;
    };

    // No text colour set anywhere: black on a tab whose perceived brightness
    // √(0.241 r² + 0.691 g² + 0.068 b²) is at least 0.5, white below.
    const struct
    {
        juce::Colour tab;
        juce::Colour text;
    } brightness[] = {
        { juce::Colour (0xffffff00), juce::Colours::black }, // √(0.241 + 0.691) = 0.965
        { juce::Colour (0xff0000ff), juce::Colours::white }, // √0.068 = 0.26
        { juce::Colour (0xff00b000), juce::Colours::black }, // √(0.691 × 0.69²) = 0.574
        { juce::Colour (0xff009000), juce::Colours::white }, // √(0.691 × 0.565²) = 0.47
    };
    for (const auto& c : brightness)
    {
        // A bare bar with no text colour ids set, so the brightness fallback decides the colour;
        // hovered text is drawn at full alpha.
        Bar bar (Bar::TabsAtBottom);
        bar.setLookAndFeel (&laf);
        bar.addTab ("TAB", c.tab, -1);
        bar.setCurrentTabIndex (0, false);
        bar.setBounds (0, 0, 200, 24);
        const auto ink = solid (drawText (*bar.getTabButton (0), true, false));
        EXPECT_EQ (ink.withAlpha ((juce::uint8) 255), c.text) << c.tab.toDisplayString (true);
        EXPECT_EQ (ink.getAlpha(), 255) << c.tab.toDisplayString (true);
        // Detached in every pass, before the bar goes out of scope.
        bar.setLookAndFeel (nullptr);
    }

    // Text colours set on the buttons themselves. Alpha: × 1.0 hovered or pressed, × 0.8 otherwise
    // (204), × 0.3 disabled: 0.3f × 255 is 76.5 in single precision, a tie that rounds to even, 76.
    TabFixture f (laf, Bar::TabsAtBottom, 300, 24);
    for (int i = 0; i < 2; ++i)
    {
        // Text colours go on the buttons themselves here, not on the bar.
        f.tab (i).setColour (Bar::frontTextColourId, frontText);
        f.tab (i).setColour (Bar::tabTextColourId, tabText);
    }
    auto& front = f.tab (0);
    EXPECT_EQ (solid (drawText (front, true, false)).withAlpha ((juce::uint8) 255), frontText);
    EXPECT_EQ (solid (drawText (front, true, false)).getAlpha(), 255);
    EXPECT_EQ (solid (drawText (front, false, true)).getAlpha(), 255);
    // Neither hovered nor pressed: 0.8 × 255 = 204.
    EXPECT_EQ (solid (drawText (front, false, false)).getAlpha(), 204);
    EXPECT_EQ (solid (drawText (f.tab (1), true, false)).withAlpha ((juce::uint8) 255), tabText);
    f.tab (1).setEnabled (false);
    // Disabled: alpha 76, worked out in the comment above.
    EXPECT_EQ (solid (drawText (f.tab (1), true, false)).getAlpha(), 76);
}

TEST_F (QoCLAF_TabbedCompText, SheetOfBarsInEveryState)
{
    QoCLAF_TabbedComp laf;
    // Non-front tabs first, then the strip, then the front tab on top, as the bar stacks them;
    // `over` and `down` name the tab under the mouse and the pressed one (−1: none).
    auto drawBar = [&] (Bar& bar, int over, int down) {
        return guitest::renderWith (bar.getWidth(), bar.getHeight(), [&] (juce::Graphics& g) {
            auto drawButton = [&] (int i) {
                auto* b = bar.getTabButton (i);
                // Restores origin and clip after each button, so the next button and the strip are
                // drawn in bar coordinates.
                juce::Graphics::ScopedSaveState state (g);
                g.setOrigin (b->getPosition());
                g.reduceClipRegion (b->getLocalBounds());
                laf.drawTabButton (*b, g, i == over, i == down);
            };
            for (int i = 0; i < bar.getNumTabs(); ++i)
                if (i != bar.getCurrentTabIndex())
                    drawButton (i);
            laf.drawTabAreaBehindFrontButton (bar, g, bar.getWidth(), bar.getHeight());
            // Drawn last so that the front tab covers the strip behind it.
            drawButton (bar.getCurrentTabIndex());
        });
    };
    const struct
    {
        const char* caption;
        int over, down;
        bool enabled;
    } states[] = {
        { "front on, other off", -1, -1, true }, { "front held", -1, 0, true }, { "front hovered", 0, -1, true },
        { "other hovered", 1, -1, true },         { "disabled", -1, -1, false },
    };

    for (float scale : guitest::sheetScales)
    {
        guitest::Sheet sheet;
        for (auto orientation : { Bar::TabsAtBottom, Bar::TabsAtTop, Bar::TabsAtRight })
            for (const auto& state : states)
            {
                // Bar length and depth scale with the sheet scale, so each scale draws a bar of
                // the matching pixel size.
                TabFixture f (laf, orientation, guitest::scaled (300, scale), guitest::scaled (30, scale),
                              juce::Colour (0xff5b7c7d));
                f.bar.setColour (Bar::frontTextColourId, juce::Colour (0xffcbcbbf));
                f.bar.setColour (Bar::tabTextColourId, juce::Colour (0xffb8b8ad));
                f.bar.setColour (Bar::tabOutlineColourId, juce::Colour (0xff050604));
                for (int i = 0; i < f.bar.getNumTabs(); ++i)
                {
                    f.tab (i).setColour (juce::TextButton::buttonColourId, juce::Colour (0xff354849));
                    f.tab (i).setColour (Bar::tabOutlineColourId, juce::Colour (0xff050604));
                }
                f.bar.setEnabled (state.enabled);
                const auto image = drawBar (f.bar, state.over, state.down);
                // Every state at every scale must leave some ink in the image.
                EXPECT_FALSE (guitest::inkBounds (image).isEmpty());
                sheet.add (image, juce::String (orientation == Bar::TabsAtRight ? "right " : orientation == Bar::TabsAtTop ? "top " : "bottom ")
                                      + state.caption + " " + guitest::scaleCaption (scale));
            }
        // The file is named after the scale caption with its last character dropped.
        sheet.write ("tab-bar-" + guitest::scaleCaption (scale).dropLastCharacters (1));
    }
}

TEST_F (QoCLAF_TabbedCompText, HostPanelBarOfDepthZeroHasNoSizeAndPaintsNothing)
{
    // As the delay-mode host sets it up: tabs at the bottom, one tab "SIMPLE", no outline, depth 0.
    QoCLAF_TabbedComp laf;
    juce::TabbedComponent tabs (Bar::TabsAtBottom);
    tabs.setLookAndFeel (&laf);
    tabs.setOutline (0);
    tabs.addTab ("SIMPLE", juce::Colours::transparentBlack, new juce::Component(), true);
    // A depth of 0 leaves the bar 0 high, so the component paints nothing.
    tabs.setTabBarDepth (0);
    tabs.setBounds (0, 0, 300, 200);

    auto& bar = tabs.getTabbedButtonBar();
    // Matches the earlier rule that a zero depth gives a best width of 0.
    EXPECT_EQ (laf.getTabButtonBestWidth (*bar.getTabButton (0), 0), 0);
    EXPECT_EQ (bar.getHeight(), 0);
    EXPECT_TRUE (guitest::inkBounds (guitest::render (tabs)).isEmpty());
    // Detached before `tabs` is destroyed, as in the fixture's destructor.
    tabs.setLookAndFeel (nullptr);
}
} // namespace qoclaf_tabbedcomptest
