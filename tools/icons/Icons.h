#pragma once

#include "Geometry.h"

#include <functional>

// The seventeen pictograms, each drawn in its own design units. The generator then maps every
// drawing's bounds (control points included) onto the icon's box, so only proportions matter here.
namespace icons
{
struct IconSpec
{
    const char* name;
    double x0, x1, y0, y1; // the bounds box the drawing is mapped onto
    int subPaths;          // the picture's parts: one per contour
    std::function<Shape()> draw;
};

const std::vector<IconSpec>& allIcons();
} // namespace icons
