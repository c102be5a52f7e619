/*
 * Maps a shape number and a phase to a level through one switch. getWavetableFunc only wraps that
 * static function in a lambda that captures the number by value, so the returned function keeps no
 * reference to the handler.
 */
#include "units/qoWavetableHandler.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace
{
constexpr float twoPi = 6.2831855f;
constexpr float fourPi = 12.566371f;
constexpr double sCurveScale = 3.482202253184496; // 0.5 / 0.5^2.8: the S-curves pass 0.5 at the centre

float bump (float x) noexcept
{
    // Zero at x = 0 and x = 1 (0.46 − 0.5 + 0.04) and 1 at x = 0.5 (0.46 + 0.5 + 0.04).
    return 0.46f - 0.5f * std::cos (twoPi * x) + 0.04f * std::cos (fourPi * x);
}

float triangle (float x) noexcept
{
    const float t = 2.0f * x;
    return t <= 1.0f ? t : 2.0f - t;
}
} // namespace

float qoWavetableHandler::shape (int n, float x) noexcept
{
    switch (n)
    {
        case 1: return juce::jlimit (0.0f, 1.0f, bump (x));
        // Shifted half a cycle: 1 at x = 0 and 0 at x = 0.5, with no clamp.
        case 2: return bump (x + 0.5f);
        case 3: return triangle (x);
        case 4:
        {
            float u = x + 0.5f;
            // The wrap makes x = 0 start at the triangle's peak: x = 0 gives u = 0.5 and level 1.
            if (u >= 1.0f)
                u -= 1.0f;
            return triangle (u);
        }
        case 7: return x;
        case 8:
        {
            const double d = x;
            return (float) (d < 0.5 ? sCurveScale * std::pow (d, 2.8) : 1.0 - sCurveScale * std::pow (1.0 - d, 2.8));
        }
        case 10: return 1.0f - x;
        case 11:
        {
            const double d = x;
            return (float) (d < 0.5 ? 1.0 - sCurveScale * std::pow (d, 2.8) : sCurveScale * std::pow (1.0 - d, 2.8));
        }
        case 13:
        {
            const double d = x;
            // Three joined lines: the level rises to 0.65 at d = 0.35, falls to 0.35 at d = 0.65,
            // then rises to 1 at d = 1.
            return (float) (d < 0.35 ? 1.85714 * d : d < 0.65 ? 1.0 - d : 1.85714 * d - 0.85714);
        }
        case 14:
        {
            const double d = x;
            return (float) (d < 0.35 ? 1.0 - 1.85714 * d : d < 0.65 ? d : 1.85714 - 1.85714 * d);
        }
        case 15:
        {
            const float a = std::atan (100.0f * std::sin (twoPi * (x + 0.5f)));
            // 2·a·0.31831 spans about −1..1. sin(2π(x + 0.5)) equals −sin(2πx), so the level sits
            // near 0 in the first half and near 1 in the second.
            return juce::jlimit (0.0f, 1.0f, 0.5f + 0.5f * (2.0f * a * 0.31831f));
        }
        case 16: return x <= 0.5f ? 1.0f : 0.0f;
        case 17: return 1.0f;
        case 18: return x <= 0.333333f ? 0.0f : x <= 0.666666f ? 0.5f : 1.0f;
        case 19: return x <= 0.25f ? 0.0f : x <= 0.5f ? 0.333333f : x <= 0.75f ? 0.666666f : 1.0f;
        default: return 0.0f;
    }
}

qoWavetableHandler::WaveFunc qoWavetableHandler::getWavetableFunc (int shapeNumber) const
{
    return [shapeNumber] (float x) { return shape (shapeNumber, x); };
}
