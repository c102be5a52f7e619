#pragma once

#include "gui/delaymodes/QoDelayReadoutFace.h"

// LEFT and RIGHT delay times under the Simple page's time knobs, in milliseconds or, for a
// synced side, as a note length. Reads the page's controls (not the parameters) in an
// asynchronous update, so several changes give one recomputation. No tempo enters any text.
class SimpleDelayTimeDispPanel : public QoDelayReadoutFace
{
public:
    SimpleDelayTimeDispPanel() = default;

    void handleAsyncUpdate() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleDelayTimeDispPanel)
};
