#include "gui/GuiTestSupport.h"

#include "gui/controls/FxModKnob.h"
#include "gui/controls/QoCLAF_Base.h"
#include "gui/controls/QoCLAF_ModKnob.h"
#include "gui/controls/QoCLAF_ModKnob2.h"
#include "gui/controls/QoCLAF_ModKnob3.h"
#include "gui/controls/Tarnix_ColorTheme.h"
#include "LookAndFeelTestSupport.h"

#include <cmath>

// Named per file: the test files compile in batches, which share one scope.
namespace qoclaf_modknobtest
{
namespace
{
juce::Colour theme (int n)
{
    return juce::SharedResourcePointer<Tarnix_ColorTheme>()->getColour (n);
}

// brighter(k): each channel becomes 255 - (255 - c) / (1 + k), truncated; alpha kept.
juce::Colour brighten (juce::Colour c, float k)
{
    auto ch = [k] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) / (1.0f + k)); };
    return juce::Colour (ch (c.getRed()), ch (c.getGreen()), ch (c.getBlue()), c.getAlpha());
}

// A colour of alpha a painted over an opaque one.
juce::Colour over (juce::Colour top, juce::uint8 alpha, juce::Colour below)
{
    auto mix = [alpha] (juce::uint8 t, juce::uint8 b) { return (juce::uint8) ((t * alpha + b * (255 - alpha)) / 255); };
    return juce::Colour (mix (top.getRed(), below.getRed()), mix (top.getGreen(), below.getGreen()),
                         mix (top.getBlue(), below.getBlue()), (juce::uint8) 255);
}

// True when every channel of p lies between those of a and b (an anti-aliased edge of b over a).
bool between (juce::Colour p, juce::Colour a, juce::Colour b)
{
    auto in = [] (int v, int x, int y) { return v >= juce::jmin (x, y) - 2 && v <= juce::jmax (x, y) + 2; };
    return in (p.getRed(), a.getRed(), b.getRed()) && in (p.getGreen(), a.getGreen(), b.getGreen())
           && in (p.getBlue(), a.getBlue(), b.getBlue());
}

// The pixel holding the point at `angle` (clockwise from 12 o'clock) and `distance` from the centre.
juce::Point<int> at (float cx, float cy, float angle, float distance)
{
    return { (int) std::floor (cx + distance * std::sin (angle)), (int) std::floor (cy - distance * std::cos (angle)) };
}

const juce::Colour slotBg { 0xffa0a0a0 }, disc { 0xff303030 }, ring { 0xff5a5a50 };

// A slot of the given size showing `source` (0 none, 1-4 unit, 5-8 macro) at `depth`.
struct SlotUnderTest
{
    FxModKnob slot;

    SlotUnderTest (int size, int source, double depth, bool enabled = true)
    {
        slot.setSize (size, size);
        slot.setKnobColour (slotBg);
        slot.setSlotOutlineColour (ring);
        if (source == 0)
            slot.makeMenuResultHandler() (1);
        else
            slot.makeMenuResultHandler() (source + 1);
        slot.depthKnob.setValue (depth);
        slot.setEnabled (enabled);
    }

    juce::Image image (float scale = 1.0f) { return guitest::render (slot, scale); }
};
} // namespace

using QoCLAF_ModKnob3Look = guitest::BaseLookAndFeelTest;
using QoCLAF_ModKnobLook = guitest::BaseLookAndFeelTest;

