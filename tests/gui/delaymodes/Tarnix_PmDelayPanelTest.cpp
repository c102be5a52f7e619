/*
 * Tests the PM-delay page: its two millisecond readouts, each built from a time-table entry, the
 * multiplier strip and the adjust knob. TimeMulButtonPanel and PmModeButton are radio strips that
 * mirror their index in a hidden slider and take slider changes through an asynchronous update.
 * Static guards clamp the table and multiplier indices. Other tests check which controls queue a
 * readout update and that the inv, hold and rev toggles act independently. They also cover the
 * layout at 560 × 250 and at a narrow size, the volume and pan sub-panels, and tooltips, and a
 * picture test renders the page.
 */
#include "gui/delaymodes/Tarnix_PmDelayPanel.h"
#include "gui/GuiTestSupport.h"
#include "DelayPagesTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

// Named per file: the test files compile in batches, which share one scope.
namespace tarnix_pmdelaypaneltest
{
namespace
{
using R = juce::Rectangle<int>;
using Page = Tarnix_PmDelayPanel;

// A click as the button delivers it, synchronously: toggles, turns the radio group off, runs listeners.
void click (juce::Button& b)
{
    b.setToggleState (! b.getToggleState() || b.getRadioGroupId() != 0, juce::sendNotificationSync);
}

// Returns the A and B readout texts, in that order.
juce::StringArray readoutTexts (Page& page)
{
    return { page.readout.getValueText (0), page.readout.getValueText (1) };
}
} // namespace

TEST (PmDelayPanel, ReadoutRunsOnceAfterConstructionAndNoStripIsLit)
{
    Page page;
    EXPECT_EQ (readoutTexts (page), juce::StringArray ({ "-----", "-----" }));
    delaypagestest::drainMessages();
    // After the first drain, both readouts show 0ms, since time 0 selects table entry 0.
    EXPECT_EQ (readoutTexts (page), juce::StringArray ({ "0ms", "0ms" }));
    for (QoRadioStrip* strip : { (QoRadioStrip*) &page.timeMulButton, (QoRadioStrip*) &page.modeButton })
    {
        // Each strip reports index 0, yet none of its buttons is lit.
        EXPECT_EQ (strip->getCurrentIndex(), 0);
        for (int i = 0; i < strip->getNumButtons(); ++i)
            EXPECT_FALSE (strip->getButton (i).getToggleState()) << i;
    }
}

TEST (PmDelayPanel, ReadoutTable)
{
    Page page;
    delaypagestest::drainMessages();
    struct Row
    {
        // Index of the multiplier button to click, from 0 to 7.
        int multiplier;
        double timeA, adjust, timeB;
        const char *a, *b;
    };
    // floor(map[int(knob)] · 1000 · multiplier · (0.5 · adj + 0.5)); map[0] = 0, map[1] = 0.0005 s.
    const Row rows[] = {
        { 7, 1.0, 1.0, 0.0, "6ms", "0ms" },  // 0.5 · 12 · 1
        { 7, 1.0, 0.0, 1.0, "3ms", "3ms" },  // 0.5 · 12 · 0.5
        { 3, 1.0, 1.0, 0.99, "4ms", "0ms" }, // 0.5 · 8; 0.99 truncates to entry 0
        { 6, 1.0, 0.5, 1.0, "2ms", "2ms" },  // 0.5 · 6 · 0.75 = 2.25
        { 4, 1.0, 1.0, 1.0, "0ms", "0ms" },  // 0.5 · 1.5 = 0.75
    };
    for (const auto& r : rows)
    {
        // Clicking a multiplier button sets the strip index that the readout reads.
        click (page.timeMulButton.getButton (r.multiplier));
        page.knobs[Page::timeA].knob.setValue (r.timeA, juce::sendNotificationSync);
        page.knobs[Page::adj].knob.setValue (r.adjust, juce::sendNotificationSync);
        page.knobs[Page::timeB].knob.setValue (r.timeB, juce::sendNotificationSync);
        // Runs the update directly, after all four controls have moved.
        page.readout.handleAsyncUpdate();
        EXPECT_EQ (readoutTexts (page), juce::StringArray ({ r.a, r.b })) << "multiplier " << r.multiplier;
    }
}

TEST (PmDelayPanel, IndexGuards)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float value;
        int index;
    } times[] = { { 0.0f, 0 }, { 0.99f, 0 }, { 1.0f, 1 }, { 60.0f, 59 }, { -1.0f, 0 }, { nan, 0 } };
    for (const auto& t : times)
        EXPECT_EQ (PmDelayTimeDispPanel::timeIndexOf (t.value), t.index) << t.value;
    // Multiplier indices are clamped to 0..7.
    for (const auto& [in, out] : { std::pair { -3, 0 }, { 0, 0 }, { 7, 7 }, { 8, 7 }, { 1000, 7 } })
        EXPECT_EQ (PmDelayTimeDispPanel::multiplierIndexOf (in), out) << in;
    PmDelayTimeDispPanel readout;
    // Table entry 59 (0.256 s) for an out-of-range knob; multiplier 12 for an index past the table.
    EXPECT_EQ (readout.tapText (500.0f, 99, 1.0f), "3072ms");

    // The hidden sliders keep the framework's range 0..10: values past the last button change
    // nothing. Each row starts from another button than the last, so "ignored" and "clamped" differ.
    TimeMulButtonPanel mul;
    PmModeButton mode;
    const struct
    {
        QoRadioStrip& strip;
        int from;
        double value;
        int index;
    } strips[] = { { mul, 2, 7.9, 7 },  { mul, 2, 8.0, 2 },  { mul, 3, 10.0, 3 },
                   { mode, 0, 1.5, 1 }, { mode, 0, 2.0, 0 }, { mode, 0, 10.0, 0 } };
    for (const auto& s : strips)
    {
        // Puts the strip on a known starting button. The direct update makes the index follow the
        // slider.
        s.strip.getHiddenSlider().setValue (s.from, juce::sendNotificationSync);
        s.strip.handleAsyncUpdate();
        ASSERT_EQ (s.strip.getCurrentIndex(), s.from);
        // 7.9 truncates to button 7, while 8.0 and 10.0 lie past the last button and leave the
        // index where it was. The mode strip works the same way with two buttons.
        s.strip.getHiddenSlider().setValue (s.value, juce::sendNotificationSync);
        s.strip.handleAsyncUpdate();
        EXPECT_EQ (s.strip.getCurrentIndex(), s.index) << s.value;
        // The index and the lit button agree after every change.
        EXPECT_TRUE (s.strip.getButton (s.index).getToggleState()) << s.value;
    }
    // The hidden slider keeps a maximum of 10, above the last button index.
    EXPECT_EQ (mul.getHiddenSlider().getMaximum(), 10.0);
}

