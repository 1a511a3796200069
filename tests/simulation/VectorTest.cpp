/*
 * Tests a vector of at most three components whose count limits what is read and written. Reads
 * outside the count give zero and writes there are dropped. When counts differ, Dot returns zero
 * and Cross leaves its target unchanged.
 */
#include "simulation/Vector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(VectorTest, ComponentsBeyondTheCountReadAsZeroAndAreNotWritten)
{
    Vector v;
    EXPECT_EQ(v.Count(), 0);
    EXPECT_EQ(v.Length(), 0.0);
    v.SetAt(0, 5);
    EXPECT_EQ(v.Get(0), 0.0);
    v.Set(1, 2, 3);
    v.SetCount(2);
    EXPECT_EQ(v.Get(1), 2.0);
    EXPECT_EQ(v.Get(2), 0.0);
    EXPECT_EQ(v.Get(-1), 0.0);
    v.SetAt(2, 9);
    // The 9 written at index 2 while the count was 2 was dropped, so the earlier 3 shows again
    // once the count returns to three.
    v.SetCount(7); // kept at three components
    EXPECT_EQ(v.Count(), 3);
    EXPECT_EQ(v.Get(2), 3.0);
}

TEST(VectorTest, DotCrossAndNormalizeNeedMatchingCounts)
{
    Vector a, b, c;
    a.Set(1, 0, 0);
    b.Set(0, 1, 0);
    c.Set(7, 7, 7);
    c.Cross(a, b);
    EXPECT_EQ(c.Get(0), 0.0);
    EXPECT_EQ(c.Get(1), 0.0);
    EXPECT_EQ(c.Get(2), 1.0);
    // The cross product of the surface steps is the surface normal.
    Vector right, up, normal;
    right.Set(1, 0, 0.5);
    up.Set(0, 1, -2);
    normal.Set(0, 0, 0);
    normal.Cross(right, up);
    EXPECT_DOUBLE_EQ(normal.Get(0), -0.5);
    EXPECT_DOUBLE_EQ(normal.Get(1), 2.0);
    EXPECT_DOUBLE_EQ(normal.Get(2), 1.0);

    Vector two;
    two.Set(3, 4, 0);
    two.SetCount(2);
    EXPECT_EQ(two.Length(), 5.0);
    EXPECT_EQ(two.Dot(a), 0.0); // counts differ
    Vector unchanged;
    unchanged.Set(1, 1, 1);
    // Counts of 2 and 3 differ, so the cross product is skipped.
    unchanged.Cross(two, a);
    EXPECT_EQ(unchanged.Get(0), 1.0);
    two.Normalize();
    EXPECT_DOUBLE_EQ(two.Get(0), 0.6);
    Vector zero;
    zero.Set(0, 0, 0);
    zero.Normalize();
    EXPECT_EQ(zero.Length(), 0.0);
    // c is (0, 0, 1) from the first cross product; tripled, its dot with itself is 9.
    c.Scale(3);
    EXPECT_EQ(c.Dot(c), 9.0);
}

} // namespace
