#include "gui/controls/QoCLAF_ToolbarButton.h"
#include "LookAndFeelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

// Named per file: the test files compile in batches, which share one scope.
namespace qoclaf_toolbarbuttontest
{
namespace
{
// The strip's item colour (theme colour 11) and the shades it yields:
// darker(0.9): 0x5b/1.9 = 47.9 → 0x2f, 0x7c/1.9 = 65.3 → 0x41, 0x7d/1.9 = 65.8 → 0x41;
// darker(0.55): /1.55 → 0x3a, 0x50, 0x50; brighter(0.5): 255 − (255 − c)·2/3 → 0x91, 0xa7, 0xa8;
// brighter(3.8): 255 − (255 − c)/4.8 → 0xdc, 0xe3, 0xe3.
const juce::Colour itemColour { 0xff5b7c7d }, surround { 0xff2f4141 }, frameFill { 0xff5b7c7d },
    frameFillOver { 0xff3a5050 }, frameEdge { 0xff91a7a8 }, ink { 0xffdce3e3 };

class QoCLAF_ToolbarButtonTest : public guitest::BaseLookAndFeelTest
{
protected:
    QoCLAF_ToolbarButton laf;
};

std::unique_ptr<juce::ToolbarButton> makeItem (juce::LookAndFeel& laf, const juce::String& text, int w, int h)
{
    auto item = std::make_unique<juce::ToolbarButton> (1, text, std::make_unique<juce::DrawableRectangle>(), nullptr);
    item->setStyle (juce::Toolbar::textOnly);
    item->setEditingMode (juce::ToolbarItemComponent::editableOnToolbar);
    item->setColour (juce::Toolbar::backgroundColourId, itemColour);
    item->setColour (juce::Toolbar::labelTextColourId, juce::Colours::red); // set by the strip, never read
    item->setLookAndFeel (&laf);
    item->setSize (w, h);
    return item;
}

// The item as the framework paints it (mouse away), or its label with the mouse over it.
juce::Image paintItem (juce::LookAndFeel& laf, const juce::String& text, int w, int h, bool over = false,
                       float scale = 1.0f)
{
    auto item = makeItem (laf, text, w, h);
    juce::Image image;
    if (! over)
        image = guitest::render (*item, scale);
    else
        image = guitest::renderWith (juce::roundToInt (w * scale), juce::roundToInt (h * scale), [&] (juce::Graphics& g) {
            g.addTransform (juce::AffineTransform::scale (scale));
            static_cast<QoCLAF_ToolbarButton&> (laf).paintItemLabel (g, 0, 0, w, h, text, *item, true);
        });
    item->setLookAndFeel (nullptr);
    return image;
}

// Pixels touched by anything but the frame fill, within an area clear of the frame's edge.
juce::Rectangle<int> inkIn (const juce::Image& image, juce::Rectangle<int> area)
{
    return guitest::inkBounds (image.getClippedImage (area),
                               [] (juce::Colour c) { return ! guitest::colourNear (c, frameFill, 3); })
        .translated (area.getX(), area.getY());
}
} // namespace

TEST_F (QoCLAF_ToolbarButtonTest, ItemShadesComeFromItsBackgroundColour)
{
    for (auto over : { false, true })
    {
        SCOPED_TRACE (over ? "over" : "away");
        const auto image = paintItem (laf, "", 100, 20, over);
        EXPECT_TRUE (guitest::pixelIs (image, 0, 10, surround));
        EXPECT_TRUE (guitest::pixelIs (image, 99, 10, surround));
        // The frame's edge is stroked on x = 1.5: pixel 1 is all edge.
        EXPECT_TRUE (guitest::pixelIs (image, 1, 10, frameEdge));
        EXPECT_TRUE (guitest::pixelIs (image, 98, 10, frameEdge));
        // Hovering changes the frame fill only.
        EXPECT_TRUE (guitest::pixelIs (image, 40, 10, over ? frameFillOver : frameFill));
        EXPECT_TRUE (guitest::pixelIs (image, 86, 10, ink));
        EXPECT_EQ (guitest::countColour (image, juce::Colours::red, 40), 0);
    }
}

// 100 × 20: q = 75, quarter 25, k = 5.6, tw = 25 − 11.2 = 13.8, th = 20 − 11.2 = 8.8:
// right triangle x 80.6–94.4, y 5.6–14.4, tip (94.4, 10); the left one x 5.6–19.4, tip (5.6, 10).
TEST_F (QoCLAF_ToolbarButtonTest, TrianglesSitInTheOuterQuarters)
{
    const auto image = paintItem (laf, "", 100, 20);
    // A tip pixel holds a sliver of the triangle that the rasteriser may leave blank: one pixel of slack.
    EXPECT_TRUE (laftest::boundsNear (inkIn (image, { 50, 2, 46, 16 }), { 80, 5, 15, 10 }));
    EXPECT_TRUE (laftest::boundsNear (inkIn (image, { 4, 2, 46, 16 }), { 5, 5, 15, 10 }));
    // Tips on the line y = 10: near a tip rows 9 and 10 are inked alike, rows further out not at all.
    for (int x : { 92, 7 })
    {
        EXPECT_FALSE (guitest::colourNear (image.getPixelAt (x, 9), frameFill, 3)) << x;
        EXPECT_TRUE (guitest::colourNear (image.getPixelAt (x, 9), image.getPixelAt (x, 10), 1)) << x;
        EXPECT_TRUE (guitest::pixelIs (image, x, 7, frameFill)) << x;
        EXPECT_TRUE (guitest::pixelIs (image, x, 12, frameFill)) << x;
    }
    // Base edges upright: full ink just inside x = 80.6 and x = 19.4 from y 6 to 13.
    for (int y = 6; y <= 13; ++y)
    {
        EXPECT_TRUE (guitest::pixelIs (image, 81, y, ink, 2)) << y;
        EXPECT_TRUE (guitest::pixelIs (image, 18, y, ink, 2)) << y;
    }

    // 30 × 20: quarter = 30 − 22 = 8 ≤ 11.2, so the triangles have no width and nothing shows.
    EXPECT_EQ (guitest::countColour (paintItem (laf, "", 30, 20), ink, 24), 0);
}

TEST_F (QoCLAF_ToolbarButtonTest, TextOnlyOnLabelsWiderThanFourPixels)
{
    for (int w : { 1, 3, 4 })
        EXPECT_TRUE (laftest::sameImage (paintItem (laf, "DELAY", w, 21), paintItem (laf, "", w, 21))) << w;
    const auto named = paintItem (laf, "DELAY", 66, 21);
    const auto blank = paintItem (laf, "", 66, 21);
    const auto text = laftest::differenceBounds (named, blank);
    ASSERT_FALSE (text.isEmpty());
    // Inside the label less 2 px at each side, in the triangles' colour.
    EXPECT_GE (text.getX(), 2);
    EXPECT_LE (text.getRight(), 64);
    EXPECT_GT (guitest::countColour (named, ink, 3), guitest::countColour (blank, ink, 3));
}

// The name in SemiBold at 0.53 × H points, in the label less 2 px at each side, squeezed to half at most.
TEST_F (QoCLAF_ToolbarButtonTest, TextIsSemiBoldAtFiftyThreeHundredthsOfTheHeight)
{
    for (auto text : { "DELAY", "EQ", "FX1 and FX2 together" })
    {
        const auto got = paintItem (laf, text, 66, 21);
        auto reference = [&] (const juce::Font& font) {
            auto image = paintItem (laf, "", 66, 21);
            juce::Graphics g (image);
            g.setColour (ink);
            g.setFont (font);
            g.drawFittedText (text, 2, 0, 62, 21, juce::Justification::centred, 1, 0.5f);
            return image;
        };
        const auto font = juce::Font ("SemiBold", 1.0f, juce::Font::bold).withPointHeight (0.53f * 21.0f);
        if (juce::String (text).length() < 6) // long names run under the triangles, which are painted last
        {
            EXPECT_TRUE (laftest::sameImage (got, reference (font))) << text;
        }
        EXPECT_FALSE (laftest::sameImage (got, reference (font.withHeight (font.getHeight() - 1.0f)))) << text;
        auto regular = font;
        regular.setTypefaceName ("Regular");
        EXPECT_FALSE (laftest::sameImage (got, reference (regular))) << text;
    }
}

TEST_F (QoCLAF_ToolbarButtonTest, ToolbarPaintsNoBackground)
{
    juce::Toolbar toolbar;
    toolbar.setColour (juce::Toolbar::backgroundColourId, itemColour);
    toolbar.setLookAndFeel (&laf);
    toolbar.setSize (300, 30);
    EXPECT_TRUE (guitest::inkBounds (guitest::render (toolbar), 1).isEmpty());
    toolbar.setLookAndFeel (nullptr);
}

// A plain text button: a 1 px 0xff121212 seam at each side, the fill by toggle, never any text.
TEST_F (QoCLAF_ToolbarButtonTest, TextButtonsShowSeamsAndNoText)
{
    const juce::Colour off { 0xff335577 }, on { 0xff77aa33 };
    for (auto toggled : { false, true })
    {
        juce::TextButton button ("FX1");
        button.setColour (juce::TextButton::buttonColourId, off);
        button.setColour (juce::TextButton::buttonOnColourId, on);
        button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        button.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
        button.setToggleState (toggled, juce::dontSendNotification);
        button.setLookAndFeel (&laf);
        button.setSize (60, 20);
        const auto image = guitest::render (button);
        for (int y : { 0, 10, 19 })
        {
            EXPECT_TRUE (guitest::pixelIs (image, 0, y, juce::Colour (0xff121212)));
            EXPECT_TRUE (guitest::pixelIs (image, 59, y, juce::Colour (0xff121212)));
        }
        const auto fill = toggled ? on : off;
        EXPECT_EQ (guitest::countColour (image, fill, 0), 58 * 20);
        button.setLookAndFeel (nullptr);
    }
}

TEST_F (QoCLAF_ToolbarButtonTest, WritesStateSheets)
{
    const char* names[] = { "DELAY", "AMP", "WS", "EQ", "FX1", "FX2" };
    struct Size
    {
        const char* name;
        int w, h;
        float scale;
    };
    for (const auto size : { Size { "100", 66, 21, 1.0f }, Size { "40", 26, 8, 1.0f }, Size { "200", 66, 21, 2.0f } })
    {
        guitest::Sheet sheet (juce::Colour (0xff808080), 1000);
        for (auto name : names)
            for (auto state : { "off", "on", "held", "hovered", "disabled" })
            {
                const juce::String s (state);
                juce::Image image;
                const auto at = juce::String (name) + " " + state + " at " + size.name;
                if (s == "hovered")
                {
                    image = paintItem (laf, name, size.w, size.h, true, size.scale);
                    // The label over the mouse: its darker fill, the light label text on it.
                    EXPECT_TRUE (guitest::countColour (image, frameFillOver, 3) > 0) << at;
                }
                else
                {
                    auto item = makeItem (laf, name, size.w, size.h);
                    if (s == "on")
                        item->setToggleState (true, juce::dontSendNotification);
                    if (s == "held")
                        item->setState (juce::Button::buttonDown);
                    if (s == "disabled")
                        item->setEnabled (false);
                    // The box in the item's colour, with the label's light ink on it.
                    const guitest::Picture picture (*item, size.scale);
                    item->setLookAndFeel (nullptr);
                    EXPECT_TRUE (picture.drawsSomething()) << at;
                    EXPECT_TRUE (picture.shows (frameFill, 1, 3)) << at;
                    image = picture.image;
                }
                // At 40 % the label is a few antialiased pixels: its ink is checked at full size.
                if (size.w == 66)
                {
                    EXPECT_TRUE (guitest::countColour (image, ink, 8) > 0) << at;
                }
                sheet.add (image, juce::String (name) + " " + state);
            }
        sheet.write (juce::String ("toolbar_items_") + size.name);
    }
}
} // namespace qoclaf_toolbarbuttontest
