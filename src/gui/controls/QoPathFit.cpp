/*
 * Fits a path into a rectangle with one uniform scale and matching centres. fitTransform derives
 * the transform. fittedPath and fittedPathFromData apply it to a copy or to freshly loaded path
 * data. The fill helpers draw the result only when it is not empty.
 */
#include "gui/controls/QoPathFit.h"

namespace qo::gui
{
std::optional<juce::AffineTransform> fitTransform (juce::Rectangle<float> sourceBounds,
                                                   juce::Rectangle<float> target)
{
    // The negated test also rejects NaN sizes, because comparisons with NaN are false.
    if (! (sourceBounds.getWidth() > 0.0f && sourceBounds.getHeight() > 0.0f
           && target.getWidth() > 0.0f && target.getHeight() > 0.0f))
        return std::nullopt;

    // Example: fitting 100×50 bounds into a 40×40 target gives scale = min(0.4, 0.8) = 0.4,
    // producing 40×20 centred at (20,20), so y runs 10 to 30.
    const auto scale = juce::jmin (target.getWidth() / sourceBounds.getWidth(),
                                   target.getHeight() / sourceBounds.getHeight());
    const auto from = sourceBounds.getCentre();
    const auto to = target.getCentre();
    return juce::AffineTransform::translation (-from.x, -from.y)
        .scaled (scale)
        .translated (to.x, to.y);
}

juce::Path fittedPath (const juce::Path& path, juce::Rectangle<float> target)
{
    const auto transform = fitTransform (path.getBounds(), target);
    if (! transform)
        return {};
    auto fitted = path;
    fitted.applyTransform (*transform);
    return fitted;
}

juce::Path fittedPathFromData (const void* data, size_t numBytes, juce::Rectangle<float> target)
{
    juce::Path path;
    // If the data holds no shape, the path's bounds have zero size and fitting returns an empty
    // path.
    path.loadPathFromData (data, numBytes);
    return fittedPath (path, target);
}

void fillFitted (juce::Graphics& g, const juce::Path& path, juce::Rectangle<float> target)
{
    const auto fitted = fittedPath (path, target);
    if (! fitted.isEmpty())
        g.fillPath (fitted);
}

void fillFittedData (juce::Graphics& g, const void* data, size_t numBytes, juce::Rectangle<float> target)
{
    const auto fitted = fittedPathFromData (data, numBytes, target);
    if (! fitted.isEmpty())
        g.fillPath (fitted);
}
} // namespace qo::gui
