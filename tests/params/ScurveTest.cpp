/*
 * Tests the shared Scurve. mapDepth sends a depth through one of three tables, mirroring negative
 * depths and clamping beyond ±1. Each table follows 3x^a − 2x^b with its own pair of exponents,
 * and SharedResourcePointer hands out one common instance.
 */
#include "params/Scurve.h"

#include <gtest/gtest.h>

#include <cmath>

// Named per file: the test files compile in batches, which share one scope.
namespace scurvetest
{
namespace
{
// The curves straight from their formulas.
double curve (int table, double x)
{
    // Each exponent pair gives 0 at x = 0 and 3 − 2 = 1 at x = 1. For table 0 at x = 0.5: 3·0.2031
    // − 2·0.1015 ≈ 0.4061, matching the first depth case.
    static const double e[3][2] = { { 2.3, 3.3 }, { 3.1, 4.5 }, { 3.8, 5.2 } };
    return 3.0 * std::pow (x, e[table][0]) - 2.0 * std::pow (x, e[table][1]);
}

struct DepthCase
{
    int table;
    float depth;
    float expected;
};
} // namespace

TEST (Scurve, WorkedDepthValues)
{
    juce::SharedResourcePointer<Scurve> s;
    // Depth −0.5 mirrors 0.5, and 1.5 clamps to 1.
    const DepthCase cases[] = {
        { 0, 0.5f, 0.4061f },  { 0, -0.5f, -0.4061f }, { 0, 1.0f, 1.0f },   { 0, 0.0f, 0.0f },
        { 1, 0.5f, 0.2615f },  { 2, 0.5f, 0.1610f },   { 0, 0.75f, 0.774f }, { 1, 0.75f, 0.6817f },
        { 2, 0.75f, 0.5574f }, { 0, 1.5f, 1.0f },      { 2, -1.0f, -1.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (s->mapDepth (c.depth, c.table), c.expected, 6e-4) << "table " << c.table << " depth " << c.depth;
    EXPECT_EQ (s->mapDepth (0.0f, 1), 0.0f);
}

TEST (Scurve, TablesFollowTheirFormulasBetweenPoints)
{
    juce::SharedResourcePointer<Scurve> s;
    for (int t = 0; t < 3; ++t)
        for (double x = 0.0; x <= 1.0; x += 0.0137)
            EXPECT_NEAR (s->table (t).processSample ((float) x), curve (t, x), 2e-5) << t << " " << x;
}

TEST (Scurve, OneSharedInstance)
{
    juce::SharedResourcePointer<Scurve> a, b;
    // Both pointers must resolve to the same object.
    EXPECT_EQ (&a.get(), &b.get());
}
} // namespace scurvetest
