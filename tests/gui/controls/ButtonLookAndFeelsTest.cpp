#include "gui/controls/QoCLAF_DelayBufClearButton.h"
#include "gui/controls/QoCLAF_DelayModeButton.h"
#include "gui/controls/QoCLAF_FbInvButton.h"
#include "gui/controls/QoCLAF_FlatButton.h"
#include "gui/controls/QoCLAF_LimBypButton.h"
#include "gui/controls/QoCLAF_LockButton.h"
#include "gui/controls/QoCLAF_PowerButton2.h"
#include "gui/controls/QoCLAF_PresetButton.h"
#include "gui/controls/QoCLAF_RCButton.h"
#include "gui/controls/QoCLAF_ScButton.h"
#include "gui/controls/QoCLAF_SvgButton.h"
#include "LookAndFeelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

// Named per file: the test files compile in batches, which share one scope.
namespace buttonlookandfeelstest
{
// Text is drawn in the embedded faces, as in the editor.
using ButtonLookAndFeels = guitest::BaseLookAndFeelTest;

namespace
{
// The four colours a panel sets on a button; all distinct so every probe says which one it saw.
const juce::Colour fillOff { 0xff2a3b4c }, fillOn { 0xff7a9a3c }, textOff { 0xff40c0a0 }, textOn { 0xffffd040 };

enum class State { off, on, held, hovered, disabled };

const char* nameOf (State s)
{
    switch (s)
    {
        case State::off: return "off";
        case State::on: return "on";
        case State::held: return "held";
        case State::hovered: return "hovered";
        case State::disabled: return "disabled";
    }
    return "";
}

struct Kind
{
    const char* name;
    std::function<std::unique_ptr<juce::LookAndFeel>()> make;
};

template <typename Laf>
Kind kind (const char* name)
{
    return { name, [] { return std::make_unique<Laf>(); } };
}


std::unique_ptr<juce::TextButton> makeButton (juce::LookAndFeel& laf, const juce::String& text, int w, int h,
                                              State state, juce::Colour inkOff = textOff, juce::Colour inkOn = textOn)
{
    auto b = std::make_unique<juce::TextButton> (text);
    b->setColour (juce::TextButton::buttonColourId, fillOff);
    b->setColour (juce::TextButton::buttonOnColourId, fillOn);
    b->setColour (juce::TextButton::textColourOffId, inkOff);
    b->setColour (juce::TextButton::textColourOnId, inkOn);
    b->setLookAndFeel (&laf);
    b->setSize (w, h);
    switch (state)
    {
        case State::off: break;
        case State::on: b->setToggleState (true, juce::dontSendNotification); break;
        case State::held: b->setState (juce::Button::buttonDown); break;
        case State::hovered: b->setState (juce::Button::buttonOver); break;
        case State::disabled: b->setEnabled (false); break;
    }
    return b;
}

juce::Image draw (juce::LookAndFeel& laf, const juce::String& text, int w, int h, State state, float scale = 1.0f)
{
    auto b = makeButton (laf, text, w, h, state);
    auto image = guitest::render (*b, scale);
    b->setLookAndFeel (nullptr);
    return image;
}

// The icon alone: the same button rendered with its ink equal to its fill, against the real one.
juce::Rectangle<int> iconInk (juce::LookAndFeel& laf, const juce::String& text, int w, int h, State state)
{
    auto real = makeButton (laf, text, w, h, state);
    auto blank = makeButton (laf, text, w, h, state, fillOff, fillOff);
    const auto a = guitest::render (*real);
    const auto b = guitest::render (*blank);
    real->setLookAndFeel (nullptr);
    blank->setLookAndFeel (nullptr);
    return laftest::differenceBounds (a, b);
}
} // namespace

// Fill, outline and ink colour per class and state, as the summary of differences gives them.
TEST_F (ButtonLookAndFeels, StateSelectsFillOutlineAndInkColours)
{
    const auto tint = fillOff.overlaidWith (textOn.withAlpha ((juce::uint8) 0x1a));
    struct Case
    {
        Kind kind;
        const char* text;
        State state;
        juce::Colour fill;                // probed at `probe`, clear of icon and text
        std::optional<juce::Colour> edge; // probed at (0, 14)
        juce::Colour ink, notInk;
        juce::Point<int> probe { 3, 14 };
        int w = 80, h = 28;
    };
    const Case cases[] = {
        // Power switch: icon follows the toggle; grey frame 0xaaaaaa when highlighted (held counts).
        { kind<QoCLAF_PowerButton2> ("power"), "x", State::off, fillOff, fillOff, textOff, textOn },
        { kind<QoCLAF_PowerButton2> ("power"), "x", State::on, fillOff, fillOff, textOn, textOff },
        { kind<QoCLAF_PowerButton2> ("power"), "x", State::held, fillOff, juce::Colour (0xffaaaaaa), textOff, textOn },
        { kind<QoCLAF_PowerButton2> ("power"), "x", State::hovered, fillOff, juce::Colour (0xffaaaaaa), textOff, textOn },
        { kind<QoCLAF_PowerButton2> ("power"), "x", State::disabled, fillOff, fillOff, textOff, textOn },
        // Side chain: the frame is the fill times 2/3.
        // (The plug spans the width: the fill shows only in the 2.475 px margin.)
        { kind<QoCLAF_ScButton> ("sc"), "x", State::on, fillOff, fillOff, textOn, textOff, { 1, 1 } },
        { kind<QoCLAF_ScButton> ("sc"), "x", State::hovered, fillOff, laftest::scaledDown (fillOff, 0.5f), textOff, textOn, { 1, 1 } },
        // Lock: frame 0xcccccc.
        { kind<QoCLAF_LockButton> ("lock"), "x", State::off, fillOff, fillOff, textOff, textOn },
        { kind<QoCLAF_LockButton> ("lock"), "x", State::on, fillOff, fillOff, textOn, textOff },
        { kind<QoCLAF_LockButton> ("lock"), "x", State::hovered, fillOff, juce::Colour (0xffcccccc), textOff, textOn },
        // Preset bar: held down fills with the on colour and lights the ink; the toggle does nothing.
        { kind<QoCLAF_PresetButton> ("preset"), "Save", State::off, fillOff, fillOff, textOff, textOn },
        { kind<QoCLAF_PresetButton> ("preset"), "Save", State::on, fillOff, fillOff, textOff, textOn },
        { kind<QoCLAF_PresetButton> ("preset"), "Save", State::held, fillOn, fillOn, textOn, textOff },
        { kind<QoCLAF_PresetButton> ("preset"), "<", State::hovered, fillOff, fillOn, textOff, textOn },
        // Dice: frame in the on colour; ink lit only while held.
        { kind<QoCLAF_RCButton> ("dice"), "x", State::on, fillOff, fillOff, textOff, textOn },
        { kind<QoCLAF_RCButton> ("dice"), "x", State::held, fillOff, fillOn, textOn, textOff },
        { kind<QoCLAF_RCButton> ("dice"), "x", State::hovered, fillOff, fillOn, textOff, textOn },
        // Eraser: frame is the fill over 1.7.
        { kind<QoCLAF_DelayBufClearButton> ("clear"), "x", State::on, fillOff, fillOff, textOff, textOn },
        { kind<QoCLAF_DelayBufClearButton> ("clear"), "x", State::held, fillOff, laftest::scaledDown (fillOff, 0.7f), textOn, textOff },
        // Rounded box in the on or off colour by toggle; no hover effect; no frame probe (its edge is blended).
        // Square, so the icon's box (15 % inset) is large enough for solid ink.
        { kind<QoCLAF_SvgButton> ("svg"), "Sync", State::off, fillOff, std::nullopt, textOff, textOn, { 3, 14 }, 40, 40 },
        { kind<QoCLAF_SvgButton> ("svg"), "Sync", State::on, fillOn, std::nullopt, textOn, textOff, { 3, 14 }, 40, 40 },
        { kind<QoCLAF_SvgButton> ("svg"), "Unlink", State::held, fillOff, std::nullopt, textOff, textOn, { 3, 14 }, 40, 40 },
        { kind<QoCLAF_SvgButton> ("svg"), "PingPong", State::hovered, fillOff, std::nullopt, textOff, textOn, { 3, 14 }, 40, 40 },
        // Feedback invert: a 0x1a-alpha textOn wash when on; its inset edge has a test of its own.
        { kind<QoCLAF_FbInvButton> ("fbinv"), "x", State::off, fillOff, std::nullopt, textOff, textOn },
        { kind<QoCLAF_FbInvButton> ("fbinv"), "x", State::on, tint, std::nullopt, textOn, textOff },
        { kind<QoCLAF_FbInvButton> ("fbinv"), "x", State::hovered, fillOff, std::nullopt, textOff, textOn },
        // Limiter switch: fill by toggle, 2 px frame at c × 2/3 when highlighted.
        { kind<QoCLAF_LimBypButton> ("limbyp"), "Lim", State::off, fillOff, fillOff, textOff, textOn },
        { kind<QoCLAF_LimBypButton> ("limbyp"), "Lim", State::on, fillOn, fillOn, textOn, textOff },
        { kind<QoCLAF_LimBypButton> ("limbyp"), "Lim", State::hovered, fillOff, laftest::scaledDown (fillOff, 0.5f), textOff, textOn },
        { kind<QoCLAF_LimBypButton> ("limbyp"), "Lim", State::held, fillOff, laftest::scaledDown (fillOff, 0.5f), textOff, textOn },
        // Flat: held down → on colour; highlighted → that colour over 1.3; never a frame.
        { kind<QoCLAF_FlatButton> ("flat"), "Save", State::off, fillOff, fillOff, textOff, textOn },
        { kind<QoCLAF_FlatButton> ("flat"), "Save", State::on, fillOff, fillOff, textOff, textOn },
        { kind<QoCLAF_FlatButton> ("flat"), "Save", State::hovered, laftest::scaledDown (fillOff, 0.3f), laftest::scaledDown (fillOff, 0.3f), textOff, textOn },
        { kind<QoCLAF_FlatButton> ("flat"), "Save", State::held, laftest::scaledDown (fillOn, 0.3f), laftest::scaledDown (fillOn, 0.3f), textOn, textOff },
        // Delay mode: fill and text by toggle; no frame, nothing on hover from the state alone.
        { kind<QoCLAF_DelayModeButton> ("mode"), "SIMPLE", State::off, fillOff, fillOff, textOff, textOn },
        { kind<QoCLAF_DelayModeButton> ("mode"), "SIMPLE", State::on, fillOn, fillOn, textOn, textOff },
        { kind<QoCLAF_DelayModeButton> ("mode"), "SIMPLE", State::held, fillOff, fillOff, textOff, textOn },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.kind.name) + " " + c.text + " " + nameOf (c.state));
        auto laf = c.kind.make();
        const auto image = draw (*laf, c.text, c.w, c.h, c.state);
        EXPECT_TRUE (guitest::pixelIs (image, c.probe.x, c.probe.y, c.fill));
        if (c.edge)
        {
            EXPECT_TRUE (guitest::pixelIs (image, 0, 14, *c.edge));
        }
        EXPECT_GT (guitest::countColour (image, c.ink, 3), 0);
        EXPECT_EQ (guitest::countColour (image, c.notInk, 3), 0);
    }
}

