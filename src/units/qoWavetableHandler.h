#pragma once

#include <functional>

// Stateless factory of periodic wave shapes: phase 0..1 over one cycle in,
// level 0..1 out. Engines tabulate the shapes once when they are initialised
// and share one instance through juce::SharedResourcePointer<qoWavetableHandler>.
class qoWavetableHandler
{
public:
    using WaveFunc = std::function<float (float)>;

    // Shapes by their catalogue number 1..19; numbers without a shape
    // (5, 6, 9, 12 and anything outside) give a constant 0.
    WaveFunc getWavetableFunc (int shapeNumber) const;

    static float shape (int shapeNumber, float phase) noexcept;
};
