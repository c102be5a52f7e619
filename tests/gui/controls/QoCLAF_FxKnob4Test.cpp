#include "gui/GuiTestSupport.h"

#include "gui/controls/QoCLAF_Base.h"
#include "gui/controls/QoCLAF_FxKnob4.h"
#include "gui/controls/QoModulatableKnob.h"
#include "gui/controls/Tarnix_ColorTheme.h"

#include <cmath>

// Named per file: the test files compile in batches, which share one scope.
namespace qoclaf_fxknob4test
{
namespace
{
juce::Colour theme (int n)
{
    return juce::SharedResourcePointer<Tarnix_ColorTheme>()->getColour (n);
}

// darker(k): each channel c becomes trunc(c / (1 + k)); alpha kept.
juce::Colour darken (juce::Colour c, float k)
{
    auto ch = [k] (juce::uint8 v) { return (juce::uint8) ((float) v / (1.0f + k)); };
    return juce::Colour (ch (c.getRed()), ch (c.getGreen()), ch (c.getBlue()), c.getAlpha());
}

juce::Colour over (juce::Colour top, juce::uint8 alpha, juce::Colour below)
{
    auto mix = [alpha] (juce::uint8 t, juce::uint8 b) { return (juce::uint8) ((t * alpha + b * (255 - alpha)) / 255); };
    return juce::Colour (mix (top.getRed(), below.getRed()), mix (top.getGreen(), below.getGreen()),
                         mix (top.getBlue(), below.getBlue()), (juce::uint8) 255);
}

const juce::Colour background { 0xffcbcbbf }, outline { 0xff898981 }, textColour { 0xff101080 },
    thumb { 0xffd5d5c3 }, body { 0xff2d2d1f }, pointer { 0xffeaeae1 };

// The main knob alone, 57 x 62, as a modulatable knob prepares it.
struct KnobUnderTest
{
    QoModulatableKnob control;
    FxKnob& knob { control.knob };

    KnobUnderTest (const juce::String& name, double value, bool enabled = true)
    {
        knob.setName (name);
        knob.setColour (juce::Slider::backgroundColourId, background);
        knob.setColour (juce::Slider::rotarySliderOutlineColourId, outline);
        knob.setColour (juce::Slider::textBoxTextColourId, textColour);
        knob.setColour (juce::Slider::thumbColourId, thumb);
        knob.setValue (value);
        knob.setBounds (0, 0, 57, 62);
        control.setEnabled (enabled);
    }

    juce::Image image() { return guitest::render (knob); }
};

// Geometry of a 57 x 62 knob: box (0, 2, 57, 57) shrunk by 2 -> (2, 4, 53, 53); S = 0.95 * 53 = 50.35;
// r = 25.175; centre (28.5, 29.175); body radius 0.62 r = 15.61, cap 0.85 of it = 13.27.
constexpr float cx = 28.5f, cy = 29.175f, r = 25.175f;

juce::Point<int> at (float angle, float distance)
{
    return { (int) std::floor (cx + distance * std::sin (angle)), (int) std::floor (cy - distance * std::cos (angle)) };
}

int inkIn (const juce::Image& img, juce::Rectangle<int> area, juce::Colour bg)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += guitest::colourNear (img.getPixelAt (x, y), bg, 6) ? 0 : 1;
    return n;
}
} // namespace

using QoCLAF_FxKnob4Look = guitest::BaseLookAndFeelTest;

