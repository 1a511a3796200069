/*
 * Checks the shared numeric and text helpers against tables of inputs and expected results: gcd
 * and lcm, double-to-int conversion that saturates at the int limits, a segment's normal, path
 * joining, checked parsing of plain numbers, and fixed-point formatting. Each helper is called
 * directly with no shared state, so cases can be added or reordered freely. The formatting cases
 * also read every finite result back and require the same double.
 */
#include "common/Helpers.h"
#include "platform/sys/Convert.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

TEST(Helpers, Gcd2)
{
    // A zero or negative argument gives 1 ({0, 5}, {-4, 8}, {0, 0}); 2147483646 is 2 × 1073741823,
    // so that pair gives 1073741823.
    const std::tuple<int, int, int> cases[] = {
        {12, 18, 6}, {0, 5, 1}, {-4, 8, 1}, {7, 7, 7}, {1, 1000000, 1}, {17, 5, 1},
        {INT_MAX, INT_MAX, INT_MAX}, {INT_MAX, 1, 1}, {2147483646, 1073741823, 1073741823}, {0, 0, 1},
    };
    for (const auto& [a, b, g] : cases)
        EXPECT_EQ(Gcd2(a, b), g) << a << "," << b;
}

TEST(Helpers, Lcm6)
{
    EXPECT_EQ(Lcm6(2, 3, 4, 1, 1, 1), 12);
    EXPECT_EQ(Lcm6(0, 0, 0, 0, 0, 0), 1);
    // 12 is the lcm of 4 and 6, and the -3 and the 0 make the result neither zero nor negative.
    EXPECT_EQ(Lcm6(-3, 4, 0, 6, 1, 1), 12);
    EXPECT_EQ(Lcm6(8, 12, 18, 1, 1, 1), 72);
    // Beyond the 32-bit range the result is held at INT_MAX instead of wrapping.
    EXPECT_EQ(Lcm6(65536, 65537, 1, 1, 1, 1), INT_MAX);
    EXPECT_EQ(Lcm6(1000003, 1000033, 1000037, 1, 1, 1), INT_MAX);
    // 46340 × 46341 = 2147441940, just under INT_MAX (2147483647), so it comes back exact, while
    // 65536 × 65537 = 4295032832 is over the limit and is held at INT_MAX.
    EXPECT_EQ(Lcm6(46340, 46341, 1, 1, 1, 1), 46340 * 46341);
}

TEST(Helpers, FloorToInt)
{
    EXPECT_EQ(FloorToInt(-0.5), -1);
    EXPECT_EQ(FloorToInt(2.0), 2);
    EXPECT_EQ(FloorToInt(-3.0), -3);
    EXPECT_EQ(FloorToInt(2.999), 2);
    // Doubles beyond the int range saturate instead of going through an undefined conversion.
    EXPECT_EQ(FloorToInt(1e300), INT_MAX);
    EXPECT_EQ(FloorToInt(-1e300), INT_MIN);
}

TEST(Helpers, TruncToInt)
{
    const struct {
        double x;
        int expected;
    } cases[] = {
        {1667.99, 1667}, {-2.7, -2}, {0.0, 0}, {-0.9, 0}, {2147483647.5, INT_MAX}, {1e300, INT_MAX},
        {-1e300, INT_MIN}, {std::numeric_limits<double>::infinity(), INT_MAX},
        {-std::numeric_limits<double>::infinity(), INT_MIN}, {std::nan(""), 0},
    };
    // Truncation goes toward zero (-2.7 to -2, -0.9 to 0); 2147483647.5 truncates to exactly
    // INT_MAX, infinities saturate, and NaN gives 0.
    for (const auto& c : cases)
        EXPECT_EQ(TruncToInt(c.x), c.expected) << c.x;
}

TEST(Helpers, SegmentNormal)
{
    double nx, ny;
    // The segment runs (3, 4) from (1, 2) to (4, 6), and the expected normal is (-dy, dx) = (-4,
    // 3), unscaled, with a length of 5.
    SegmentNormal(1, 2, 4, 6, nx, ny);
    EXPECT_EQ(nx, -4);
    EXPECT_EQ(ny, 3);
}

TEST(Helpers, JoinPath)
{
    // A separator is added only when the folder lacks a trailing one, and an empty folder gives
    // the name alone.
    EXPECT_EQ(JoinPath("/data", "a.ucl"), "/data/a.ucl");
    EXPECT_EQ(JoinPath("/data/", "a.ucl"), "/data/a.ucl");
    EXPECT_EQ(JoinPath("/", "a.ucl"), "/a.ucl");
    EXPECT_EQ(JoinPath("", "a.ucl"), "a.ucl");
}

