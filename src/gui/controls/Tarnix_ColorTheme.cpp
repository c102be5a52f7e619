/*
 * Builds the 56-entry palette once: constant colours fill the first 48 slots, and the remaining
 * ones are derived from entry 3. getColour reads the array by index.
 */
#include "gui/controls/Tarnix_ColorTheme.h"

namespace
{
constexpr juce::uint32 fixedColours[] = {
    0xff3cb37a, 0xff050604, 0xff1b1918, 0xffcbcbbf, 0xff5c8a70, 0xff202020, 0xff7e7e77, 0xffb8b8ad,
    0xff78736f, 0xff282625, 0xffb8b8ad, 0xff5b7c7d, 0xff354849, 0xff6d6d67, 0xffb8b8ad, 0xffb8b8ad,
    0xff585552, 0xffe5e5e5, 0xff606060, 0xff8e8e88, 0xff898981, 0xff383634, 0xff54544f, 0xff020202,
    0xff999990, 0xff86867e, 0xff1a1a19, 0xff6b6b67, 0xff4c4c49, 0xff0073a8, 0xff00885a, 0xffaf0082,
    0xff72640c, 0xff00a1e9, 0xff00a968, 0xffb20c87, 0xff7e7222, 0xff00a1e9, 0xff00a968, 0xffe4007f,
    0xfffcc800, 0xffcfcfc4, 0x00909090, 0xff00a1e9, 0xffe74236, 0xffcccccc, 0xff248984, 0xffffffff
};

constexpr int numFixedColours = (int) (sizeof (fixedColours) / sizeof (fixedColours[0]));
static_assert (numFixedColours == 48, "colours 0 to 47 are constants");
} // namespace

Tarnix_ColorTheme::Tarnix_ColorTheme()
{
    for (int i = 0; i < numFixedColours; ++i)
        colours[(size_t) i] = juce::Colour (fixedColours[i]);

    // The last eight are shades of the panel background.
    const auto panel = colours[3];
    // Indices 48 to 54 are entry 3 darkened by 0.05, and index 55 is entry 3 brightened by 0.1.
    for (int i = numFixedColours; i < numColours - 1; ++i)
        colours[(size_t) i] = panel.darker (0.05f);
    colours[numColours - 1] = panel.brighter (0.1f);
}

juce::Colour Tarnix_ColorTheme::getColour (int index) const noexcept
{
    // Debug builds assert on a bad index; release builds clamp it, so −4 gives entry 0 and 60
    // gives entry 55.
    jassert (index >= 0 && index < numColours);
    return colours[(size_t) juce::jlimit (0, numColours - 1, index)];
}
