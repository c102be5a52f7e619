/*
 * Pins QoMod2_EngineBase: getSyncedLfoRate maps a value in 0..1 onto 27 equal rows of a
 * tempo-synced rate table and scales the result by tempo. A fresh base also carries a default
 * spec, tempo and unit index.
 */
#include "units/QoMod2_EngineBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Named per file: the test files compile in batches, which share one scope.
namespace qomod2_enginebasetest
{
namespace
{
// Rates at 120 bpm of the 27 divisions, slowest first, as the division table lists them.
constexpr double ratesAt120[27] = { 0.03125, 0.0625, 0.125,   0.16667, 0.1875,  0.25,     0.33333, 0.375, 0.5,
                                    0.66667, 0.75,   1.0,     1.33333, 1.5,     2.0,      2.66667, 3.0,   4.0,
                                    5.33334, 6.0,    8.0,     10.66667, 12.0,   16.0,     21.33334, 24.0, 32.0 };
} // namespace

TEST (QoMod2_EngineBase, SyncedRateTableRowByRow)
{
    QoMod2_EngineBase e;
    for (int i = 0; i < 27; ++i)
    {
        // The midpoint (i + 0.5) / 27 lies far from both edges of row i.
        const float mid = ((float) i + 0.5f) / 27.0f;
        EXPECT_NEAR (e.getSyncedLfoRate (mid, 120.0f), ratesAt120[i], ratesAt120[i] * 2e-5) << "row " << i;
        // Rates scale linearly with the tempo.
        EXPECT_NEAR (e.getSyncedLfoRate (mid, 90.0f), ratesAt120[i] * 0.75, ratesAt120[i] * 2e-5) << "row " << i;
    }
}

TEST (QoMod2_EngineBase, SyncedRateEdges)
{
    QoMod2_EngineBase e;
    struct Case { float value; float bpm; double expected; const char* what; };
    // Row edges are multiples of 1/27 ≈ 0.037037: 0.03703 * 27 ≈ 0.9998 stays in row 0 and 0.03704
    // * 27 ≈ 1.0001 enters row 1. A small negative value truncates to row 0; values past either
    // end, NaN and infinity give 0.
    const Case cases[] = {
        { 0.0f, 120.0f, 0.03125, "first row" },
        { 1.0f, 120.0f, 32.0, "last row includes 1" },
        { 0.5f, 120.0f, 1.5, "1/2T" },
        { 1.0f, 60.0f, 16.0, "half the tempo, half the rate" },
        { 0.03703f, 120.0f, 0.03125, "just below row 1" },
        { 0.03704f, 120.0f, 0.0625, "row 1 starts" },
        { 0.96296f, 120.0f, 24.0, "just below the last row" },
        { 0.96297f, 120.0f, 32.0, "last row starts" },
        { -0.037f, 120.0f, 0.03125, "truncation toward zero keeps row 0" },
        { -0.03704f, 120.0f, 0.0, "below the table" },
        { 1.0000037f, 120.0f, 0.0, "above the table" },
        { 5.0f, 120.0f, 0.0, "far above" },
        { std::numeric_limits<float>::quiet_NaN(), 120.0f, 0.0, "NaN" },
        { std::numeric_limits<float>::infinity(), 120.0f, 0.0, "infinity" },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (e.getSyncedLfoRate (c.value, c.bpm), c.expected, c.expected * 2e-6 + 1e-9) << c.what;

    // The dotted factor is 0.666667, not two thirds.
    EXPECT_GT (e.getSyncedLfoRate (0.34f, 120.0f), 2.0f / 3.0f);
}

TEST (QoMod2_EngineBase, DefaultsAndTempo)
{
    QoMod2_EngineBase e;
    // Before any prepare the spec is 10 kHz, with 10-sample blocks and two channels.
    EXPECT_EQ (e.spec.sampleRate, 10000.0);
    EXPECT_EQ (e.spec.maximumBlockSize, 10u);
    EXPECT_EQ (e.spec.numChannels, 2u);
    EXPECT_EQ (e.getBpm(), 120.0f);
    EXPECT_EQ (e.getUnitIndex(), 0);
    e.setBpm (5.0f);
    EXPECT_EQ (e.getBpm(), 5.0f) << "the base keeps any tempo";
}
} // namespace qomod2_enginebasetest
