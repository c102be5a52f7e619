#include "engine/MessageThreadStall.h"
#include "engine/PluginProcessor.h"
#include "engine/ProcessorTestSupport.h"
#include "gui/GuiTestSupport.h"
#include "gui/editor/PluginEditor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

// Named per file: the test files compile in batches, which share one scope.
namespace hoststatethreadtest
{
using tarnix::test::onHostThread;
using tarnix::test::rawValues;

// A host restores and saves on a thread of its own (on Linux, JUCE's wrappers run the plug-in's
// message thread apart from the host's threads). Meanwhile this thread runs the message loop:
// timers, an open editor's timers and repaints keep going.
namespace
{
juce::MemoryBlock stateOf (TarnixAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

std::unique_ptr<juce::XmlElement> parse (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

juce::MemoryBlock chunkOf (const juce::XmlElement& element)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (element, block);
    return block;
}

// A saved state with every parameter at random, a name, a reversed order and the options set.
struct SavedState
{
    juce::MemoryBlock chunk;
    std::vector<float> values;
};

SavedState randomState (int seed, int masterLock, const juce::String& name)
{
    TarnixAudioProcessor source;
    juce::Random rng (seed);
    for (auto* param : source.getParameters())
        param->setValueNotifyingHost (rng.nextFloat());
    source.uistateTree.setProperty ("procorder", "TB:6 5 4 3 2 1", nullptr);
    source.uistateTree.setProperty ("masterlock", masterLock, nullptr);
    source.uistateTree.setProperty ("rndopt_fxtyp", masterLock, nullptr);
    source.uistateTree.setProperty ("rndopt_mod", masterLock, nullptr);
    source.presetNameValue = name;
    return { stateOf (source), rawValues (source) };
}

// What a host sees at the moment its restore call returns.
struct SeenByHost
{
    std::vector<float> values;
    std::unique_ptr<juce::XmlElement> saved;
    bool windowOpen = true;
};

SeenByHost restoreOnHostThread (TarnixAudioProcessor& p, const juce::MemoryBlock& chunk)
{
    SeenByHost seen;
    onHostThread ([&] {
        p.setStateInformation (chunk.getData(), (int) chunk.getSize());
        seen.values = rawValues (p);
        seen.windowOpen = p.initialRestore.load();
        seen.saved = parse (stateOf (p));
    });
    return seen;
}

juce::StringArray toolbarLabels (TarnixAudioProcessorEditor& editor)
{
    juce::StringArray labels;
    auto& toolbar = editor.mainPanel->secOrderPanel.orderBar.toolbar;
    for (int i = 0; i < toolbar.getNumItems(); ++i)
        labels.add (toolbar.getItemComponent (i)->getButtonText());
    return labels;
}

const juce::StringArray reversedOrder { "FX2", "FX1", "EQ", "WS", "AMP", "DELAY" };
} // namespace

TEST (HostStateThread, ARestoreIsInForceWhenTheHostsCallReturns)
{
    const auto state = randomState (11, 0, "From the host");
    for (const bool withEditor : { false, true })
    {
        SCOPED_TRACE (withEditor ? "editor open" : "no editor");
        TarnixAudioProcessor processor;
        std::unique_ptr<TarnixAudioProcessorEditor> editor;
        if (withEditor)
            editor.reset (dynamic_cast<TarnixAudioProcessorEditor*> (processor.createEditor()));

        const auto seen = restoreOnHostThread (processor, state.chunk);
        EXPECT_EQ (seen.values, state.values);
        ASSERT_NE (seen.saved, nullptr);
        EXPECT_TRUE (seen.saved->isEquivalentTo (parse (state.chunk).get(), false));

        // The message thread's side is in place as well, before its loop has run again.
        EXPECT_EQ (processor.uistateTree.getProperty ("procorder").toString(), "TB:6 5 4 3 2 1");
        EXPECT_EQ (processor.procOrderData.orderText, "TB:6 5 4 3 2 1");
        EXPECT_EQ (processor.presetNameValue.toString(), "From the host");
        if (editor != nullptr)
        {
            EXPECT_EQ (toolbarLabels (*editor), reversedOrder);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
            auto* out = processor.getValueTreeState().getParameter ("master_out");
            EXPECT_EQ (editor->mainPanel->inOutRndPanel.masterKnobs[2].knob.getValue(), out->getValue());
        }
    }
}

TEST (HostStateThread, ASaveRightAfterAHostRestoreReturnsTheSanitisedState)
{
    // Every row unreadable as a number: each restores as 0, which is what a message-thread
    // restore of zeros gives.
    const char* bad[] = { "nan", "inf", "-inf", "abc" };
    TarnixAudioProcessor reference;
    reference.timerCallback (TarnixAudioProcessor::jobFirstRestoreWindowEnd);
    juce::XmlElement given ("TARNIXFREE"), zeros ("TARNIXFREE");
    for (int row = 0; row < reference.hostParamIds.size(); ++row)
    {
        given.setAttribute (reference.hostParamIds[row], bad[row % 4]);
        zeros.setAttribute (reference.hostParamIds[row], 0);
    }
    reference.loadStateFromXML (&zeros, false);
    const auto expected = parse (stateOf (reference));

    TarnixAudioProcessor processor;
    const auto seen = restoreOnHostThread (processor, chunkOf (given));
    ASSERT_NE (seen.saved, nullptr);
    for (const auto& id : reference.hostParamIds)
    {
        SCOPED_TRACE (id);
        const auto text = seen.saved->getStringAttribute (id);
        EXPECT_TRUE (std::isfinite (text.getDoubleValue()) && text.containsOnly ("0123456789.-+e")) << text;
        EXPECT_EQ (text, expected->getStringAttribute (id));
    }
    EXPECT_EQ (seen.values, rawValues (reference));
}

TEST (HostStateThread, FirstRestoreWindowAndMasterLockHoldForHostRestores)
{
    // The first restore takes over the stored lock and options and every row; a later one keeps
    // them, and under the lock it keeps rows past 83 (ducker, master, randomiser ranges).
    constexpr int lastUnlocked = 83;
    const auto locked = randomState (21, 1, "Locked");
    const auto unlocked = randomState (22, 0, "Unlocked");

    TarnixAudioProcessor processor;
    const auto first = restoreOnHostThread (processor, locked.chunk);
    EXPECT_FALSE (first.windowOpen) << "the first load closes the window";
    EXPECT_EQ (first.values, locked.values);
    ASSERT_NE (first.saved, nullptr);
    for (auto* option : { "masterlock", "rndopt_fxtyp", "rndopt_mod" })
        EXPECT_EQ (first.saved->getIntAttribute (option), 1) << option;

    const auto second = restoreOnHostThread (processor, unlocked.chunk);
    ASSERT_EQ (second.values.size(), locked.values.size());
    for (size_t row = 0; row < second.values.size(); ++row)
        EXPECT_EQ (second.values[row], (int) row <= lastUnlocked ? unlocked.values[row] : locked.values[row])
            << processor.hostParamIds[(int) row];
    ASSERT_NE (second.saved, nullptr);
    for (auto* option : { "masterlock", "rndopt_fxtyp", "rndopt_mod" })
        EXPECT_EQ (second.saved->getIntAttribute (option), 1) << option;
    EXPECT_EQ (second.saved->getStringAttribute ("presetName"), "Unlocked");
}

TEST (HostStateThread, ABadStateOnAHostThreadChangesNothing)
{
    TarnixAudioProcessor processor;
    processor.timerCallback (TarnixAudioProcessor::jobFirstRestoreWindowEnd);
    const auto before = stateOf (processor);
    // Our chunk framing around a foreign element, and plain junk.
    juce::XmlElement foreign ("NOTOURS");
    foreign.setAttribute ("procorder", "TB:6 5 4 3 2 1");
    const auto framed = chunkOf (foreign);
    const char junk[] = "CcnK\x10\0\0\0<notours/>";
    juce::MemoryBlock savedAfter;
    onHostThread ([&] {
        processor.setStateInformation (framed.getData(), (int) framed.getSize());
        processor.setStateInformation (junk, (int) sizeof (junk));
        processor.getStateInformation (savedAfter);
    });
    EXPECT_TRUE (savedAfter == before);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_TRUE (stateOf (processor) == before);
}

// A host's UI thread, which is our message thread once an editor is attached, may wait for the
// very thread that restores or saves (a project loader it joins). Neither call may wait for the
// lock for ever: the restore is kept for a save and in force once the message thread runs again.
TEST (HostStateThread, CallsWhileTheMessageThreadWaitsForTheHostsThreadReturn)
{
    const auto state = randomState (51, 0, "While waiting");
    TarnixAudioProcessor processor;
    processor.timerCallback (TarnixAudioProcessor::jobFirstRestoreWindowEnd);
    const auto before = rawValues (processor);

    // Runs fn on a host thread while this thread waits for it without running its loop. Gives
    // the loop back only when fn has not returned long past the wait's bound, so that a call
    // that never gives up fails the test instead of hanging it.
    const auto whileMessageThreadWaits = [] (const std::function<void()>& fn) {
        std::atomic<bool> done { false };
        std::thread host ([&] {
            fn();
            done = true;
        });
        const auto giveUp = std::chrono::steady_clock::now() + MessageThreadStall::messageLockWait * 15;
        while (! done.load() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        const bool returned = done.load();
        while (! done.load())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        host.join();
        return returned;
    };

    juce::MemoryBlock savedMeanwhile;
    std::vector<float> valuesMeanwhile;
    ASSERT_TRUE (whileMessageThreadWaits ([&] {
        processor.setStateInformation (state.chunk.getData(), (int) state.chunk.getSize());
        valuesMeanwhile = rawValues (processor);
        processor.getStateInformation (savedMeanwhile);
    })) << "the restore waited for a message thread that waits for it";
    EXPECT_EQ (valuesMeanwhile, before);
    EXPECT_TRUE (savedMeanwhile == state.chunk) << "a save meanwhile returns the host's state";

    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (rawValues (processor), state.values);
    EXPECT_EQ (processor.presetNameValue.toString(), "While waiting");

    // A save alone, with nothing pending, gives up its wait as well and returns the state in force.
    juce::MemoryBlock saved;
    ASSERT_TRUE (whileMessageThreadWaits ([&] { processor.getStateInformation (saved); }))
        << "the save waited for a message thread that waits for it";
    const auto savedElement = parse (saved);
    ASSERT_NE (savedElement, nullptr);
    EXPECT_TRUE (savedElement->isEquivalentTo (parse (state.chunk).get(), false));
}

// When the message loop is stopping no lock will ever be handed over: the restore returns at
// once and keeps the state for a save. Run in a child process, since the loop cannot restart.
TEST (HostStateThreadDeathTest, WithTheMessageLoopStoppingARestoreReturnsAndIsKeptForASave)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            const auto state = randomState (31, 0, "Kept");
            TarnixAudioProcessor processor;
            const auto before = rawValues (processor);
            juce::MessageManager::getInstance()->stopDispatchLoop();
            juce::MemoryBlock saved;
            std::thread host ([&] {
                processor.setStateInformation (state.chunk.getData(), (int) state.chunk.getSize());
                processor.getStateInformation (saved);
            });
            host.join();
            const bool ok = saved == state.chunk && rawValues (processor) == before;
            std::_Exit (ok ? 0 : 1);
        },
        ::testing::ExitedWithCode (0), "");
}

// Under ThreadSanitizer: restores and saves on a host thread while an editor is on screen and
// the audio thread runs; every restore is whole at its return.
TEST (HostStateThread, RestoresBesideAnOpenEditorAndTheAudioThread)
{
    ASSERT_TRUE (guitest::requireDisplay());
    const SavedState states[] = { randomState (41, 0, "First"), randomState (42, 0, "Second") };

    TarnixAudioProcessor processor;
    auto editor = std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditor());
    editor->addToDesktop (0);
    editor->setVisible (true);
    const tarnix::test::RunningAudioThread audio (processor);

    int whole = 0;
    constexpr int restores = 20;
    onHostThread ([&] {
        for (int i = 0; i < restores; ++i)
        {
            const auto& state = states[i % 2];
            processor.setStateInformation (state.chunk.getData(), (int) state.chunk.getSize());
            const auto saved = parse (stateOf (processor));
            if (rawValues (processor) == state.values && saved != nullptr
                && saved->isEquivalentTo (parse (state.chunk).get(), false))
                ++whole;
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    });
    juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
    EXPECT_EQ (whole, restores);
    EXPECT_EQ (processor.presetNameValue.toString(), "Second");
    editor->removeFromDesktop();
}
} // namespace hoststatethreadtest
