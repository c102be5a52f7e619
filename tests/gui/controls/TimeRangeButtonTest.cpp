#include "gui/GuiTestSupport.h"
#include "params/ParamTestProcessor.h"

#include "gui/controls/TimeRangeButton.h"

#include <gtest/gtest.h>

#include <limits>

// Named per file: the test files compile in batches, which share one scope.
namespace timerangebuttontest
{
namespace
{
// Theme colour 3 under every segment and around them.
const juce::Colour background (0xffcbcbbf);

// What a user's click does to a radio button that toggles on click: an off button turns on and
// reports the click; an on button only reports it.
void click (TimeRangeButton& selector, int segment)
{
    auto& b = selector.getSegment (segment);
    if (! b.getToggleState())
        b.setToggleState (true, juce::sendNotificationSync);
    else
        selector.buttonClicked (&b);
}

juce::String litSegments (TimeRangeButton& selector)
{
    juce::String s;
    for (int i = 0; i < 3; ++i)
        s << (selector.getSegment (i).getToggleState() ? "1" : "0");
    return s;
}

struct AttachedSelector
{
    ParamTestProcessor processor;
    juce::AudioProcessorValueTreeState& state { processor.getValueTreeState() };
    juce::RangedAudioParameter& range { *state.getParameter ("simpl_timerng") };
    TimeRangeButton selector;

    float plain() const { return range.convertFrom0to1 (range.getValue()); }
    void setPlain (float v) { range.setValueNotifyingHost (range.convertTo0to1 (v)); }
    // The tree records parameter values (and with them undo actions) when it is flushed.
    void flush() { state.copyState(); }
};
} // namespace

TEST (TimeRangeButton, FreshSelectorLightsNothingAndHoldsIndexZero)
{
    TimeRangeButton selector;
    EXPECT_EQ (selector.getCurrentIndex(), 0);
    EXPECT_EQ (selector.getDirection(), 0);
    EXPECT_EQ (litSegments (selector), "000");
    EXPECT_EQ (selector.getSegment (0).getButtonText(), "Short");
    EXPECT_EQ (selector.getSegment (1).getButtonText(), "Med");
    EXPECT_EQ (selector.getSegment (2).getButtonText(), "Long");
    EXPECT_TRUE (selector.isOpaque());
    // The product's own wording, misspelling included.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (selector.getSegment (i).getTooltip(),
                   "Delay Time Range: Sets the delya time range, short(30 ~ 300), med(100 ~ 1000), long(800 ~ 3200)");
}

// Row: s = max(0, trunc(W x 0.33333334)), o = trunc((W - 3s) x 0.5), segment k at (o + k s, 0, s, H).
// Stack: the same along the height.
TEST (TimeRangeButton, SegmentsShareTheLengthInThirds)
{
    struct Case
    {
        int direction, w, h;
        std::array<juce::Rectangle<int>, 3> segments;
    };
    const Case cases[] = {
        { 0, 100, 20, { { { 0, 0, 33, 20 }, { 33, 0, 33, 20 }, { 66, 0, 33, 20 } } } },
        // s = trunc(34.67) = 34, o = trunc(1.0) = 1.
        { 0, 104, 20, { { { 1, 0, 34, 20 }, { 35, 0, 34, 20 }, { 69, 0, 34, 20 } } } },
        { 1, 40, 100, { { { 0, 0, 40, 33 }, { 0, 33, 40, 33 }, { 0, 66, 40, 33 } } } },
        { -3, 40, 100, { { { 0, 0, 40, 33 }, { 0, 33, 40, 33 }, { 0, 66, 40, 33 } } } },
        // s = 0, o = 1: three empty segments.
        { 0, 2, 20, { { { 1, 0, 0, 20 }, { 1, 0, 0, 20 }, { 1, 0, 0, 20 } } } },
    };
    for (const auto& c : cases)
    {
        TimeRangeButton selector;
        selector.setDirection (c.direction);
        selector.setSize (c.w, c.h);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ (selector.getSegment (k).getBounds(), c.segments[(size_t) k])
                << "direction " << c.direction << ", " << c.w << " x " << c.h << ", segment " << k;
    }
}

