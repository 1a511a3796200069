#include "lapping/RunInTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Expected values worked out by hand from the measured rows: stored cells,
// cells filled along the densities, filled gauges, and interpolations.
TEST(RunInTable, LookUps)
{
    const struct {
        const char* name;
        int gauge;
        double cpc;
        double expected;
    } cases[] = {
        {"stored", 20, 20.0, 6.45},
        {"stored first row", 6, 3.0, 1.61},
        {"stored last cell", 32, 32.0, 6.45},
        {"stored row 9", 9, 26.0, 53.88},
        {"stored row 16", 16, 32.0, 25.8},
        {"stored row 22", 22, 26.0, 9.0},
        {"column 4", 6, 4.0, (2 * 1.61 + 6.45) / 3},
        {"column 5", 6, 5.0, ((2 * 1.61 + 6.45) / 3 + 6.45) / 2},
        {"column 21", 20, 21.0, (6.45 + 7.78) / 2},
        {"column 31", 6, 31.0, (161.29 + 183.51) / 2},
        {"row 7", 7, 20.0, (71.74 + 40.32) / 2},
        {"row 7 column 4", 7, 4.0, ((2 * 1.61 + 6.45) / 3 + (2 * 0.9 + 3.65) / 3) / 2},
        {"row 10", 10, 20.0, (2 * 31.81 + 17.89) / 3},
        {"row 10 column 5", 10, 5.0,
         (2 * (((2 * 0.72 + 2.86) / 3 + 2.86) / 2) + ((2 * 0.41 + 1.61) / 3 + 1.61) / 2) / 3},
        {"row 11", 11, 20.0, ((2 * 31.81 + 17.89) / 3 + 17.89) / 2},
        {"row 13", 13, 20.0, (17.89 + 13.18) / 2},
        {"row 23", 23, 20.0, (5.34 + (2 * 5.34 + 3.28) / 3) / 2},
        {"row 24", 24, 20.0, (2 * 5.34 + 3.28) / 3},
        {"row 25", 25, 20.0, ((2 * 5.34 + 3.28) / 3 + (2 * 3.28 + 5.34) / 3) / 2},
        {"row 26", 26, 20.0, (2 * 3.28 + 5.34) / 3},
        {"row 27", 27, 20.0, ((2 * 3.28 + 5.34) / 3 + 3.28) / 2},
        {"row 30", 30, 20.0, (3.28 + 2.53) / 2},
        {"row 31 column 32", 31, 32.0, ((8.42 + 6.45) / 2 + 6.45) / 2},
        {"half way to the filled column", 20, 20.5, (6.45 + (6.45 + 7.78) / 2) / 2},
        {"three tenths", 28, 3.3, (7 * 0.07 + 3 * (2 * 0.07 + 0.29) / 3) * 0.1},
        {"nine tenths", 6, 31.9, (1 * (161.29 + 183.51) / 2 + 9 * 183.51) * 0.1},
        {"hundredths are cut off", 20, 20.09, 6.45},
        {"density below the table", 28, 2.0, 0.07},
        {"density above the table", 28, 40.0, 8.42},
        {"no density", 28, 0.0, 0.07},
        {"gauge above the table", 40, 20.0, 2.53},
        {"gauge below the table", 4, 20.0, 71.74},
        {"gauge 0", 0, 20.0, 71.74},
        {"infinite density", 28, std::numeric_limits<double>::infinity(), 8.42},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(RunInTableLookup(c.gauge, c.cpc), c.expected, 1e-9) << c.name;
}

TEST(RunInTable, EveryCellReadIsFilled)
{
    for (int g = 6; g <= 32; ++g)
        for (int c = 3; c <= 32; ++c)
            EXPECT_GT(RunInTableLookup(g, c), 0.0) << g << "," << c;
}

TEST(RunInTable, NaNDensityGivesZero)
{
    EXPECT_EQ(RunInTableLookup(28, std::nan("")), 0.0);
}

} // namespace
