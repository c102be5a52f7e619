#pragma once

#include "gui/controls/QoMeter.h"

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

// Pictures land next to the test binary, inside the build folder, for a reviewer to open.
inline void writePng (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                            .getParentDirectory()
                            .getChildFile ("gui-snapshots");
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace metertest