TEST (TimeRangeButton, SetDirectionStoresItAndInstallsOneLetterCaptions)
{
    for (int d : { 0, 1, 2, -1 })
    {
        TimeRangeButton selector;
        selector.setDirection (d);
        EXPECT_EQ (selector.getDirection(), d);
        // The texts stay; clicks are matched against "S", "M", "L" even for a row.
        EXPECT_EQ (selector.getSegment (1).getButtonText(), "Med");
        click (selector, 1);
        EXPECT_EQ (selector.getCurrentIndex(), 0) << d;

        selector.setButtonDispText ({ "S", "M", "L" });
        click (selector, 2);
        EXPECT_EQ (selector.getCurrentIndex(), 2) << d;
        EXPECT_DOUBLE_EQ ((double) selector.getRangeValue().getValue(), 2.0);
    }
}

TEST (TimeRangeButton, SetButtonDispTextLeavesTheCaptions)
{
    TimeRangeButton selector;
    selector.setButtonDispText ({ "A", "B", "C" });
    EXPECT_EQ (selector.getSegment (0).getButtonText(), "A");
    EXPECT_EQ (selector.getSegment (2).getButtonText(), "C");
    click (selector, 1);
    EXPECT_EQ (selector.getCurrentIndex(), 0);
    EXPECT_DOUBLE_EQ ((double) selector.getRangeValue().getValue(), 0.0);
}

TEST (TimeRangeButton, AttachingShowsTheParameterValue)
{
    {
        AttachedSelector a;
        a.setPlain (2.0f);
        a.selector.setAttachments (a.state, "simpl_timerng");
        EXPECT_EQ (a.selector.getCurrentIndex(), 2);
        EXPECT_EQ (litSegments (a.selector), "001");
        EXPECT_DOUBLE_EQ ((double) a.selector.getRangeValue().getValue(), 2.0);
    }
    {
        AttachedSelector a;  // the parameter's default is 1
        a.selector.setAttachments (a.state, "simpl_timerng");
        EXPECT_EQ (a.selector.getCurrentIndex(), 1);
        EXPECT_EQ (litSegments (a.selector), "010");
        EXPECT_FLOAT_EQ (a.plain(), 1.0f);  // attaching writes nothing
    }
}

TEST (TimeRangeButton, UnknownIdLeavesTheSelectorUnattached)
{
    AttachedSelector a;
    a.selector.setAttachments (a.state, "simpl_timerange");
    EXPECT_EQ (a.selector.getCurrentIndex(), 0);
    EXPECT_EQ (litSegments (a.selector), "000");

    click (a.selector, 2);
    EXPECT_EQ (a.selector.getCurrentIndex(), 2);
    EXPECT_DOUBLE_EQ ((double) a.selector.getRangeValue().getValue(), 2.0);
    EXPECT_FLOAT_EQ (a.plain(), 1.0f);
}

TEST (TimeRangeButton, ClickSetsTheParameterAndRepeatedClickChangesNothing)
{
    AttachedSelector a;
    a.setPlain (0.0f);
    a.selector.setAttachments (a.state, "simpl_timerng");
    a.flush();
    a.processor.undoManager.clearUndoHistory();

    click (a.selector, 1);
    EXPECT_FLOAT_EQ (a.plain(), 1.0f);
    EXPECT_EQ (a.selector.getCurrentIndex(), 1);
    EXPECT_EQ (litSegments (a.selector), "010");
    a.selector.handleAsyncUpdate();  // the slider's echo finds the index unchanged
    EXPECT_EQ (litSegments (a.selector), "010");

    a.flush();
    const auto steps = a.processor.undoManager.getUndoDescriptions().size();
    click (a.selector, 1);
    a.flush();
    EXPECT_FLOAT_EQ (a.plain(), 1.0f);
    EXPECT_EQ (a.processor.undoManager.getUndoDescriptions().size(), steps);
}