TEST_F (ButtonLookAndFeels, FeedbackInvertEdgeFollowsToggle)
{
    QoCLAF_FbInvButton laf;
    // The 1 px edge is stroked on the line x = 1 of the inset box: pixel 1 is half edge, half fill.
    const auto offImage = draw (laf, "x", 80, 28, State::off);
    const auto onImage = draw (laf, "x", 80, 28, State::on);
    EXPECT_TRUE (guitest::pixelIs (offImage, 1, 14, fillOff.interpolatedWith (textOff, 0.5f), 2));
    EXPECT_TRUE (guitest::pixelIs (onImage, 1, 14,
                                   fillOff.interpolatedWith (fillOn, 0.5f).overlaidWith (textOn.withAlpha ((juce::uint8) 0x1a)),
                                   2));
}

TEST_F (ButtonLookAndFeels, SvgButtonEdgeIsBoxColourOver1Point8)
{
    QoCLAF_SvgButton laf;
    for (auto state : { State::off, State::on })
    {
        const auto box = state == State::on ? fillOn : fillOff;
        const auto edge = laftest::scaledDown (box, 0.8f);
        // The 1 px edge on the box's boundary covers the top row by half, over the box fill.
        const auto image = draw (laf, "Sync", 80, 28, state);
        EXPECT_TRUE (guitest::pixelIs (image, 40, 0, box.interpolatedWith (edge, 0.5f), 3)) << nameOf (state);
    }
}

