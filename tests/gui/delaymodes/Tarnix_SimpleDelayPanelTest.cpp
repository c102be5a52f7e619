/*
 * Tests for the simple delay panel: fixed bounds at 549 x 275 and two other sizes, no negative
 * child sizes at tiny sizes, the time readout's placeholder text until its asynchronous update,
 * how the range selector is enabled and how the unlink toggle swaps controls, undo of an unlink
 * click, clearing with no editor, and the knobs, toggles and labels as built. Tests that need
 * parameters attach a fresh panel to a ParamTestProcessor's value tree state. They then change
 * parameters the way a host does, through setPlain. Where the panel reacts only to a posted
 * update, drainMessages runs the message loop before checking. Each test builds its own panel and
 * processor, so tests share no state.
 */
#include "gui/delaymodes/DelayBufferClear.h"
#include "gui/delaymodes/Tarnix_SimpleDelayPanel.h"
#include "gui/GuiTestSupport.h"
#include "params/ParamTestProcessor.h"

#include <gtest/gtest.h>

// Named per file: the test files compile in batches, which share one scope.
namespace tarnix_simpledelaypaneltest
{
namespace
{
using R = juce::Rectangle<int>;

// Runs the message loop three times for 10 ms each, so that a posted update, and any message that
// update posts in turn, is delivered before the next check.
void drainMessages()
{
    for (int i = 0; i < 3; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
}

// Converts the plain value to the parameter's normalised 0..1 range and sets it with host
// notification, so attachments and listeners see it as a host change rather than a click.
void setPlain (juce::AudioProcessorValueTreeState& apvts, const char* id, float plain)
{
    // The id must name a parameter of this tree.
    auto* p = apvts.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (plain));
}
} // namespace

TEST (Tarnix_SimpleDelayPanel, LayoutAt549x275)
{
    Tarnix_SimpleDelayPanel page;
    page.setSize (549, 275);
    // A = int(549 * 0.43) = 236, B = 313; label 1 (65, 11, 183, 20); K = int(255 * 0.48) = 122,
    // KH = int(122 * 0.83) = 101, KW = int(313 * 0.24) = 75, g = 46; TimeL x = int((313 - 46 - 150) / 2) = 58,
    // y = 31 + int(101 * 0.07) = 38.
    EXPECT_EQ (page.timeLKnob.getBounds(), R (58, 38, 75, 101));
    // Offset and TimeR get the same bounds: only one of the two is visible at a time, depending on
    // Unlink.
    EXPECT_EQ (page.offsetKnob.getBounds(), R (179, 38, 75, 101));
    // TimeR takes Offset's place, so this rectangle matches the line above.
    EXPECT_EQ (page.timeRKnob.getBounds(), R (179, 38, 75, 101));
    // Readout y = 139 + int(7.07) = 146, h = int(60.6) = 60; q = int(19.8) = 19, selector y = 206 + 19.
    EXPECT_EQ (page.timeDisp.getBounds(), R (58, 146, 196, 60));
    // The selector starts at the readout's bottom (146 + 60 = 206) plus q = 19 and is 31 high.
    EXPECT_EQ (page.timeRangeSelector.getBounds(), R (58, 225, 196, 31));
    // t = int(58 * 0.21) = 12, S = 34, s = int(8.84) = 8, v = int((101 - 8 - 68) / 2) = 12.
    EXPECT_EQ (page.syncLToggle.getBounds(), R (12, 50, 34, 34));
    EXPECT_EQ (page.pingPongToggle.getBounds(), R (12, 92, 34, 34));
    // Sync R right of the Offset/TimeR knob at Sync L's height, Unlink below it.
    EXPECT_EQ (page.syncRToggle.getBounds(), R (266, 50, 34, 34));
    EXPECT_EQ (page.unlinkToggle.getBounds(), R (266, 92, 34, 34));
    // Right part: RW = int(236 * 0.28) = 66, RH = int(234 * 0.46) = 107, gx = 33, gy = 8, x0 = 313 + 35;
    // then moved down by int(107 * 0.05) = 5 and cut to int(107 * 0.8) = 85.
    EXPECT_EQ (page.fbKnob.getBounds(), R (348, 43, 66, 85));
    EXPECT_EQ (page.xfbKnob.getBounds(), R (447, 43, 66, 85));
    EXPECT_EQ (page.hpKnob.getBounds(), R (348, 158, 66, 85));
    EXPECT_EQ (page.lpKnob.getBounds(), R (447, 158, 66, 85));
    // Gap 414..447: Inv (414 + 3, 38 + 77, 33 - 6, 30 - 7).
    EXPECT_EQ (page.invToggle.getBounds(), R (417, 115, 27, 23));
    EXPECT_EQ (page.delayTimeLabel.getBounds(), R (65, 11, 183, 20));
    // m = int(236 * 0.275) = 64: (313 + 64, 11, 108, 20); clear (487, 11, int(22.0), 20).
    EXPECT_EQ (page.feedbackLabel.getBounds(), R (377, 11, 108, 20));
    EXPECT_EQ (page.clearButton.getBounds(), R (487, 11, 22, 20));
    EXPECT_EQ (page.bandAreas.getRectangle (0), R (339, 38, 183, 107));
    EXPECT_EQ (page.bandAreas.getRectangle (1), R (339, 153, 183, 107));
    // Readout 196 x 60: hw = 98, vw = int(80.36) = 80, y0 = 8 + 13 + 6 = 27, y9 = 54.
    EXPECT_EQ (page.timeDisp.valueLabels[0].getBounds(), R (9, 27, 80, 27));
    EXPECT_EQ (page.timeDisp.valueLabels[1].getBounds(), R (107, 27, 80, 27));
    EXPECT_EQ (page.timeDisp.getCaptionAreas().getRectangle (0), R (27, 8, 45, 13));
    EXPECT_EQ (page.timeDisp.getCaptionAreas().getRectangle (1), R (125, 8, 45, 13));
    // The Tape label gets an empty rectangle at this size, so it takes no space on the page.
    EXPECT_EQ (page.tapeLabel.getBounds(), R());
}

TEST (Tarnix_SimpleDelayPanel, TimeKnobAtOtherSizes)
{
    // Each case gives a panel size and the TimeL bounds expected at that size.
    const struct
    {
        int w, h;
        R timeL;
    } cases[] = {
        // B = 157, label 1 bottom 5 + 10, K = int(128 * 0.48) = 61, KH = 50, KW = 37, g = 23, x = int(30.5).
        { 274, 138, R (30, 18, 37, 50) },
        // B = 627, label 1 bottom 22 + 40, K = int(510 * 0.48) = 244, KH = 202, KW = 150, g = 94, x = int(116.5).
        { 1100, 550, R (116, 76, 150, 202) },
    };
    for (const auto& c : cases)
    {
        Tarnix_SimpleDelayPanel page;
        page.setSize (c.w, c.h);
        EXPECT_EQ (page.timeLKnob.getBounds(), c.timeL) << c.w << " x " << c.h;
        // At every size TimeR lies exactly where Offset lies.
        EXPECT_EQ (page.timeRKnob.getBounds(), page.offsetKnob.getBounds());
    }
}

TEST (Tarnix_SimpleDelayPanel, TinySizesLeaveNothingNegative)
{
    // One panel is resized in turn through each size, including zero and sizes far narrower than
    // they are tall.
    Tarnix_SimpleDelayPanel page;
    for (const auto& size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (7, 3),
                              juce::Point<int> (40, 12), juce::Point<int> (3, 200) })
    {
        page.setSize (size.x, size.y);
        for (auto* c : page.getChildren())
        {
            // No child may end up with a negative width or height, even where the layout's
            // subtractions exceed the space available.
            EXPECT_GE (c->getWidth(), 0) << size.toString();
            EXPECT_GE (c->getHeight(), 0) << size.toString();
        }
        (void) guitest::render (page);
    }
}