TEST_F (QoCLAF_ModKnob3Look, DepthSegmentGrowsRightForPositiveAndLeftForNegativeDepths)
{
    // 40 x 40: r = 19.6, segment radius r' = 0.77 r = 15.092, inner 0.75 r' = 11.319; probe at 13.2.
    const float cx = 20.0f, cy = 20.0f, mid = 13.2f;
    const auto segment = over (brighten (brighten (theme (33), 0.05f), 0.3f), 0xe6, disc);

    struct Case
    {
        double depth;
        bool right, left;
    };
    const Case cases[] = { { 1.0, true, false }, { -1.0, false, true }, { 0.0, false, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.depth);
        SlotUnderTest s (40, 1, c.depth);
        const auto img = s.image();
        const auto pi = juce::MathConstants<float>::pi;
        const auto right = at (cx, cy, 0.5f * pi, mid), left = at (cx, cy, -0.5f * pi, mid);
        const auto nearTopRight = at (cx, cy, 0.3f, mid), nearTopLeft = at (cx, cy, -0.3f, mid);
        EXPECT_TRUE (guitest::pixelIs (img, right.x, right.y, c.right ? segment : disc, 2));
        EXPECT_TRUE (guitest::pixelIs (img, nearTopRight.x, nearTopRight.y, c.right ? segment : disc, 2));
        EXPECT_TRUE (guitest::pixelIs (img, left.x, left.y, c.left ? segment : disc, 2));
        EXPECT_TRUE (guitest::pixelIs (img, nearTopLeft.x, nearTopLeft.y, c.left ? segment : disc, 2));
        // 12 o'clock itself stays clear: the segment starts 0.1 rad off it.
        EXPECT_TRUE (guitest::pixelIs (img, 19, 7, disc, 2));
        // Depth +1 ends at 0.95 pi: 6 o'clock stays clear.
        const auto bottom = at (cx, cy, pi, mid);
        EXPECT_TRUE (guitest::pixelIs (img, bottom.x, bottom.y, disc, 2));
        // Corners show the slot colour; the disc is inset by max(1, 0.05 H) = 2.
        EXPECT_TRUE (guitest::pixelIs (img, 0, 0, slotBg));
        EXPECT_TRUE (guitest::pixelIs (img, 20, 1, slotBg));
        EXPECT_TRUE (guitest::pixelIs (img, 20, 3, disc, 2));
        EXPECT_EQ (guitest::countColour (img, ring), 0);
    }
}

TEST_F (QoCLAF_ModKnob3Look, SourceNumberIsDrawnInTheCentreBox)
{
    SlotUnderTest s (40, 3, 0.0);
    // t = trunc(0.25 * 40) = 10: the text lies inside (10, 10, 20, 20).
    const auto ink = guitest::inkBoundsOf (s.image(), brighten (theme (35), 0.35f), 40);
    ASSERT_FALSE (ink.isEmpty());
    EXPECT_TRUE (juce::Rectangle<int> (10, 10, 20, 20).contains (ink)) << ink.toString();

    // "4" on a 20 x 20 knob: t = 5, the text box is (5, 5, 10, 10), the "Numb" face at 9.55 points.
    SlotUnderTest small (20, 4, 0.0);
    const auto smallInk = guitest::inkBoundsOf (small.image(), brighten (theme (36), 0.35f), 12);
    ASSERT_FALSE (smallInk.isEmpty());
    EXPECT_TRUE (juce::Rectangle<int> (5, 5, 10, 10).contains (smallInk)) << smallInk.toString();

    SlotUnderTest macro (40, 7, 0.0);
    EXPECT_FALSE (guitest::inkBoundsOf (macro.image(), theme (44), 40).isEmpty());
}

