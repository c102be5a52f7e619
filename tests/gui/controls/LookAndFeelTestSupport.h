#pragma once

#include "gui/GuiTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

// Shared by the leaf look-and-feel tests: colour shifts written out from their definitions,
// the icon fit as a formula, and an "ink" probe that isolates what one colour paints.
namespace laftest
{
// Each of R, G, B times 1/(1 + a), truncated; alpha kept.
inline juce::Colour scaledDown (juce::Colour c, float a)
{
    auto ch = [a] (int v) { return (juce::uint8) (int) ((float) v / (1.0f + a)); };
    return juce::Colour (ch (c.getRed()), ch (c.getGreen()), ch (c.getBlue()), c.getAlpha());
}

// Each of R, G, B becomes 255 − (255 − c)/(1 + a), truncated; alpha kept.
inline juce::Colour liftedUp (juce::Colour c, float a)
{
    auto ch = [a] (int v) { return (juce::uint8) (int) (255.0f - (float) (255 - v) / (1.0f + a)); };
    return juce::Colour (ch (c.getRed()), ch (c.getGreen()), ch (c.getBlue()), c.getAlpha());
}

// The proportional centred fit of a design box into a target, as a rectangle.
inline juce::Rectangle<float> fitted (juce::Rectangle<float> design, juce::Rectangle<float> target)
{
    const auto s = std::min (target.getWidth() / design.getWidth(), target.getHeight() / design.getHeight());
    return juce::Rectangle<float> (design.getWidth() * s, design.getHeight() * s).withCentre (target.getCentre());
}

// Pixels touched by a float rectangle (any coverage), as whole-pixel bounds.
inline juce::Rectangle<int> pixelsTouched (juce::Rectangle<float> r)
{
    return r.getSmallestIntegerContainer();
}

// Bounds of the pixels that differ between two renders of the same thing.
inline juce::Rectangle<int> differenceBounds (const juce::Image& a, const juce::Image& b, int tolerance = 2)
{
    int x0 = a.getWidth(), y0 = a.getHeight(), x1 = -1, y1 = -1;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (! guitest::colourNear (a.getPixelAt (x, y), b.getPixelAt (x, y), tolerance))
            {
                x0 = std::min (x0, x);
                y0 = std::min (y0, y);
                x1 = std::max (x1, x);
                y1 = std::max (y1, y);
            }
    if (x1 < 0)
        return {};
    return { x0, y0, x1 - x0 + 1, y1 - y0 + 1 };
}

inline bool sameImage (const juce::Image& a, const juce::Image& b)
{
    return a.getBounds() == b.getBounds() && differenceBounds (a, b, 0).isEmpty();
}

// Every edge of `got` within `tolerance` pixels of `expected`.
inline ::testing::AssertionResult boundsNear (juce::Rectangle<int> got, juce::Rectangle<int> expected, int tolerance = 1)
{
    const bool ok = std::abs (got.getX() - expected.getX()) <= tolerance
                    && std::abs (got.getY() - expected.getY()) <= tolerance
                    && std::abs (got.getRight() - expected.getRight()) <= tolerance
                    && std::abs (got.getBottom() - expected.getBottom()) <= tolerance;
    if (ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "ink " << got.toString() << ", expected " << expected.toString();
}
} // namespace laftest
