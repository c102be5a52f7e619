#include "engine/PluginProcessor.h"
#include "gui/editor/PluginEditor.h"
#include "gui/editor/Tarnix_InOutRndPanel.h"
#include "gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <tuple>

// Named per file: the test files compile in batches, which share one scope.
namespace tarnix_inoutrndpaneltest
{
namespace
{
using R = juce::Rectangle<int>;

struct AreaFixture
{
    TarnixAudioProcessor processor;
    Tarnix_InOutRndPanel panel { processor.meterLeft, processor.meterRight, processor.inputLevel, false, false, false };
};

std::unique_ptr<TarnixAudioProcessorEditor> openEditor (TarnixAudioProcessor& p)
{
    return std::unique_ptr<TarnixAudioProcessorEditor> (dynamic_cast<TarnixAudioProcessorEditor*> (p.createEditor()));
}

void drainMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}

// A clock the test moves by hand, for the modified mark's delay.
std::atomic<juce::uint32> testClockMs { 0 };
juce::uint32 readTestClock() noexcept { return testClockMs.load(); }

float normalised (juce::AudioProcessorValueTreeState& apvts, const char* id)
{
    return apvts.getParameter (id)->getValue();
}
} // namespace

TEST (Tarnix_InOutRndPanel, LayoutAtTheBaseAndDoubleSize)
{
    // Worked through the layout rules by hand, e.g. at 948 × 64: the right area starts at
    // int(0.3·948)+1 = 285 and is 662 wide; kw = int(0.45·662) = 297, knobW = int(0.28·297) = 83,
    // gap = 12, first x = 285 + int(36.5) + int(0.5·(297−249−24)) = 333.
    const struct
    {
        int w, h;
        R rnd, knob0, knob1, knob2, limit, bypass, meters, lamp, lock;
    } cases[] = {
        { 948, 64, { 0, 0, 284, 64 }, { 333, 6, 83, 54 }, { 428, 6, 83, 54 }, { 523, 6, 83, 54 }, { 637, 9, 76, 22 },
          { 637, 34, 76, 22 }, { 755, 13, 170, 39 }, { 292, 6, 16, 16 }, { 592, 22, 18, 19 } },
        { 1898, 128, { 0, 0, 569, 128 }, { 666, 11, 167, 113 }, { 858, 11, 167, 113 }, { 1050, 11, 167, 113 },
          { 1280, 17, 153, 44 }, { 1280, 67, 153, 44 }, { 1517, 26, 335, 77 }, { 586, 12, 32, 32 },
          { 1185, 43, 38, 41 } },
    };
    AreaFixture f;
    for (const auto& c : cases)
    {
        f.panel.setSize (c.w, c.h);
        const auto at = juce::String (c.w) + " x " + juce::String (c.h);
        EXPECT_EQ (f.panel.rndPanel.getBounds(), c.rnd) << at;
        EXPECT_EQ (f.panel.masterKnobs[0].getBounds(), c.knob0) << at;
        EXPECT_EQ (f.panel.masterKnobs[1].getBounds(), c.knob1) << at;
        EXPECT_EQ (f.panel.masterKnobs[2].getBounds(), c.knob2) << at;
        EXPECT_EQ (f.panel.masterButtons[0].getBounds(), c.limit) << at;
        EXPECT_EQ (f.panel.masterButtons[1].getBounds(), c.bypass) << at;
        EXPECT_EQ (f.panel.meterArea, c.meters) << at;
        EXPECT_EQ (f.panel.levelIndicator.getBounds(), c.lamp) << at;
        EXPECT_EQ (f.panel.lockButton.getBounds(), c.lock) << at;
        // The turned unit covers the meter area: exactly for an even width, one pixel further
        // left for an odd one (335 at 1898: the unit spans −167..168 before turning).
        const auto covered = f.panel.meterUnit.getBounds().toFloat().transformedBy (f.panel.meterUnit.getTransform());
        EXPECT_NEAR (covered.getX(), (float) (c.meters.getX() - c.meters.getWidth() % 2), 1e-3f) << at;
        EXPECT_NEAR (covered.getY(), (float) c.meters.getY(), 1e-3f) << at;
        EXPECT_NEAR (covered.getWidth(), (float) c.meters.getWidth(), 1e-3f) << at;
        EXPECT_NEAR (covered.getHeight(), (float) c.meters.getHeight(), 1e-3f) << at;
        EXPECT_EQ (f.panel.meterUnit.getWidth(), c.meters.getHeight()) << at;
        EXPECT_EQ (f.panel.meterUnit.getHeight(), c.meters.getWidth()) << at;
        // One one-pixel band along the top, however often the panel was laid out.
        EXPECT_EQ (f.panel.topLine.getBounds(), juce::Rectangle<float> (0.0f, -0.5f, (float) c.w, 1.0f)) << at;
    }
}

