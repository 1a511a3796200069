/*
 * Exercises ProgramRandom, whose state sits behind static members: Seed sets it, Next draws from 0
 * to kMax, and Below(n) draws from 0 to n - 1. Each test seeds first, because the state carries
 * over from whatever ran before.
 */
#include "common/Random.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ProgramRandom, SeededSequenceIsRepeatableAndInRange)
{
    ProgramRandom::Seed(1);
    // The run-time library's first values for seed 1.
    EXPECT_EQ(ProgramRandom::Next(), 346);
    EXPECT_EQ(ProgramRandom::Next(), 130);
    // Seeding twice with the same value must give the same first draw.
    ProgramRandom::Seed(99);
    const int a = ProgramRandom::Next();
    ProgramRandom::Seed(99);
    EXPECT_EQ(ProgramRandom::Next(), a);
    for (int i = 0; i < 10000; ++i) {
        const int v = ProgramRandom::Next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, ProgramRandom::kMax);
        const int b = ProgramRandom::Below(7);
        ASSERT_GE(b, 0);
        ASSERT_LT(b, 7);
    }
    // Below(0) returns 0 rather than failing.
    EXPECT_EQ(ProgramRandom::Below(0), 0);
}

// A range wider than one draw is still covered to its top and evenly.
TEST(ProgramRandom, BelowCoversRangesWiderThanOneDraw)
{
    ProgramRandom::Seed(7);
    constexpr int n = 121771;
    int top = 0;
    int upperHalf = 0;
    constexpr int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        const int v = ProgramRandom::Below(n);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, n);
        top = std::max(top, v);
        upperHalf += v >= n / 2 ? 1 : 0;
    }
    // The largest of 20000 draws must exceed 121771 - 1217 = 120554, so the top percent of the
    // range is reached.
    EXPECT_GT(top, n - n / 100);
    // About half the draws must land at or above n / 2: between 9000 and 11000 of the 20000.
    EXPECT_NEAR(upperHalf, draws / 2, draws / 20);
}

} // namespace
