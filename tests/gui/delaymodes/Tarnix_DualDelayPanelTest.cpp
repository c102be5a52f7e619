/*
 * Tests the dual-delay page: its two-value readout before and after the first message drain, the
 * millisecond and note-length texts for each range and sync state, and how each sync toggle and
 * range selector acts only on its own side. It also checks the layout at 551 × 234 and the names,
 * colours and tooltips the page sets up. Each test moves knobs and buttons synchronously, then
 * recomputes the readout text before checking it. The text is recomputed either by draining the
 * message queue or by calling the readout's handleAsyncUpdate directly. A picture test renders the
 * page at 1× and 2× and writes both as PNGs.
 */
#include "gui/delaymodes/Tarnix_DualDelayPanel.h"
#include "gui/GuiTestSupport.h"
#include "DelayPagesTestSupport.h"

#include <gtest/gtest.h>

// Named per file: the test files compile in batches, which share one scope.
namespace tarnix_dualdelaypaneltest
{
namespace
{
using R = juce::Rectangle<int>;
using Page = Tarnix_DualDelayPanel;

// Delivers a click synchronously, with listeners run before it returns. A plain toggle flips its
// state. A radio-group member is set on whatever its state, since the second operand is then true.
void click (juce::Button& b)
{
    b.setToggleState (! b.getToggleState() || b.getRadioGroupId() != 0, juce::sendNotificationSync);
}

// Returns the readout's value texts in the order delay 1, delay 2.
juce::StringArray readoutTexts (Page& page)
{
    return { page.readout.getValueText (0), page.readout.getValueText (1) };
}
} // namespace

TEST (DualDelayPanel, ReadoutRunsOnceAfterConstruction)
{
    Page page;
    // The readout still shows its placeholder dashes here, because its first text comes from an
    // update that has not yet run.
    EXPECT_EQ (readoutTexts (page), juce::StringArray ({ "-----", "-----" }));
    delaypagestest::drainMessages();
    // Both knobs at 0 on range 0 (0.0299 .. 0.3 s): the Padé exp gives 0.030035 s.
    EXPECT_EQ (readoutTexts (page), juce::StringArray ({ "30", "30" }));
}

TEST (DualDelayPanel, ReadoutTable)
{
    Page page;
    // Drains the update queued at construction, so that in this test only the direct
    // handleAsyncUpdate calls below set the text.
    delaypagestest::drainMessages();
    // ms = floor(e^(ln lo + v (ln hi − ln lo)) · 10000) / 10, ranges (0.0299, 0.3), (0.1, 1), (0.8, 3.2001).
    const struct
    {
        // Selector segment index: 0, 1 or 2 selects the S, M or L range.
        int range;
        // Expected texts at knob values 0, 0.5 and 1. For example, range 1 at 0.5 gives e^(ln 0.1
        // + 0.5 · (ln 1 − ln 0.1)) = √0.1 = 0.316227.. s, which gives 316.2.
        const char* texts[3];
    } rows[] = { { 0, { "30", "94.7", "300" } }, { 1, { "100", "316.2", "1000" } }, { 2, { "800", "1600", "3200" } } };
    const char* const segments[] = { "S", "M", "L" };
    for (const auto& r : rows)
    {
        // Clicks the same segment on both selectors, so that both delays use range r.
        for (auto& selector : page.rangeButtons)
            click (selector.getSegment (r.range));
        // Checks that selector 1 labels its segments S, M, L and that its index follows the click.
        ASSERT_EQ (page.rangeButtons[1].getSegment (r.range).getButtonText(), segments[r.range]);
        ASSERT_EQ (page.rangeButtons[1].getCurrentIndex(), r.range);
        const double values[] = { 0.0, 0.5, 1.0 };
        for (int i = 0; i < 3; ++i)
        {
            page.knobs[Page::delay1].knob.setValue (values[i], juce::sendNotificationSync);
            // Delay 2 takes the mirrored value, so each pass checks both ends of the range on both
            // readouts at once.
            page.knobs[Page::delay2].knob.setValue (values[2 - i], juce::sendNotificationSync);
            // Runs the update directly, so the text is current without a message drain.
            page.readout.handleAsyncUpdate();
            EXPECT_EQ (readoutTexts (page), juce::StringArray ({ r.texts[i], r.texts[2 - i] }))
                << "range " << r.range << " v " << values[i];
        }
    }
    // Synced: the note length of the knob value, 0 the shortest, 1 the longest.
    click (page.toggles[Page::sync1]);
    click (page.toggles[Page::sync2]);
    page.knobs[Page::delay1].knob.setValue (0.0, juce::sendNotificationSync);
    page.knobs[Page::delay2].knob.setValue (1.0, juce::sendNotificationSync);
    page.readout.handleAsyncUpdate();
    // With sync on, knob value 0 maps to the shortest note (1/128) and value 1 to the longest
    // (4/1).
    EXPECT_EQ (readoutTexts (page), juce::StringArray ({ "1/128", "4/1" }));
}

TEST (DualDelayPanel, RangeIndexIsClampedForTheTable)
{
    // An index past the table is clamped to range 2, whose top is 3200 ms. A negative index is
    // clamped to range 0, whose top is 300 ms.
    EXPECT_EQ (DualDelayTimeDispPanel::lineText (1.0f, false, 7), "3200");
    EXPECT_EQ (DualDelayTimeDispPanel::lineText (1.0f, false, -4), "300");
}

TEST (DualDelayPanel, SyncDisablesOnlyItsOwnSelectorAndARangeClickOnlyItsOwnValue)
{
    Page page;
    delaypagestest::drainMessages();
    // For each side, turns its sync on and then off again, checking both selectors after each
    // click.
    for (int n = 0; n < 2; ++n)
    {
        auto& sync = page.toggles[(size_t) (Page::sync1 + n)];
        click (sync);
        EXPECT_EQ (page.rangeButtons[(size_t) n].isEnabled(), false) << n;
        EXPECT_EQ (page.rangeButtons[(size_t) (1 - n)].isEnabled(), true) << n;
        click (sync);
        EXPECT_TRUE (page.rangeButtons[0].isEnabled() && page.rangeButtons[1].isEnabled()) << n;
    }

    page.knobs[Page::delay1].knob.setValue (0.5, juce::sendNotificationSync);
    page.knobs[Page::delay2].knob.setValue (0.5, juce::sendNotificationSync);
    delaypagestest::drainMessages();
    EXPECT_EQ (readoutTexts (page), juce::StringArray ({ "94.7", "94.7" }));
    // Selecting L on selector 1 changes only delay 2. At 0.5 the value is √(0.8 · 3.2001) =
    // 1.60002.. s, which gives 1600.
    click (page.rangeButtons[1].getSegment (2));
    delaypagestest::drainMessages(); // the range value reaches the page asynchronously
    EXPECT_EQ (readoutTexts (page), juce::StringArray ({ "94.7", "1600" }));
    // Selecting M on selector 0 changes only delay 1: √0.1 s gives 316.2.
    click (page.rangeButtons[0].getSegment (1));
    delaypagestest::drainMessages();
    EXPECT_EQ (readoutTexts (page), juce::StringArray ({ "316.2", "1600" }));
}

TEST (DualDelayPanel, LayoutAt551x234)
{
    Page page;
    page.setSize (551, 234);
    EXPECT_EQ (page.knobs[Page::delay1].getBounds(), R (63, 33, 75, 104));
    // Delay 2's x is delay 1's x plus one knob width plus an eighth of 315.
    EXPECT_EQ (page.knobs[Page::delay2].getBounds(), R (177, 33, 75, 104)); // 63 + 75 + int(0.125 · 315)
    EXPECT_EQ (page.readout.getBounds(), R (63, 144, 189, 45));
    EXPECT_EQ (page.toggles[Page::sync1].getBounds(), R (13, 33, 37, 37));
    EXPECT_EQ (page.toggles[Page::sync2].getBounds(), R (265, 33, 37, 37));
    EXPECT_EQ (page.rangeButtons[0].getBounds(), R (13, 79, 37, 58));
    EXPECT_EQ (page.rangeButtons[1].getBounds(), R (265, 79, 37, 58));
    EXPECT_EQ (page.knobs[Page::fb1].getBounds(), R (350, 33, 66, 91));
    EXPECT_EQ (page.toggles[Page::inv].getBounds(), R (419, 98, 27, 20));
    EXPECT_EQ (page.clearButton.getBounds(), R (489, 9, 18, 17));
    // Balance row: b = 18, X = 45, Wd = 225, Y = 190, Hd = 43, t = 7, rh = 29, up = 1, ry = 196,
    // j = 5, ih = 19, F = 180, f = 9, M = 47, g = 4, X1 = 45 + 225 − 47 + int(2.5) = 225.
    EXPECT_EQ (page.balanceLabel.getBounds(), R (45, 201, 45, 19));
    EXPECT_EQ (page.balanceSlider.getBounds(), R (99, 196, 124, 29));
    EXPECT_EQ (page.balanceSlot1.getBounds(), R (225, 201, 19, 19));
    EXPECT_EQ (page.balanceSlot2.getBounds(), R (248, 201, 19, 19));
    // The mix knobs get no place in this layout, so their bounds stay empty.
    for (auto k : { Page::mix1, Page::mix2 })
        EXPECT_TRUE (page.knobs[(size_t) k].getBounds().isEmpty()) << k;
    EXPECT_TRUE (page.tapeLabel.getBounds().isEmpty());
    EXPECT_EQ (page.rangeButtons[0].getSegment (0).getButtonText(), "S");
    EXPECT_EQ (page.rangeButtons[0].getDirection(), 1);
}

TEST (DualDelayPanel, ControlsAreDressedAsBuilt)
{
    Page page;
    EXPECT_EQ (page.knobs[Page::mix2].knob.getName(), "Mix2");
    EXPECT_EQ (page.knobs[Page::mix2].knob.getTooltip(), "FX Knob  :  ");
    EXPECT_EQ (page.knobs[Page::delay1].knob.findColour (juce::Slider::textBoxTextColourId).getARGB(), 0xff050604u);
    EXPECT_EQ (page.knobs[Page::hp].bgColour.getARGB(), 0xffb9b9aeu);
    EXPECT_EQ (page.knobs[Page::mix1].bgColour.getARGB(), 0xffcbcbbfu);
    EXPECT_EQ (page.knobs[Page::delay2].modKnob2.outlineColour.getARGB(), 0xff999990u);
    EXPECT_EQ (page.balanceSlider.getName(), "balance");
    EXPECT_EQ (page.balanceSlider.getInterval(), 0.01);
    EXPECT_EQ (page.balanceSlider.findColour (juce::Slider::rotarySliderOutlineColourId).getARGB(), 0xff444241u);
    EXPECT_EQ (page.toggles[Page::sync2].getTooltip(),
               "Bpm Sync Delay2  :  turn on this, delay time of delay2 will be synced to host bpm");
}

class DualDelayPanelPicture : public guitest::BaseLookAndFeelTest
{
};

TEST_F (DualDelayPanelPicture, At551x234)
{
    Page page;
    page.setSize (551, 234);
    page.knobs[Page::delay1].knob.setValue (0.5, juce::sendNotificationSync);
    click (page.toggles[Page::sync2]);
    delaypagestest::drainMessages();
    const auto image = guitest::render (page);
    // The top-left pixel shows the page background, and the readout's top-left corner shows the
    // dark colour outside its face.
    EXPECT_TRUE (guitest::pixelIs (image, 2, 2, juce::Colour (0xffcbcbbf)));
    EXPECT_TRUE (guitest::pixelIs (image, 63, 144, juce::Colour (0xff202020)));
    // Writes a 1× and a 2× render, so the picture can be inspected at both scales.
    guitest::writePng (image, "DualDelayPanel_551x234");
    guitest::writePng (guitest::render (page, 2.0f), "DualDelayPanel_551x234_x2");
}
} // namespace tarnix_dualdelaypaneltest
