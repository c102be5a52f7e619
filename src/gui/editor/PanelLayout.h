#pragma once

#include <juce_graphics/juce_graphics.h>

// Layout arithmetic shared by the panels: fractions are single-precision products of an
// integer size, truncated toward zero.
namespace panellayout
{
inline int part (int size, float fraction)
{
    return static_cast<int> (static_cast<float> (size) * fraction);
}

// Rectangle i of a list, or the empty rectangle past its end (the list drops empty entries).
inline juce::Rectangle<int> cell (const juce::RectangleList<int>& list, int i)
{
    return i < list.getNumRectangles() ? list.getRectangle (i) : juce::Rectangle<int>();
}
} // namespace panellayout
