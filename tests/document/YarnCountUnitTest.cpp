/*
 * Checks the yarn count unit helpers: how a one-byte unit code maps to one of six count systems, a
 * yarn's diameter in pixels from its count and a resolution, unit names and codes, conversion of
 * counts between systems, and integer divisor, multiple and tolerance helpers. The tables show
 * that the top bit splits direct systems, where the diameter grows with the count, from indirect
 * ones, where it falls as the count grows. Codes past a group's table read as that group's last
 * unit. Edge rows pin down what zero, negative and oversized inputs give.
 */
#include "document/YarnCountUnit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds a unit from a raw byte, so tests can feed codes outside the six named ones.
YarnCountUnit Unit(std::uint8_t code)
{
    YarnCountUnit unit;
    unit.Value = code;
    return unit;
}

TEST(YarnCountUnitTest, EveryByteNamesOneOfTheSixSystems)
{
    // Below 0x80, code 0 is index 0 and every other code index 1; from 0x80 the code picks 2 to 5,
    // clamped at 5, so 0x87 and 0xFF are both 5.
    const struct {
        std::uint8_t code;
        int index;
    } cases[] = {{0x00, 0}, {0x01, 1}, {0x05, 1}, {0x7F, 1}, {0x80, 2}, {0x81, 3},
                 {0x82, 4}, {0x83, 5}, {0x87, 5}, {0xFF, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(CountUnitIndex(Unit(c.code)), c.index) << "code " << int{c.code};
}

TEST(YarnCountUnitTest, DiameterInPixelsAtAResolution)
{
    // Direct units give sqrt(count) x resolution / constant and indirect ones resolution /
    // (sqrt(count) x constant); 150 denier at 160 is 12.247 x 160 / 2023, about 0.9687. A zero or
    // negative count or a zero resolution gives 0, and 40000 is used as is, its square root being
    // 200.
    const struct {
        const char* name;
        std::uint16_t resolution;
        std::int32_t count;
        std::uint8_t code;
        double pixels;
    } cases[] = {
        {"150 denier", 160, 150, 0x01, std::sqrt(150.0) * 160 / 2023.0},
        {"30 cotton", 160, 30, 0x80, 160 / (std::sqrt(30.0) * 26.95)},
        {"20 tex", 300, 20, 0x00, std::sqrt(20.0) * 300 / 674.33},
        {"40 worsted", 100, 40, 0x81, 100 / (std::sqrt(40.0) * 21.3)},
        {"9 Y.S.W.", 100, 9, 0x82, 100 / (3 * 13.5)},
        {"16 linen", 100, 16, 0x83, 100 / (4 * 16.0)},
        // Unit numbers beyond the table read as Denier and Linen.
        {"direct unit 6", 160, 150, 0x06, std::sqrt(150.0) * 160 / 2023.0},
        {"indirect unit 9", 100, 16, 0x89, 100 / (4 * 16.0)},
        {"count 0 direct", 160, 0, 0x01, 0},
        {"count 0 indirect", 160, 0, 0x80, 0},
        {"negative count", 160, -40, 0x01, 0},
        {"count beyond 16 bits", 160, 40000, 0x01, 200 * 160 / 2023.0},
        {"resolution 0", 0, 40, 0x80, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(YarnDiameter(c.resolution, c.count, Unit(c.code)), c.pixels) << c.name;
    // The literal values of the two worked examples.
    EXPECT_NEAR(YarnDiameter(160, 150, Unit(0x01)), 0.96866, 5e-6);
    EXPECT_NEAR(YarnDiameter(160, 30, Unit(0x80)), 1.08393, 5e-6);
}

TEST(YarnCountUnitTest, CodesAndNames)
{
    // Index to code clamps indexes outside 0 to 5, here 9 and -1, to Linen's 0x83.
    const struct {
        int index;
        std::uint8_t code;
        const char* name;
    } cases[] = {{0, 0x00, "Tex"}, {1, 0x01, "Denier"}, {2, 0x80, "Cotton"}, {3, 0x81, "Worsted"},
                 {4, 0x82, "Y.S.W"}, {5, 0x83, "Linen"}, {9, 0x83, "Linen"}, {-1, 0x83, "Linen"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CountUnitCode(c.index).Value, c.code) << c.index;
        EXPECT_EQ(CountUnitName(Unit(c.code)), c.name) << c.index;
    }
    // Bytes outside the six codes are named after the first unit of their
    // group, though CountUnitIndex reads them as Denier and Linen.
    EXPECT_EQ(CountUnitName(Unit(0x05)), "Tex");
    EXPECT_EQ(CountUnitName(Unit(0x87)), "Cotton");
}

TEST(YarnCountUnitTest, ConvertsCountsBetweenUnits)
{
    // The trailing comments trace each row's arithmetic; a result is rounded to a whole count, and
    // a zero or negative count or a result past 32 bits gives 0.
    const struct {
        const char* name;
        double count;
        std::uint8_t from, to;
        std::int32_t result;
    } cases[] = {
        {"tex to denier", 20, 0x00, 0x01, 180},
        {"denier to tex", 180, 0x01, 0x00, 20},
        {"denier to tex rounds", 184, 0x01, 0x00, 20},        // 20.44
        {"cotton to worsted", 40, 0x80, 0x81, 60},            // 40 x 1.503 = 60.12
        {"denier to cotton", 150, 0x01, 0x80, 35},            // 5315 / 150 = 35.43
        {"cotton to denier", 30, 0x80, 0x01, 177},            // 5315 / 30 = 177.17
        {"cotton to tex", 30, 0x80, 0x00, 19},                // 177 denier / 9
        {"tex to cotton", 20, 0x00, 0x80, 29},                // 5315 / 20 = 265.75 -> 266 / 9
        {"linen to y.s.w.", 10, 0x83, 0x82, 12},              // 11.71
        {"y.s.w. to linen", 10, 0x82, 0x83, 9},               // 8.54
        {"same unit rounds", 12.6, 0x80, 0x80, 13},
        {"same unit tex", 7.4, 0x00, 0x00, 7},
        {"unit codes beyond the table", 40, 0x87, 0x05, 372}, // linen to denier: 14882 / 40 = 372.05
        {"count beyond 16 bits", 40000, 0x00, 0x01, 360000},
        {"count 0", 0, 0x01, 0x80, 0},
        {"negative count", -150, 0x01, 0x80, 0},
        {"beyond 32 bits", 3e9, 0x00, 0x01, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertYarnCount(c.count, Unit(c.from), Unit(c.to)), c.result) << c.name;
}

TEST(YarnCountUnitTest, DivisorsMultiplesAndTolerance)
{
    const struct {
        // GCD works on magnitudes, so -12 and 18 give 6, and is 0 only for (0, 0); LCM is 0 when
        // either side is 0 or the result does not fit, while 46340 x 46341 = 2147441940 still lies
        // below INT32_MAX.
        std::int32_t a, b, gcd, lcm;
    } cases[] = {
        {12, 18, 6, 36}, {18, 12, 6, 36}, {0, 7, 7, 0}, {7, 0, 7, 0}, {0, 0, 0, 0}, {-12, 18, 6, 36},
        {5, 5, 5, 5}, {1, 13, 1, 13},
        // 65,536 x 65,537 does not fit 32 bits.
        {65536, 65537, 1, 0}, {46340, 46341, 1, 2147441940},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GreatestCommonDivisor(c.a, c.b), c.gcd) << c.a << " " << c.b;
        EXPECT_EQ(LeastCommonMultiple(c.a, c.b), c.lcm) << c.a << " " << c.b;
    }
    // Tolerance compares the difference either way round: 10 and 13 differ by 3, which a tolerance
    // of 3 allows, while 10 and 14 differ by 4.
    EXPECT_TRUE(IsWithinTolerance(3, 10, 13));
    EXPECT_TRUE(IsWithinTolerance(3, 13, 10));
    EXPECT_FALSE(IsWithinTolerance(3, 10, 14));
    // The difference of these two does not fit 32 bits, and the pair must still be out of
    // tolerance.
    EXPECT_FALSE(IsWithinTolerance(0, INT32_MIN, INT32_MAX));
}

} // namespace
