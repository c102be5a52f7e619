#include "gui/delaymodes/DelayTimeTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Named per file: the test files compile in batches, which share one scope.
namespace delaytimetextstest
{
// Note texts, longest first: index i = 27 - floor(x * 27.9999f).
static const char* const noteTexts[28] = { "4/1",  "2/1D", "4/1T",  "2/1",  "1/1D",  "2/1T",  "1/1",
                                            "1/2D", "1/1T", "1/2",   "1/4D", "1/2T",  "1/4",   "1/8D",
                                            "1/4T", "1/8",  "1/16D", "1/8T", "1/16",  "1/32D", "1/16T",
                                            "1/32", "1/64D", "1/32T", "1/64", "1/128D", "1/64T", "1/128" };

TEST (DelayTimeTexts, EveryNoteLengthAtTheMiddleOfItsStep)
{
    // x = (27.5 - i) / 28 sits in the middle of step i.
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ (getSynceDelayTimeString ((27.5f - (float) i) / 28.0f), juce::String (noteTexts[i])) << i;
}

TEST (DelayTimeTexts, NoteLengthEdgesAndValuesOutsideTheTable)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float x;
        const char* text;
    } cases[] = {
        { 1.0f, "4/1" },      { 0.0f, "1/128" },  { 0.5f, "1/4T" },  { 0.52f, "1/8D" },
        // 0.0357 * 27.9999 = 0.99959 -> index 27; 0.0358 -> 1.00239 -> index 26.
        { 0.0357f, "1/128" }, { 0.0358f, "1/64T" },
        // Below 0 gives index 28, just above 1 gives -1: no text rather than a read past the table.
        { -0.0001f, "" },     { 1.0000036f, "" }, { std::nanf (""), "" }, { inf, "" }, { -inf, "" },
        { 1.0e30f, "" },      { -1.0e30f, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (getSynceDelayTimeString (c.x), juce::String (c.text)) << c.x;
}

TEST (DelayTimeTexts, MillisecondsAcrossTheThreeRanges)
{
    // exp(y) by the [4/4] Padé approximant on y = ln lo + (ln hi - ln lo) v, floored to a tenth.
    // Short starts at 30, not 29.9: the approximant gives 0.030035 s for 0.0299.
    const struct
    {
        int range;
        float v;
        const char* text;
    } cases[] = {
        { 0, 0.0f, "30" },  { 0, 0.5f, "94.7" },  { 0, 1.0f, "300" },  { 1, 0.0f, "100" }, { 1, 0.5f, "316.2" },
        { 1, 1.0f, "1000" }, { 2, 0.0f, "800" },  { 2, 0.5f, "1600" }, { 2, 1.0f, "3200" },
        // Float constants and intermediates with no fused multiply-add: 518.8 (fused: 518.7).
        { 1, 0.715f, "518.8" }, { 0, 0.3f, "59.7" },
    };
    for (const auto& c : cases)
    {
        const auto range = readoutTimeRange (c.range);
        EXPECT_EQ (delayMsText (delayTimeMsOf (c.v, range.lo, range.hi)), juce::String (c.text))
            << "range " << c.range << ", v " << c.v;
    }
}

TEST (DelayTimeTexts, RangeIndexOutsideTheTableTakesTheNearestRange)
{
    EXPECT_EQ (readoutTimeRange (-3).lo, 0.0299f);
    EXPECT_EQ (readoutTimeRange (7).hi, 3.2001f);
    EXPECT_EQ (readoutTimeRange (1).lo, 0.1f);
}
} // namespace delaytimetextstest