// Each icon inked where the proportional fit of its design box puts it in the class's target.
TEST_F (ButtonLookAndFeels, IconsSitCentredInTheirTargets)
{
    using R = juce::Rectangle<float>;
    // Design boxes of the icons (x, y, width, height).
    const R onoff { 12.59f, 0, 486.82f, 512 }, sc { 0, 99.641f, 512, 158.025f }, lockClosed { 0, 0, 700, 850 },
        lockOpen { 0, 0, 700, 900 }, left { 0, 0.195f, 9.828f, 14.001f }, right { 0.169f, 0.194f, 9.854f, 14.024f },
        menu { 0, 0, 700, 500 }, undo { 0, 0, 8, 6 }, dice { 36, 36, 440, 440 },
        eraser { -4.687f, 27.313f, 521.373f, 452.687f }, metronome { 13.858f, 0, 36.142f, 64 },
        pingPong { -0.204f, -1.172f, 512.2f, 513.172f }, unlink { 0, 0, 1664, 1664 };
    // Switch icon box on 28 × 28: margin max(1, 0.08 × 28) = 2.24 → 23.52 square, then 1 % of 23.52 = 0.2352.
    const R switchBox { 2.4752f, 2.4752f, 23.0496f, 23.0496f };
    struct Case
    {
        Kind kind;
        const char* text;
        int w, h;
        State state;
        R design, target;
    };
    const Case cases[] = {
        { kind<QoCLAF_PowerButton2> ("power"), "", 28, 28, State::off, onoff, switchBox },
        { kind<QoCLAF_ScButton> ("sc"), "", 28, 28, State::off, sc, switchBox },
        // 76 × 22: m = 1.76, inner 72.48 × 18.48, then 0.1848 more.
        { kind<QoCLAF_PowerButton2> ("power"), "", 76, 22, State::off, onoff, { 1.9448f, 1.9448f, 72.1104f, 18.1104f } },
        { kind<QoCLAF_LockButton> ("lock"), "", 18, 19, State::on, lockClosed, { 0, 0, 18, 19 } },
        { kind<QoCLAF_LockButton> ("lock"), "", 18, 19, State::off, lockOpen, { 0, 0, 18, 19 } },
        // Preset bar on 20 × 20: i = (int) 5 → (0, 5, 20, 10); undo/redo i = (int) 3 → (0, 3, 20, 14).
        { kind<QoCLAF_PresetButton> ("preset"), "<", 20, 20, State::off, left, { 0, 5, 20, 10 } },
        { kind<QoCLAF_PresetButton> ("preset"), ">", 20, 20, State::off, right, { 0, 5, 20, 10 } },
        { kind<QoCLAF_PresetButton> ("preset"), "Menu", 20, 20, State::off, menu, { 0, 5, 20, 10 } },
        { kind<QoCLAF_PresetButton> ("preset"), "Undo", 20, 20, State::off, undo, { 0, 3, 20, 14 } },
        { kind<QoCLAF_PresetButton> ("preset"), "Redo", 20, 20, State::off, undo, { 0, 3, 20, 14 } },
        // 30 × 22: i = (int) 5.5 = 5 → (0, 5, 30, 12); undo (int) 3.3 = 3 → (0, 3, 30, 16).
        { kind<QoCLAF_PresetButton> ("preset"), "Menu", 30, 22, State::held, menu, { 0, 5, 30, 12 } },
        { kind<QoCLAF_PresetButton> ("preset"), "Undo", 30, 22, State::off, undo, { 0, 3, 30, 16 } },
        // Dice: 5 % of the width on every side; eraser: 10 %; icon toggles: 15 %.
        { kind<QoCLAF_RCButton> ("dice"), "any", 30, 30, State::off, dice, { 1.5f, 1.5f, 27, 27 } },
        { kind<QoCLAF_RCButton> ("dice"), "any", 40, 20, State::held, dice, { 2, 2, 36, 16 } },
        { kind<QoCLAF_DelayBufClearButton> ("clear"), "any", 30, 30, State::off, eraser, { 3, 3, 24, 24 } },
        { kind<QoCLAF_SvgButton> ("svg"), "Sync", 40, 40, State::off, metronome, { 6, 6, 28, 28 } },
        { kind<QoCLAF_SvgButton> ("svg"), "PingPong", 40, 40, State::on, pingPong, { 6, 6, 28, 28 } },
        { kind<QoCLAF_SvgButton> ("svg"), "Unlink", 40, 30, State::off, unlink, { 6, 6, 28, 18 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.kind.name) + " " + c.text + " " + juce::String (c.w) + "x" + juce::String (c.h));
        auto laf = c.kind.make();
        const auto ink = iconInk (*laf, c.text, c.w, c.h, c.state);
        EXPECT_TRUE (laftest::boundsNear (ink, laftest::pixelsTouched (laftest::fitted (c.design, c.target))));
    }

    // The worked example: "Menu" on 20 × 20 is inked over x 3 to 17 and y 5 to 15.
    QoCLAF_PresetButton preset;
    EXPECT_TRUE (laftest::boundsNear (iconInk (preset, "Menu", 20, 20, State::off), { 3, 5, 14, 10 }));
}