TEST (PmDelayPanel, MultiplierClicksDriveTheReadout)
{
    Page page;
    delaypagestest::drainMessages();
    auto& strip = page.timeMulButton;
    // A click sets the strip index, writes it to the hidden slider, and queues the page's readout
    // update.
    click (strip.getButton (4)); // "x1.5"
    EXPECT_EQ (strip.getButton (4).getButtonText(), "x1.5");
    EXPECT_EQ (strip.getCurrentIndex(), 4);
    EXPECT_EQ (strip.getHiddenSlider().getValue(), 4.0);
    EXPECT_TRUE (page.readout.isUpdatePending());
    delaypagestest::drainMessages();
    // Clicking the lit radio button again keeps it on and queues nothing.
    click (strip.getButton (4));
    EXPECT_FALSE (page.readout.isUpdatePending()) << "the lit button again changes nothing";
    EXPECT_EQ (strip.getCurrentIndex(), 4);

    // A strip built on its own still keeps its index and slider in step.
    TimeMulButtonPanel alone;
    click (alone.getButton (7));
    EXPECT_EQ (alone.getCurrentIndex(), 7);
    EXPECT_EQ (alone.getHiddenSlider().getValue(), 7.0);
    EXPECT_FALSE (page.readout.isUpdatePending()) << "outside a Pm page only the strip changes";
}

TEST (PmDelayPanel, OnlyTheTimeKnobsAskForAnUpdateAndTogglesFlipOnlyThemselves)
{
    Page page;
    delaypagestest::drainMessages();
    auto asks = [&page] (const std::function<void()>& change) {
        page.readout.cancelPendingUpdate();
        change();
        return page.readout.isUpdatePending();
    };
    // Only timeA, adj and timeB feed the readout. The feedback and filter knobs, the accent slider
    // and the mode strip are checked to stay silent.
    for (auto k : { Page::timeA, Page::adj, Page::timeB })
        EXPECT_TRUE (asks ([&] { page.knobs[(size_t) k].knob.setValue (0.7, juce::sendNotificationSync); })) << k;
    for (auto k : { Page::fbA, Page::fbB, Page::hp, Page::lp })
        EXPECT_FALSE (asks ([&] { page.knobs[(size_t) k].knob.setValue (0.7, juce::sendNotificationSync); })) << k;
    EXPECT_FALSE (asks ([&] { page.accentSlider.setValue (0.7, juce::sendNotificationSync); }));
    EXPECT_FALSE (asks ([&] { click (page.modeButton.getButton (1)); }));

    // Each toggle is clicked on while the others stay off, then clicked off again before the next
    // one.
    juce::Button* const toggles[] = { &page.invButton, &page.holdButton, &page.revButton };
    for (auto* t : toggles)
    {
        EXPECT_FALSE (asks ([&] { click (*t); })) << t->getButtonText();
        for (auto* other : toggles)
            EXPECT_EQ (other->getToggleState(), other == t) << t->getButtonText() << " / " << other->getButtonText();
        click (*t);
    }
}

