/*
 * Tests MacroData: createParamMap builds four macro keys, and storeValue writes one slot by key
 * index, ignoring non-finite values and indices outside 0..3. Also checks that ModSigState values
 * start at zero.
 */
#include "params/MacroData.h"
#include "params/ModSigState.h"

#include <gtest/gtest.h>

#include <limits>

TEST (MacroData, KeysAndRouting)
{
    MacroData m;
    for (auto& v : m.macroValues)
        EXPECT_EQ (v.load(), 0.0f);
    EXPECT_TRUE (m.macroKeys.isEmpty());

    m.createParamMap();
    ASSERT_EQ (m.macroKeys.size(), 4);
    EXPECT_EQ (m.macroKeys.joinIntoString (","), "macro1,macro2,macro3,macro4");

    // indexOf gives 2 here, so only slot 2 may change.
    m.storeValue (m.macroKeys.indexOf ("macro3"), 0.7f);
    EXPECT_EQ (m.macroValues[2].load(), 0.7f);
    EXPECT_EQ (m.macroValues[0].load(), 0.0f);
    EXPECT_EQ (m.macroValues[1].load(), 0.0f);
    EXPECT_EQ (m.macroValues[3].load(), 0.0f);

    m.storeValue (2, std::numeric_limits<float>::quiet_NaN());
    m.storeValue (2, std::numeric_limits<float>::infinity());
    EXPECT_EQ (m.macroValues[2].load(), 0.7f);
    m.storeValue (-1, 0.3f); // an unknown key's index
    m.storeValue (4, 0.3f);
    for (size_t i : { 0u, 1u, 3u })
        EXPECT_EQ (m.macroValues[i].load(), 0.0f);
}

TEST (ModSigState, StartsAtZero)
{
    ModSigState s;
    for (auto& v : s.values)
        EXPECT_EQ (v.load(), 0);
}