// Each click is its own undo step: Undo reverts the last click only, then the one before.
TEST (TimeRangeButton, EachClickIsOneUndoStep)
{
    AttachedSelector a;
    a.selector.setAttachments (a.state, "simpl_timerng");
    a.flush();
    auto& undo = a.processor.undoManager;
    undo.clearUndoHistory();

    click (a.selector, 0);
    a.flush();
    click (a.selector, 2);
    a.flush();
    ASSERT_FLOAT_EQ (a.plain(), 2.0f);

    ASSERT_TRUE (undo.undo());
    EXPECT_FLOAT_EQ (a.plain(), 0.0f);
    a.selector.handleAsyncUpdate();
    EXPECT_EQ (a.selector.getCurrentIndex(), 0);
    EXPECT_EQ (litSegments (a.selector), "100");

    ASSERT_TRUE (undo.undo());
    EXPECT_FLOAT_EQ (a.plain(), 1.0f);
    a.selector.handleAsyncUpdate();
    EXPECT_EQ (litSegments (a.selector), "010");
    EXPECT_FALSE (undo.canUndo());
}

TEST (TimeRangeButton, HostChangeLightsTheMatchingSegmentOnTheUpdate)
{
    AttachedSelector a;
    a.selector.setAttachments (a.state, "simpl_timerng");
    for (float v : { 2.0f, 0.0f, 1.0f })
    {
        a.setPlain (v);
        EXPECT_DOUBLE_EQ ((double) a.selector.getRangeValue().getValue(), (double) v);
        a.selector.handleAsyncUpdate();
        EXPECT_EQ (a.selector.getCurrentIndex(), (int) v);
        EXPECT_EQ (litSegments (a.selector).indexOfChar ('1'), (int) v);
        EXPECT_EQ (litSegments (a.selector).removeCharacters ("0"), "1");
    }
}

// The index is the slider value truncated, only for a finite value that lands in 0 … 2.
TEST (TimeRangeButton, OnlyFiniteInRangeValuesLightASegment)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double value;
        int index;
        const char* lit;
    };
    const Case cases[] = {
        { nan, 0, "000" }, { inf, 0, "000" }, { -inf, 0, "000" }, { 3.0, 0, "000" },
        { -1.0, 0, "000" }, { 1e12, 0, "000" }, { 2.7, 2, "001" }, { 1.0, 1, "010" },
        // Truncates to the current index: nothing to switch.
        { -0.5, 0, "000" },
    };
    for (const auto& c : cases)
    {
        TimeRangeButton selector;
        selector.getRangeValue() = c.value;  // the slider reads its value object directly
        selector.handleAsyncUpdate();
        EXPECT_EQ (selector.getCurrentIndex(), c.index) << c.value;
        EXPECT_EQ (litSegments (selector), c.lit) << c.value;
    }
}

TEST (TimeRangeButton, DestroyedWithAnUpdatePendingIsClean)
{
    AttachedSelector a;
    a.selector.setAttachments (a.state, "simpl_timerng");
    a.setPlain (2.0f);
    EXPECT_TRUE (a.selector.isUpdatePending());
}

namespace
{
// 300 x 30 row: segments (0, 0, 100, 30), (100, 0, 100, 30), (200, 0, 100, 30); a text (18 high,
// centred) keeps off the top three rows and the left and right eight columns of each segment.
juce::Image renderRow (TimeRangeButton& selector)
{
    selector.setSize (300, 30);
    return guitest::render (selector);
}

void expectFill (const juce::Image& image, int segment, juce::Colour fill, const char* what)
{
    const int x0 = 100 * segment;
    for (auto p : { juce::Point<int> (x0 + 50, 2), juce::Point<int> (x0 + 6, 15), juce::Point<int> (x0 + 93, 15),
                    juce::Point<int> (x0 + 50, 27) })
        EXPECT_TRUE (guitest::pixelIs (image, p.x, p.y, fill, 1)) << what << ", segment " << segment;
}
} // namespace

