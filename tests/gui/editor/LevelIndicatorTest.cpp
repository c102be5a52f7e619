/*
 * Tests the level lamp. A peak held in a juce::Value maps to an LED colour in bands: dark for
 * silence and below a floor, green whose alpha rises with the level, yellow above the -6 dB limit,
 * and red above -2 dB. Non-numbers and out-of-range values fall back to dark or red. The tests
 * also check the flag that asks for a repaint only when the colour changes, and the paths and
 * painted pixels of a 20-pixel lamp. Each case builds a fresh indicator on its own Value and calls
 * updateLedColor or timerCallback directly, with no message loop.
 */
#include "gui/editor/LevelIndicator.h"
#include "gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Named per file: the test files compile in batches, which share one scope.
namespace levelindicatortest
{
namespace
{
// Gives the expected colour where rounding by hand would be fragile. Worked: level 0.01 gives sqrt
// 0.1, then 0.3 + 0.1 × 0.7 / 0.51 ≈ 0.437, and × 255 ≈ 111.5 rounds to 112 = 0x70, which matches
// the -40 dB row. At 0.2601, sqrt is 0.51 and the alpha reaches 1.
juce::uint32 greenWithAlphaFor (double level)
{
    // Alpha a = min(1, 0.3 + sqrt(level) * 0.7 / 0.51), the byte rounded.
    const double a = std::min (1.0, 0.3 + std::sqrt (level) * 0.7 / 0.51);
    return (static_cast<juce::uint32> (std::lround (a * 255.0)) << 24) | 0x00a968u;
}
} // namespace

TEST (LevelIndicator, ColourFollowsTheLevelBands)
{
    const struct
    {
        // A juce::var, so the same table can hold doubles, NaN, infinity and strings, and test how
        // the indicator converts each.
        juce::var level;
        juce::uint32 argb;
        const char* why;
    } cases[] = {
        { 0.0, 0xff202020, "silence" },
        { -0.5, 0xff202020, "negative peaks read as silence" },
        { 1e-5, 0xff202020, "-100 dB is below the -95 dB floor" },
        { 0.01, 0x7000a968, "-40 dB: faint green" },
        { 0.1, 0xbb00a968, "-20 dB" },
        { 0.3, 0xff00a968, "full green from 0.2601" },
        { 0.5, 0xff00a968, "0.5 is -6.02 dB: still green" },
        { 0.5011, greenWithAlphaFor (0.5011), "just below the -6 dB limit" },
        { 0.5012, 0xcceddc44, "just above the -6 dB limit (0.501187)" },
        { 0.6, 0xcceddc44, "yellow" },
        { 0.7943, 0xcceddc44, "just below the -2 dB limit" },
        { 0.7944, 0xccef857d, "just above the -2 dB limit (0.794328)" },
        { 0.9, 0xccef857d, "red" },
        { 3.0, 0xccef857d, "over full scale is limited to 1" },
        { std::numeric_limits<double>::quiet_NaN(), 0xff202020, "NaN reads as 0" },
        { std::numeric_limits<double>::infinity(), 0xff202020, "infinity reads as 0" },
        { "0.9", 0xccef857d, "text holding a number" },
        { "loud", 0xff202020, "text that is no number reads as 0" },
    };
    for (const auto& c : cases)
    {
        // A fresh Value and lamp per case, so no case inherits the colour or flag of the one
        // before.
        juce::Value source (c.level);
        LevelIndicator lamp (source);
        lamp.updateLedColor();
        EXPECT_EQ (lamp.ledColour.getARGB(), c.argb) << c.why;
        // A new lamp's first update sets ledChanged in every case, including those that stay dark.
        EXPECT_TRUE (lamp.ledChanged) << c.why;
    }
}

TEST (LevelIndicator, RepaintsOnlyWhenTheLevelChanges)
{
    juce::Value source (0.1);
    LevelIndicator lamp (source);
    // Timer 0 is the level poll. It reads the Value, works out the colour, and sets ledChanged
    // only when the colour differs from the last one.
    lamp.timerCallback (0);
    EXPECT_TRUE (lamp.ledChanged);
    lamp.timerCallback (0);
    EXPECT_FALSE (lamp.ledChanged) << "same level, no new colour, no repaint";
    // Assigning to the Value changes what the next poll reads; 0.6 lies in the yellow band between
    // 0.501187 and 0.794328.
    source = 0.6;
    lamp.timerCallback (0);
    EXPECT_TRUE (lamp.ledChanged);
    EXPECT_EQ (lamp.ledColour.getARGB(), 0xcceddc44u);
    EXPECT_FALSE (lamp.isTimerRunning (1));
    EXPECT_TRUE (lamp.isTimerRunning (0)) << "the poll re-arms itself";
}

TEST (LevelIndicator, TwentyPixelLampHasItsRimAndDot)
{
    juce::Value source (0.3);
    LevelIndicator lamp (source);
    // The paths are read right after setSize, so resizing is what builds them.
    lamp.setSize (20, 20);
    // fw = fh = 16: rim fills (2, 2, 16, 16); inset 2.56, dot radius 5.44 at (10, 10).
    const auto ring = lamp.ringPath.getBounds();
    EXPECT_NEAR (ring.getX(), 2.0f, 1e-4);
    EXPECT_NEAR (ring.getWidth(), 16.0f, 1e-4);
    const auto dot = lamp.dotPath.getBounds();
    EXPECT_NEAR (dot.getCentreX(), 10.0f, 1e-4);
    EXPECT_NEAR (dot.getWidth(), 2 * 5.44f, 1e-4);

    // The first segment starts at the top and its controls lie 0.55 r along the tangents.
    juce::Path::Iterator it (lamp.dotPath);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.elementType, juce::Path::Iterator::startNewSubPath);
    EXPECT_NEAR (it.x1, 10.0f, 1e-4);
    EXPECT_NEAR (it.y1, 10.0f - 5.44f, 1e-4);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.elementType, juce::Path::Iterator::cubicTo);
    // Worked: the first control point lies at x = 10 + 0.55 × 5.44 = 12.992, and the second at y =
    // 10 − 2.992 = 7.008.
    EXPECT_NEAR (it.x1, 10.0f + 0.55f * 5.44f, 1e-4);
    EXPECT_NEAR (it.y2, 10.0f - 0.55f * 5.44f, 1e-4);

    // Rendered at 4×, so each lamp pixel becomes a 4 × 4 block and the pixel coordinates below are
    // lamp coordinates times 4.
    const auto image = guitest::render (lamp, 4.0f);
    EXPECT_TRUE (guitest::pixelIs (image, 0, 0, juce::Colour (0xff7e7e77)));                // theme 6 background
    EXPECT_TRUE (guitest::pixelIs (image, 4 * 10, 4 * 3, juce::Colour (0xff42423e)));       // rim, theme 6 darker(0.9)
    EXPECT_TRUE (guitest::pixelIs (image, 4 * 10, 4 * 10, juce::Colour (0xff00a968)));      // full green dot
    guitest::writePng (image, "level-indicator-20x20-x4");
}
} // namespace levelindicatortest
