#include "gui/controls/QoCLAF_NumbBoxSlider2.h"
#include "gui/controls/SliderLafTestSupport.h"

#include <gtest/gtest.h>

// Named per file: the test files compile in batches, which share one scope.
namespace qoclaf_numbboxslider2test
{
namespace
{
const juce::Colour background { 0xff0000ff }; // blue: no blend of the text over it nears the outline
const juce::Colour text { 0xffe0d0b0 };
const juce::Colour outline { 0xff30f040 };

std::unique_ptr<juce::Slider> box (QoCLAF_NumbBoxSlider2& laf, int w, int h, double v)
{
    auto s = guitest::makeSlider (laf, juce::Slider::RotaryHorizontalVerticalDrag, "Range", w, h, v, 0.0, 2.0);
    s->setColour (juce::Slider::backgroundColourId, background);
    s->setColour (juce::Slider::textBoxTextColourId, text);
    s->setColour (juce::Slider::rotarySliderOutlineColourId, outline);
    return s;
}

juce::Image draw (QoCLAF_NumbBoxSlider2& laf, juce::Slider& s, bool hovered)
{
    return guitest::renderWith (s.getWidth(), s.getHeight(), [&] (juce::Graphics& g) { laf.drawNumbBox (g, s, hovered); });
}
} // namespace

TEST (QoCLAF_NumbBoxSlider2, ShowsThreeDigitsFlooredInSinglePrecision)
{
    const struct
    {
        double value;
        const char* expected;
    } cases[] = {
        { 0.0, "000" },  { 1.0, "100" }, { 1.5, "150" }, // no clamping
        { 0.29, "029" }, // 100 × 0.29 = 28.999999999999996 in double, 29.0f in single precision
        { 0.05, "005" }, { 0.5, "050" }, { 0.999, "099" }, { -0.0, "000" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (qo::gui::bareNumbBoxText (c.value), juce::String (c.expected)) << c.value;
}

TEST (QoCLAF_NumbBoxSlider2, OutlinedOnlyWhileHovered)
{
    QoCLAF_NumbBoxSlider2 laf;
    auto s = box (laf, 40, 18, 0.5);

    const auto plain = draw (laf, *s, false);
    EXPECT_EQ (guitest::countColour (plain, outline, 8), 0);
    for (auto p : { juce::Point<int> (0, 0), { 39, 0 }, { 0, 17 }, { 39, 17 }, { 20, 0 }, { 0, 9 } })
        EXPECT_TRUE (guitest::pixelIs (plain, p.x, p.y, background)) << p.toString();

    // Hovered: the 1-px outline of (0, 0, 40, 18) is the outermost ring of pixels.
    const auto hovered = draw (laf, *s, true);
    EXPECT_EQ (guitest::countColour (hovered, outline, 0), 2 * 40 + 2 * 16);
    EXPECT_EQ (guitest::inkBoundsOf (hovered, outline, 0), juce::Rectangle<int> (0, 0, 40, 18));
    EXPECT_TRUE (guitest::pixelIs (hovered, 1, 1, background));

    // The framework's own paint of a slider the mouse is not over is the unhovered drawing.
    const auto painted = guitest::render (*s);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ (painted.getPixelAt (x, y), plain.getPixelAt (x, y)) << x << ", " << y;
}

using QoCLAF_NumbBoxSlider2Text = guitest::BaseLookAndFeelTest;

TEST_F (QoCLAF_NumbBoxSlider2Text, DigitsAreCentredInsideTheOutline)
{
    QoCLAF_NumbBoxSlider2 laf;
    auto s = box (laf, 40, 18, 0.5);
    const auto ink = guitest::inkBoundsOf (draw (laf, *s, true), text, 4);
    ASSERT_FALSE (ink.isEmpty());
    EXPECT_TRUE (juce::Rectangle<int> (1, 1, 38, 16).contains (ink)) << ink.toString();
    EXPECT_NEAR (ink.getCentreX(), 20, 1);
    EXPECT_NEAR (ink.getCentreY(), 9, 2);
}
} // namespace qoclaf_numbboxslider2test
