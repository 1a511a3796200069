/*
 * Checks RunInTableLookup, which maps a machine gauge and a course density in courses per cm to a
 * value from a measured table. Each stored cell must come back exactly. Cells between stored
 * gauges and densities must match values worked out by hand, with fractional densities
 * interpolated between whole ones. Gauges and densities outside the table clamp to its edges.
 * Every whole cell in range must be positive, and a NaN density must give 0.
 */
#include "lapping/RunInTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>

namespace {

// The measured table as it is published, row by row: gauges down, course
// densities across. Every stored cell is read back exactly at its whole
// density, so a mistyped digit in the program's copy fails here.
constexpr int kStoredDensities[] = {3, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32};
// Each row lists its 15 cells in the same order as kStoredDensities. The missing gauges (7, 10,
// 11, 13, 15, 17, 19, 21, 23 to 27 and 29 to 31) are left for the lookup to fill.
const struct {
    int gauge;
    // Must stay as long as kStoredDensities, since the loop below indexes both arrays by the same
    // i.
    double cells[15];
} kStoredRows[] = {
    {6, {1.61, 6.45, 11.49, 17.89, 25.81, 35.16, 45.83, 58.06, 71.74, 86.68, 103.23, 121.22, 140.42, 161.29, 183.51}},
    {8, {0.9, 3.65, 6.45, 10.11, 14.51, 19.8, 25.81, 32.72, 40.32, 48.86, 58.06, 68.23, 79.03, 90.82, 103.22}},
    {9, {0.72, 2.86, 5.12, 7.95, 11.49, 15.6, 20.43, 25.81, 31.81, 38.56, 45.83, 53.88, 62.41, 71.74, 81.49}},
    {12, {0.41, 1.61, 2.89, 4.49, 6.45, 8.76, 11.49, 14.52, 17.89, 21.72, 25.81, 30.25, 35.16, 40.32, 45.87}},
    {14, {0.29, 1.19, 2.1, 3.28, 4.75, 6.45, 8.48, 10.69, 13.18, 15.92, 18.92, 22.28, 25.81, 29.59, 33.7}},
    {16, {0.23, 0.9, 1.61, 2.53, 3.65, 4.93, 6.45, 8.18, 10.11, 12.18, 14.52, 17.06, 19.8, 22.66, 25.8}},
    {18, {0.18, 0.72, 1.28, 1.99, 2.86, 3.92, 5.12, 6.45, 7.95, 9.61, 11.49, 13.47, 15.6, 17.89, 20.38}},
    {20, {0.14, 0.58, 1.04, 1.61, 2.31, 3.17, 4.12, 5.24, 6.45, 7.78, 9.3, 10.89, 12.67, 14.52, 16.51}},
    {22, {0.12, 0.48, 0.85, 1.32, 1.93, 2.62, 3.42, 4.33, 5.34, 6.45, 7.67, 9.0, 10.43, 11.97, 13.64}},
    {28, {0.07, 0.29, 0.53, 0.83, 1.19, 1.61, 2.1, 2.66, 3.28, 4.0, 4.75, 5.57, 6.45, 7.4, 8.42}},
    {32, {0.06, 0.23, 0.41, 0.62, 0.9, 1.23, 1.61, 2.04, 2.53, 3.06, 3.65, 4.24, 4.93, 5.66, 6.45}},
};

// EXPECT_DOUBLE_EQ allows only a few ULPs of error, so a stored cell must come back as stored, not
// as a value rebuilt from its neighbours.
TEST(RunInTable, EveryStoredCellReadsBackAsPublished)
{
    for (const auto& row : kStoredRows)
        for (std::size_t i = 0; i < std::size(kStoredDensities); ++i)
            EXPECT_DOUBLE_EQ(RunInTableLookup(row.gauge, kStoredDensities[i]), row.cells[i])
                << "gauge " << row.gauge << ", " << kStoredDensities[i] << " courses per cm";
}

// Expected values worked out by hand from the measured rows: stored cells,
// cells filled along the densities, filled gauges, and interpolations.
TEST(RunInTable, LookUps)
{
    // Filled cells use the forms given below: density 4 lies a third of the way from 3 to 6,
    // giving (2 x 1.61 + 6.45) / 3. Density 5 is then the mean of that value and density 6.
    const struct {
        const char* name;
        int gauge;
        // Only tenths of the density count. For example, 3.3 blends 7 tenths of column 3 with 3
        // tenths of column 4, and 20.09 reads as 20.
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
    // A tolerance is used because the lookup may add the same terms in a different order than
    // these expressions.
    for (const auto& c : cases)
        EXPECT_NEAR(RunInTableLookup(c.gauge, c.cpc), c.expected, 1e-9) << c.name;
}

TEST(RunInTable, EveryCellReadIsFilled)
{
    // Covers every whole gauge and density inside the table, so any filled cell left at zero fails
    // here.
    for (int g = 6; g <= 32; ++g)
        for (int c = 3; c <= 32; ++c)
            EXPECT_GT(RunInTableLookup(g, c), 0.0) << g << "," << c;
}

TEST(RunInTable, NaNDensityGivesZero)
{
    // Unlike infinity, which clamps to the last column, NaN gives exactly 0.
    EXPECT_EQ(RunInTableLookup(28, std::nan("")), 0.0);
}

} // namespace