// Icons are chosen by the exact, case-sensitive text; anything else is text or nothing.
TEST_F (ButtonLookAndFeels, IconTextsMatchExactly)
{
    QoCLAF_PresetButton preset;
    // On 80 × 20 the menu icon would be 14 px wide (scale 0.02); "menu" is drawn as a word instead.
    const auto iconWidth = iconInk (preset, "Menu", 80, 20, State::off).getWidth();
    EXPECT_LE (iconWidth, 15);
    for (auto text : { "menu", "MENU", "Menu ", "undo" })
        EXPECT_GT (iconInk (preset, text, 80, 20, State::off).getWidth(), 20) << text;

    QoCLAF_SvgButton svg;
    for (auto text : { "sync", "Sync ", "pingpong", "unlink", "inv", "Other", "" })
        EXPECT_TRUE (iconInk (svg, text, 40, 30, State::off).isEmpty()) << text;
    EXPECT_FALSE (iconInk (svg, "Inv", 40, 30, State::off).isEmpty());
}

// Icon-only classes look the same whatever text a panel gives them; the invert box always says "Inv".
TEST_F (ButtonLookAndFeels, TextNeverChangesIconButtonsAndInvertAlwaysSaysInv)
{
    const Kind iconKinds[] = { kind<QoCLAF_PowerButton2> ("power"), kind<QoCLAF_ScButton> ("sc"),
                               kind<QoCLAF_LockButton> ("lock"), kind<QoCLAF_RCButton> ("dice"),
                               kind<QoCLAF_DelayBufClearButton> ("clear") };
    for (const auto& k : iconKinds)
        for (auto state : { State::off, State::on, State::held })
        {
            auto laf = k.make();
            const auto plain = draw (*laf, "", 40, 28, state);
            EXPECT_TRUE (laftest::sameImage (plain, draw (*laf, "Side chain on/off", 40, 28, state)))
                << k.name << " " << nameOf (state);
            EXPECT_TRUE (laftest::sameImage (plain, draw (*laf, "Inv", 40, 28, state))) << k.name;
        }

    QoCLAF_FbInvButton inv;
    for (auto state : { State::off, State::on })
    {
        const auto reference = draw (inv, "Inv", 30, 18, state);
        EXPECT_FALSE (iconInk (inv, "", 30, 18, state).isEmpty());
        for (auto text : { "", "Invert", "feedback" })
            EXPECT_TRUE (laftest::sameImage (reference, draw (inv, text, 30, 18, state))) << text;
    }
}