TEST (PmDelayPanel, LayoutAt560x250)
{
    Page page;
    page.setSize (560, 250);
    EXPECT_EQ (page.sectionLabels[0].getBounds(), R (105, 10, 110, 18));
    EXPECT_EQ (page.knobs[Page::timeA].getBounds(), R (27, 34, 67, 95));
    EXPECT_EQ (page.knobs[Page::adj].getBounds(), R (126, 34, 67, 95));
    EXPECT_EQ (page.knobs[Page::timeB].getBounds(), R (225, 34, 67, 95));
    EXPECT_EQ (page.readout.getBounds(), R (40, 137, 239, 47));
    EXPECT_EQ (page.modeButton.getBounds(), R (33, 196, 42, 45));
    EXPECT_EQ (page.timeMulButton.getBounds(), R (79, 196, 162, 45));
    EXPECT_EQ (page.holdButton.getBounds(), R (245, 196, 42, 22));
    EXPECT_EQ (page.revButton.getBounds(), R (245, 218, 42, 22));
    EXPECT_EQ (page.sectionLabels[1].getBounds(), R (386, 10, 108, 18));
    EXPECT_EQ (page.knobs[Page::fbA].getBounds(), R (369, 34, 67, 97));
    EXPECT_EQ (page.knobs[Page::fbB].getBounds(), R (443, 34, 67, 97));
    EXPECT_EQ (page.knobs[Page::hp].getBounds(), R (369, 138, 67, 97));
    EXPECT_EQ (page.knobs[Page::lp].getBounds(), R (443, 138, 67, 97));
    // Each backdrop frames a pair of knobs, 169 wide.
    EXPECT_EQ (page.backdropAreas.getRectangle (0), R (355, 34, 169, 97));
    EXPECT_EQ (page.backdropAreas.getRectangle (1), R (355, 138, 169, 97));
    EXPECT_EQ (page.clearButton.getBounds(), R (496, 10, 19, 18));
    EXPECT_EQ (page.invButton.getBounds(), R (362, 10, 19, 18));
    // The volume and pan panels flank the backdrops on both sides.
    EXPECT_EQ (page.volA.getBounds(), R (327, 33, 21, 117));
    EXPECT_EQ (page.volB.getBounds(), R (531, 33, 21, 117));
    EXPECT_EQ (page.panA.getBounds(), R (327, 161, 21, 80));
    EXPECT_EQ (page.panB.getBounds(), R (531, 161, 21, 80));
    // The four unused squares: k = int(0.21 · 27) = 5, S = 17, v = 4, y = 34 + int(28.5).
    EXPECT_EQ (page.toggleAreas.getRectangle (0), R (5, 62, 17, 17));
    EXPECT_EQ (page.toggleAreas.getRectangle (3), R (198, 83, 17, 17));
    // These controls get no bounds in this layout.
    for (juce::Component* unplaced : { (juce::Component*) &page.tapeLabel, (juce::Component*) &page.accentSlider,
                                       (juce::Component*) &page.accentLabel, (juce::Component*) &page.accentSlot1,
                                       (juce::Component*) &page.accentSlot2 })
        EXPECT_TRUE (unplaced->getBounds().isEmpty());

    // Sub-controls at the sizes the page gives them.
    const int mulXs[] = { 3, 42, 81, 120 };
    // The eight multiplier buttons sit in two rows of four, 39 apart.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (page.timeMulButton.getButton (i).getBounds(), R (mulXs[i % 4], i < 4 ? 1 : 22, 39, 21)) << i;
    EXPECT_EQ (page.modeButton.getButton (0).getBounds(), R (0, 0, 42, 22));
    EXPECT_EQ (page.modeButton.getButton (1).getBounds(), R (0, 22, 42, 22));
    // The volume panel stacks caption, slider, then two 19-pixel slots with 1-pixel gaps.
    EXPECT_EQ (page.volA.captionArea, R (0, 0, 21, 11));
    EXPECT_EQ (page.volA.slider.getBounds(), R (0, 11, 21, 66));
    EXPECT_EQ (page.volA.slot1.getBounds(), R (1, 78, 19, 19));
    EXPECT_EQ (page.volA.slot2.getBounds(), R (1, 98, 19, 19));
    // The pan panel stacks caption, knob, then two slots.
    EXPECT_EQ (page.panB.captionArea, R (0, 0, 21, 10));
    EXPECT_EQ (page.panB.knob.getBounds(), R (0, 14, 21, 27));
    EXPECT_EQ (page.panB.slot1.getBounds(), R (1, 41, 19, 19));
    EXPECT_EQ (page.panB.slot2.getBounds(), R (1, 60, 19, 19));
    // The two readout captions and fields sit in columns 119 pixels apart.
    EXPECT_EQ (page.readout.getCaptionAreas().getRectangle (0), R (32, 6, 54, 10));
    EXPECT_EQ (page.readout.getCaptionAreas().getRectangle (1), R (151, 6, 54, 10));
    EXPECT_EQ (page.readout.valueLabels[0].getBounds(), R (11, 21, 97, 21));
    EXPECT_EQ (page.readout.valueLabels[1].getBounds(), R (130, 21, 97, 21));
}

