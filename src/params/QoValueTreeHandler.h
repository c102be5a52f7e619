#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "params/Tarnix_ParamProfile.h"

#include <atomic>

// The parameter tree, undo manager, parameter table and non-parameter state tree of
// the processor. Exists only as a base of the processor (through QoParamBase).
class QoValueTreeHandler
{
public:
    explicit QoValueTreeHandler (juce::AudioProcessor& processor);
    virtual ~QoValueTreeHandler();

    virtual juce::AudioProcessorValueTreeState& getValueTreeState() = 0;

    // Sets host parameter row `index` to a plain value in the row's own units and
    // notifies the host; the tree's listeners run synchronously on this thread.
    void setValueToValueTree (int index, float value);

    bool getMasterLockState() const;
    // 0: the effect-type option, any other value: the modulation option.
    bool getRndOptState (int optionIndex) const;

    juce::AudioProcessorValueTreeState valueTreeState;
    juce::UndoManager undoManager;
    Tarnix_ParamProfile paramProfile;
    const juce::Array<float>& paramDefaults { paramProfile.paramDefaults };
    // Read by the parameter dispatch, which host automation may run on its own thread.
    std::atomic<bool> paramStateReady { false };
    juce::StringArray hostParamIds;
    juce::ValueTree uistateTree;
    juce::ValueTree wsshapeTree;
    juce::CriticalSection paramLock;

protected:
    // Current plain value of a row, as the parameter tree holds it.
    float getRowValue (int index) const;

private:
    bool readUiStateFlag (const juce::Identifier& property) const;

    JUCE_DECLARE_NON_COPYABLE (QoValueTreeHandler)
};