// Boxes with no room: a 2 px limiter switch is its fill and nothing else; icons whose target is
// empty are not drawn at all (rather than at their design size).
TEST_F (ButtonLookAndFeels, TinyButtonsDrawOnlyTheirFill)
{
    QoCLAF_LimBypButton lim;
    for (auto h : { 1, 2 })
        for (auto state : { State::off, State::on })
        {
            const auto image = draw (lim, "Limiter", 60, h, state);
            const auto fill = state == State::on ? fillOn : fillOff;
            EXPECT_EQ (guitest::countColour (image, fill, 0), 60 * h) << h << " " << nameOf (state);
        }
    EXPECT_TRUE (iconInk (lim, "Limiter", 60, 2, State::off).isEmpty());

    const Kind iconKinds[] = { kind<QoCLAF_PowerButton2> ("power"), kind<QoCLAF_ScButton> ("sc") };
    for (const auto& k : iconKinds)
    {
        auto laf = k.make();
        // 2 × 2: margin 1 leaves an empty box.
        EXPECT_TRUE (iconInk (*laf, "", 2, 2, State::off).isEmpty()) << k.name;
        EXPECT_EQ (guitest::countColour (draw (*laf, "", 2, 2, State::on), fillOff, 0), 4) << k.name;
    }
    QoCLAF_PresetButton preset;
    // 20 × 1: i = 0, band (0, 0, 20, 1): the menu icon still fits, 1.4 px wide.
    EXPECT_FALSE (iconInk (preset, "Menu", 20, 1, State::off).isEmpty());
    // 0 wide: nothing, and nothing outside the button.
    EXPECT_TRUE (iconInk (preset, "Menu", 0, 20, State::off).isEmpty());
}

