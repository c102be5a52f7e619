/*
 * Tests the process-order strip: a toolbar whose items stand for six processing sections. The
 * order is kept as a text such as "TB:1 2 3 4 5 6" under "procorder" in the processor's UI state
 * tree, and as a slot array in the processor's order record. Setting the stored text rebuilds the
 * items and the slots. A toolbar rearrangement followed by a mouse-up starts a timer whose
 * callback writes the new order as one undo step, and an outside change drops such a pending
 * write. Further tests cover old and malformed texts, a change from another thread, the item look
 * and the strip's place in the main panel.
 */
#include "engine/PluginProcessor.h"
#include "gui/editor/PluginEditor.h"
#include "gui/editor/Tarnix_SecOrderPanel.h"
#include "gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

// Named per file: the test files compile in batches, which share one scope.
namespace tarnix_secorderpaneltest
{
namespace
{
struct StripFixture
{
    // The record text is set before the strip is built, so the strip's first build reads it.
    explicit StripFixture (const juce::String& recordText = "TB:1 2 3 4 5 6")
    {
        processor.procOrderData.orderText = recordText;
        strip = std::make_unique<Tarnix_SecOrderPanel> (processor.procOrderData, processor.uistateTree,
                                                        processor.undoManager);
        strip->setSize (399, 21);
        // Undo history is cleared after construction, so canUndo sees only what a test does.
        processor.undoManager.clearUndoHistory();
    }

    juce::Toolbar& toolbar() { return strip->orderBar.toolbar; }

    juce::StringArray labels()
    {
        juce::StringArray l;
        for (int i = 0; i < toolbar().getNumItems(); ++i)
            l.add (toolbar().getItemComponent (i)->getButtonText());
        return l;
    }

    // Each slot holds an item ID minus one; "TB:6 5 4 3 2 1" gives {5, 4, 3, 2, 1, 0}.
    std::array<int, 6> slots() const
    {
        std::array<int, 6> s {};
        for (size_t i = 0; i < 6; ++i)
            s[i] = processor.procOrderData.slotOrder[i].load();
        return s;
    }

    juce::String stored() const { return processor.uistateTree.getProperty ("procorder").toString(); }

    // A release on the toolbar, as after a drag; then the 1 ms timer.
    void release()
    {
        const auto now = juce::Time::getCurrentTime();
        // A mouse-up with no buttons on the toolbar, standing for the end of a drag; it starts the
        // 1 ms write timer.
        strip->orderBar.mouseUp ({ juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f,
                                   0.0f, &toolbar(), &toolbar(), now, {}, now, 1, false });
    }

