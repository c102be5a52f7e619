#include "gui/controls/QoCLAF_NumbBoxSlider.h"
#include "gui/controls/SliderLafTestSupport.h"

#include <gtest/gtest.h>

// Named per file: the test files compile in batches, which share one scope.
namespace qoclaf_numbboxslidertest
{
namespace
{
constexpr auto rotary = juce::Slider::RotaryHorizontalVerticalDrag;

const juce::Colour background { 0xff202428 };
const juce::Colour track { 0xff20e060 };
const juce::Colour outline { 0xffc04010 };
const juce::Colour text { 0xffe0d0b0 };

// A box with every colour id set; `withText` false hides title and value (transparent text),
// so that bar and outline can be measured alone.
std::unique_ptr<juce::Slider> box (QoCLAF_NumbBoxSlider& laf, const juce::String& name, int w, int h, double v,
                                   bool withText = false, bool withOutline = true)
{
    auto s = guitest::makeSlider (laf, rotary, name, w, h, v, -1.0, 2.0);
    s->setColour (juce::Slider::backgroundColourId, background);
    s->setColour (juce::Slider::trackColourId, track);
    s->setColour (juce::Slider::textBoxOutlineColourId, withOutline ? outline : juce::Colours::transparentBlack);
    s->setColour (juce::Slider::textBoxTextColourId, withText ? text : juce::Colours::transparentBlack);
    return s;
}

juce::Image draw (QoCLAF_NumbBoxSlider& laf, juce::Slider& s, bool hovered)
{
    return guitest::renderWith (s.getWidth(), s.getHeight(), [&] (juce::Graphics& g) { laf.drawNumbBox (g, s, hovered); });
}

// Source-over of `c` at `alpha` on `under`, per channel.
juce::Colour over (juce::Colour under, juce::Colour c, int alpha)
{
    auto mix = [alpha] (int a, int b) { return (juce::uint8) (a + (b - a) * alpha / 255); };
    return juce::Colour (mix (under.getRed(), c.getRed()), mix (under.getGreen(), c.getGreen()),
                         mix (under.getBlue(), c.getBlue()));
}
} // namespace

TEST (QoCLAF_NumbBoxSlider, ValueTextFollowsTheSliderName)
{
    const struct
    {
        const char* name;
        double value;
        const char* expected;
    } cases[] = {
        { "Input", 0.005, "+0" },     // 100 × 0.005f = 0.49999…: floored to 0, but v > 0 adds the sign
        { "Input", 0.0, "0" },
        { "Input", -0.25, "-25" },
        { "Output", 0.5, "+50" },
        { "Mix", 0.43, "43%" },
        { "Mix", 0.42, "41%" },        // 0.42f = 0.41999998…: single-precision v floors one lower
        { "Grain Len", 0.0, "5ms" },
        { "Grain Len", 0.5, "52ms" },  // floor (95 × 0.5 + 5) = floor (52.5)
        { "Grain Len", 1.0, "100ms" },
        { "Diffuse", 0.73, "73" },
        { "Pitch Rnd", 0.29, "28%" },  // 0.29f = 0.28999999…, × 100 in double floors to 28
        { "Size", 0.29, "28%" },
        { "input", 0.5, "50%" },       // names match exactly: lower case is an unknown name
        { "Size", 1.5, "150%" },       // no clamping
        { "Input", -0.0, "0" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (qo::gui::numbBoxValueText (c.name, c.value), juce::String (c.expected))
            << c.name << " at " << c.value;

    for (const char* name : { "Grain Len", "Diffuse", "Pitch Rnd" })
        EXPECT_TRUE (qo::gui::numbBoxHasValueBar (name)) << name;
    for (const char* name : { "Input", "Output", "Mix", "Size", "Pitch rnd", "" })
        EXPECT_FALSE (qo::gui::numbBoxHasValueBar (name)) << name;
}

TEST (QoCLAF_NumbBoxSlider, ValueBarGrowsWithTheValueAcrossTheBox)
{
    QoCLAF_NumbBoxSlider laf;
    // 60 × 40: T = trunc (0.41 × 40) = 16, R = 24, G = 1, V = 23, BW = 58, BH = 22; box (1, 17, 58, 22).
    const juce::Colour barColour = over (background, track, 0x40);
    const struct
    {
        const char* name;
        double value;
        juce::Rectangle<int> bar; // expected ink of the bar colour
    } cases[] = {
        { "Grain Len", 0.0, {} },
        { "Grain Len", 1.0, { 1, 17, 58, 22 } },
        { "Diffuse", 0.5, { 1, 17, 29, 22 } },
        { "Pitch Rnd", 0.25, { 1, 17, 14, 22 } }, // 0.25 × 58 = 14.5: the half pixel is a blend
        { "Size", 1.0, {} },                      // unknown names draw no bar
        { "Input", 1.0, {} },
    };
    for (const auto& c : cases)
    {
        auto s = box (laf, c.name, 60, 40, c.value, false, false);
        const auto image = draw (laf, *s, false);
        EXPECT_EQ (guitest::inkBoundsOf (image, barColour, 2), c.bar) << c.name << " at " << c.value;
        EXPECT_TRUE (guitest::pixelIs (image, 0, 0, background));
        EXPECT_TRUE (guitest::pixelIs (image, 59, 39, background));
    }
}

TEST (QoCLAF_NumbBoxSlider, OutlineIsThinOrThickAndLighterWhileHovered)
{
    QoCLAF_NumbBoxSlider laf;
    auto s = box (laf, "Size", 60, 40, 0.5);
    // Lightened by 5/9: each channel c becomes trunc (255 − (255 − c) × 5 / 9).
    auto lighten = [] (int c) { return (juce::uint8) (255.0 - (255 - c) * 5.0 / 9.0); };
    const juce::Colour hoverOutline (lighten (0xc0), lighten (0x40), lighten (0x10));
    EXPECT_EQ (hoverOutline, juce::Colour (0xffdc947a));

    // Outline drawn inside (1, 17, 58, 22): 1.3 thick covers row 17 and column 1 fully, 3.0 thick rows 17–19.
    const auto plain = draw (laf, *s, false);
    EXPECT_EQ (guitest::inkBoundsOf (plain, outline, 2), juce::Rectangle<int> (1, 17, 58, 22));
    EXPECT_TRUE (guitest::pixelIs (plain, 30, 17, outline));
    EXPECT_TRUE (guitest::pixelIs (plain, 1, 28, outline));
    EXPECT_TRUE (guitest::pixelIs (plain, 30, 38, outline)); // bottom edge spans 37.7–39
    EXPECT_TRUE (guitest::pixelIs (plain, 30, 19, background));
    EXPECT_TRUE (guitest::pixelIs (plain, 3, 28, background));

    const auto hovered = draw (laf, *s, true);
    EXPECT_EQ (guitest::countColour (hovered, outline, 2), 0);
    EXPECT_EQ (guitest::inkBoundsOf (hovered, hoverOutline, 2), juce::Rectangle<int> (1, 17, 58, 22));
    for (int y : { 17, 18, 19, 36, 37, 38 })
        EXPECT_TRUE (guitest::pixelIs (hovered, 30, y, hoverOutline)) << y;
    for (int x : { 1, 2, 3, 56, 57, 58 })
        EXPECT_TRUE (guitest::pixelIs (hovered, x, 28, hoverOutline)) << x;
    EXPECT_TRUE (guitest::pixelIs (hovered, 30, 20, background));
    EXPECT_TRUE (guitest::pixelIs (hovered, 4, 28, background));

    // The framework's paint passes "not hovered" for a slider the mouse is not over.
    const auto painted = guitest::render (*s);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ (painted.getPixelAt (x, y), plain.getPixelAt (x, y)) << x << ", " << y;
}

TEST (QoCLAF_NumbBoxSlider, TwoPixelBoxHasNoTitleAndAFlatOutline)
{
    QoCLAF_NumbBoxSlider laf;
    // H = 2: T = min (2, trunc (0.82)) = 0, G = 1, V = 1, BH = 0: the outline rectangle (1, 1, 18, 0) has
    // no height, so only the background shows.
    // (The value text is drawn fitted into the 1-px value strip; hidden here.)
    auto s = box (laf, "Diffuse", 20, 2, 1.0, false, true);
    for (bool hovered : { false, true })
        EXPECT_EQ (guitest::countColour (draw (laf, *s, hovered), background, 0), 40) << hovered;
}

using QoCLAF_NumbBoxSliderText = guitest::BaseLookAndFeelTest;

TEST_F (QoCLAF_NumbBoxSliderText, TitleAndValueStayInTheirStrips)
{
    QoCLAF_NumbBoxSlider laf;
    auto s = box (laf, "Grain Len", 60, 40, 0.5, true, false);
    // On blue, no blend of one text colour over the background comes near the other text colour.
    s->setColour (juce::Slider::backgroundColourId, juce::Colour (0xff0000ff));
    s->setColour (juce::Slider::trackColourId, juce::Colours::transparentBlack);
    const auto image = draw (laf, *s, false);
    // Title in textBoxTextColourId darkened (× 20/27, truncated) within (0, 0, 60, 16); value in the text
    // colour within (0, 17, 60, 23).
    const juce::Colour title ((juce::uint8) (0xe0 * 20 / 27), (juce::uint8) (0xd0 * 20 / 27), (juce::uint8) (0xb0 * 20 / 27));
    const auto titleInk = guitest::inkBoundsOf (image, title, 4);
    const auto valueInk = guitest::inkBoundsOf (image, text, 4);
    ASSERT_FALSE (titleInk.isEmpty());
    ASSERT_FALSE (valueInk.isEmpty());
    EXPECT_TRUE (juce::Rectangle<int> (0, 0, 60, 16).contains (titleInk)) << titleInk.toString();
    EXPECT_TRUE (juce::Rectangle<int> (0, 17, 60, 23).contains (valueInk)) << valueInk.toString();
    EXPECT_NEAR (titleInk.getCentreX(), 30, 2);
    EXPECT_NEAR (valueInk.getCentreX(), 30, 2);
}
} // namespace qoclaf_numbboxslidertest
