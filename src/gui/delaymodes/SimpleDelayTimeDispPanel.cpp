#include "gui/delaymodes/SimpleDelayTimeDispPanel.h"

#include "gui/delaymodes/DelayTimeTexts.h"
#include "gui/delaymodes/Tarnix_SimpleDelayPanel.h"

#include <cmath>

void SimpleDelayTimeDispPanel::handleAsyncUpdate()
{
    auto* page = findParentComponentOfClass<Tarnix_SimpleDelayPanel>();
    if (page == nullptr)
        return;

    // The selector's index is 0..2 as built; limited here so no value can read past the table.
    const auto range = readoutTimeRange (juce::jlimit (0, 2, page->timeRangeSelector.getCurrentIndex()));
    const bool unlinked = page->unlinkToggle.getToggleState();
    const bool syncL = page->syncLToggle.getToggleState();
    const bool syncR = page->syncRToggle.getToggleState();
    const bool pingPong = page->pingPongToggle.getToggleState();
    const auto timeL = (float) page->timeLKnob.knob.getValue();
    const auto timeR = (float) page->timeRKnob.knob.getValue();
    const auto offset = (float) page->offsetKnob.knob.getValue();

    const float msL = delayTimeMsOf (timeL, range.lo, range.hi);
    const juce::String left = syncL ? getSynceDelayTimeString (timeL) : delayMsText (msL);

    juce::String right;
    if (unlinked)
        right = syncR ? getSynceDelayTimeString (timeR) : delayMsText (delayTimeMsOf (timeR, range.lo, range.hi));
    else if (syncL)
        right = left;
    else
    {
        // A straight 0.7 … 1.3 × left, not the engine's offset curve. 0.59999996f is 0x3F199999:
        // at Offset 0.5 the product plus 0.7f is an exact tie that rounds to 1.0f in float.
        const float factor = offset * 0.59999996f + 0.7f;
        const float base = pingPong ? msL + msL : msL;
        right = delayMsText (std::floor (factor * base * 10.0f) * 0.1f);
    }

    setValueTexts (left, right);
}
