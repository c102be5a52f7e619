/*
 * Checks the four delay pages that the delay-mode host builds but never shows: groove, dual, grain
 * and PM. Each is created unparented and at zero size, already holding its first readout texts.
 * Operating every control on them changes no host parameter, no delay record field and no clear
 * request. Their clear buttons act only once a page sits under an editor, and destroying them with
 * readout updates still queued is harmless. OpenEditor builds a processor and its editor and pumps
 * messages. stateOf snapshots are compared before and after.
 */
#include "gui/delaymodes/Tarnix_DelayModeMainPanel.h"
#include "gui/editor/PluginEditor.h"
#include "gui/GuiTestSupport.h"
#include "DelayPagesTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace hiddendelaypagestest
{
namespace
{
// processor is declared before editor, so the editor is destroyed first.
struct OpenEditor
{
    OpenEditor()
    {
        // If createEditor returns another editor type, the cast leaves editor null. The first test
        // asserts against that.
        editor.reset (dynamic_cast<TarnixAudioProcessorEditor*> (processor.createEditor()));
        delaypagestest::drainMessages();
    }

    // Reaches the delay-mode host through the editor's main panel.
    Tarnix_DelayModeMainPanel& host() { return editor->mainPanel->delayModeMainPanel; }

    std::vector<juce::Component*> hiddenPages()
    {
        auto& h = host();
        // The simple page is not in this list. It is the one page the host does place into its
        // tabs.
        return { &h.grooveDelayPanel, &h.dualDelayPanel, &h.grainDelayPanel, &h.pmDelayPanel };
    }

    TarnixAudioProcessor processor;
    std::unique_ptr<TarnixAudioProcessorEditor> editor;
};

// Reads the two value texts of a two-value readout.
juce::StringArray texts (const QoDelayReadoutFace& readout)
{
    return { readout.getValueText (0), readout.getValueText (1) };
}
} // namespace

TEST (HiddenDelayPages, BuiltUnparentedUnsizedWithTheirFirstReadouts)
{
    OpenEditor open;
    ASSERT_NE (open.editor, nullptr);
    for (auto* page : open.hiddenPages())
    {
        EXPECT_EQ (page->getParentComponent(), nullptr);
        EXPECT_EQ (page->getBounds(), juce::Rectangle<int>());
        EXPECT_FALSE (page->isShowing());
    }
    // The tabs hold a single tab, so none of the four pages is ever a tab.
    EXPECT_EQ (open.host().tabs.getNumTabs(), 1);

    auto& h = open.host();
    EXPECT_EQ (texts (h.dualDelayPanel.readout), juce::StringArray ({ "30", "30" }));
    EXPECT_EQ (texts (h.grooveDelayPanel.readout), juce::StringArray ({ "1/32", "-100%" }));
    juce::StringArray grain;
    for (auto& label : h.grainDelayPanel.readout.valueLabels)
        grain.add (label.getText());
    // The grain readout has three labels, so it is read through valueLabels instead of texts().
    EXPECT_EQ (grain, juce::StringArray ({ "30.1", "0 st", "5 ms" }));
    EXPECT_EQ (texts (h.pmDelayPanel.readout), juce::StringArray ({ "0ms", "0ms" }));
}

TEST (HiddenDelayPages, OperatingEveryControlChangesNoParameterNoRecordFieldAndNoClearRequest)
{
    OpenEditor open;
    // The delay mode does not pick a hidden page either.
    for (float mode : { 1.0f, 2.0f, 3.0f, 4.0f, 0.0f })
    {
        auto* p = open.processor.getValueTreeState().getParameter ("delaymode");
        p->setValueNotifyingHost (p->convertTo0to1 (mode));
        delaypagestest::drainMessages();
        for (auto* page : open.hiddenPages())
            EXPECT_EQ (page->getParentComponent(), nullptr) << mode;
    }
    // Resets the clear request before the snapshot, so the baseline and the final check both
    // expect false.
    open.processor.delayData.clearRequest.store (false);
    const auto before = delaypagestest::stateOf (open.processor);

    auto& h = open.host();
    for (auto* page : open.hiddenPages())
    {
        // Each page is operated while unparented: every button is clicked twice and every slider
        // is moved to three values.
        delaypagestest::operateEverything (*page);
        delaypagestest::drainMessages();
    }
    // The strips' hidden sliders too; a value past the last button is ignored, not clamped, so
    // each strip ends on the button before it.
    const struct
    {
        // A reference member, so each row acts on the panel's own strip.
        QoRadioStrip& strip;
        std::vector<double> values;
        int index;
    } strips[] = { { h.pmDelayPanel.timeMulButton, { 7.0, 1.0, 9.5 }, 1 }, { h.pmDelayPanel.modeButton, { 1.0, 0.0, 9.5 }, 0 } };
    for (const auto& s : strips)
    {
        for (double v : s.values)
        {
            s.strip.getHiddenSlider().setValue (v, juce::sendNotificationSync);
            delaypagestest::drainMessages();
        }
        EXPECT_EQ (s.strip.getCurrentIndex(), s.index);
    }
    for (auto& selector : h.dualDelayPanel.rangeButtons)
        selector.getRangeValue() = 2;
    delaypagestest::drainMessages();

    // Two clicks of the hold toggle leave it off again.
    EXPECT_TRUE (h.pmDelayPanel.holdButton.getToggleState() == false) << "clicked twice";
    EXPECT_FALSE (open.processor.delayData.clearRequest.load());
    const auto after = delaypagestest::stateOf (open.processor);
    // The sizes are checked first so that the element-by-element loop stays in bounds.
    ASSERT_EQ (after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ (after[i], before[i]) << "entry " << i;
    // The snapshot covers every host parameter, so this count states how many entries it holds.
    EXPECT_EQ ((int) open.processor.getParameters().size(), 122);
}

TEST (HiddenDelayPages, ClearButtonsActOnlyUnderAnEditor)
{
    OpenEditor open;
    auto& h = open.host();
    juce::TextButton* clears[] = { &h.grooveDelayPanel.clearButton, &h.dualDelayPanel.clearButton,
                                   &h.grainDelayPanel.clearButton, &h.pmDelayPanel.clearButton };
    for (auto* b : clears)
    {
        open.processor.delayData.clearRequest.store (false);
        // onClick is called directly, so the handler runs synchronously while the page is still
        // unparented.
        b->onClick();
        EXPECT_FALSE (open.processor.delayData.clearRequest.load());
    }
    // The same button's rule under an editor: a page placed into it reaches the processor.
    open.editor->addChildComponent (h.grainDelayPanel);
    h.grainDelayPanel.clearButton.onClick();
    EXPECT_TRUE (open.processor.delayData.clearRequest.load());
    // Detaches the page again, leaving the host's page unparented as before.
    open.editor->removeChildComponent (&h.grainDelayPanel);
}

TEST (HiddenDelayPages, DestroyedWithReadoutUpdatesPending)
{
    {
        TarnixAudioProcessor processor;
        // Destroyed at the end of this block without any message loop having run.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        // No message loop: every readout's first update is still queued.
    }
    {
        // A host on its own, with no editor or processor.
        Tarnix_DelayModeMainPanel host;
        // Each of these synchronous changes queues a readout update that has not run yet when the
        // host is destroyed.
        host.pmDelayPanel.knobs[Tarnix_PmDelayPanel::timeA].knob.setValue (1.0, juce::sendNotificationSync);
        host.pmDelayPanel.timeMulButton.getButton (3).setToggleState (true, juce::sendNotificationSync);
        host.dualDelayPanel.rangeButtons[0].getSegment (2).setToggleState (true, juce::sendNotificationSync);
        host.grainDelayPanel.numbBoxes[0]->numbBox.setValue (2.0, juce::sendNotificationSync);
        EXPECT_TRUE (host.pmDelayPanel.readout.isUpdatePending());
    }
    // Pumped only after both blocks have destroyed their pages, so any update still queued would
    // run against them here.
    delaypagestest::drainMessages(); // nothing left behind runs on a dead page
    SUCCEED();
}
} // namespace hiddendelaypagestest
