/*
 * Both Dual-page delay lines in the shared readout face. A synced line shows a note length; an
 * unsynced one shows milliseconds on the range its own selector picks.
 */
#include "gui/delaymodes/DualDelayTimeDispPanel.h"

#include "gui/delaymodes/DelayTimeTexts.h"
#include "gui/delaymodes/Tarnix_DualDelayPanel.h"

DualDelayTimeDispPanel::DualDelayTimeDispPanel() : QoDelayReadoutFace ("DELAY1", "DELAY2") {}

juce::String DualDelayTimeDispPanel::lineText (float v, bool synced, int rangeIndex)
{
    if (synced)
        return getSynceDelayTimeString (v);
    const auto range = readoutTimeRange (rangeIndex);
    return delayMsText (delayTimeMsOf (v, range.lo, range.hi));
}

void DualDelayTimeDispPanel::handleAsyncUpdate()
{
    auto* page = findParentComponentOfClass<Tarnix_DualDelayPanel>();
    if (page == nullptr)
        return;

    juce::String texts[2];
    // Line n reads knob delay1 + n and toggle sync1 + n, so each line's controls sit at matching
    // offsets in the page's arrays.
    for (int n = 0; n < 2; ++n)
        texts[n] = lineText ((float) page->knobs[(size_t) (Tarnix_DualDelayPanel::delay1 + n)].knob.getValue(),
                             page->toggles[(size_t) (Tarnix_DualDelayPanel::sync1 + n)].getToggleState(),
                             page->rangeButtons[(size_t) n].getCurrentIndex());
    setValueTexts (texts[0], texts[1]);
}
