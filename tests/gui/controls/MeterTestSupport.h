#pragma once

#include "gui/controls/QoMeter.h"
#include "gui/GuiTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace metertest
{
inline std::vector<float> constantBlock (int numSamples, float value)
{
    return std::vector<float> ((size_t) numSamples, value);
}

// One audio block followed by one meter-thread slice.
inline void feed (QoMeter& meter, const std::vector<float>& block)
{
    meter.copySamples (block.data(), (int) block.size());
    meter.useTimeSlice();
}

// A new meter has its cleared buffer flagged; one slice consumes it (two empty windows).
inline void settle (QoMeter& meter)
{
    meter.useTimeSlice();
}

} // namespace metertest
