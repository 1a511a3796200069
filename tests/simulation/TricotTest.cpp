#include "simulation/Tricot.h"

#include "simulation/LappingSamples.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(TricotTest, AnyIndexWrapsIntoTheRepeatAndShiftsByWholePeriods)
{
    const Tricot grid(12, 16, 2.5, 4.0);
    struct Case {
        std::int64_t w, c;
        std::int32_t wale, course;
        double shiftX, shiftY; // whole periods times the repeat's size
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},
        {-1, 0, 11, 0, -30, 0},
        {11, 0, 11, 0, 0, 0},
        {12, 0, 0, 0, 30, 0},
        {-13, 0, 11, 0, -60, 0},
        {25, -17, 1, 15, 60, -128},
        {-24, 32, 0, 0, -60, 128},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << t.w << ", " << t.c);
        EXPECT_EQ(grid.WrapWale(t.w), t.wale);
        EXPECT_EQ(grid.WrapCourse(t.c), t.course);
        const Octopus& cell = grid.GetCell(t.w, t.c);
        EXPECT_EQ(&cell, &grid.GetCell(t.wale, t.course));
        EXPECT_DOUBLE_EQ(grid.CellX(cell, t.w, t.c), t.wale * 2.5 + t.shiftX);
        EXPECT_DOUBLE_EQ(grid.CellY(cell, t.w, t.c), t.course * 4.0 + t.shiftY);
    }
}

TEST(TricotTest, OneByOneGridWrapsEveryIndexOntoItsCell)
{
    const Tricot grid(1, 1, 1.0, 1.0);
    for (const std::int64_t i : {-7, -1, 0, 1, 5, 1000000})
        EXPECT_EQ(&grid.GetCell(i, -i), &grid.GetCell(0, 0));
    EXPECT_DOUBLE_EQ(grid.CellX(grid.GetCell(0, 0), -3, 0), -3.0);
}

TEST(TricotTest, NewCellsAreEmptyAtTheirRegularPoints)
{
    const Tricot grid(3, 2, 2.0, 5.0);
    for (std::int32_t c = 0; c < 2; ++c)
        for (std::int32_t w = 0; w < 3; ++w) {
            const Octopus& cell = grid.GetCell(w, c);
            EXPECT_EQ(cell.Stitch, 0);
            EXPECT_EQ(cell.HasOverlap, 0);
            EXPECT_EQ(cell.Shade, 0);
            EXPECT_EQ(cell.Brightness, 0);
            EXPECT_TRUE(cell.Underlaps.empty() && cell.Links.empty() && cell.Inlays.empty() && cell.Overlaps.empty());
            EXPECT_EQ(cell.X, w * 2.0);
            EXPECT_EQ(cell.Y, c * 5.0);
        }
}

// Every wrap divides by the two counts: an empty repeat is refused instead
// of looping or dividing by zero.
TEST(TricotTest, GridWithoutWalesOrCoursesIsRefused)
{
    for (const auto& [wales, courses] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-3, 5}, std::pair{0, 0}}) {
        EXPECT_FALSE(Tricot::IsUsableSize(wales, courses));
        EXPECT_THROW(Tricot(wales, courses, 1.0, 1.0), std::invalid_argument);
    }
    EXPECT_TRUE(Tricot::IsUsableSize(1, 1));
}

// The yarn length through the stitches of a tricot (1-0 / 1-2) on 4 wales,
// loops half a wale spacing wide: the loop up to the stitch above, the
// underlap between the sides of two loops (across the repeat edge from wale
// 0 of course 1) and the yarn's diameter.
TEST(TricotTest, StitchLengthOfTricot)
{
    KivLayer layer;
    layer.Yarns[0]->Count = 100;
    layer.Yarns[0]->Filaments = 1;
    samples::AddBar(layer, {{1, 0}, {1, 2}});
    const auto grid = samples::Place(layer, 4, 2);
    for (std::int32_t c = 0; c < 2; ++c)
        for (std::int32_t w = 0; w < 4; ++w)
            grid->GetCell(w, c).LoopX = 0.1;
    // Underlap of course 0: from the left side of (0, 0) to the right side
    // of (1, 1); of course 1: from the right side of (0, 1) to the left side
    // of wale -1 in course 2. Both are sqrt(1.2^2 + 0.5^2) = 1.3 long.
    struct Case {
        std::int32_t formula;
        std::int32_t filaments;
        std::int32_t expected;
    };
    const Case cases[] = {
        {2, 1, 1563},  // d3: 0.0114 x sqrt(100)
        {1, 1, 1183},  // d2: 0.019 x sqrt(12 - 3) / 3
        {1, 0, 1664},  // d2 without filaments takes d1
        {1, -4, 1664},
        {0, 1, 1664},  // d1: 0.01371 x sqrt(100)
        {7, 1, 1664},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << "formula " << t.formula << ", filaments " << t.filaments);
        layer.Yarns[0]->Filaments = t.filaments;
        EXPECT_EQ(grid->StitchLength(grid->GetCell(0, 0), 0, 0, 0, t.formula), t.expected);
        EXPECT_EQ(grid->StitchLength(grid->GetCell(0, 1), 0, 1, 0, t.formula), t.expected);
    }
    EXPECT_EQ(grid->StitchLength(grid->GetCell(0, 0), 0, 0, 1, 2), 0); // no record of bar 1
}

// An in-lay crosses the wale line between its cell's point and its left
// neighbour's; a left neighbour without a stitch counts as the cell itself.
TEST(TricotTest, StitchLengthOfInlay)
{
    struct Case {
        const char* name;
        std::vector<WaleState> threading;
        std::int32_t expected;
    };
    const Case cases[] = {
        // codes 1 and 3: from (-0.2, 0) to (0.2, 0.5)
        {"every needle", {{0, 1, 1, 0}}, 705},
        // no left neighbours: from (0, 0) to (1, 0.5)
        {"one needle in four", {{0, 1, 1, 0}, {0, 3, 0, 0}}, 935},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        KivLayer layer;
        layer.Yarns[0]->Count = 100;
        samples::AddBar(layer, {{0, 0}, {1, 1}}, t.threading);
        const auto grid = samples::Place(layer, 4, 2);
        EXPECT_EQ(grid->StitchLength(grid->GetCell(0, 0), 0, 0, 0, 2), t.expected);
    }
}

// A count no square root can be taken of gives no length, never an integer
// made from a NaN.
TEST(TricotTest, StitchLengthOfUnusableYarnIsZero)
{
    KivLayer layer;
    layer.Yarns[0]->Count = -40;
    samples::AddBar(layer, {{1, 0}, {1, 2}});
    const auto grid = samples::Place(layer, 4, 2);
    EXPECT_EQ(grid->StitchLength(grid->GetCell(0, 0), 0, 0, 0, 0), 0);
    EXPECT_EQ(grid->StitchLength(grid->GetCell(0, 0), 0, 0, 0, 2), 0);
}

} // namespace
