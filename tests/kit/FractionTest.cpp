/*
 * Checks gcd and TFraction, which turns a double into a sign and a reduced numerator over a
 * power-of-ten denominator by taking decimal digits up to a depth limit and rounding on the next
 * one, with guards for 32-bit overflow, huge values and NaN.
 */
#include "kit/Fraction.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

TEST(Fraction, Gcd)
{
    // gcd works on magnitudes, so signs drop out; with 0, INT_MIN comes back as INT_MIN, since its
    // magnitude is not a positive int.
    const std::tuple<int, int, int> cases[] = {
        {12, 18, 6}, {-12, 18, 6}, {12, -18, 6}, {7, 0, 7}, {0, -7, 7}, {0, 0, 0},
        {17, 5, 1}, {INT_MAX, INT_MAX, INT_MAX}, {INT_MIN, 6, 2}, {INT_MIN, INT_MAX, 1},
        {INT_MIN, 0, INT_MIN},
    };
    for (const auto& [a, b, g] : cases)
        EXPECT_EQ(gcd(a, b), g) << a << "," << b;
}

TEST(Fraction, ValueGivesTheReducedFraction)
{
    struct Case {
        int maxDepth;
        double x;
        eSign sign;
        int numerator;
        int denominator;
    };
    // With depth 3, 0.3756 takes 3, 7 and 5 and rounds up on 6 to 376/1000 = 47/125; with depth 1,
    // 0.25 takes 2 and rounds up on 5 to 3/10. Values past INT_MAX clamp to INT_MAX/1, and NaN
    // gives plus 0/1.
    const Case cases[] = {
        {10, 0.375, eSign::plus, 3, 8},
        {10, 0.1, eSign::plus, 1, 10},
        {10, 2.0, eSign::plus, 2, 1},
        {10, 0.9999999999, eSign::plus, 1, 1},
        {10, 0.0, eSign::plus, 0, 1},
        {10, 0.5, eSign::plus, 1, 2},
        {10, 1.5, eSign::plus, 3, 2},
        {10, 7.0 / 64, eSign::plus, 7, 64},
        {10, -0.125, eSign::minus, 1, 8},
        {10, -3.0, eSign::minus, 3, 1},
        // Nine digits are taken and the tenth rounds.
        {10, 1.0 / 3, eSign::plus, 333333333, 1000000000},
        {10, 2.0 / 3, eSign::plus, 666666667, 1000000000},
        // A depth limit of its own rounds earlier; 0 leaves only the 32-bit guards.
        {3, 0.3756, eSign::plus, 47, 125},
        {1, 0.25, eSign::plus, 3, 10},
        {0, 0.375, eSign::plus, 3, 8},
        // At the numerator's limit the rounding digit is dropped, not overflowed.
        {10, 2.1474836475, eSign::plus, 2147483647, 1000000000},
        {10, 3e9, eSign::plus, INT_MAX, 1},
        {10, -1e300, eSign::minus, INT_MAX, 1},
        {10, std::nan(""), eSign::plus, 0, 1},
    };
    for (const Case& c : cases) {
        TFraction f(c.maxDepth);
        f.Value(c.x);
        EXPECT_EQ(f.Sign, c.sign) << c.x;
        EXPECT_EQ(f.Numerator, c.numerator) << c.x;
        EXPECT_EQ(f.Denominator, c.denominator) << c.x;
    }
}

TEST(Fraction, ProcessReturnsTheFirstDigitNotTaken)
{
    TFraction f(2);
    f.Numerator = 0;
    f.Denominator = 1;
    // Starting at digit 1 of 0.1234 with depth 2 takes 1 and 2, giving 12/100, and returns 3 for
    // the caller to round on.
    EXPECT_EQ(f.Process(1, 0.1234), 3);
    EXPECT_EQ(f.Numerator, 12);
    EXPECT_EQ(f.Denominator, 100);

    TFraction odd(10);
    // For a negative input the returned digit is negative, -5, and nothing is taken into the
    // fraction.
    EXPECT_EQ(odd.Process(1, -0.5), -5);
    EXPECT_EQ(odd.Numerator, 0);
    EXPECT_EQ(odd.Denominator, 1);
}

} // namespace
