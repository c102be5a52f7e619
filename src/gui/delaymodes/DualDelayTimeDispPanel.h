#pragma once

#include "gui/delaymodes/QoDelayReadoutFace.h"

// "DELAY1" and "DELAY2" of the Dual page: each line's time in milliseconds on its own range, or
// its note length when that line is synced. Reads the page's controls in its asynchronous update.
class DualDelayTimeDispPanel : public QoDelayReadoutFace
{
public:
    DualDelayTimeDispPanel();

    void handleAsyncUpdate() override;

    // One line's text: v the knob value, rangeIndex the selector's index (clamped to 0..2).
    static juce::String lineText (float v, bool synced, int rangeIndex);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DualDelayTimeDispPanel)
};
