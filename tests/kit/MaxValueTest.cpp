/*
 * Tests TMaxValue, which sums the values appended for each key; Maximum answers the key with the
 * largest total, or 0 when there is none, and leaves the counter empty for the next run.
 */
#include "kit/MaxValue.h"

#include <gtest/gtest.h>

namespace {

TEST(MaxValue, LargestTotalWinsAndEachRunStartsEmpty)
{
    TMaxValue m;
    m.SetSize(4);
    m.Append(7, 1);
    m.Append(3, 2);
    // Key 7 totals 1 + 2 = 3, above key 3's 2.
    m.Append(7, 2);
    EXPECT_EQ(m.Maximum(), 7);
    EXPECT_EQ(m.Count, 0);
    m.Append(5, 1);
    EXPECT_EQ(m.Maximum(), 5);

    // Ties go to the key appended first; negative totals compare as numbers.
    m.Append(9, 4);
    m.Append(8, 4);
    EXPECT_EQ(m.Maximum(), 9);
    m.Append(1, -5);
    m.Append(2, -3);
    EXPECT_EQ(m.Maximum(), 2);
}

TEST(MaxValue, GrowsBeyondItsSize)
{
    TMaxValue m;
    m.SetSize(2);
    for (int key = 1; key <= 50; ++key)
        m.Append(key, key);
    // Key 3 reaches 3 + 100 = 103 without a new entry, so Count stays 50.
    m.Append(3, 100);
    EXPECT_EQ(m.Count, 50);
    EXPECT_GE(m.Capacity, 50);
    EXPECT_EQ(m.Maximum(), 3);

    TMaxValue unsized;
    unsized.Append(4, 1);
    unsized.Append(6, 2);
    EXPECT_EQ(unsized.Maximum(), 6);
}

TEST(MaxValue, EmptyCounterAnswersZero)
{
    TMaxValue never;
    EXPECT_EQ(never.Maximum(), 0);
    TMaxValue sized;
    sized.SetSize(3);
    EXPECT_EQ(sized.Maximum(), 0);
    // Not the first key of the run before.
    sized.Append(42, 1);
    EXPECT_EQ(sized.Maximum(), 42);
    EXPECT_EQ(sized.Maximum(), 0);
    TMaxValue none;
    none.SetSize(-3);
    EXPECT_EQ(none.Capacity, 0);
    EXPECT_EQ(none.Maximum(), 0);
}

} // namespace
