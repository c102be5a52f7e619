#pragma once

#include "gui/delaymodes/QoDelayReadoutFace.h"

// "BEAT" and "SHUFFLE" of the Groove page: the Time knob as a note length, the Shuffle knob as a
// signed percentage. Reads the page's knobs in its asynchronous update; nothing else enters.
class GrooveDelayTimeDispPanel : public QoDelayReadoutFace
{
public:
    GrooveDelayTimeDispPanel();

    void handleAsyncUpdate() override;

    static juce::String beatText (float time);
    static juce::String shuffleText (float shuffle);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GrooveDelayTimeDispPanel)
};
