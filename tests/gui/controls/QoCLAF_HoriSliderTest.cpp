#include "gui/controls/QoCLAF_HoriSlider.h"
#include "gui/controls/SliderLafTestSupport.h"

#include <gtest/gtest.h>

// Named per file: the test files compile in batches, which share one scope.
namespace qoclaf_horislidertest
{
namespace
{
const juce::Colour background { 0xff1c1c20 };
const juce::Colour trackOutline { 0xff080808 };
const juce::Colour valueColour { 0xff30a0f0 };
const juce::Colour thumb { 0xff40b060 };
const juce::Colour labelText { 0xfff0e0c0 };

std::unique_ptr<juce::Slider> slider (QoCLAF_HoriSlider& laf, const juce::String& name, double v, int w = 200,
                                      int h = 30)
{
    auto s = guitest::makeSlider (laf, juce::Slider::LinearHorizontal, name, w, h, v);
    s->setColour (juce::Slider::backgroundColourId, background);
    s->setColour (juce::Slider::rotarySliderOutlineColourId, trackOutline);
    s->setColour (juce::Slider::trackColourId, valueColour);
    s->setColour (juce::Slider::thumbColourId, thumb);
    s->setColour (juce::Slider::textBoxTextColourId, labelText);
    return s;
}

// The value bar (alpha 0xb2) over the track.
juce::Colour barOverTrack()
{
    auto mix = [] (int under, int c) { return (juce::uint8) (under + (c - under) * 0xb2 / 255); };
    return juce::Colour (mix (trackOutline.getRed(), valueColour.getRed()), mix (trackOutline.getGreen(), valueColour.getGreen()),
                         mix (trackOutline.getBlue(), valueColour.getBlue()));
}

// textBoxTextColourId darkened by 0.35: × 1/1.35 = 20/27, truncated.
const juce::Colour labelColour ((juce::uint8) (0xf0 * 20 / 27), (juce::uint8) (0xe0 * 20 / 27), (juce::uint8) (0xc0 * 20 / 27));

juce::Rectangle<int> row (const juce::Image& image, int y, juce::Colour colour, int tolerance = 3)
{
    return guitest::inkBoundsOf (image.getClippedImage ({ 0, y, image.getWidth(), 1 }), colour, tolerance).translated (0, y);
}
} // namespace

TEST (QoCLAF_HoriSlider, BalanceThumbStaysInsideAndItsBarStartsInTheMiddle)
{
    QoCLAF_HoriSlider laf;
    // 200 × 30: the framework's area is x 12, width 176 (thumb radius min (12, 15) cut off each side),
    // so positions run 12 … 188; the thumb is held within 0.07 W … 0.93 W = 14 … 186.
    // Track t = 0.2 × 30 = 6 at y 15; thumb diameter 2.35 × 6 = 14.1.
    const struct
    {
        double value;
        int thumbCentre;
        // Fully covered bar pixels on row 15 (y 15–16): the round cap of radius 3 reaches
        // 3 − (3 − √8) = 2.83 beyond the end there, so from 100: pixels 98 … 101.
        int barLeft, barRight;
    } cases[] = {
        { 0.0, 14, 0, 101 },  // bar from 100 leftwards, under the thumb at its far end
        { 1.0, 186, 98, 0 },  // bar from 100 rightwards
        { 0.75, 144, 98, 0 }, // 12 + 0.75 × 176 = 144
    };
    for (const auto& c : cases)
    {
        auto s = slider (laf, "balance", c.value);
        EXPECT_EQ (laf.getSliderLayout (*s).sliderBounds, juce::Rectangle<int> (12, 0, 176, 30));
        const auto image = guitest::drawLinear (laf, *s, false);

        // The thumb's outline blends its rim; the fully-thumb-coloured pixels are centred on it.
        const auto thumbInk = guitest::inkBoundsOf (image, thumb, 2);
        EXPECT_EQ (thumbInk.getCentreX(), c.thumbCentre) << c.value;
        EXPECT_EQ (thumbInk.getCentreY(), 15) << c.value;
        EXPECT_NEAR (thumbInk.getWidth(), 12, 1) << c.value; // 14.1 less the 1-px rim on each side

        const auto bar = row (image, 15, barOverTrack());
        if (c.barLeft > 0)
        {
            EXPECT_EQ (bar.getX(), c.barLeft) << c.value;
        }
        if (c.barRight > 0)
        {
            EXPECT_EQ (bar.getRight() - 1, c.barRight) << c.value;
        }
        // No bar on the other side of the middle.
        EXPECT_TRUE (guitest::pixelIs (image, c.value < 0.5 ? 110 : 90, 15, trackOutline, 2)) << c.value;
    }
}

TEST (QoCLAF_HoriSlider, CentreMarkerSitsInTheLabelStrip)
{
    QoCLAF_HoriSlider laf;
    auto s = slider (laf, "balance", 0.2);
    const auto image = guitest::drawLinear (laf, *s, false);
    // c = trunc (0.69 × 30) = 20, s = 30 − 1 − 20 = 9, m = trunc (0.08 × 200) = 16: strip (16, 20, 168, 9).
    // Apex (16 + 84, 20 + 4.5) = (100, 24.5); base from 0.465 × 200 = 93 to 0.535 × 200 = 107 at y 29.
    const auto centre = image.getClippedImage ({ 70, 19, 60, 11 });
    const auto marker = guitest::inkBounds (centre, [] (juce::Colour c) { return ! guitest::colourNear (c, background, 6); })
                            .translated (70, 19);
    EXPECT_EQ (marker, juce::Rectangle<int> (93, 24, 14, 5));
    for (auto p : { juce::Point<int> (100, 27), { 96, 28 }, { 104, 28 } })
        EXPECT_TRUE (guitest::pixelIs (image, p.x, p.y, labelColour, 2)) << p.toString();
    for (auto p : { juce::Point<int> (100, 23), { 100, 29 }, { 91, 28 }, { 108, 28 } })
        EXPECT_TRUE (guitest::pixelIs (image, p.x, p.y, background, 2)) << p.toString();
}

TEST (QoCLAF_HoriSlider, OnlyExactNamesGetLabelsAndAMiddleBar)
{
    QoCLAF_HoriSlider laf;
    for (const char* name : { "Balance", "balance ", "Shuffle", "Time" })
    {
        auto s = slider (laf, name, 0.75);
        const auto image = guitest::drawLinear (laf, *s, false);
        // Plain drawing: the bar starts at the track's left end 12 (full pixels from 12 − 2.83), no labels.
        EXPECT_EQ (row (image, 15, barOverTrack()).getX(), 10) << name;
        EXPECT_EQ (guitest::countColour (image, labelColour, 8), 0) << name;
    }
}

TEST (QoCLAF_HoriSlider, DisabledShuffleKeepsTrackAndLabelsOnly)
{
    QoCLAF_HoriSlider laf;
    auto s = slider (laf, "shuffle", 0.8);
    s->setEnabled (false);
    const auto image = guitest::drawLinear (laf, *s, true);
    EXPECT_EQ (guitest::countColour (image, thumb, 40), 0);
    EXPECT_EQ (guitest::countColour (image, barOverTrack(), 20), 0);
    EXPECT_TRUE (guitest::pixelIs (image, 150, 15, trackOutline)); // the track, whole length
    EXPECT_TRUE (guitest::pixelIs (image, 12, 15, trackOutline));
    EXPECT_TRUE (guitest::pixelIs (image, 100, 27, labelColour, 2)); // the marker
}

TEST (QoCLAF_HoriSlider, HoveredThumbIsLighterAndFrameworkPaintIsUnhovered)
{
    QoCLAF_HoriSlider laf;
    auto s = slider (laf, "balance", 0.5);
    // Brightened by 0.5: c → trunc (255 − (255 − c) / 1.5).
    auto lighten = [] (int c) { return (juce::uint8) (255.0 - (255 - c) / 1.5); };
    const juce::Colour hoverThumb (lighten (0x40), lighten (0xb0), lighten (0x60));

    const auto hovered = guitest::drawLinear (laf, *s, true);
    EXPECT_TRUE (guitest::pixelIs (hovered, 100, 15, hoverThumb));
    const auto plain = guitest::drawLinear (laf, *s, false);
    EXPECT_TRUE (guitest::pixelIs (plain, 100, 15, thumb));

    // Outline of the thumb: 0x90292929 over the thumb at its rim (x 100 ± 7.05).
    EXPECT_FALSE (guitest::colourNear (plain.getPixelAt (93, 15), thumb, 8));

    const auto painted = guitest::render (*s);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ (painted.getPixelAt (x, y), plain.getPixelAt (x, y)) << x << ", " << y;
}

using QoCLAF_HoriSliderText = guitest::BaseLookAndFeelTest;

TEST_F (QoCLAF_HoriSliderText, EndLabelsSitAtTheStripEnds)
{
    QoCLAF_HoriSlider laf;
    for (const char* name : { "balance", "shuffle" })
    {
        auto s = slider (laf, name, 0.5);
        s->setColour (juce::Slider::thumbColourId, juce::Colours::transparentBlack);
        const auto image = guitest::drawLinear (laf, *s, false);
        // Strip (16, 20, 168, 9): the left label starts near x 16, the right one ends near 184.
        const auto left = guitest::inkBoundsOf (image.getClippedImage ({ 0, 19, 80, 11 }), labelColour, 40).translated (0, 19);
        const auto right = guitest::inkBoundsOf (image.getClippedImage ({ 120, 19, 80, 11 }), labelColour, 40).translated (120, 19);
        ASSERT_FALSE (left.isEmpty()) << name;
        ASSERT_FALSE (right.isEmpty()) << name;
        EXPECT_NEAR (left.getX(), 16, 2) << name;
        EXPECT_NEAR (right.getRight(), 184, 2) << name;
        EXPECT_TRUE (juce::Rectangle<int> (16, 20, 168, 9).contains (left)) << name << " " << left.toString();
        EXPECT_TRUE (juce::Rectangle<int> (16, 20, 168, 9).contains (right)) << name << " " << right.toString();
    }

    // The labels' face is "Bold" at 0.95 × 9 = 8.55 points: the "1" inks as tall as its outline at that size.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (juce::Font ("Bold", 9.0f, juce::Font::bold).withPointHeight (8.55f), "1", 0.0f, 0.0f);
    juce::Path one;
    glyphs.createPath (one);
    auto s = slider (laf, "balance", 0.5);
    const auto image = guitest::drawLinear (laf, *s, false);
    const auto left = guitest::inkBounds (image.getClippedImage ({ 0, 19, 80, 11 }),
                                          [] (juce::Colour c) { return ! guitest::colourNear (c, background, 6); });
    EXPECT_NEAR (left.getHeight(), one.getBounds().getHeight(), 1.5);
    EXPECT_NEAR (left.getWidth(), one.getBounds().getWidth(), 1.5);
}
} // namespace qoclaf_horislidertest