// Fills: off = theme 3 darker(1.2), highlighted off = theme 3 darker(0.55), on = theme 0 brighter(0.05),
// highlighted on = that darker(0.2); disabled: theme 3 with an outline of the on colour darker(0.7).
TEST (TimeRangeButton, SegmentFillsFollowTheirState)
{
    TimeRangeButton selector;
    // No text: these probes are about the boxes (the text tests run with the embedded faces).
    selector.setButtonDispText ({ "", "", "" });
    selector.getSegment (1).setToggleState (true, juce::dontSendNotification);
    {
        const auto image = renderRow (selector);
        expectFill (image, 0, juce::Colour (0xff5c5c56), "off");
        expectFill (image, 1, juce::Colour (0xff45b680), "on");
        expectFill (image, 2, juce::Colour (0xff5c5c56), "off");
    }

    selector.getSegment (0).setState (juce::Button::buttonOver);
    selector.getSegment (1).setState (juce::Button::buttonDown);
    {
        const auto image = renderRow (selector);
        expectFill (image, 0, juce::Colour (0xff82827b), "off, highlighted");
        expectFill (image, 1, juce::Colour (0xff39976a), "on, held down");
    }
    selector.getSegment (0).setState (juce::Button::buttonNormal);
    selector.getSegment (1).setState (juce::Button::buttonNormal);

    // Disabled directly and through a parent: the outline form, lit or not.
    for (bool viaParent : { false, true })
    {
        juce::Component parent;
        parent.addAndMakeVisible (selector);
        (viaParent ? static_cast<juce::Component&> (parent) : selector).setEnabled (false);
        const auto image = renderRow (selector);
        for (int k = 0; k < 3; ++k)
            expectFill (image, k, background, "disabled");
        // The middle segment joins both neighbours: its outline columns are square and solid.
        EXPECT_TRUE (guitest::pixelIs (image, 100, 15, juce::Colour (0xff286b4b), 1));
        EXPECT_TRUE (guitest::pixelIs (image, 199, 15, juce::Colour (0xff286b4b), 1));
        EXPECT_TRUE (guitest::pixelIs (image, 150, 0, juce::Colour (0xff286b4b), 1));
        selector.setEnabled (true);
        parent.setEnabled (true);
        parent.removeChildComponent (&selector);
    }
}

// A corner is rounded only where neither of its edges joins a neighbour. Pixel (1, 1) of a square
// corner lies wholly inside the box; of a corner rounded by 4 it is mostly outside.
TEST (TimeRangeButton, OnlyOuterCornersAreRounded)
{
    struct Case
    {
        int direction;
        const char* rounded[3];  // per segment: top-left, top-right, bottom-left, bottom-right
    };
    const Case cases[] = { { 0, { "1010", "0000", "0101" } }, { 1, { "1100", "0000", "0011" } } };
    const juce::Colour off (0xff5c5c56);
    for (const auto& c : cases)
    {
        TimeRangeButton selector;
        selector.setButtonDispText ({ "", "", "" });
        selector.setDirection (c.direction);
        selector.setSize (c.direction == 0 ? 300 : 40, c.direction == 0 ? 30 : 99);
        const auto image = guitest::render (selector);
        for (int k = 0; k < 3; ++k)
        {
            const auto r = selector.getSegment (k).getBounds();
            const juce::Point<int> corners[] = { { r.getX() + 1, r.getY() + 1 }, { r.getRight() - 2, r.getY() + 1 },
                                                 { r.getX() + 1, r.getBottom() - 2 },
                                                 { r.getRight() - 2, r.getBottom() - 2 } };
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ (! guitest::colourNear (image.getPixelAt (corners[i].x, corners[i].y), off, 1),
                           c.rounded[k][i] == '1')
                    << "direction " << c.direction << ", segment " << k << ", corner " << i;
        }
    }
}

