/*
 * Tests for ProcOrderData, which starts with the identity slot order and has `setNewOrderStr`
 * store the whole order text and read the slots from it. Reading skips three characters and takes
 * up to six tokens split by blanks, tabs, line feeds or returns. Each token becomes a 1-based id
 * clamped into slots 0..5. Slots with no token keep their value. `orderChanged` is raised on every
 * call.
 */
#include <gtest/gtest.h>

#include "params/ProcOrderData.h"

#include <array>

// Named per file: the test files compile in batches, which share one scope.
namespace procorderdatatest
{
namespace
{
using Slots = std::array<int, 6>;

// Loads each atomic slot into a plain array so one EXPECT_EQ can compare all six at once.
Slots slotsOf (const ProcOrderData& d)
{
    Slots s {};
    for (size_t k = 0; k < s.size(); ++k)
        s[k] = d.slotOrder[k].load();
    return s;
}

struct Case
{
    const char* what;
    const char* before; // order text applied first, nullptr: a fresh record
    const char* text;
    Slots expected;
};

// Ids map to id-1 clamped into 0..5: "9" gives 5, "0" and "-1" give 0. After a reversed order,
// "TB:3 4" sets only slots 0 and 1 (to 2 and 3) and keeps {3,2,1,0}. In "TB:2  3" the empty middle
// token reads as 0, giving slot 0.
const Case cases[] = {
    { "default", nullptr, "TB:1 2 3 4 5 6", { 0, 1, 2, 3, 4, 5 } },
    { "moved delay", nullptr, "TB:4 1 2 3 5 6", { 3, 0, 1, 2, 4, 5 } },
    { "reversed", nullptr, "TB:6 5 4 3 2 1", { 5, 4, 3, 2, 1, 0 } },
    { "ids clamped, repeats kept", nullptr, "TB:0 9 -1 3 3 2", { 0, 5, 0, 2, 2, 1 } },
    { "prefix not tested", nullptr, "XY:1 2 3 4 5 6", { 0, 1, 2, 3, 4, 5 } },
    { "trailing blank: seventh token ignored", "TB:1 2 3 4 5 6", "TB:6 5 4 3 2 1 ", { 5, 4, 3, 2, 1, 0 } },
    { "tokens past the sixth ignored", nullptr, "TB:6 5 4 3 2 1 1 1 1", { 5, 4, 3, 2, 1, 0 } },
    { "fewer tokens keep the rest", "TB:6 5 4 3 2 1", "TB:3 4", { 2, 3, 3, 2, 1, 0 } },
    { "empty text keeps all", "TB:6 5 4 3 2 1", "", { 5, 4, 3, 2, 1, 0 } },
    { "prefix alone keeps all", "TB:6 5 4 3 2 1", "TB:", { 5, 4, 3, 2, 1, 0 } },
    { "short text keeps all", "TB:6 5 4 3 2 1", "T", { 5, 4, 3, 2, 1, 0 } },
    { "double blank gives an empty token", "TB:6 5 4 3 2 1", "TB:2  3", { 1, 0, 2, 2, 1, 0 } },
    { "tab, line feed and return separate", nullptr, "TB:6\t5\n4\r3 2 1", { 5, 4, 3, 2, 1, 0 } },
    { "non-numeric tokens read as 0", "TB:6 5 4 3 2 1", "TB:x 2y +3", { 0, 1, 2, 2, 1, 0 } },
    { "huge ids saturate", nullptr, "TB:99999999999 -99999999999 4 4 4 4", { 5, 0, 3, 3, 3, 3 } },
};
} // namespace

TEST (ProcOrderData, ConstructionValues)
{
    ProcOrderData d;
    EXPECT_FALSE (d.orderChanged.load());
    EXPECT_EQ (d.orderText, "TB:1 2 3 4 5 6");
    EXPECT_EQ (slotsOf (d), (Slots { 0, 1, 2, 3, 4, 5 }));
}

TEST (ProcOrderData, OrderTextTable)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ProcOrderData d;
        if (c.before != nullptr)
            d.setNewOrderStr (c.before);
        // Cleared after the earlier text, so the check below sees only what the second call
        // raised.
        d.orderChanged = false;

        d.setNewOrderStr (c.text);

        EXPECT_EQ (slotsOf (d), c.expected);
        EXPECT_EQ (d.orderText, juce::String (c.text)); // whole text, prefix included
        EXPECT_TRUE (d.orderChanged.load());            // raised even when nothing changed
    }
}

TEST (ProcOrderData, AHugeTextIsReadOnlyAsFarAsSixTokens)
{
    ProcOrderData d;
    juce::String text ("TB:2 2 2 2 2 2");
    // 200000 more tokens follow the six 2s, yet only the first six are read, each as slot 1.
    text << juce::String::repeatedString (" 9", 200000);
    d.setNewOrderStr (text);
    EXPECT_EQ (slotsOf (d), (Slots { 1, 1, 1, 1, 1, 1 }));
}
} // namespace procorderdatatest