TEST (Tarnix_SimpleDelayPanel, ReadoutShowsDashesUntilItsFirstUpdate)
{
    ParamTestProcessor processor;
    Tarnix_SimpleDelayPanel page;
    EXPECT_EQ (page.timeDisp.getValueText (0), "-----");
    EXPECT_EQ (page.timeDisp.getValueText (1), "-----");
    // Attaching only posts the readout update, so the text stays dashes until the loop runs.
    page.setAttachments (processor.getValueTreeState());
    EXPECT_EQ (page.timeDisp.getValueText (0), "-----") << "the texts change only in the asynchronous update";
    drainMessages();
    // Defaults: Med, TimeL 0.52, Sync L on, linked.
    EXPECT_EQ (page.timeDisp.getValueText (0), "1/8D");
    EXPECT_EQ (page.timeDisp.getValueText (1), "1/8D");
}

TEST (Tarnix_SimpleDelayPanel, ReadoutWithoutItsPageChangesNothing)
{
    // This readout has no panel around it, so its update finds no page to read from and leaves the
    // dashes in place.
    SimpleDelayTimeDispPanel orphan;
    orphan.handleAsyncUpdate();
    EXPECT_EQ (orphan.getValueText (0), "-----");
}

TEST (Tarnix_SimpleDelayPanel, SelectorEnablementAndUnlinkSwap)
{
    ParamTestProcessor processor;
    auto& apvts = processor.getValueTreeState();
    Tarnix_SimpleDelayPanel page;
    page.setSize (549, 275);
    page.setAttachments (apvts);

    const struct
    {
        int unlink, syncL, syncR;
        bool selectorEnabled;
    } cases[] = {
        // Linked: only Sync L counts. Unlinked: disabled only when both sides are synced.
        { 0, 0, 0, true }, { 0, 1, 0, false }, { 0, 0, 1, true }, { 0, 1, 1, false },
        { 1, 0, 0, true }, { 1, 1, 0, true },  { 1, 0, 1, true }, { 1, 1, 1, false },
    };
    for (const auto& c : cases)
    {
        // Host changes, applied in an order that moves each toggle through its click action.
        setPlain (apvts, "simpl_timel_sync", (float) c.syncL);
        setPlain (apvts, "simpl_timer_sync", (float) c.syncR);
        setPlain (apvts, "simpl_unlink", (float) c.unlink);
        // Unlink is set last in each case, so the checks below see the state after the swap.
        const bool u = c.unlink != 0;
        // The selector is disabled when linked with Sync L on, or unlinked with both Sync L and
        // Sync R on. In every other case it is enabled.
        EXPECT_EQ (page.timeRangeSelector.isEnabled(), c.selectorEnabled) << c.unlink << c.syncL << c.syncR;
        EXPECT_EQ (page.offsetKnob.isVisible(), ! u);
        EXPECT_EQ (page.pingPongToggle.isVisible(), ! u);
        EXPECT_EQ (page.timeRKnob.isVisible(), u);
        EXPECT_EQ (page.syncRToggle.isVisible(), u);
    }
    // The hidden controls' parameters keep their values.
    setPlain (apvts, "simpl_offst", 0.25f);
    setPlain (apvts, "simpl_unlink", 1.0f);
    EXPECT_FLOAT_EQ (apvts.getRawParameterValue ("simpl_offst")->load(), 0.25f);
    EXPECT_DOUBLE_EQ (page.offsetKnob.knob.getValue(), 0.25);
}