// Mouse over an off delay-mode button lifts its text by 0.3; an on button's text is unchanged.
TEST_F (ButtonLookAndFeels, DelayModeTextBrightensUnderMouseOnlyWhenOff)
{
    QoCLAF_DelayModeButton laf;
    const auto lifted = laftest::liftedUp (textOff, 0.3f);
    for (auto on : { false, true })
        for (auto over : { false, true })
        {
            auto b = makeButton (laf, "SIMPLE", 80, 28, on ? State::on : State::off);
            const auto image = guitest::renderWith (80, 28, [&] (juce::Graphics& g) {
                laf.drawButtonBackground (g, *b, {}, over, false);
                laf.drawModeText (g, *b, over);
            });
            b->setLookAndFeel (nullptr);
            const auto expected = on ? textOn : (over ? lifted : textOff);
            SCOPED_TRACE (juce::String (on ? "on" : "off") + (over ? " over" : ""));
            EXPECT_TRUE (guitest::pixelIs (image, 3, 14, on ? fillOn : fillOff));
            EXPECT_GT (guitest::countColour (image, expected, 3), 0);
            for (auto other : { textOn, textOff, lifted })
                if (other != expected)
                {
                    EXPECT_EQ (guitest::countColour (image, other, 3), 0);
                }
        }
}