TEST (TimeRangeButton, LastRowOfAStackAndOnePixelSegmentsShowTheBackground)
{
    TimeRangeButton stack;
    stack.setButtonDispText ({ "", "", "" });
    stack.setDirection (1);
    stack.setSize (40, 100);
    const auto image = guitest::render (stack);
    for (int x = 0; x < 40; ++x)
        EXPECT_TRUE (guitest::pixelIs (image, x, 99, background, 0));

    // Segments one pixel wide or high draw only their background, lit or not, with their real
    // captions (a text would still be squeezed in).
    const struct
    {
        int w, h, direction;
    } thin[] = { { 3, 10, 0 }, { 3, 40, 0 }, { 300, 1, 0 }, { 12, 3, 1 }, { 1, 300, 1 } };
    for (const auto& c : thin)
        for (int lit : { -1, 0, 2 })
        {
            TimeRangeButton narrow;
            if (c.direction != 0)
            {
                narrow.setButtonDispText ({ "S", "M", "L" });
                narrow.setDirection (c.direction);
            }
            if (lit >= 0)
                narrow.getSegment (lit).setToggleState (true, juce::dontSendNotification);
            narrow.getSegment (1).setState (juce::Button::buttonOver);
            narrow.setSize (c.w, c.h);
            EXPECT_EQ (guitest::countColour (guitest::render (narrow), background, 0), c.w * c.h)
                << c.w << " x " << c.h << ", lit " << lit;
        }
}

namespace
{
// Texts drawn in the embedded faces, as inside an open editor.
class TimeRangeButtonText : public guitest::BaseLookAndFeelTest
{
};

int countIn (const juce::Image& image, int segment, juce::Colour colour)
{
    return guitest::countColour (image.getClippedImage ({ 100 * segment, 0, 100, 30 }), colour, 1);
}
} // namespace

// Text: on = theme 0 darker(1.2); off = theme 3 darker(0.1), brighter(0.3) under the pointer;
// a disabled segment shows the off colour even when lit. Edge pixels blend text and fill, so the
// text colour is the candidate with the most exact pixels.
TEST_F (TimeRangeButtonText, TextColoursFollowTheSegmentState)
{
    const juce::Colour on (0xff1b5137), off (0xffb8b8ad), offHover (0xffc8c8bf);
    auto textColourOf = [&] (const juce::Image& image, int segment) {
        juce::Colour best;
        int most = 0;
        for (auto c : { on, off, offHover })
            if (const int n = countIn (image, segment, c); n > most)
            {
                most = n;
                best = c;
            }
        return best.toDisplayString (true);
    };

    TimeRangeButton selector;
    selector.getSegment (1).setToggleState (true, juce::dontSendNotification);
    selector.getSegment (2).setState (juce::Button::buttonOver);
    auto image = renderRow (selector);
    EXPECT_EQ (textColourOf (image, 0), off.toDisplayString (true));
    EXPECT_EQ (textColourOf (image, 1), on.toDisplayString (true));
    EXPECT_EQ (textColourOf (image, 2), offHover.toDisplayString (true));

    // Lit and under the pointer: the on colour stays.
    selector.getSegment (1).setState (juce::Button::buttonOver);
    image = renderRow (selector);
    EXPECT_EQ (textColourOf (image, 1), on.toDisplayString (true));

    selector.getSegment (1).setState (juce::Button::buttonNormal);
    selector.getSegment (2).setState (juce::Button::buttonNormal);
    selector.setEnabled (false);
    image = renderRow (selector);
    EXPECT_EQ (textColourOf (image, 1), off.toDisplayString (true));
}

