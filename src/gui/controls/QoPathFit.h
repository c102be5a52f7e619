#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

// The one fitting rule of every icon and knob outline: one uniform scale (the smaller of the two
// ratios) and the centre of the path's bounds on the centre of the target.
namespace qo::gui
{
// None when the target or the source bounds have no positive width or height: such a shape is
// not drawn at all (the framework's identity fallback would paint it at design size).
std::optional<juce::AffineTransform> fitTransform (juce::Rectangle<float> sourceBounds,
                                                   juce::Rectangle<float> target);

// The path moved and scaled into the target, or an empty path when it cannot be fitted.
juce::Path fittedPath (const juce::Path& path, juce::Rectangle<float> target);

// Loads a path from the framework's path-data stream and fits it into the target.
juce::Path fittedPathFromData (const void* data, size_t numBytes, juce::Rectangle<float> target);

// Fills the fitted path in the graphics context's current colour; nothing for an empty target.
void fillFitted (juce::Graphics& g, const juce::Path& path, juce::Rectangle<float> target);
void fillFittedData (juce::Graphics& g, const void* data, size_t numBytes, juce::Rectangle<float> target);
} // namespace qo::gui