TEST (Tarnix_InOutRndPanel, TinySizesNeitherCrashNorGoNegative)
{
    AreaFixture f;
    for (auto [w, h] : { std::pair { 0, 0 }, { 1, 1 }, { 3, 2 }, { 10, 4 }, { 378, 26 }, { 948, 5 }, { 2, 64 } })
    {
        f.panel.setSize (w, h);
        for (auto* c : f.panel.getChildren())
            EXPECT_TRUE (c->getWidth() >= 0 && c->getHeight() >= 0) << w << " x " << h;
        EXPECT_GE (f.panel.meterArea.getWidth(), 0);
        EXPECT_GE (f.panel.lockArea.getWidth(), 0);
        (void) guitest::render (f.panel);
    }
    // An odd meter width: the unit reaches one pixel further left, never outside the panel.
    f.panel.setSize (949, 64);
    EXPECT_TRUE (f.panel.getLocalBounds().contains (f.panel.meterUnit.getBoundsInParent()));
}

// With the editor's own look, so the picture shows the panel as a user sees it.
using InOutRndPanelPictures = guitest::BaseLookAndFeelTest;

TEST_F (InOutRndPanelPictures, LeftOnlySignalLightsTheUpperMeter)
{
    AreaFixture f;
    f.panel.setSize (948, 64);
    // Full scale on the left channel, silence on the right.
    std::vector<float> loud (512, 1.0f), quiet (512, 0.0f);
    f.processor.meterLeft.copySamples (loud.data(), (int) loud.size());
    f.processor.meterRight.copySamples (quiet.data(), (int) quiet.size());
    // The meter thread analyses what was handed over; wait for that, then let both meters
    // take their level.
    for (int i = 0; i < 400 && f.processor.meterLeft.getHeldPeak() < 0.5f; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    ASSERT_GE (f.processor.meterLeft.getHeldPeak(), 0.5f);
    f.processor.meterLeft.timerCallback();
    f.processor.meterRight.timerCallback();
    ASSERT_GT (f.processor.meterLeft.getLitCount(), 0);

    const auto image = guitest::render (f.panel);
    guitest::writePng (image, "InOutRndPanel_left_only_948x64");
    // meterArea (755, 13, 170, 39): the unit is 39 wide before turning, inner width 37, split at
    // int(0.53·37) = 19, so the left meter takes rows 14..31 and the right one rows 33..51.
    const auto lit = [] (juce::Colour c) {
        return guitest::colourNear (c, juce::Colour (0xff7ebeab), 6) || guitest::colourNear (c, juce::Colour (0xfff8e58c), 6);
    };
    const auto upper = image.getClippedImage ({ 755, 15, 170, 15 });
    const auto lower = image.getClippedImage ({ 755, 35, 170, 15 });
    EXPECT_GT (guitest::countPixels (upper, lit), 200) << "the left meter is on top";
    EXPECT_EQ (guitest::countPixels (lower, lit), 0) << "the silent right meter stays dark";
    // The lit segments grow from the left end of the meter.
    const auto upperInk = guitest::inkBounds (upper, lit);
    EXPECT_LE (upperInk.getX(), 5);
}

TEST (Tarnix_InOutRndPanel, MasterControlsFollowTheirParametersBothWays)
{
    TarnixAudioProcessor processor;
    auto editor = openEditor (processor);
    auto& area = editor->mainPanel->inOutRndPanel;
    auto& apvts = processor.getValueTreeState();

    // Knobs, steps 16-18 (each with its four modulation rows).
    const char* knobIds[] = { "master_in", "master_mix", "master_out" };
    for (size_t i = 0; i < 3; ++i)
    {
        area.masterKnobs[i].knob.setValue (0.3, juce::sendNotificationSync);
        EXPECT_NEAR (normalised (apvts, knobIds[i]), 0.3f, 1e-6) << knobIds[i];
        apvts.getParameter (knobIds[i])->setValueNotifyingHost (0.8f);
        drainMessages();
        EXPECT_NEAR (area.masterKnobs[i].knob.getValue(), 0.8, 1e-6) << knobIds[i];
        auto* depth = apvts.getParameter (juce::String (knobIds[i]) + "_moddep2");
        area.masterKnobs[i].modKnob2.depthKnob.setValue (0.25, juce::sendNotificationSync);
        EXPECT_NEAR (depth->convertFrom0to1 (depth->getValue()), 0.25f, 1e-3) << knobIds[i];
    }

    // Limit and Bypass, steps 19-20: automation on the host's thread flips the toggles.
    const char* buttonIds[] = { "master_lim", "master_byp" };
    for (size_t i = 0; i < 2; ++i)
    {
        auto* param = apvts.getParameter (buttonIds[i]);
        std::thread host ([param] { param->setValueNotifyingHost (1.0f); });
        host.join();
        drainMessages();
        EXPECT_TRUE (area.masterButtons[i].getToggleState()) << buttonIds[i];
        std::thread host2 ([param] { param->setValueNotifyingHost (0.0f); });
        host2.join();
        drainMessages();
        EXPECT_FALSE (area.masterButtons[i].getToggleState()) << buttonIds[i];
        area.masterButtons[i].triggerClick();
        drainMessages();
        EXPECT_EQ (normalised (apvts, buttonIds[i]), 1.0f) << buttonIds[i] << ": a click sets the parameter";
    }

    // Range boxes, steps 21-24.
    const char* rangeIds[] = { "rnd_range_all", "rnd_range_dl", "rnd_range_amp", "rnd_range_eq" };
    for (int i = 0; i < 4; ++i)
    {
        auto& slider = area.rndPanel.rows[i]->rangeSlider;
        auto* param = apvts.getParameter (rangeIds[i]);
        slider.setValue (slider.getMinimum() + 0.5 * (slider.getMaximum() - slider.getMinimum()),
                         juce::sendNotificationSync);
        EXPECT_NEAR (param->getValue(), 0.5f, 1e-3) << rangeIds[i];
        param->setValueNotifyingHost (0.9f);
        drainMessages();
        EXPECT_NEAR (param->convertTo0to1 ((float) slider.getValue()), 0.9f, 1e-3) << rangeIds[i];
    }
    for (int i = 4; i < area.rndPanel.rows.size(); ++i)
        EXPECT_EQ (area.rndPanel.rows[i]->rangeAttachment, nullptr) << "row " << i << " stays unbound";
}

TEST (Tarnix_InOutRndPanel, LockWritesTheTreeOutsideTheUndoHistory)
{
    TarnixAudioProcessor processor;
    processor.millisecondClock = &readTestClock;
    testClockMs = 1000;
    auto editor = openEditor (processor);
    auto& lock = editor->mainPanel->inOutRndPanel.lockButton;
    // Whatever opening the editor set off has had its time.
    const auto markTimePassed = [&processor] {
        testClockMs = testClockMs + TarnixAudioProcessor::presetModifiedDelayMs;
        processor.timerCallback (TarnixAudioProcessor::jobHandOverPoll);
    };
    markTimePassed();
    processor.presetNameValue = juce::String ("Lead");
    const auto nameBefore = processor.presetNameValue.toString();
    processor.undoManager.clearUndoHistory();

    EXPECT_FALSE (lock.getToggleState());
    lock.triggerClick();
    drainMessages();
    EXPECT_TRUE (lock.getToggleState());
    EXPECT_EQ ((int) processor.uistateTree.getProperty ("masterlock"), 1);
    lock.triggerClick();
    drainMessages();
    EXPECT_EQ ((int) processor.uistateTree.getProperty ("masterlock"), 0);

    EXPECT_FALSE (processor.undoManager.canUndo()) << "no undo step";
    // The modified mark would come half a second after a change.
    markTimePassed();
    EXPECT_EQ (processor.presetNameValue.toString(), nameBefore) << "no modified mark";

    // A parameter change, on the same clock, is marked.
    processor.getValueTreeState().getParameter ("master_in")->setValueNotifyingHost (0.2f);
    markTimePassed();
    EXPECT_EQ (processor.presetNameValue.toString(), nameBefore + "*");
}

TEST (Tarnix_InOutRndPanel, LockOpensFromTheTreeAndIsRefreshedOnce)
{
    TarnixAudioProcessor processor;
    processor.uistateTree.setProperty ("masterlock", 1, nullptr);
    auto editor = openEditor (processor);
    auto& lock = editor->mainPanel->inOutRndPanel.lockButton;
    EXPECT_TRUE (lock.getToggleState()) << "shown on from the start";

    // The tree changes while open: only the delayed refresh shows it, and it writes nothing.
    int writes = 0;
    struct Counter : juce::ValueTree::Listener
    {
        int& n;
        explicit Counter (int& count) : n (count) {}
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& id) override { n += id == juce::Identifier ("masterlock"); }
    } counter (writes);
    processor.uistateTree.setProperty ("masterlock", 0, nullptr);
    processor.uistateTree.addListener (&counter);
    EXPECT_TRUE (lock.getToggleState());
    editor->refreshMasterLock();
    EXPECT_FALSE (lock.getToggleState());
    EXPECT_EQ (writes, 0);
    processor.uistateTree.removeListener (&counter);

    // The lock in a panel with no editor above it flips and writes nothing.
    AreaFixture f;
    f.processor.uistateTree.setProperty ("masterlock", 0, nullptr);
    f.panel.lockButton.triggerClick();
    drainMessages();
    EXPECT_TRUE (f.panel.lockButton.getToggleState());
    EXPECT_EQ ((int) f.processor.uistateTree.getProperty ("masterlock"), 0);
}