TEST_F (TimeRangeButtonText, TextIsCentredInItsSegment)
{
    TimeRangeButton selector;
    const auto image = renderRow (selector);
    for (int k = 0; k < 3; ++k)
    {
        // Inside the box's antialiased edges, whose blends pass through the text colour.
        const auto ink = guitest::inkBoundsOf (image.getClippedImage ({ 100 * k + 3, 3, 94, 24 }),
                                               juce::Colour (0xffb8b8ad), 6);
        ASSERT_FALSE (ink.isEmpty()) << k;
        EXPECT_NEAR (ink.getCentreX(), 47, 2) << k;
        // Within the 18-pixel line centred in the segment: rows 6 to 23, rows 3 to 20 of the clip.
        EXPECT_GE (ink.getY(), 3) << k;
        EXPECT_LE (ink.getBottom(), 21) << k;
        // 18 px face: capitals about two thirds of that.
        EXPECT_GE (ink.getHeight(), 10) << k;
        EXPECT_LE (ink.getHeight(), 18) << k;
    }
}

// Height 0.6 x 30 = 18 for any text; "Vintage" and "Modern" get a point height of 0.43 x 30 = 12.9.
TEST_F (TimeRangeButtonText, SegmentFontsByText)
{
    for (const char* text : { "Short", "M", "x1.5" })
    {
        const auto font = QoCLAF_TimeRngButton::segmentFont (text, 30);
        EXPECT_FLOAT_EQ (font.getHeight(), 18.0f) << text;
        EXPECT_EQ (font.getTypefaceName(), "SemiBold");
        EXPECT_TRUE (font.isBold());
    }
    for (const char* text : { "Vintage", "Modern" })
        EXPECT_NEAR (QoCLAF_TimeRngButton::segmentFont (text, 30).getHeightInPoints(), 12.9f, 0.01f) << text;
}

TEST_F (TimeRangeButtonText, Snapshots)
{
    struct Shape
    {
        const char* name;
        int direction, w, h;
    };
    const Shape shapes[] = { { "row", 0, 150, 22 }, { "stack", 1, 24, 66 } };
    for (float scale : { 0.4f, 1.0f, 2.0f })
    {
        guitest::Sheet sheet;
        for (const auto& shape : shapes)
        {
            auto picture = [&] (const juce::String& caption, int lit, bool enabled, int hovered) {
                TimeRangeButton selector;
                if (shape.direction != 0)
                {
                    selector.setButtonDispText ({ "S", "M", "L" });
                    selector.setDirection (shape.direction);
                }
                selector.setSize (shape.w, shape.h);
                if (lit >= 0)
                    selector.getSegment (lit).setToggleState (true, juce::dontSendNotification);
                if (hovered >= 0)
                    selector.getSegment (hovered).setState (juce::Button::buttonOver);
                selector.setEnabled (enabled);
                // A lit segment shows the on fill (its highlighted shade under the mouse), a
                // disabled selector the outline and no fill, an unlit one no on fill.
                const guitest::Picture shot (selector, scale);
                const auto at = juce::String (shape.name) + " " + caption + " at " + juce::String (scale);
                EXPECT_TRUE (shot.drawsSomething()) << at;
                const juce::Colour onFill (0xff45b680), onHighlighted (0xff39976a), outline (0xff286b4b);
                if (! enabled) // the one-pixel outline blends into the fill below full size
                    EXPECT_TRUE ((scale < 1.0f || shot.shows (outline, 4, 2)) && ! shot.shows (onFill, 1, 2)) << at;
                else if (lit >= 0)
                    EXPECT_TRUE (shot.shows (hovered == lit ? onHighlighted : onFill, 4, 2)) << at;
                else
                    EXPECT_FALSE (shot.shows (onFill, 1, 2)) << at;
                sheet.add (shot.image, juce::String (shape.name) + " " + caption);
            };
            picture ("none", -1, true, -1);
            for (int i = 0; i < 3; ++i)
                picture ("index " + juce::String (i), i, true, -1);
            picture ("hover off", 1, true, 0);
            picture ("hover on", 1, true, 1);
            picture ("disabled", 1, false, -1);
        }
        sheet.write ("TimeRangeButton_" + juce::String (juce::roundToInt (scale * 100)) + "pct");
    }
}
} // namespace timerangebuttontest
