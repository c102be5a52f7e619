/*
 * Builds three lookup tables of the curve 3x^e1 - 2x^e2 over 0 to 1, each with its own pair of
 * exponents, and maps a signed depth through one of them. Each curve gives 0 at x = 0 and 3 - 2 =
 * 1 at x = 1. A negative depth is mapped by its magnitude and then negated, so the sign is kept.
 */
#include "params/Scurve.h"

#include <cmath>

namespace
{
void buildCurve (juce::dsp::LookupTableTransform<float>& table, float e1, float e2)
{
    // Evaluated in single precision, as the stored depths were tuned with.
    table.initialise ([e1, e2] (float x) { return 3.0f * std::pow (x, e1) - 2.0f * std::pow (x, e2); },
                      0.0f, 1.0f, (size_t) Scurve::numPoints);
}
} // namespace

Scurve::Scurve()
{
    buildCurve (table0, 2.3f, 3.3f);
    buildCurve (table1, 3.1f, 4.5f);
    buildCurve (table2, 3.8f, 5.2f);
}

const juce::dsp::LookupTableTransform<float>& Scurve::table (int index) const noexcept
{
    switch (index)
    {
        case 1: return table1;
        case 2: return table2;
        // Any index other than 1 or 2 uses the first table.
        default: return table0;
    }
}

float Scurve::mapDepth (float depth, int index) const noexcept
{
    if (depth > 0.0f)
        return table (index).processSample (depth);
    if (depth < 0.0f)
        return -table (index).processSample (-depth);
    return 0.0f;
}