TEST (Tarnix_SimpleDelayPanel, UndoOfAnUnlinkClickSwapsBack)
{
    ParamTestProcessor processor;
    auto& apvts = processor.getValueTreeState();
    Tarnix_SimpleDelayPanel page;
    page.setAttachments (apvts);
    setPlain (apvts, "simpl_timel_sync", 1.0f);
    // Clearing the history leaves the unlink click as the only step that undo can revert.
    processor.undoManager.clearUndoHistory();

    page.unlinkToggle.setToggleState (true, juce::sendNotification); // as a click
    ASSERT_EQ (apvts.getRawParameterValue ("simpl_unlink")->load(), 1.0f);
    EXPECT_TRUE (page.timeRKnob.isVisible());
    // Sync L is on, but unlinked the selector is disabled only when Sync R is also on.
    EXPECT_TRUE (page.timeRangeSelector.isEnabled()) << "unlinked with Sync R off";

    // The tree records parameter changes, with the undo manager, on its own timer: wait for it.
    for (int i = 0; i < 300 && ! processor.undoManager.canUndo(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    // Undo sets the parameter back to 0, and the drain lets the toggle state and the control swap
    // follow that change.
    ASSERT_TRUE (processor.undoManager.undo());
    drainMessages();
    EXPECT_EQ (apvts.getRawParameterValue ("simpl_unlink")->load(), 0.0f);
    EXPECT_FALSE (page.unlinkToggle.getToggleState());
    EXPECT_TRUE (page.offsetKnob.isVisible());
    EXPECT_FALSE (page.timeRKnob.isVisible());
    // Back to linked with Sync L on, the selector is disabled again.
    EXPECT_FALSE (page.timeRangeSelector.isEnabled()) << "linked with Sync L on";
}

TEST (Tarnix_SimpleDelayPanel, ClearWithoutAnEditorChangesNothing)
{
    Tarnix_SimpleDelayPanel page;
    // With no editor to reach, a clear request reports failure.
    EXPECT_FALSE (requestDelayBufferClear (page));
    page.clearButton.triggerClick();
    drainMessages(); // the click arrives as a message and finds no editor
}

TEST (Tarnix_SimpleDelayPanel, KnobsTogglesAndLabelsAsBuilt)
{
    Tarnix_SimpleDelayPanel page;
    const struct
    {
        // References, so each row checks the page's own members rather than copies of them.
        QoModulatableKnob& knob;
        const char* name;
        juce::uint32 background, slotOutline;
        const char* tooltip;
    } knobs[] = {
        { page.timeLKnob, "TimeL", 0xffcbcbbf, 0xff999990,
          "Delay Time Left: Controls the delay time. By unlinking the left/right time, you can set them independently" },
        { page.offsetKnob, "Offset", 0xffcbcbbf, 0xff999990,
          "Offset: Sets the delay time offset between left and right.Left/right unlinked is not available" },
        { page.fbKnob, "FB", 0xffb9b9ae, 0xff86867e, "Feedback: Sets the feedback level" },
        { page.xfbKnob, "XFB", 0xffb9b9ae, 0xff86867e, "Cross Feedback: Sets the cross feedback level" },
        { page.hpKnob, "HP", 0xffb9b9ae, 0xff86867e, "HP: Sets the cutoff freq of highpass filter" },
        { page.lpKnob, "LP", 0xffb9b9ae, 0xff86867e, "LP: Sets the cutoff freq of lowpass filter" },
        { page.timeRKnob, "TimeR", 0xffcbcbbf, 0xff86867e,
          "Delay Time Right: Controls the right delay time. Unlinking the left/right time, this becomes available." },
    };
    for (const auto& k : knobs)
    {
        EXPECT_EQ (k.knob.knob.getName(), k.name);
        EXPECT_EQ (k.knob.knob.getTooltip(), k.tooltip) << k.name;
        // Every knob is built with layout type 0.
        EXPECT_EQ (k.knob.layoutType, 0) << k.name;
        EXPECT_EQ (k.knob.knob.findColour (juce::Slider::backgroundColourId).getARGB(), k.background) << k.name;
        // The rotary outline colour is the same for every knob; only the background and slot
        // outline differ by group.
        EXPECT_EQ (k.knob.knob.findColour (juce::Slider::rotarySliderOutlineColourId).getARGB(), 0xff898981u) << k.name;
        // Both modulation slots of a knob take the knob's background. Their outline comes from the
        // table, so TimeR's slots use the feedback group's outline even though its background
        // matches TimeL's.
        for (auto* slot : { &k.knob.modKnob1, &k.knob.modKnob2 })
        {
            EXPECT_EQ (slot->depthKnob.findColour (juce::Slider::backgroundColourId).getARGB(), k.background) << k.name;
            EXPECT_EQ (slot->depthKnob.findColour (juce::Slider::rotarySliderOutlineColourId).getARGB(), k.slotOutline)
                << k.name;
        }
    }

    const struct
    {
        juce::TextButton& toggle;
        const char* text;
        const char* tooltip;
    } toggles[] = {
        { page.syncLToggle, "Sync", "Bpm Sync Left: Delay time will be synced to the host bpm speed" },
        { page.pingPongToggle, "PingPong", "PingPong: Delay is set to pingpong mode" },
        { page.syncRToggle, "Sync", "Bpm Sync Right: Delay time will be synced to the host bpm speed" },
        { page.unlinkToggle, "Unlink", "Left/Right Unilink: Unlinks left/right delay time" },
        { page.invToggle, "Inv", "FB Pol Invert: Inverts feedback signal polarity" },
        { page.clearButton, "", "Delay Buffer Clear: Clears delay buffer" },
    };
    for (const auto& t : toggles)
    {
        // The clear button carries no text, only a tooltip.
        EXPECT_EQ (t.toggle.getButtonText(), t.text);
        EXPECT_EQ (t.toggle.getTooltip(), t.tooltip);
    }
    // Inv uses the feedback knobs' background as its button colour and a separate green for its
    // text when on.
    EXPECT_EQ (page.invToggle.findColour (juce::TextButton::buttonColourId).getARGB(), 0xffb9b9aeu);
    EXPECT_EQ (page.invToggle.findColour (juce::TextButton::textColourOnId).getARGB(), 0xff36a26eu);
    EXPECT_EQ (page.syncLToggle.findColour (juce::TextButton::textColourOffId).getARGB(), 0xff5c5c56u);
    EXPECT_EQ (page.delayTimeLabel.getText(), "DELAY TIME");
    EXPECT_EQ (page.feedbackLabel.getText(), "FEEDBACK");
    EXPECT_EQ (page.tapeLabel.getText(), "Tape");
    // The readout's value text uses its own dark green.
    EXPECT_EQ (page.timeDisp.valueLabels[0].findColour (juce::Label::textColourId).getARGB(), 0xff1f5e40u);
}
} // namespace tarnix_simpledelaypaneltest
