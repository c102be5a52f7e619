#pragma once

#include "gui/delaymodes/PmDelayTimeMap.h"
#include "gui/delaymodes/QoDelayReadoutFace.h"

#include <array>

// "TIME A" and "TIME B" of the Pm page in milliseconds: the tap time from the shared table,
// times the multiplier, times the adjustment. Reads the page's controls in its asynchronous update.
class PmDelayTimeDispPanel : public QoDelayReadoutFace
{
public:
    PmDelayTimeDispPanel();

    void handleAsyncUpdate() override;

    // Table index of a time knob's value: truncated, clamped to 0..59; not finite: 0.
    static int timeIndexOf (float knobValue);
    // Multiplier index clamped to 0..7.
    static int multiplierIndexOf (int index);
    // floor(time · 1000 · multiplier · (0.5 · adjust + 0.5)) in single precision, as "<n>ms".
    juce::String tapText (float timeKnob, int multiplierIndex, float adjust) const;

    juce::SharedResourcePointer<PmDelayTimeMap> timeMap;
    const std::array<float, 8> multipliers { 1.0f, 2.0f, 4.0f, 8.0f, 1.5f, 3.0f, 6.0f, 12.0f };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PmDelayTimeDispPanel)
};
