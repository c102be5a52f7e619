#include "engine/PluginProcessor.h"
#include "gui/editor/PluginEditor.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

// Named per file: the test files compile in batches, which share one scope.
namespace hoststatethreadtest
{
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

// A state that differs from a fresh processor's: reversed order, a lower output, a name.
juce::MemoryBlock changedState()
{
    TarnixAudioProcessor source;
    source.getValueTreeState().getParameter ("master_out")->setValueNotifyingHost (0.2f);
    source.uistateTree.setProperty ("procorder", "TB:6 5 4 3 2 1", nullptr);
    source.presetNameValue = "From the host";
    return stateOf (source);
}

juce::StringArray toolbarLabels (TarnixAudioProcessorEditor& editor)
{
    juce::StringArray labels;
    auto& toolbar = editor.mainPanel->secOrderPanel.orderBar.toolbar;
    for (int i = 0; i < toolbar.getNumItems(); ++i)
        labels.add (toolbar.getItemComponent (i)->getButtonText());
    return labels;
}

const juce::StringArray defaultOrder { "DELAY", "AMP", "WS", "EQ", "FX1", "FX2" };
const juce::StringArray reversedOrder { "FX2", "FX1", "EQ", "WS", "AMP", "DELAY" };
} // namespace

TEST (HostStateThread, AStateRestoredOffTheMessageThreadIsAppliedThere)
{
    TarnixAudioProcessor processor;
    auto editor = std::unique_ptr<TarnixAudioProcessorEditor> (
        dynamic_cast<TarnixAudioProcessorEditor*> (processor.createEditor()));
    auto* out = processor.getValueTreeState().getParameter ("master_out");
    const float outBefore = out->getValue();
    const auto state = changedState();

    juce::MemoryBlock savedMeanwhile;
    std::thread host ([&] {
        processor.setStateInformation (state.getData(), (int) state.getSize());
        // A host that saves right after restoring gets back what it gave.
        processor.getStateInformation (savedMeanwhile);
    });
    host.join();

    // Nothing of the message thread's world has moved yet.
    EXPECT_EQ (out->getValue(), outBefore);
    EXPECT_EQ (processor.uistateTree.getProperty ("procorder").toString(), "TB:1 2 3 4 5 6");
    EXPECT_NE (processor.presetNameValue.toString(), "From the host");
    EXPECT_EQ (toolbarLabels (*editor), defaultOrder);

    auto given = parse (state);
    auto saved = parse (savedMeanwhile);
    ASSERT_NE (given, nullptr);
    ASSERT_NE (saved, nullptr);
    EXPECT_TRUE (saved->isEquivalentTo (given.get(), false));
    // Saving on the message thread, too, returns the pending state.
    auto savedHere = parse (stateOf (processor));
    EXPECT_TRUE (savedHere->isEquivalentTo (given.get(), false));

    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_NEAR (out->getValue(), 0.2f, 1e-6f);
    EXPECT_EQ (processor.uistateTree.getProperty ("procorder").toString(), "TB:6 5 4 3 2 1");
    EXPECT_EQ (processor.presetNameValue.toString(), "From the host");
    EXPECT_EQ (toolbarLabels (*editor), reversedOrder);
    EXPECT_EQ (editor->mainPanel->inOutRndPanel.masterKnobs[2].knob.getValue(), out->getValue());

    // Applied: the state saved now is the live one again (and still the same content).
    const auto live = parse (stateOf (processor));
    EXPECT_EQ (live->getStringAttribute ("procorder"), "TB:6 5 4 3 2 1");
}

TEST (HostStateThread, OnTheMessageThreadAStateAppliesAtOnceAndSupersedesAPendingOne)
{
    TarnixAudioProcessor processor;
    const auto state = changedState();

    // A pending state from another thread, then a newer one on the message thread.
    TarnixAudioProcessor other;
    const auto older = stateOf (other);
    std::thread host ([&] { processor.setStateInformation (older.getData(), (int) older.getSize()); });
    host.join();

    processor.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (processor.uistateTree.getProperty ("procorder").toString(), "TB:6 5 4 3 2 1") << "at once";
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (processor.uistateTree.getProperty ("procorder").toString(), "TB:6 5 4 3 2 1")
        << "the older pending state does not come back";
    EXPECT_NEAR (processor.getValueTreeState().getParameter ("master_out")->getValue(), 0.2f, 1e-6f);
}

TEST (HostStateThread, ABadStateOffTheMessageThreadLeavesNothingPending)
{
    TarnixAudioProcessor processor;
    const auto before = stateOf (processor);
    // Our chunk framing around a foreign element, and plain junk.
    juce::XmlElement foreign ("NOTOURS");
    foreign.setAttribute ("procorder", "TB:6 5 4 3 2 1");
    juce::MemoryBlock framed;
    juce::AudioProcessor::copyXmlToBinary (foreign, framed);
    const char junk[] = "CcnK\x10\0\0\0<notours/>";
    std::thread host ([&] {
        processor.setStateInformation (framed.getData(), (int) framed.getSize());
        processor.setStateInformation (junk, (int) sizeof (junk));
    });
    host.join();
    EXPECT_TRUE (stateOf (processor) == before);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_TRUE (stateOf (processor) == before);
}

TEST (HostStateThread, AProcessorGoneBeforeTheMessageLoopRunsIsFine)
{
    const auto state = changedState();
    {
        TarnixAudioProcessor processor;
        std::thread host ([&] { processor.setStateInformation (state.getData(), (int) state.getSize()); });
        host.join();
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}
} // namespace hoststatethreadtest