// One sheet of every class in every state at the 100 %, 40 % and 200 % sizes.
TEST_F (ButtonLookAndFeels, WritesStateSheets)
{
    struct Entry
    {
        Kind kind;
        std::vector<const char*> texts;
        int w, h;   // 100 %
        int w4, h4; // 40 %
    };
    const Entry entries[] = {
        { kind<QoCLAF_PowerButton2> ("PowerButton2"), { "EQ" }, 28, 28, 8, 8 },
        { kind<QoCLAF_ScButton> ("ScButton"), { "SC" }, 28, 28, 8, 8 },
        { kind<QoCLAF_LockButton> ("LockButton"), { "Lock" }, 18, 19, 6, 7 },
        { kind<QoCLAF_LimBypButton> ("LimBypButton"), { "Limiter", "Bypass" }, 76, 22, 31, 7 },
        { kind<QoCLAF_PresetButton> ("PresetButton"), { "<", ">", "Menu", "Undo", "Redo", "Save" }, 22, 22, 9, 9 },
        { kind<QoCLAF_FlatButton> ("FlatButton"), { "Overwrite", "Save as new" }, 90, 24, 36, 10 },
        { kind<QoCLAF_RCButton> ("RCButton"), { "Dice" }, 24, 24, 10, 10 },
        { kind<QoCLAF_SvgButton> ("SvgButton"), { "Sync", "PingPong", "Unlink", "Inv", "Other" }, 30, 22, 12, 9 },
        { kind<QoCLAF_FbInvButton> ("FbInvButton"), { "FbInv" }, 30, 18, 12, 7 },
        { kind<QoCLAF_DelayBufClearButton> ("DelayBufClearButton"), { "Clear" }, 22, 22, 9, 9 },
        { kind<QoCLAF_DelayModeButton> ("DelayModeButton"), { "SIMPLE" }, 66, 21, 26, 8 },
    };
    const State states[] = { State::off, State::on, State::held, State::hovered, State::disabled };
    struct Size
    {
        const char* name;
        bool small;
        float scale;
    };
    for (const auto size : { Size { "100", false, 1.0f }, Size { "40", true, 1.0f }, Size { "200", false, 2.0f } })
    {
        guitest::Sheet sheet (juce::Colour (0xff808080), 1400);
        for (const auto& e : entries)
        {
            auto laf = e.kind.make();
            const int w = size.small ? e.w4 : e.w, h = size.small ? e.h4 : e.h;
            for (auto text : e.texts)
                for (auto state : states)
                {
                    juce::Image image;
                    if (state == State::hovered && juce::String (e.kind.name) == "DelayModeButton")
                    {
                        // The mouse cannot be over a headless button: draw as the override would.
                        auto b = makeButton (*laf, text, w, h, State::off);
                        image = guitest::renderWith (juce::roundToInt (w * size.scale), juce::roundToInt (h * size.scale),
                                                     [&] (juce::Graphics& g) {
                                                         g.addTransform (juce::AffineTransform::scale (size.scale));
                                                         laf->drawButtonBackground (g, *b, {}, true, false);
                                                         static_cast<QoCLAF_DelayModeButton&> (*laf).drawModeText (g, *b, true);
                                                     });
                        b->setLookAndFeel (nullptr);
                    }
                    else
                    {
                        // Every look draws more than its fill, and in at least one of the button's
                        // own four colours.
                        auto b = makeButton (*laf, text, w, h, state);
                        const guitest::Picture picture (*b, size.scale);
                        b->setLookAndFeel (nullptr);
                        const auto at = juce::String (e.kind.name) + " " + text + " " + nameOf (state) + " at " + size.name;
                        EXPECT_TRUE (picture.drawsSomething()) << at;
                        // At 40 % a hovered box may be all blended edge.
                        if (! size.small || state != State::hovered)
                        {
                            EXPECT_TRUE (picture.shows (fillOff) || picture.shows (fillOn) || picture.shows (textOff)
                                         || picture.shows (textOn))
                                << at;
                        }
                        image = picture.image;
                    }
                    sheet.add (image, juce::String (text) + " " + nameOf (state));
                }
        }
        sheet.write (juce::String ("buttons_") + size.name);
    }
}

