#include "gui/delaymodes/DelayPageActions.h"

#include "gui/editor/PluginEditor.h"

#include <cmath>

namespace delaypage
{
void requestDelayBufferClear (juce::Component& from)
{
    if (auto* editor = from.findParentComponentOfClass<TarnixAudioProcessorEditor>())
        if (editor->pluginProcessor != nullptr)
            editor->pluginProcessor->delayData.clearRequest.store (true);
}

float delayMilliseconds (float v, float lo, float hi)
{
    const float y = std::log (lo) + (std::log (hi) - std::log (lo)) * v;
    // The [4/4] Padé approximant of exp: the low end of a range reads slightly above its minimum.
    const float p = (((y + 20.0f) * y + 180.0f) * y + 840.0f) * y + 1680.0f;
    const float q = (((y - 20.0f) * y + 180.0f) * y - 840.0f) * y + 1680.0f;
    return std::floor (p / q * 10000.0f) * 0.1f;
}

juce::String delayMillisecondsText (float v, float lo, float hi)
{
    return juce::String ((double) delayMilliseconds (v, lo, hi));
}
} // namespace delaypage