    TarnixAudioProcessor processor;
    std::unique_ptr<Tarnix_SecOrderPanel> strip;
};

// The labels of IDs 1 to 6 in order, as shown for "TB:1 2 3 4 5 6".
const juce::StringArray defaultLabels { "DELAY", "AMP", "WS", "EQ", "FX1", "FX2" };
} // namespace

TEST (Tarnix_SecOrderPanel, ShowsTheDefaultOrderAndFollowsTheStoredOne)
{
    StripFixture f;
    EXPECT_EQ (f.labels(), defaultLabels);
    // The 399 × 21 strip keeps a one-pixel margin, so the bar is 397 × 19 at 1,1.
    EXPECT_EQ (f.strip->orderBar.getBounds(), juce::Rectangle<int> (1, 1, 397, 19));

    // This set happens on the message thread, so the strip rebuilds before the call returns.
    f.processor.uistateTree.setProperty ("procorder", "TB:6 5 4 3 2 1", nullptr);
    EXPECT_EQ (f.labels(), juce::StringArray ({ "FX2", "FX1", "EQ", "WS", "AMP", "DELAY" }));
    EXPECT_EQ (f.slots(), (std::array<int, 6> { 5, 4, 3, 2, 1, 0 }));
    EXPECT_EQ (f.processor.procOrderData.orderText, "TB:6 5 4 3 2 1");

    // Text without the prefix changes nothing, in the strip or the record.
    f.processor.uistateTree.setProperty ("procorder", "1 2 3 4 5 6", nullptr);
    // Labels and record keep the reversed order from before the rejected text.
    EXPECT_EQ (f.labels(), juce::StringArray ({ "FX2", "FX1", "EQ", "WS", "AMP", "DELAY" }));
    EXPECT_EQ (f.processor.procOrderData.orderText, "TB:6 5 4 3 2 1");

    // Each item shares the 397 pixels, none below 20.
    int total = 0;
    for (int i = 0; i < f.toolbar().getNumItems(); ++i)
    {
        const auto w = f.toolbar().getItemComponent (i)->getWidth();
        EXPECT_GE (w, 20);
        total += w;
    }
    // All item widths together fit in the bar's 397 pixels.
    EXPECT_LE (total, 397);
}

TEST (Tarnix_SecOrderPanel, AMoveIsWrittenAsOneUndoStep)
{
    StripFixture f;
    // The items as a drag of AMP in front of DELAY leaves them.
    f.toolbar().restoreFromString (f.strip->orderBar.itemFactory, "TB:2 1 3 4 5 6");
    // The toolbar already holds the new order, but nothing is stored until the timer fires.
    f.release();
    EXPECT_TRUE (f.strip->orderBar.isTimerRunning());
    // The callback is run directly instead of waiting for the timer.
    f.strip->orderBar.timerCallback();

    EXPECT_EQ (f.stored(), "TB:2 1 3 4 5 6");
    EXPECT_EQ (f.processor.procOrderData.orderText, "TB:2 1 3 4 5 6");
    // AMP, ID 2, now comes first, so slot 0 holds 1.
    EXPECT_EQ (f.slots(), (std::array<int, 6> { 1, 0, 2, 3, 4, 5 }));
    EXPECT_EQ (f.labels(), juce::StringArray ({ "AMP", "DELAY", "WS", "EQ", "FX1", "FX2" }));

    ASSERT_TRUE (f.processor.undoManager.canUndo());
    f.processor.undoManager.undo();
    EXPECT_EQ (f.stored(), "TB:1 2 3 4 5 6");
    EXPECT_EQ (f.slots(), (std::array<int, 6> { 0, 1, 2, 3, 4, 5 }));
    EXPECT_EQ (f.labels(), defaultLabels) << "the toolbar shows the old order again";
    // The stored text, the slots and the toolbar labels all came back through one undo.
    EXPECT_FALSE (f.processor.undoManager.canUndo()) << "exactly one step";

    f.processor.undoManager.redo();
    EXPECT_EQ (f.labels(), juce::StringArray ({ "AMP", "DELAY", "WS", "EQ", "FX1", "FX2" }));
}

TEST (Tarnix_SecOrderPanel, NoMoveWritesNothingAndAChangeDropsAPendingWrite)
{
    StripFixture f;
    // A release with the order unchanged starts nothing that writes, so no undo step appears.
    f.release();
    f.strip->orderBar.timerCallback();
    EXPECT_FALSE (f.processor.undoManager.canUndo());
    EXPECT_EQ (f.stored(), "TB:1 2 3 4 5 6");

    f.toolbar().restoreFromString (f.strip->orderBar.itemFactory, "TB:2 1 3 4 5 6");
    f.release();
    ASSERT_TRUE (f.strip->orderBar.isTimerRunning());
    // An outside change while a write is pending stops the timer, so the older drag order cannot
    // overwrite it.
    f.processor.uistateTree.setProperty ("procorder", "TB:1 3 2 4 5 6", nullptr);
    EXPECT_FALSE (f.strip->orderBar.isTimerRunning()) << "the pending write is dropped";
    // "TB:1 3 2 4 5 6" gives DELAY, WS, AMP: the stored text wins over the dragged one.
    EXPECT_EQ (f.labels(), juce::StringArray ({ "DELAY", "WS", "AMP", "EQ", "FX1", "FX2" }));

    // The menu's reset: default order, pending write dropped.
    f.toolbar().restoreFromString (f.strip->orderBar.itemFactory, "TB:6 1 2 3 4 5");
    f.release();
    // The reset restores the default labels and also stops the pending write.
    f.strip->resetToolbarOrder();
    EXPECT_FALSE (f.strip->orderBar.isTimerRunning());
    EXPECT_EQ (f.labels(), defaultLabels);
}

TEST (Tarnix_SecOrderPanel, OlderAndHostileOrderTexts)
{
    {
        // The older form with a blank after the colon: shown as the default, written without it.
        StripFixture f ("TB: 1 2 3 4 5 6");
        EXPECT_EQ (f.labels(), defaultLabels);
        // The record text keeps the form without the blank.
        EXPECT_EQ (f.strip->orderBar.orderText, "TB:1 2 3 4 5 6");
        f.toolbar().restoreFromString (f.strip->orderBar.itemFactory, "TB:2 1 3 4 5 6");
        f.release();
        f.strip->orderBar.timerCallback();
        EXPECT_EQ (f.stored(), "TB:2 1 3 4 5 6");
    }
    {
        // Only one blank goes.
        StripFixture f ("TB:  1 2");
        // Of the two blanks after the colon, one stays.
        EXPECT_EQ (f.strip->orderBar.orderText, "TB: 1 2");
        EXPECT_EQ (f.labels(), juce::StringArray ({ "DELAY", "AMP" }));
    }
    {
        // Megabytes of ids from a state: six items, at once.
        StripFixture f;
        // This is 1,900,000 repeats of "1 ", about 3.8 million characters. Only the first six IDs
        // are kept, so all six items are DELAY and every slot is 0.
        const auto huge = "TB:" + juce::String::repeatedString ("1 ", 1900000);
        f.processor.uistateTree.setProperty ("procorder", huge, nullptr);
        EXPECT_EQ (f.toolbar().getNumItems(), 6);
        EXPECT_EQ (f.slots(), (std::array<int, 6> { 0, 0, 0, 0, 0, 0 }));
    }
    {
        // Unknown ids make no item; a record text without the prefix builds nothing.
        StripFixture f ("TB:9 1 0 abc 2");
        // 9, 0 and "abc" make no item, leaving IDs 1 and 2.
        EXPECT_EQ (f.labels(), juce::StringArray ({ "DELAY", "AMP" }));
        // With no "TB:" prefix, nothing is built at all.
        StripFixture g ("1 2 3");
        EXPECT_EQ (g.toolbar().getNumItems(), 0);
    }
    {
        // The toolbar's own spacer ids (-2, -3) are not the factory's: no item. Its separator (-1) is listed.
        StripFixture f ("TB:-2 1 -3 2 -1");
        // -2 and -3 are dropped; 1 and 2 give DELAY and AMP, and -1 adds a separator whose text is
        // empty.
        EXPECT_EQ (f.toolbar().getNumItems(), 3);
        EXPECT_EQ (f.labels(), juce::StringArray ({ "DELAY", "AMP", "" }));
        f.processor.uistateTree.setProperty ("procorder", "TB:3 -3 -2", nullptr);
        // Spacer IDs are dropped on a later change too, leaving only ID 3.
        EXPECT_EQ (f.labels(), juce::StringArray ({ "WS" }));
    }
    // Tabs, newlines and runs of blanks all split IDs; the first six are joined with single blanks
    // after "TB:".
    EXPECT_EQ (FxOrderToolBar::firstSixIds ("TB:\t1\n\n2  3 4 5 6 7 8"), "TB:1 2 3 4 5 6");
    // With no IDs, the prefix alone is returned.
    EXPECT_EQ (FxOrderToolBar::firstSixIds ("TB:"), "TB:");
}

TEST (Tarnix_SecOrderPanel, AChangeOffTheMessageThreadWaitsForIt)
{
    StripFixture f;
    // The property is set on a plain thread; the strip must not rebuild there but defer to the
    // message thread.
    std::thread host ([&f] { f.processor.uistateTree.setProperty ("procorder", "TB:6 5 4 3 2 1", nullptr); });
    host.join();
    EXPECT_EQ (f.labels(), defaultLabels) << "nothing rebuilt on the host's thread";
    // Running the dispatch loop delivers the deferred rebuild.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (f.labels(), juce::StringArray ({ "FX2", "FX1", "EQ", "WS", "AMP", "DELAY" }));
    EXPECT_EQ (f.slots(), (std::array<int, 6> { 5, 4, 3, 2, 1, 0 }));
}

using SecOrderPanelPictures = guitest::BaseLookAndFeelTest;

TEST_F (SecOrderPanelPictures, ItemsAndTheDefaultLook)
{
    {
        StripFixture f;
        auto* item = f.toolbar().getItemComponent (0);
        EXPECT_EQ (item->getTooltip(), "Process Order  :  you can change its order with drag&drop");
        // Colours are compared as exact ARGB values.
        EXPECT_EQ (item->findColour (juce::Toolbar::backgroundColourId).getARGB(), 0xff5b7c7du);
        EXPECT_EQ (item->findColour (juce::Toolbar::labelTextColourId).getARGB(), 0xffcbcbbfu);
        int pref = 0, mn = 0, mx = 0;
        // At thickness 19 a horizontal toolbar gets sizes 100, 20 and 500; for a vertical one the
        // item returns false.
        EXPECT_TRUE (item->getToolbarItemSizes (19, false, pref, mn, mx));
        EXPECT_EQ (pref, 100);
        EXPECT_EQ (mn, 20);
        EXPECT_EQ (mx, 500);
        EXPECT_FALSE (item->getToolbarItemSizes (19, true, pref, mn, mx));

        guitest::Sheet sheet;
        sheet.add (guitest::render (*f.strip), "399 x 21");
        f.strip->setSize (798, 42);
        sheet.add (guitest::render (*f.strip), "798 x 42");
        f.processor.uistateTree.setProperty ("procorder", "TB:6 5 4 3 2 1", nullptr);
        sheet.add (guitest::render (*f.strip), "reversed");
        // 160 × 9 renders the strip below its usual height.
        f.strip->setSize (160, 9);
        sheet.add (guitest::render (*f.strip), "160 x 9");
        guitest::writePng (sheet.build(), "SecOrderPanel");
    }
    // Closing a strip leaves the default look to the editors that set it.
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &base.get());
}

TEST (Tarnix_SecOrderPanel, InTheMainPanelItGetsBoundsAndNoParent)
{
    TarnixAudioProcessor processor;
    auto editor = std::unique_ptr<TarnixAudioProcessorEditor> (
        dynamic_cast<TarnixAudioProcessorEditor*> (processor.createEditor()));
    editor->setSize (950, 390); // the stored scale may be another test's
    auto& panel = *editor->mainPanel;
    // The strip gets bounds from the main panel, yet it has no parent component.
    EXPECT_EQ (panel.secOrderPanel.getParentComponent(), nullptr);
    // At 950 × 390 it sits at 549,300 with its usual 399 × 21 size.
    EXPECT_EQ (panel.secOrderPanel.getBounds(), juce::Rectangle<int> (549, 300, 399, 21));
    EXPECT_EQ (panel.secOrderPanel.orderBar.toolbar.getNumItems(), 6);
}
} // namespace tarnix_secorderpaneltest