TEST (QoCLAF_FxKnob4, CaptionsByName)
{
    struct Case
    {
        const char* name;
        double value;
        const char* caption;
    };
    // Type: below 0.5, n = floor((1 - 2v) * 100) -> "LP n|BP 100-n"; else n = floor((v - 0.5) * 200) -> "HP n|BP 100-n".
    const Case cases[] = {
        { "Type", 0.0, "LP 100|BP 0" },  { "Type", 0.25, "LP 50|BP 50" }, { "Type", 0.5, "HP 0|BP 100" },
        { "Type", 1.0, "HP 100|BP 0" },  { "Type", 0.75, "HP 50|BP 50" }, { "Type", 0.333, "LP 33|BP 67" },
        { "AmpVol", 0.3, "Vol" },        { "Gain_bi", 0.0, "Gain" },     { "Freq_bi", 0.0, "Freq" },
        { "CTone", 0.0, "Tone" },        { "Tone", 0.0, "Tone" },        { "Attack ", 0.0, "Attack " },
        { "----", 0.0, "----" },         { "type", 0.0, "type" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (QoCLAF_FxKnob4::captionFor (c.name, c.value), c.caption) << c.name << " " << c.value;
}

TEST_F (QoCLAF_FxKnob4Look, ActiveKnobShowsBodyCapAndPointerAtItsAngle)
{
    const auto pi = juce::MathConstants<float>::pi;
    struct Case
    {
        double value;
        float pointerAngle, otherAngle;
    };
    // With the 1.2 pi .. 2.8 pi arc the pointer sits at the ring's start for 0 and its end for 1.
    const Case cases[] = { { 0.0, 1.2f * pi, 2.8f * pi }, { 1.0, 2.8f * pi, 1.2f * pi } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        KnobUnderTest k ("Sens", c.value);
        const auto img = k.image();
        const auto onPointer = at (c.pointerAngle, 0.3f * r);
        const auto offPointer = at (c.otherAngle, 0.3f * r);
        EXPECT_TRUE (guitest::pixelIs (img, onPointer.x, onPointer.y, pointer, 2));
        EXPECT_FALSE (guitest::pixelIs (img, offPointer.x, offPointer.y, pointer, 12));
        // Body ring between the cap (13.27) and the body (15.61) at 3 o'clock.
        const auto ring = at (0.5f * pi, 14.4f);
        EXPECT_TRUE (guitest::pixelIs (img, ring.x, ring.y, body, 2));
        // Not bipolar: no centre mark at the top.
        EXPECT_TRUE (guitest::pixelIs (img, 28, 1, background));
    }
}

TEST_F (QoCLAF_FxKnob4Look, InactiveOrDisabledKnobHasNoCapNoPointerAndAFadedCaption)
{
    struct Case
    {
        const char* name;
        bool enabled;
    };
    const Case cases[] = { { "----", true }, { "Sens", false }, { "Pan", false } };
    const auto darkBody = darken (background, 0.7f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        KnobUnderTest k (c.name, 0.0, c.enabled);
        const auto img = k.image();
        EXPECT_EQ (guitest::countColour (img, pointer, 6), 0);
        EXPECT_TRUE (guitest::pixelIs (img, (int) cx, (int) cy, darkBody, 1));
        EXPECT_TRUE (guitest::pixelIs (img, (int) cx + 14, (int) cy, darkBody, 1));
        // Caption at alpha 0.35 (89): no pixel reaches the full text colour.
        EXPECT_EQ (guitest::countColour (img, textColour, 24), 0);
        EXPECT_GT (inkIn (img, { 0, 50, 57, 12 }, background), 0);
    }
}

TEST_F (QoCLAF_FxKnob4Look, CentreMarkAndSideLabelsOnlyForCentredNames)
{
    struct Case
    {
        const char* name;
        bool enabled, mark, sideLabels;
    };
    const Case cases[] = {
        { "Attack", true, false, false }, { "Attack ", true, true, true }, { "Pan", true, true, true },
        { "CTone", true, true, false },   { "AmpVol", true, true, true },  { "Gain_bi", false, true, true },
        { "Sens", true, false, false },
    };
    // Centre mark: the triangle fitted into (2, 0, 53, 0.09 S = 4.53), centred at x = 28.5, top edge at y = 0.
    const auto markColour = over (textColour, 0xcc, background);
    // Side labels: box (trunc(0.05 W) = 2, trunc(0.73 H) = 45, 53, trunc(0.9 H) - 45 = 10), one at each edge.
    // The probed corners of it stay clear of the track ring (which reaches x = 9.75 and 47.25 at y = 46).
    const juce::Rectangle<int> leftLabel (2, 46, 6, 9), rightLabel (49, 46, 6, 9);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        KnobUnderTest k (c.name, 0.5, c.enabled);
        const auto img = k.image();
        if (c.mark)
            EXPECT_TRUE (guitest::pixelIs (img, 28, 1, markColour, 3));
        else
            EXPECT_TRUE (guitest::pixelIs (img, 28, 1, background));
        EXPECT_EQ (inkIn (img, leftLabel, background) > 0, c.sideLabels);
        EXPECT_EQ (inkIn (img, rightLabel, background) > 0, c.sideLabels);
    }
}

TEST_F (QoCLAF_FxKnob4Look, CaptionSitsUnderTheKnobAndWideKnobsStayCentred)
{
    KnobUnderTest k ("Sens", 0.5);
    const auto img = k.image();
    // Cap bottom y2 = cy + 0.85 * 0.62 r = 42.44 (lowest vertex); t0 = 0.9 y2 = 38.2; gap = 23.8;
    // caption top = trunc(38.2 + 11) + 1 = 50, height th = (62 - 2) - 49 = 11.
    const auto caption = guitest::inkBoundsOf (img, textColour, 60);
    ASSERT_FALSE (caption.isEmpty());
    EXPECT_GE (caption.getY(), 50);
    EXPECT_LE (caption.getBottom(), 62);

    // 80 x 40: the box is the whole knob: r = 0.475 (40 - 4) = 17.1, centre (40, 2 + 17.1).
    KnobUnderTest wide ("Sens", 0.5);
    wide.knob.setBounds (0, 0, 80, 40);
    const auto wideImg = wide.image();
    const auto pointerInk = guitest::inkBoundsOf (wideImg, pointer, 6);
    ASSERT_FALSE (pointerInk.isEmpty());
    EXPECT_NEAR (pointerInk.getCentreX(), 40, 1);
    EXPECT_LT (pointerInk.getBottom(), 20);
}

TEST_F (QoCLAF_FxKnob4Look, SnapshotsOfEachPanelKnobAtItsSize)
{
    struct Panel
    {
        const char* name;
        int w, h, layout;
        juce::Colour knobColour, text, outline, thumb;
        std::vector<const char*> names;
    };
    const Panel panels[] = {
        { "eq", 57, 62, 0, theme (10), theme (1).brighter (0.25f), theme (20), juce::Colour (0xffd5d5c3),
          { "Freq_bi", "Gain_bi" } },
        { "amp", 67, 97, 0, theme (7), theme (1), theme (20), juce::Colour (0xffd5d5c3), { "AmpVol", "Pan" } },
        { "inout", 83, 54, 1, theme (6), theme (3).brighter (0.2f), theme (22), juce::Colour (0xffc1c1b1),
          { "In", "Mix", "Out" } },
    };
    for (const auto& p : panels)
        for (float scale : { 0.4f, 1.0f, 2.0f })
        {
            guitest::Sheet sheet;
            auto names = p.names;
            names.push_back ("----");
            for (const auto* name : names)
                for (double value : { 0.0, 0.5, 1.0 })
                    for (bool enabled : { true, false })
                    {
                        if (! enabled && value != 0.5)
                            continue;
                        QoModulatableKnob control;
                        control.layoutType = p.layout;
                        control.setKnobColour (p.knobColour);
                        control.knob.setColour (juce::Slider::textBoxTextColourId, p.text);
                        control.knob.setColour (juce::Slider::rotarySliderOutlineColourId, p.outline);
                        control.knob.setColour (juce::Slider::thumbColourId, p.thumb);
                        control.knob.setName (name);
                        control.knob.setValue (value);
                        control.setSize (p.w, p.h);
                        control.setEnabled (enabled);
                        // Knob, slots and readout drawn, and the panel's knob colour shows.
                        const guitest::Picture picture (control, scale);
                        const auto at = juce::String (p.name) + " " + name + " " + juce::String (value)
                                        + (enabled ? "" : " off") + " at " + juce::String (scale);
                        EXPECT_TRUE (picture.drawsSomething()) << at;
                        EXPECT_TRUE (picture.shows (p.knobColour, 1, 2)) << at;
                        sheet.add (picture.image,
                                   juce::String (name) + " " + juce::String (value) + (enabled ? "" : " off"));
                    }
            sheet.write (juce::String ("fx-knob-") + p.name + "-" + juce::String (juce::roundToInt (scale * 100)));
        }
}
} // namespace qoclaf_fxknob4test