// Each text button's line against the same line set by hand: typeface, size, area and minimum scale.
TEST_F (ButtonLookAndFeels, TextsUseTheirFaceSizeAreaAndSqueeze)
{
    using Area = juce::Rectangle<int> (*) (int w, int h);
    struct Case
    {
        Kind kind;
        const char* text;
        int w, h;
        State state;
        juce::Colour fill, ink;
        const char* drawn; // the text that must appear
        std::function<juce::Font (int h)> font;
        Area area;
        float minScale;
    };
    auto points = [] (const char* face, float f, int (*inner) (int)) {
        return [=] (int h) { return juce::Font (face, 1.0f, juce::Font::bold).withPointHeight (f * (float) inner (h)); };
    };
    auto height = [] (const char* face, float f) {
        return [=] (int h) { return juce::Font (face, f * (float) h, juce::Font::bold); };
    };
    const Area whole = [] (int w, int h) { return juce::Rectangle<int> (0, 0, w, h); };
    const Area inset1 = [] (int w, int h) { return juce::Rectangle<int> (1, 1, w - 2, h - 2); };
    const Area insetTenth = [] (int w, int h) {
        const auto i = (int) (0.1f * (float) h);
        return juce::Rectangle<int> (i, i, w - 2 * i, h - 2 * i);
    };
    // The icon button's "Inv" box: 15 % of the width in from every side, rounded to whole pixels.
    const Area svgBox = [] (int w, int h) {
        const auto d = 0.15f * (float) w;
        return juce::Rectangle<float> (d, d, (float) w - 2 * d, (float) h - 2 * d).toNearestInt();
    };
    const Case cases[] = {
        { kind<QoCLAF_LimBypButton> ("limbyp"), "Limiter", 76, 22, State::off, fillOff, textOff, "Limiter",
          points ("SemiBold", 0.7f, [] (int h) { return h - 2; }), inset1, 0.5f },
        { kind<QoCLAF_LimBypButton> ("limbyp"), "Bypass the whole chain", 76, 22, State::on, fillOn, textOn, "Bypass the whole chain",
          points ("SemiBold", 0.7f, [] (int h) { return h - 2; }), inset1, 0.5f },
        { kind<QoCLAF_FlatButton> ("flat"), "Save as new", 90, 24, State::off, fillOff, textOff, "Save as new",
          points ("SemiBold", 0.7f, [] (int h) { return h - 2 * (int) (0.1f * (float) h); }), insetTenth, 0.3f },
        { kind<QoCLAF_PresetButton> ("preset"), "Save", 60, 20, State::off, fillOff, textOff, "Save",
          points ("SemiBold", 0.75f, [] (int h) { return h; }), whole, 0.3f },
        { kind<QoCLAF_PresetButton> ("preset"), "Save preset as", 40, 20, State::off, fillOff, textOff, "Save preset as",
          points ("SemiBold", 0.75f, [] (int h) { return h; }), whole, 0.3f },
        { kind<QoCLAF_DelayModeButton> ("mode"), "SIMPLE", 66, 21, State::on, fillOn, textOn, "SIMPLE",
          height ("SemiBold", 0.525f), whole, 0.3f },
        { kind<QoCLAF_FbInvButton> ("fbinv"), "Feedback", 30, 18, State::off, fillOff, textOff, "Inv",
          height ("SemiBold", 0.75f), whole, 0.5f },
        { kind<QoCLAF_SvgButton> ("svg"), "Inv", 40, 30, State::off, fillOff, textOff, "Inv",
          [] (int) { return juce::Font ("Bold", 0.9f * 18.0f, juce::Font::bold); }, svgBox, 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.kind.name) + " " + c.text);
        auto laf = c.kind.make();
        // The reference is the class's own background with the line drawn over it by hand.
        auto button = makeButton (*laf, c.text, c.w, c.h, c.state);
        const auto got = guitest::render (*button);
        const auto background = guitest::renderWith (c.w, c.h, [&] (juce::Graphics& g) {
            laf->drawButtonBackground (g, *button, {}, false, false);
        });
        button->setLookAndFeel (nullptr);

        auto reference = [&] (const juce::Font& font) {
            auto image = background.createCopy();
            juce::Graphics g (image);
            g.setColour (c.ink);
            g.setFont (font);
            g.drawFittedText (c.drawn, c.area (c.w, c.h), juce::Justification::centred, 1, c.minScale);
            return image;
        };
        EXPECT_TRUE (laftest::sameImage (got, reference (c.font (c.h))));
        EXPECT_FALSE (laftest::sameImage (got, reference (c.font (c.h).withHeight (c.font (c.h).getHeight() - 1.0f))));
        auto otherFace = c.font (c.h);
        otherFace.setTypefaceName ("Regular");
        EXPECT_FALSE (laftest::sameImage (got, reference (otherFace))) << "face";
    }
}
} // namespace buttonlookandfeelstest
