#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The editor's one palette. Everybody holds it through a
// juce::SharedResourcePointer<Tarnix_ColorTheme>; the values never change after construction,
// so any thread may read them.
class Tarnix_ColorTheme
{
public:
    static constexpr int numColours = 56;

    Tarnix_ColorTheme();

    // Colour by palette index 0 to 55; an index outside the palette gives the nearest entry.
    juce::Colour getColour (int index) const noexcept;

private:
    std::array<juce::Colour, numColours> colours;

    JUCE_DECLARE_NON_COPYABLE (Tarnix_ColorTheme)
};