TEST (Tarnix_InOutRndPanel, TheDelayedRefreshShowsTheTreeAndAClosedEditorLeavesNothing)
{
    // One editor stays open, one closes at once; 1.8 s later only the open one is refreshed,
    // and nothing of the closed one is left to fire (the sanitizer build checks for leaks).
    TarnixAudioProcessor open, closed;
    open.uistateTree.setProperty ("masterlock", 1, nullptr);
    closed.uistateTree.setProperty ("masterlock", 1, nullptr);
    auto editor = openEditor (open);
    openEditor (closed).reset();
    auto& lock = editor->mainPanel->inOutRndPanel.lockButton;
    ASSERT_TRUE (lock.getToggleState());
    EXPECT_TRUE (editor->isTimerRunning (TarnixAudioProcessorEditor::timerMasterLockRefresh));

    open.uistateTree.setProperty ("masterlock", 0, nullptr);
    closed.uistateTree.setProperty ("masterlock", 0, nullptr);
    drainMessages();
    EXPECT_TRUE (lock.getToggleState()) << "the lock does not follow the tree by itself";

    juce::MessageManager::getInstance()->runDispatchLoopUntil (TarnixAudioProcessorEditor::masterLockRefreshMs + 300);
    EXPECT_FALSE (lock.getToggleState()) << "refreshed once, without a write";
    EXPECT_FALSE (editor->isTimerRunning (TarnixAudioProcessorEditor::timerMasterLockRefresh));
    EXPECT_EQ ((int) open.uistateTree.getProperty ("masterlock"), 0);
    EXPECT_EQ ((int) closed.uistateTree.getProperty ("masterlock"), 0);
}

