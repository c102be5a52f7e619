#include "gui/delaymodes/DelayBufferClear.h"

#include "gui/editor/PluginEditor.h"

bool requestDelayBufferClear (juce::Component& from)
{
    auto* editor = from.findParentComponentOfClass<TarnixAudioProcessorEditor>();
    if (editor == nullptr || editor->pluginProcessor == nullptr)
        return false;

    // The only value the delay pages hand to the audio thread; the engine resets it.
    editor->pluginProcessor->delayData.clearRequest.store (true);
    return true;
}
