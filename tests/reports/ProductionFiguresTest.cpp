/*
 * Checks DailyProduction and LogoSizeFor. DailyProduction gives yards a day from RPM, courses per
 * cm, hours, efficiency percent and widths, adding 0.5 and cutting to a whole number. It gives 0
 * for a density of zero or below, and the largest int32 when the yards pass 32 bits. LogoSizeFor
 * brings a logo down to at most 200 rows, keeping its proportion.
 */
#include "reports/ProductionFigures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(ProductionFiguresTest, DailyProduction)
{
    const struct {
        const char* name;
        std::int32_t rpm;
        double cpc, hours;
        std::int32_t efficiency, widths, yards;
    } cases[] = {
        // 1770 x 60 / 20.28 / 91.44 x 24 x 0.85 x 2 = 2,336.58 yards, + 0.5 cut: 2337.
        {"the window's first values", 1770, 20.28, 24, 85, 2, 2337},
        {"efficiency 0", 1770, 20.28, 24, 0, 2, 0},
        {"RPM 0", 0, 20.28, 24, 85, 2, 0},
        // 1000 x 60 / 20 / 91.44 x 8 x 1 x 1 = 262.47 + 0.5 cut: 262.
        {"one width, eight hours", 1000, 20, 8, 100, 1, 262},
        {"density 0", 1770, 0, 24, 85, 2, 0},
        {"negative density", 1770, -5, 24, 85, 2, 0},
        {"beyond 32 bits", std::numeric_limits<std::int32_t>::max(), 0.01, 24, 100, 1000,
         std::numeric_limits<std::int32_t>::max()},
    };
    // The last case works out far beyond INT32_MAX yards, and the test expects exactly INT32_MAX
    // back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DailyProduction(c.rpm, c.cpc, c.hours, c.efficiency, c.widths), c.yards);
    }
}

// A height above 200 becomes 200, and the width is scaled by 200 over the height and cut to a
// whole number, but never below one column. A width of 0 gives 0 x 0 whatever the height.
TEST(ProductionFiguresTest, LogosAboveTwoHundredRowsAreScaledDown)
{
    const struct {
        std::int32_t w, h, keptW, keptH;
    } cases[] = {
        {400, 100, 400, 100},
        {300, 600, 100, 200}, // 300 x 200 / 600
        {50, 200, 50, 200},
        {7, 201, 6, 200},     // 7 x 200 / 201 = 6.96, whole 6
        {1, 5000, 1, 200},    // never narrower than one column
        {0, 10, 0, 0},
    };
    for (const auto& c : cases) {
        const LogoSize s = LogoSizeFor(c.w, c.h);
        EXPECT_EQ(s.width, c.keptW) << c.w << " x " << c.h;
        EXPECT_EQ(s.height, c.keptH) << c.w << " x " << c.h;
    }
}

} // namespace
