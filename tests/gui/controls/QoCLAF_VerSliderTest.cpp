#include "gui/controls/QoCLAF_VerSlider.h"
#include "gui/controls/SliderLafTestSupport.h"

#include <gtest/gtest.h>

// Named per file: the test files compile in batches, which share one scope.
namespace qoclaf_verslidertest
{
namespace
{
const juce::Colour background { 0xff1c1c20 };
const juce::Colour trackOutline { 0xff080808 };
const juce::Colour valueColour { 0xff30a0f0 };
const juce::Colour thumb { 0xff40b060 };
const juce::Colour labelText { 0xfff0e0c0 };

std::unique_ptr<juce::Slider> slider (QoCLAF_VerSlider& laf, const juce::String& name, double v)
{
    auto s = guitest::makeSlider (laf, juce::Slider::LinearVertical, name, 30, 200, v);
    s->setColour (juce::Slider::backgroundColourId, background);
    s->setColour (juce::Slider::rotarySliderOutlineColourId, trackOutline);
    s->setColour (juce::Slider::trackColourId, valueColour);
    s->setColour (juce::Slider::thumbColourId, thumb);
    s->setColour (juce::Slider::textBoxTextColourId, labelText);
    return s;
}

juce::Colour barOverTrack()
{
    auto mix = [] (int under, int c) { return (juce::uint8) (under + (c - under) * 0xb2 / 255); };
    return juce::Colour (mix (trackOutline.getRed(), valueColour.getRed()), mix (trackOutline.getGreen(), valueColour.getGreen()),
                         mix (trackOutline.getBlue(), valueColour.getBlue()));
}

juce::Rectangle<int> column (const juce::Image& image, int x, juce::Colour colour)
{
    return guitest::inkBoundsOf (image.getClippedImage ({ x, 0, 1, image.getHeight() }), colour, 3).translated (x, 0);
}
} // namespace

TEST (QoCLAF_VerSlider, ThumbStaysWithinTheInnerRangeAndTheBarRisesFromTheBottom)
{
    QoCLAF_VerSlider laf;
    // 30 × 200: the framework's area is y 12, height 176 (thumb radius min (12, 15)); positions run from
    // 188 (lowest value) up to 12. The thumb is held within 0.07 H … 0.93 H = 14 … 186.
    // Track t = 0.23 × 30 = 6.9 centred on x 15; the bar starts at the track's bottom end (15, 188).
    // On column 15 (x 15–16) a round cap of radius 3.45 reaches √(3.45² − 1) = 3.30 beyond its end,
    // so full bar pixels end at 191.3 → 190.
    const struct
    {
        const char* name;
        double value;
        int thumbCentre;
        int barTop, barBottom; // 0: not checked (under the thumb)
    } cases[] = {
        { "Mix/Lev", 0.0, 186, 0, 0 },    // the whole bar (188 … 186) lies under the thumb
        { "Mix/Lev", 1.0, 14, 0, 190 },
        { "Mix/Lev", 0.5, 100, 0, 190 },
        { "balance", 1.0, 14, 0, 102 },  // from H/2 = 100 upwards: cap to 103.3
        { "balance", 0.0, 186, 97, 0 },  // from 100 downwards: cap from 96.7
        { "shuffle", 0.75, 56, 0, 190 }, // no special drawing on the vertical slider
    };
    for (const auto& c : cases)
    {
        auto s = slider (laf, c.name, c.value);
        EXPECT_EQ (laf.getSliderLayout (*s).sliderBounds, juce::Rectangle<int> (0, 12, 30, 176));
        const auto image = guitest::drawLinear (laf, *s, false);
        const auto thumbInk = guitest::inkBoundsOf (image, thumb, 2);
        EXPECT_NEAR (thumbInk.getCentreY(), c.thumbCentre, 1) << c.name << " " << c.value;
        EXPECT_EQ (thumbInk.getCentreX(), 15) << c.name << " " << c.value;
        EXPECT_GE (thumbInk.getY(), 14 - 9) << c.name;
        EXPECT_LE (thumbInk.getBottom(), 186 + 9) << c.name;

        const auto bar = column (image, 15, barOverTrack());
        EXPECT_EQ (bar.isEmpty(), c.barTop == 0 && c.barBottom == 0) << c.name << " " << c.value;
        if (c.barTop > 0)
        {
            EXPECT_EQ (bar.getY(), c.barTop) << c.name << " " << c.value;
        }
        if (c.barBottom > 0)
        {
            EXPECT_EQ (bar.getBottom() - 1, c.barBottom) << c.name << " " << c.value;
        }
    }
}

TEST (QoCLAF_VerSlider, BalanceHasLabelsAlongTheBottomAndDisabledShowsNoValue)
{
    QoCLAF_VerSlider laf;
    // Label strip of a 30 × 200 "balance": c = trunc (0.69 × 200) = 138, s = 61, m = trunc (2.4) = 2;
    // marker apex (2 + 13, 138 + 30.5) = (15, 168.5), base from 13.95 to 16.05 at y 199.
    const juce::Colour labelColour ((juce::uint8) (0xf0 * 20 / 27), (juce::uint8) (0xe0 * 20 / 27), (juce::uint8) (0xc0 * 20 / 27));
    auto balance = slider (laf, "balance", 1.0);
    balance->setEnabled (false);
    const auto image = guitest::drawLinear (laf, *balance, true);
    EXPECT_EQ (guitest::countColour (image, thumb, 40), 0);
    EXPECT_EQ (guitest::countColour (image, barOverTrack(), 20), 0);
    EXPECT_TRUE (guitest::pixelIs (image, 15, 50, trackOutline));
    // Labels and marker fill the strip (2, 138, 26, 61) and nothing else.
    const auto labels = guitest::inkBoundsOf (image, labelColour, 40);
    ASSERT_FALSE (labels.isEmpty());
    EXPECT_TRUE (juce::Rectangle<int> (2, 138, 26, 61).contains (labels)) << labels.toString();
    EXPECT_TRUE (guitest::pixelIs (image, 15, 198, labelColour, 2)); // the marker's base, 2.1 wide

    auto plain = slider (laf, "Mix/Lev", 1.0);
    EXPECT_EQ (guitest::countColour (guitest::drawLinear (laf, *plain, false), labelColour, 8), 0);
}

TEST (QoCLAF_VerSlider, HoveredThumbIsLighterAndFrameworkPaintIsUnhovered)
{
    QoCLAF_VerSlider laf;
    auto s = slider (laf, "Mix/Lev", 0.5);
    auto lighten = [] (int c) { return (juce::uint8) (255.0 - (255 - c) / 1.5); };
    EXPECT_TRUE (guitest::pixelIs (guitest::drawLinear (laf, *s, true), 15, 100,
                                   juce::Colour (lighten (0x40), lighten (0xb0), lighten (0x60))));
    const auto plain = guitest::drawLinear (laf, *s, false);
    EXPECT_TRUE (guitest::pixelIs (plain, 15, 100, thumb));
    const auto painted = guitest::render (*s);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ (painted.getPixelAt (x, y), plain.getPixelAt (x, y)) << x << ", " << y;
}
} // namespace qoclaf_verslidertest
