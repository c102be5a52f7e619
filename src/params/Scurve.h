#pragma once

#include <juce_dsp/juce_dsp.h>

// Three S-shaped curves over 0..1 that bend modulation depths. One shared,
// read-only instance: hold it through juce::SharedResourcePointer<Scurve>.
class Scurve
{
public:
    Scurve();

    static constexpr int numPoints = 512;

    // table 0: 3x^2.3 - 2x^3.3, table 1: 3x^3.1 - 2x^4.5, table 2: 3x^3.8 - 2x^5.2
    juce::dsp::LookupTableTransform<float> table0, table1, table2;

    const juce::dsp::LookupTableTransform<float>& table (int index) const noexcept;

    // Depth d in -1..1 bent by table `index`, sign kept: 0 -> 0, d > 0 -> T(d), d < 0 -> -T(-d).
    float mapDepth (float depth, int index = 0) const noexcept;
};
