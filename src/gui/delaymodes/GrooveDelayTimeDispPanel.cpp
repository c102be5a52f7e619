/*
 * The Groove page's two readouts: the Time knob as one of sixteen note lengths, and the Shuffle
 * knob as a signed whole percentage. Both come from the page above on each asynchronous update.
 */
#include "gui/delaymodes/GrooveDelayTimeDispPanel.h"

#include "gui/delaymodes/DelayPageParts.h"
#include "gui/delaymodes/Tarnix_GrooveDelayPanel.h"

#include <cmath>

GrooveDelayTimeDispPanel::GrooveDelayTimeDispPanel() : QoDelayReadoutFace ("BEAT", "SHUFFLE") {}

juce::String GrooveDelayTimeDispPanel::beatText (float time)
{
    return delaypage::beatNoteText (time);
}

juce::String GrooveDelayTimeDispPanel::shuffleText (float shuffle)
{
    // Shuffle 0 maps to −100, 0.5 to 0 and 1 to +100; 0.75 gives 50 and reads "+50%".
    const float s = shuffle * 200.0f - 100.0f;
    // Truncated toward zero, so −0.7 reads "0%" and 0.2 "+0%". The knob keeps s within ±100.
    const int n = std::isfinite (s) ? (int) juce::jlimit (-1.0e6f, 1.0e6f, s) : 0;
    return (s > 0.0f ? "+" : "") + juce::String (n) + "%";
}

void GrooveDelayTimeDispPanel::handleAsyncUpdate()
{
    auto* page = findParentComponentOfClass<Tarnix_GrooveDelayPanel>();
    if (page == nullptr)
        return;

    setValueTexts (beatText ((float) page->knobs[Tarnix_GrooveDelayPanel::time].knob.getValue()),
                   shuffleText ((float) page->knobs[Tarnix_GrooveDelayPanel::shuffle].knob.getValue()));
}
