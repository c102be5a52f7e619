#include "gui/controls/QoCLAF_DelayMixSlider.h"
#include "gui/controls/SliderLafTestSupport.h"

#include <gtest/gtest.h>

// Named per file: the test files compile in batches, which share one scope.
namespace qoclaf_delaymixslidertest
{
namespace
{
const juce::Colour background { 0xff2a2a30 };
const juce::Colour text { 0xff999999 }; // what the delay-mode host panel sets

std::unique_ptr<juce::Slider> mixBox (QoCLAF_DelayMixSlider& laf, int w, int h, double v)
{
    auto s = guitest::makeSlider (laf, juce::Slider::RotaryHorizontalVerticalDrag, "Mix", w, h, v, -1.0, 1.0);
    s->setColour (juce::Slider::backgroundColourId, background);
    s->setColour (juce::Slider::textBoxTextColourId, text);
    return s;
}

juce::Image draw (QoCLAF_DelayMixSlider& laf, juce::Slider& s, bool hovered)
{
    return guitest::renderWith (s.getWidth(), s.getHeight(), [&] (juce::Graphics& g) { laf.drawMixBox (g, s, hovered); });
}
} // namespace

TEST (QoCLAF_DelayMixSlider, ShowsThePercentageWithoutSign)
{
    const struct
    {
        double value;
        const char* expected;
    } cases[] = {
        { 0.0, "000 %" },  { -0.0, "000 %" },
        { -0.005, "001 %" }, // floor (-0.5) = -1, shown without its sign
        { 0.5, "050 %" },  { 1.0, "100 %" }, { -0.37, "037 %" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (qo::gui::mixBoxText (c.value), juce::String (c.expected)) << c.value;
}

TEST (QoCLAF_DelayMixSlider, HoverLightensTheBoxAndTextSitsTopLeft)
{
    QoCLAF_DelayMixSlider laf;
    auto s = mixBox (laf, 80, 20, 0.5);

    // 0x99 lightened by 2/3: trunc (255 − 102 × 2/3) = 187 = 0xbb, laid over the background at alpha 0x26.
    auto mix = [] (int under, int c) { return (juce::uint8) (under + (c - under) * 0x26 / 255); };
    const juce::Colour hoverFill (mix (0x2a, 0xbb), mix (0x2a, 0xbb), mix (0x30, 0xbb));

    const auto plain = draw (laf, *s, false);
    const auto hovered = draw (laf, *s, true);
    for (auto p : { juce::Point<int> (79, 19), { 79, 0 }, { 60, 19 } }) // away from the top-left text
    {
        EXPECT_TRUE (guitest::pixelIs (plain, p.x, p.y, background)) << p.toString();
        EXPECT_TRUE (guitest::pixelIs (hovered, p.x, p.y, hoverFill, 2)) << p.toString();
    }

    const auto painted = guitest::render (*s);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ (painted.getPixelAt (x, y), plain.getPixelAt (x, y)) << x << ", " << y;
}

using QoCLAF_DelayMixSliderText = guitest::BaseLookAndFeelTest;

TEST_F (QoCLAF_DelayMixSliderText, DarkenedTextSitsTopLeft)
{
    QoCLAF_DelayMixSlider laf;
    auto s = mixBox (laf, 80, 20, 0.5);
    const auto plain = draw (laf, *s, false);
    // Text darkened (× 20/27: 0x99 → 0x71), anchored at the top-left corner.
    const juce::Colour darkText (0xff717171);
    const auto ink = guitest::inkBoundsOf (plain, darkText, 6);
    ASSERT_FALSE (ink.isEmpty());
    EXPECT_LE (ink.getX(), 2);
    EXPECT_TRUE (juce::Rectangle<int> (0, 0, 80, 20).contains (ink)) << ink.toString();

    // Anchored left: a wider box leaves the text where it is.
    auto wide = mixBox (laf, 160, 20, 0.5);
    EXPECT_EQ (guitest::inkBoundsOf (draw (laf, *wide, false), darkText, 6), ink);
}
} // namespace qoclaf_delaymixslidertest
