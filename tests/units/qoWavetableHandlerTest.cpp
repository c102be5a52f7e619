/*
 * Checks the numbered wavetable shape functions against fixed points and written formulas. The
 * point checks go through the shared handler's getWavetableFunc, and the formula checks call the
 * static shape function directly.
 */
#include "units/qoWavetableHandler.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>

TEST (qoWavetableHandler, ShapesAtGivenPoints)
{
    // Each case holds a shape number, an input, the expected value and a tolerance. A tolerance of
    // 0 demands an exact match, and shapes 5 and 99 at 0.5 expect 0.
    struct Case { int shape; float x; float expected; float tolerance; };
    const Case cases[] = {
        { 1, 0.0f, 0.0f, 1e-6f },      { 1, 0.5f, 1.0f, 1e-6f },      { 1, 0.25f, 0.42f, 1e-6f },
        { 2, 0.0f, 1.0f, 1e-6f },      { 2, 0.5f, 0.0f, 1e-6f },
        { 3, 0.25f, 0.5f, 0.0f },      { 3, 0.5f, 1.0f, 0.0f },       { 3, 0.75f, 0.5f, 0.0f },
        { 4, 0.0f, 1.0f, 0.0f },       { 4, 0.25f, 0.5f, 0.0f },      { 4, 0.5f, 0.0f, 0.0f },
        { 7, 0.3f, 0.3f, 0.0f },       { 10, 0.3f, 0.7f, 1e-7f },
        { 8, 0.5f, 0.5f, 1e-6f },      { 8, 0.25f, 0.0718f, 1e-4f },  { 11, 0.25f, 0.9282f, 1e-4f },
        { 13, 0.35f, 0.65f, 1e-5f },   { 13, 0.65f, 0.35f, 1e-5f },   { 13, 1.0f, 1.0f, 1e-5f },
        { 14, 0.35f, 0.35f, 1e-5f },   { 14, 0.5f, 0.5f, 1e-6f },
        { 15, 0.25f, 0.0032f, 1e-4f }, { 15, 0.75f, 0.9968f, 1e-4f },
        { 16, 0.5f, 1.0f, 0.0f },      { 16, 0.51f, 0.0f, 0.0f },     { 17, 0.9f, 1.0f, 0.0f },
        { 18, 0.333333f, 0.0f, 0.0f }, { 18, 0.5f, 0.5f, 0.0f },      { 18, 0.7f, 1.0f, 0.0f },
        { 19, 0.75f, 0.666666f, 0.0f }, { 19, 0.5f, 0.333333f, 0.0f }, { 19, 0.76f, 1.0f, 0.0f },
        { 5, 0.5f, 0.0f, 0.0f },       { 99, 0.5f, 0.0f, 0.0f },
    };

    // SharedResourcePointer reuses one handler instance while any pointer to it exists.
    juce::SharedResourcePointer<qoWavetableHandler> handler;
    for (const auto& c : cases)
        EXPECT_NEAR (handler->getWavetableFunc (c.shape) (c.x), c.expected, c.tolerance) << "#" << c.shape << " at " << c.x;
}

// The S-curves and zigzags against their written formulas across the cycle.
TEST (qoWavetableHandler, CurvesFollowTheirFormulas)
{
    for (int i = 0; i <= 100; ++i)
    {
        const double x = i / 100.0;
        // Each half of the S-curve is a power-2.8 curve, and the halves meet at (0.5, 0.5). For
        // example, x = 0.25 gives 0.5 * 0.5^2.8 ≈ 0.0718, the value in the table above.
        const double s = x < 0.5 ? 0.5 * std::pow (2.0 * x, 2.8) : 1.0 - 0.5 * std::pow (2.0 * (1.0 - x), 2.8);
        EXPECT_NEAR (qoWavetableHandler::shape (8, (float) x), s, 1e-6) << x;
        EXPECT_NEAR (qoWavetableHandler::shape (11, (float) x), 1.0 - s, 1e-6) << x;
        // The zigzag rises with slope 13/7 to 0.65 at x = 0.35, falls as 1 - x to 0.35 at x =
        // 0.65, then rises to 1 at x = 1, so the pieces join.
        const double zig = x < 0.35 ? 13.0 / 7.0 * x : x < 0.65 ? 1.0 - x : 13.0 / 7.0 * x - 6.0 / 7.0;
        EXPECT_NEAR (qoWavetableHandler::shape (13, (float) x), zig, 1e-4) << x;
        EXPECT_NEAR (qoWavetableHandler::shape (14, (float) x), 1.0 - zig, 1e-4) << x;
    }
}