TEST (Tarnix_InOutRndPanel, TextsAndColours)
{
    AreaFixture f;
    EXPECT_EQ (f.panel.masterKnobs[0].knob.getName(), "In");
    EXPECT_EQ (f.panel.masterKnobs[1].knob.getName(), "Mix");
    EXPECT_EQ (f.panel.masterKnobs[2].knob.getName(), "Out");
    EXPECT_EQ (f.panel.masterKnobs[0].knob.getTooltip(), "In: Sets the main input level");
    EXPECT_EQ (f.panel.masterKnobs[1].knob.getTooltip(), "Mix: Sets the dry/wet balance");
    EXPECT_EQ (f.panel.masterKnobs[2].knob.getTooltip(), "Out: Sets the main output level");
    EXPECT_EQ (f.panel.masterButtons[0].getButtonText(), "Limit");
    EXPECT_EQ (f.panel.masterButtons[0].getTooltip(), "Limiter: Turns limiter on/off");
    EXPECT_EQ (f.panel.masterButtons[1].getButtonText(), "Bypass");
    EXPECT_EQ (f.panel.masterButtons[1].getTooltip(), "Bypass: Bypass on/off");
    EXPECT_EQ (f.panel.lockButton.getTooltip(),
               "Master Control Lock: If the lock is active, the master parameter will not be changed when you load a "
               "new preset");
    EXPECT_EQ (f.panel.masterKnobs[0].layoutType, 1);
    // Slot sources 1-4 in theme 37-40.
    EXPECT_EQ (f.panel.masterKnobs[2].modKnob1.modColours[2].getARGB(), 0xffe4007fu);
    EXPECT_EQ (f.panel.masterKnobs[2].modKnob2.modColours[3].getARGB(), 0xfffcc800u);
    // Off: theme 6 darker(1.5) = 0xff7e7e77 × 0.4 per channel = (50, 50, 47).
    EXPECT_EQ (f.panel.masterButtons[1].findColour (juce::TextButton::buttonColourId).getARGB(), 0xff32322fu);

    // The panel face is theme 6. The top line, theme 6 darker(0.6) = (78, 78, 74), is a one-pixel
    // band on y = 0 stroked one pixel wide: it covers the whole top row, the randomiser's own top
    // edge (the same colour) included, and nothing below.
    const juce::Colour face (0xff7e7e77), line (0xff4e4e4a);
    // Face probes between the level lamp and the In knob.
    for (auto [w, h, faceX, faceY] : { std::tuple { 948, 64, 320, 30 }, { 1898, 128, 640, 60 } })
    {
        f.panel.setSize (w, h);
        const auto image = guitest::render (f.panel);
        const auto at = juce::String (w) + " x " + juce::String (h);
        EXPECT_TRUE (guitest::pixelIs (image, faceX, faceY, face, 0)) << at;
        for (int x = 0; x < w; ++x)
            EXPECT_TRUE (guitest::pixelIs (image, x, 0, line, 0)) << at;
        EXPECT_TRUE (guitest::pixelIs (image, (int) (0.74f * (float) w), 1, face, 0)) << at;
    }
}


TEST_F (InOutRndPanelPictures, Snapshots)
{
    {
        AreaFixture f;
        f.panel.masterButtons[0].setToggleState (true, juce::dontSendNotification);
        f.panel.lockButton.setToggleState (true, juce::dontSendNotification);
        for (auto [w, h, name] : { std::tuple { 948, 64, "InOutRndPanel_948x64" },
                                   std::tuple { 1898, 128, "InOutRndPanel_1898x128" },
                                   std::tuple { 379, 26, "InOutRndPanel_379x26" } })
        {
            f.panel.setSize (w, h);
            guitest::writePng (guitest::render (f.panel), name);
        }
    }
}
} // namespace tarnix_inoutrndpaneltest
