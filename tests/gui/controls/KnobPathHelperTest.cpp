/*
 * Checks that each of the five paths a KnobPathHelper builds holds exactly the tabled sequence of
 * elements, compared with exact float equality, and fills with non-zero winding. elementsOf
 * flattens a path into type-and-point records, brackets builds the expected four-corner sets from
 * three numbers, and the test walks a table pairing each path with its expectation.
 */
#include "gui/controls/KnobPathHelper.h"

#include <gtest/gtest.h>

#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace knobpathhelpertest
{
namespace
{
// One path element as compared here: its type and only its first point, which is all that moves
// and lines carry.
struct Element
{
    juce::Path::Iterator::PathElementType type;
    float x, y;
};

// Walks the path with juce::Path::Iterator, keeping x1 and y1; an empty path gives an empty
// vector, which is what path2 is expected to yield.
std::vector<Element> elementsOf (const juce::Path& path)
{
    std::vector<Element> out;
    juce::Path::Iterator it (path);
    while (it.next())
        out.push_back ({ it.elementType, it.x1, it.y1 });
    return out;
}

using T = juce::Path::Iterator::PathElementType;

// Bracket corners as tabled: for each corner a move and two lines.
std::vector<Element> brackets (float down, float leftEnd, float rightEnd)
{
    // For down 10, leftEnd 10, rightEnd 90 the top-left corner moves to (0, 10), goes up to (0, 0)
    // and right to (10, 0); the bottom corners start at 100 − down and end on y 100.
    return { { T::startNewSubPath, 0, down },          { T::lineTo, 0, 0 },     { T::lineTo, leftEnd, 0 },
             { T::startNewSubPath, 0, 100 - down },    { T::lineTo, 0, 100 },   { T::lineTo, leftEnd, 100 },
             { T::startNewSubPath, 100, down },        { T::lineTo, 100, 0 },   { T::lineTo, rightEnd, 0 },
             { T::startNewSubPath, 100, 100 - down },  { T::lineTo, 100, 100 }, { T::lineTo, rightEnd, 100 } };
}
} // namespace

TEST (KnobPathHelper, PathsHoldExactlyTheTabledPoints)
{
    const KnobPathHelper helper;
    const struct
    {
        const juce::Path& path;
        std::vector<Element> expected;
    } cases[] = {
        { helper.path0, brackets (10, 10, 90) },
        { helper.path1, brackets (20, 20, 80) },
        { helper.path2, {} },
        { helper.path3, brackets (10, 100.0f * 0.15f, 85) },
        { helper.path4, { { T::startNewSubPath, 0, 0 }, { T::lineTo, 120, 0 }, { T::lineTo, 60, 100 }, { T::closePath, 0, 0 } } },
    };
    int index = 0;
    for (const auto& c : cases)
    {
        const auto got = elementsOf (c.path);
        // ASSERT ends this test on a count mismatch, so the element loop never indexes past either
        // vector.
        ASSERT_EQ (got.size(), c.expected.size()) << "path " << index;
        for (size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_EQ (got[i].type, c.expected[i].type) << "path " << index << " element " << i;
            // A closePath carries no point of its own, so only its type is compared.
            if (got[i].type != T::closePath)
            {
                EXPECT_EQ (got[i].x, c.expected[i].x) << "path " << index << " element " << i;
                EXPECT_EQ (got[i].y, c.expected[i].y) << "path " << index << " element " << i;
            }
        }
        EXPECT_TRUE (c.path.isUsingNonZeroWinding());
        ++index;
    }
    EXPECT_NE (100.0f * 0.15f, 15.0f); // the left arm of path 3 is the single-precision product
}
} // namespace knobpathhelpertest
