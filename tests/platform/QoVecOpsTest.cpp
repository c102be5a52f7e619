/*
 * Checks the qo::vec float-array routines against exact results on five-element arrays. fill and
 * clear write only the first count entries, and the element-wise operations write a destination
 * from one or two sources. The same pointer may serve as both destination and source. max keeps
 * the sign while maxMagnitude does not, and clip bounds both sides.
 */
#include "platform/QoVecOps.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

// Named per file: the test files compile in batches, which share one scope.
namespace qovecopstest
{
namespace
{
using Buf = std::array<float, 5>;
// Every value is a small multiple of 0.25, so each sum and product is exact in float and EXPECT_EQ
// can compare with no tolerance.
const Buf a { 1.0f, -2.0f, 3.5f, -0.25f, 0.0f };
const Buf b { 0.5f, 4.0f, -1.0f, -0.25f, 2.0f };
} // namespace

TEST (QoVecOps, FillAndClearTouchOnlyTheCount)
{
    Buf d { 9, 9, 9, 9, 9 };
    qo::vec::fill (d.data(), 1.5f, 3);
    EXPECT_EQ (d, (Buf { 1.5f, 1.5f, 1.5f, 9, 9 }));
    qo::vec::clear (d.data(), 2);
    EXPECT_EQ (d, (Buf { 0, 0, 1.5f, 9, 9 }));
    // A count of zero writes nothing.
    qo::vec::fill (d.data(), 7.0f, 0);
    EXPECT_EQ (d, (Buf { 0, 0, 1.5f, 9, 9 }));
}

TEST (QoVecOps, ElementWiseArithmetic)
{
    Buf d {};
    qo::vec::scale (d.data(), a.data(), 2.0f, 5);
    EXPECT_EQ (d, (Buf { 2.0f, -4.0f, 7.0f, -0.5f, 0.0f }));
    qo::vec::addScalar (d.data(), a.data(), 1.0f, 5);
    EXPECT_EQ (d, (Buf { 2.0f, -1.0f, 4.5f, 0.75f, 1.0f }));
    qo::vec::add (d.data(), a.data(), b.data(), 5);
    EXPECT_EQ (d, (Buf { 1.5f, 2.0f, 2.5f, -0.5f, 2.0f }));
    qo::vec::subtract (d.data(), a.data(), b.data(), 5); // a - b, in that order
    EXPECT_EQ (d, (Buf { 0.5f, -6.0f, 4.5f, 0.0f, -2.0f }));
    qo::vec::multiply (d.data(), a.data(), b.data(), 5);
    EXPECT_EQ (d, (Buf { 0.5f, -8.0f, -3.5f, 0.0625f, 0.0f }));
    // The last pointer is added to the product, so each lane is a*b + a: lane 1 is -2 * 4 + -2 =
    // -10.
    qo::vec::multiplyAdd (d.data(), a.data(), b.data(), a.data(), 5);
    EXPECT_EQ (d, (Buf { 1.5f, -10.0f, 0.0f, -0.1875f, 0.0f }));
    qo::vec::abs (d.data(), a.data(), 5);
    EXPECT_EQ (d, (Buf { 1.0f, 2.0f, 3.5f, 0.25f, 0.0f }));
}

TEST (QoVecOps, InPlaceOperationsWork)
{
    Buf d = a;
    qo::vec::scale (d.data(), d.data(), -1.0f, 5);
    qo::vec::add (d.data(), d.data(), a.data(), 5);
    EXPECT_EQ (d, (Buf { 0, 0, 0, 0, 0 }));
}

TEST (QoVecOps, MaximumIsSignedAndMagnitudeIsNot)
{
    const Buf neg { -3.0f, -1.0f, -2.0f, -5.0f, -4.0f };
    EXPECT_EQ (qo::vec::max (a.data(), 5), 3.5f);
    EXPECT_EQ (qo::vec::max (neg.data(), 5), -1.0f);
    // With no elements, max gives 0.0f.
    EXPECT_EQ (qo::vec::max (neg.data(), 0), 0.0f);
    EXPECT_EQ (qo::vec::maxMagnitude (neg.data(), 5), 5.0f);
}

TEST (QoVecOps, ClipLimitsBothSides)
{
    const Buf big { 25.0f, -30.0f, 19.5f, std::numeric_limits<float>::infinity(), -20.0f };
    Buf d {};
    qo::vec::clip (d.data(), big.data(), -20.0f, 20.0f, 5);
    EXPECT_EQ (d, (Buf { 20.0f, -20.0f, 19.5f, 20.0f, -20.0f }));
}
} // namespace qovecopstest