TEST (PmDelayPanel, NarrowPageLeavesVolumeAndPanWhereTheyWere)
{
    Page page;
    page.setSize (560, 250);
    // The volume and pan panels' bounds at the full size are recorded here to compare against
    // later.
    const juce::Component* four[] = { &page.volA, &page.volB, &page.panA, &page.panB };
    std::vector<R> before;
    for (auto* c : four)
        before.push_back (c->getBounds());
    // At 100 × 158 backdrop 1 starts at the divider (x 57) or left of it: the volume width is 0.
    page.setSize (100, 158);
    EXPECT_EQ (page.volAreas.getNumRectangles(), 0);
    EXPECT_EQ (page.panAreas.getNumRectangles(), 0);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (four[i]->getBounds(), before[i]) << i;
    EXPECT_LE (page.backdropAreas.getRectangle (0).getX(), 57);
}

TEST (PmDelayPanel, VolumeShorterThanItsSlotsHasNoSlider)
{
    PmDelayVolPanel vol;
    // When the height cannot hold both slots and any slider, the slider gets zero height.
    vol.setSize (21, 40); // c = 4, s = 19, g = 1: 40 − 4 ≤ 39
    EXPECT_EQ (vol.slider.getHeight(), 0);
    EXPECT_EQ (vol.slider.getName(), "Mix/Lev");
    EXPECT_EQ (vol.slider.getValue(), 0.0);
    // The pan panel's knob has the same name and starting value as the volume slider.
    PmDelayPanPanel pan;
    EXPECT_EQ (pan.knob.getName(), "Mix/Lev");
    EXPECT_EQ (pan.knob.getValue(), 0.0);
}

TEST (PmDelayPanel, TooltipsAsTheProductSpellsThem)
{
    Page page;
    // Tooltips are compared character for character against the text the page sets.
    EXPECT_EQ (page.knobs[Page::adj].knob.getTooltip(),
               "Delay Time djustment  :  adjusts both delay time withthin x0.5 ~ x1.0");
    EXPECT_EQ (page.modeButton.getButton (0).getTooltip(),
               "Vintage Mode  :  in this mode, when delay is expanded by mutiply button, high frequency content of "
               "delayed signal will be lost, thus sound becomes darker");
    EXPECT_EQ (page.timeMulButton.getButton (5).getTooltip(), "Delay Time Multiplier  :  multiplies the both delay time");
    EXPECT_TRUE (page.invButton.getTooltip().isEmpty());
    // Captions are plain fields, checked without laying out the panel.
    EXPECT_EQ (page.volB.caption, "Vol B");
    EXPECT_EQ (page.panA.caption, "Pan A");
    EXPECT_EQ (page.accentSlot1.outlineColour.getARGB(), 0xff4b4a49u);
    EXPECT_EQ (page.holdButton.findColour (juce::TextButton::textColourOnId).getARGB(), 0xff1b5137u);
}

class PmDelayPanelPicture : public guitest::BaseLookAndFeelTest
{
};

TEST_F (PmDelayPanelPicture, At560x250)
{
    Page page;
    page.setSize (560, 250);
    delaypagestest::drainMessages();
    // Clicks made after the drain light the x1.5, second-mode and hold buttons, so the picture
    // shows them lit.
    click (page.timeMulButton.getButton (4));
    click (page.modeButton.getButton (1));
    click (page.holdButton);
    const auto image = guitest::render (page);
    EXPECT_TRUE (guitest::pixelIs (image, 2, 2, juce::Colour (0xffcbcbbf)));
    EXPECT_TRUE (guitest::pixelIs (image, 40, 137, juce::Colour (0xff202020)));
    // Writes a 1× and a 2× render of the same page.
    guitest::writePng (image, "PmDelayPanel_560x250");
    guitest::writePng (guitest::render (page, 2.0f), "PmDelayPanel_560x250_x2");
}
} // namespace tarnix_pmdelaypaneltest
