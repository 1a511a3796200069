#include "common/Random.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramRandom, SeededSequenceIsRepeatableAndInRange)
{
    ProgramRandom::Seed(1);
    // The run-time library's first values for seed 1.
    EXPECT_EQ(ProgramRandom::Next(), 346);
    EXPECT_EQ(ProgramRandom::Next(), 130);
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
    EXPECT_EQ(ProgramRandom::Below(0), 0);
}

} // namespace