TEST_F (QoCLAF_ModKnob3Look, NoSourceOrDisabledShowsTheTargetIconOnly)
{
    struct Case
    {
        const char* what;
        int source;
        bool enabled;
    };
    const Case cases[] = { { "no source", 0, true }, { "disabled with a source", 2, false }, { "disabled", 0, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SlotUnderTest s (40, c.source, 1.0, c.enabled);
        const auto img = s.image();
        // Icon fitted into (m + 1, m + 1, W - 2m - 2, H - 2m - 2) = (3, 3, 34, 34), in the outline colour.
        const auto icon = guitest::inkBoundsOf (img, ring, 4);
        ASSERT_FALSE (icon.isEmpty());
        EXPECT_TRUE (juce::Rectangle<int> (3, 3, 34, 34).contains (icon)) << icon.toString();
        // Nothing but the icon over the background: no disc, no segment, no text.
        EXPECT_EQ (guitest::countPixels (img, [] (juce::Colour p) { return ! between (p, slotBg, ring); }), 0);
    }
}

TEST_F (QoCLAF_ModKnob3Look, AKnobTooSmallForTheIconDrawsOnlyItsBackground)
{
    for (int size : { 1, 3 })
    {
        SlotUnderTest s (size, 0, 0.0);
        const auto img = s.image();
        EXPECT_EQ (guitest::countColour (img, slotBg), size * size) << size;
    }
}

TEST_F (QoCLAF_ModKnobLook, TrackRingWithValueOverItAndDiscInside)
{
    juce::SharedResourcePointer<QoCLAF_ModKnob> look;
    juce::SharedResourcePointer<QoCLAF_ModKnob2> look2;
    juce::Slider knob;
    knob.setSize (40, 40);
    knob.setColour (juce::Slider::backgroundColourId, slotBg);
    knob.setColour (juce::Slider::textBoxBackgroundColourId, disc);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, ring);
    knob.setColour (juce::Slider::trackColourId, theme (34));
    const auto pi = juce::MathConstants<float>::pi;

    auto draw = [&] (juce::LookAndFeel_V4& lf, float sliderPos) {
        return guitest::renderWith (40, 40, [&] (juce::Graphics& g) {
            lf.drawRotarySlider (g, 0, 0, 40, 40, sliderPos, 1.05f * pi, 2.95f * pi, knob);
        });
    };

    // QoCLAF_ModKnob: r = 19.6, ring 0.78 r = 15.29 .. 19.6 (probe 17.4); disc inset trunc(0.16 * 40) = 6.
    {
        const auto img = draw (*look, 1.0f);
        const auto value = over (brighten (theme (34), 0.05f), 0xc4, ring);
        const auto right = at (20, 20, 0.5f * pi, 17.4f), left = at (20, 20, -0.5f * pi, 17.4f);
        EXPECT_TRUE (guitest::pixelIs (img, right.x, right.y, value, 2));
        EXPECT_TRUE (guitest::pixelIs (img, left.x, left.y, ring, 2));
        EXPECT_TRUE (guitest::pixelIs (img, 20, 8, disc, 2));
        EXPECT_TRUE (guitest::pixelIs (img, 0, 0, slotBg));
        // The ring's gaps at 12 and 6 o'clock.
        EXPECT_TRUE (guitest::pixelIs (img, 19, 2, slotBg, 2));
    }
    // QoCLAF_ModKnob2: radius 0.8 r = 15.68, ring ratio 0.72 (11.29 .. 15.68, probe 13.5), disc inset 1.
    {
        const auto img = draw (*look2, 0.0f);
        const auto value = over (brighten (brighten (theme (34), 0.05f), 0.2f), 0xe6, disc);
        const auto right = at (20, 20, 0.5f * pi, 13.5f), left = at (20, 20, -0.5f * pi, 13.5f);
        EXPECT_TRUE (guitest::pixelIs (img, left.x, left.y, value, 2));
        EXPECT_TRUE (guitest::pixelIs (img, right.x, right.y, disc, 2));
        EXPECT_EQ (guitest::countColour (img, ring), 0);
    }
}

TEST_F (QoCLAF_ModKnob3Look, SnapshotsOfDepthKnobStates)
{
    for (float scale : { 0.4f, 1.0f, 2.0f })
    {
        guitest::Sheet sheet;
        struct State
        {
            const char* caption;
            int source;
            double depth;
            bool enabled;
        };
        const State states[] = {
            { "none", 0, 0.0, true },       { "u1 +1", 1, 1.0, true },   { "u2 +0.5", 2, 0.5, true },
            { "u3 0", 3, 0.0, true },       { "u4 -0.5", 4, -0.5, true }, { "m1 -1", 5, -1.0, true },
            { "m4 +0.01", 8, 0.01, true },  { "u1 off", 1, 0.7, false },
        };
        for (int size : { 20, 40 })
        {
            // The slot draws something, and an enabled slot always shows its source.
            juce::Image none;
            for (const auto& st : states)
            {
                SlotUnderTest s (size, st.source, st.depth, st.enabled);
                const guitest::Picture picture (s.slot, scale);
                const auto at = juce::String (size) + " " + st.caption + " at " + juce::String (scale);
                EXPECT_TRUE (picture.drawsSomething()) << at;
                if (st.source == 0)
                {
                    none = picture.image;
                }
                else if (st.enabled) // a disabled slot hides its source
                {
                    EXPECT_FALSE (laftest::sameImage (picture.image, none)) << at;
                }
                sheet.add (picture.image, juce::String (size) + " " + st.caption);
            }
        }
        sheet.write ("depth-knob-states-" + juce::String (juce::roundToInt (scale * 100)));
    }
}
} // namespace qoclaf_modknobtest