TEST(Helpers, TextToFloatChecked)
{
    float v = 0;
    EXPECT_TRUE(TextToFloatChecked("20.5", v));
    EXPECT_FLOAT_EQ(v, 20.5f);
    EXPECT_TRUE(TextToFloatChecked("7", v));
    EXPECT_FLOAT_EQ(v, 7.0f);
    // Only digits with at most one point pass: a sign, an exponent, a comma or a leading space
    // gives false and sets v to -1, overwriting the 5 set just before.
    for (const char* bad : {"1.2.3", "-2", "2e3", "1,5", " 1"}) {
        v = 5;
        EXPECT_FALSE(TextToFloatChecked(bad, v)) << bad;
        EXPECT_EQ(v, -1.0f) << bad;
    }
    // "" and "." are not turned away with false; the conversion itself throws.
    EXPECT_THROW(TextToFloatChecked("", v), platform::EConvertError);
    EXPECT_THROW(TextToFloatChecked(".", v), platform::EConvertError);
}

TEST(Helpers, TextToIntChecked)
{
    std::int32_t v = 0;
    // Leading zeros are accepted.
    EXPECT_TRUE(TextToIntChecked("007", v));
    EXPECT_EQ(v, 7);
    for (const char* bad : {"7 ", "-1", "+1", "1.0", "x"}) {
        v = 5;
        EXPECT_FALSE(TextToIntChecked(bad, v)) << bad;
        EXPECT_EQ(v, -1) << bad;
    }
    EXPECT_THROW(TextToIntChecked("", v), platform::EConvertError);
    // A value beyond 32 bits throws instead of returning false.
    EXPECT_THROW(TextToIntChecked("99999999999", v), platform::EConvertError);
}

TEST(Helpers, FormatFixed)
{
    // The value is scaled by 10^decimals, 0.5 is added, the sum is truncated and trailing zeros
    // are dropped. At 2 decimals, 1.125 gives 112.5 + 0.5 = 113, shown as "1.13", while -1.125
    // gives -112.5 + 0.5 = -112, shown as "-1.12", so halves round toward positive infinity.
    const std::tuple<int, double, const char*> cases[] = {
        {2, 20.0, "20"}, {2, 20.284, "20.28"}, {2, 1.125, "1.13"}, {2, -1.125, "-1.12"},
        {0, 2.5, "3"}, {0, 2.4, "2"}, {0, -2.5, "-2"},
        {1, 0.05, "0.1"}, {1, 3.14159, "3.1"}, {3, 1.0005, "1.001"}, {3, 2.0, "2"},
        {7, 1.005, "1"}, {2, 0.0, "0"}, {2, 1e12, "1000000000000"},
        // trunc(-1e14 + 0.5) is -99999999999999: 64 bits hold it, nothing wraps
        {2, -1e12, "-999999999999.99"},
    };
    for (const auto& [d, x, text] : cases)
        EXPECT_EQ(FormatFixed(d, x), text) << d << " " << x;
}

TEST(Helpers, FormatFixedWritesAHugeValueWhole)
{
    // x * 10^decimals + 0.5 beyond 64 bits: the value is printed as it is
    // held, every digit of it, not a figure cut to 2^63 / 100
    // ("9.22337203685478E16"). 99999999999999999999 read as a float (the
    // design's courses per cm) is 11368684 x 2^43 = 100000002004087734272.
    const double cpc = static_cast<double>(99999999999999999999.0f);
    // The double nearest 1e308, as Python's "%.0f" writes it.
    const std::string exact1e308 =
        "100000000000000001097906362944045541740492309677311846336810682903157585404911491537163328978494688899061"
        "249669721172515611590283743140088328307009198146046031271664502933027185697489699588559043338384466165001"
        "178426897626212945177628091195786707458122783970171784415105291802893207873272974885715430223118336";
    const std::tuple<int, double, std::string> cases[] = {
        {2, 1e19, "10000000000000000000"},
        {2, 99999999999999999999.0, "100000000000000000000"},
        {2, cpc, "100000002004087734272"},
        {2, -1e20, "-100000000000000000000"},
        {0, 1e19, "10000000000000000000"},
        {1, 1e19, "10000000000000000000"},
        {3, 1e19, "10000000000000000000"},
        {2, 1e308, exact1e308},
        {2, -1e308, "-" + exact1e308},
        // Below the 64-bit limit but 1e15 and more: whole too, no exponent.
        {2, 1e15, "1000000000000000"},
        {2, 9e16, "90000000000000000"},
        // Neither a number nor finite: as the general form writes them.
        {2, std::numeric_limits<double>::infinity(), "INF"},
        {0, -std::numeric_limits<double>::infinity(), "-INF"},
        {2, std::nan(""), "NAN"},
    };
    // Each finite result must read back through StrToFloat to the very double that was formatted,
    // so no digit may be dropped.
    for (const auto& [d, x, text] : cases) {
        const std::string shown = FormatFixed(d, x);
        EXPECT_EQ(shown, text) << d << " " << x;
        if (std::isfinite(x)) {
            EXPECT_EQ(platform::StrToFloat(shown), x) << d << " " << x; // reads back as held
        }
    }
}

} // namespace
