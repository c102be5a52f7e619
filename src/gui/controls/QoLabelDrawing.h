#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Drawing steps shared by the label look-and-feels.
namespace qo::gui::label
{
inline void fillBackground (juce::Graphics& g, const juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
}

// One line of the label's text in the named typeface at a font height of `heightFactor` × h.
inline void drawText (juce::Graphics& g, const juce::Label& label, const juce::String& typeface, float heightFactor,
                      juce::Justification justification)
{
    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (juce::Font (typeface, heightFactor * (float) label.getHeight(), juce::Font::bold));
    g.drawFittedText (label.getText(), label.getLocalBounds(), justification, 1, 0.5f);
}

// The icons' box: one pixel inside the label's edges.
inline juce::Rectangle<float> iconArea (const juce::Label& label)
{
    return { 1.0f, 1.0f, (float) juce::jmax (0, label.getWidth() - 2), (float) juce::jmax (0, label.getHeight() - 2) };
}
} // namespace qo::gui::label
