#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Pieces both linear-slider look-and-feels draw the same way.
namespace qo::gui::linearslider
{
// A straight line stroked `thickness` wide with curved joints and rounded ends (track and value bar).
void strokeRounded (juce::Graphics&, juce::Point<float> from, juce::Point<float> to, float thickness);

// The round thumb of diameter 2.35 × track thickness with its thin dark outline; lighter when hovered.
void drawThumb (juce::Graphics&, juce::Slider&, juce::Point<float> centre, float trackThickness, bool hovered);

// The two end labels and the centre marker in the strip along the slider's bottom edge.
void drawEndLabels (juce::Graphics&, juce::Slider&, const juce::String& left, const juce::String& right);

// Alpha of the value bar over the track.
inline constexpr juce::uint8 valueBarAlpha = 0xb2;
} // namespace qo::gui::linearslider
