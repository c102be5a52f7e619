/*
 * The Pm page's two tap-time readouts. Each tap turns its time knob into an entry of the shared
 * time table, scales it by the page's multiplier and adjustment, and shows whole milliseconds.
 * Both taps read the one multiplier selector and the one Adj knob.
 */
#include "gui/delaymodes/PmDelayTimeDispPanel.h"

#include "gui/delaymodes/Tarnix_PmDelayPanel.h"

#include <cmath>

PmDelayTimeDispPanel::PmDelayTimeDispPanel() : QoDelayReadoutFace ("TIME A", "TIME B") {}

int PmDelayTimeDispPanel::timeIndexOf (float knobValue)
{
    if (! std::isfinite (knobValue))
        return 0;
    // The knob value itself, not scaled: a 0..1 knob reaches entries 0 and 1 only.
    return (int) juce::jlimit (0.0f, (float) (PmDelayTimeMap::numTimes - 1), knobValue);
}

int PmDelayTimeDispPanel::multiplierIndexOf (int index)
{
    return juce::jlimit (0, 7, index);
}

juce::String PmDelayTimeDispPanel::tapText (float timeKnob, int multiplierIndex, float adjust) const
{
    // Adjust 0 halves the time and 1 keeps it whole; with multiplier index 4 (×1.5) and adjust 0,
    // the scale is 0.75.
    const float factor = 0.5f * adjust + 0.5f;
    // floor runs after all the single-precision products, so the readout drops any fraction rather
    // than rounding it.
    const float ms = std::floor (timeMap->timeAt (timeIndexOf (timeKnob)) * 1000.0f
                                 * multipliers[(size_t) multiplierIndexOf (multiplierIndex)] * factor);
    return juce::String ((double) ms) + "ms";
}

void PmDelayTimeDispPanel::handleAsyncUpdate()
{
    auto* page = findParentComponentOfClass<Tarnix_PmDelayPanel>();
    if (page == nullptr)
        return;

    // The multiplier index and the adjustment are read once and applied to both taps.
    const int k = page->timeMulButton.getCurrentIndex();
    const auto a = (float) page->knobs[Tarnix_PmDelayPanel::timeA].knob.getValue();
    const auto j = (float) page->knobs[Tarnix_PmDelayPanel::adj].knob.getValue();
    const auto b = (float) page->knobs[Tarnix_PmDelayPanel::timeB].knob.getValue();
    setValueTexts (tapText (a, k, j), tapText (b, k, j));
}
