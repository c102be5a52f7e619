#include "gui/delaymodes/DelayTimeTexts.h"

#include <array>
#include <cmath>

namespace
{
const std::array<const char*, 28> noteLengthTexts { "4/1",  "2/1D", "4/1T",  "2/1",  "1/1D",  "2/1T",  "1/1",
                                                     "1/2D", "1/1T", "1/2",   "1/4D", "1/2T",  "1/4",   "1/8D",
                                                     "1/4T", "1/8",  "1/16D", "1/8T", "1/16",  "1/32D", "1/16T",
                                                     "1/32", "1/64D", "1/32T", "1/64", "1/128D", "1/64T", "1/128" };
} // namespace

juce::String getSynceDelayTimeString (float x)
{
    // 27.9999f is 0x41DFFFCC. The index is decided on the float: casting NaN, an infinity or a
    // huge product to int first would be undefined.
    const float index = 27.0f - std::floor (x * 27.9999f + 0.0f);
    if (! (index >= 0.0f && index <= 27.0f))
        return {};
    return noteLengthTexts[(size_t) (int) index];
}

float delayTimeMsOf (float v, float lo, float hi)
{
    const float logLo = std::log (lo);
    const float y = logLo + (std::log (hi) - logLo) * v;
    const float p = (((y + 20.0f) * y + 180.0f) * y + 840.0f) * y + 1680.0f;
    const float q = (((y - 20.0f) * y + 180.0f) * y - 840.0f) * y + 1680.0f;
    const float e = p / q;
    return std::floor (e * 10000.0f) * 0.1f;
}

DelayTimeRange readoutTimeRange (int rangeIndex)
{
    // 0.0299 and 3.2001 s, not the engine's 0.03 and 3.2: the readout keeps its own ends.
    static const std::array<DelayTimeRange, 3> ranges { { { 0.0299f, 0.3f }, { 0.1f, 1.0f }, { 0.8f, 3.2001f } } };
    return ranges[(size_t) juce::jlimit (0, 2, rangeIndex)];
}

juce::String delayMsText (float ms)
{
    return juce::String ((double) ms);
}
