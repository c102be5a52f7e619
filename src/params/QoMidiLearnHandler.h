#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// MIDI-learn: the keys a MIDI controller may be bound to, the current bindings and the
// right-click learn popup. The plug-in takes no MIDI, so only the key list is ever built;
// nothing opens the popup, sets the learn flag or fills the bindings.
class QoMidiLearnHandler : public juce::Timer
{
public:
    QoMidiLearnHandler() = default;
    ~QoMidiLearnHandler() override = default;

    void timerCallback() override;

    // Shows the learn popup at the clicked control when its component ID, or its parent's,
    // is learnable. The popup's result changes nothing.
    virtual void handleRightClick (const juce::MouseEvent& e, juce::Rectangle<int> targetArea);

    // Appends the learnable keys. The owner calls it once, right after construction.
    void prepare();

    // The learnable key for a clicked component: its own ID, else its parent's; empty if neither.
    juce::String findLearnableKey (const juce::Component& clicked) const;

    // The popup offered for `key`: "Midi Learn", "Midi UnLearn" and the bound controller.
    juce::PopupMenu createLearnMenu (const juce::String& key) const;

    bool isLearning = false;
    juce::StringArray assignedKeys;   // position = MIDI controller number
    juce::StringArray learnableKeys;  // only searched, never indexed

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoMidiLearnHandler)
};
