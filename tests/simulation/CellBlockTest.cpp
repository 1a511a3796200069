#include "simulation/CellBlock.h"

#include "simulation/LitCell.h"
#include "simulation/RaiseCell.h"

#include "simulation/RenderSamples.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

namespace {

// Corners in the order of the quad: this cell, next wale, next wale and
// course, next course.
using Corners = std::array<QuadPoint, 4>;

// Cells without a stitch take x from the first stitch up their wale and y
// from the first stitch to the right along their course, both wrapping; a
// wale or course without a stitch keeps the regular place. Stitch points
// are cut toward zero. The last wale's and course's quads reach one tile
// across.
TEST(CellBlockTest, QuadsTakeTheirCornersFromTheStitchesOfTheirWaleAndCourse)
{
    Tricot grid(3, 4, 10.0, 8.0);
    for (const auto& [w, c, x, y] : {std::tuple{0, 0, -2.7, 1.2}, std::tuple{1, 2, 12.7, 17.9}}) {
        Octopus& cell = grid.GetCell(w, c);
        cell.Stitch = 1;
        cell.X = x;
        cell.Y = y;
    }
    CellBlock<QuadCell> cells;
    ASSERT_TRUE(cells.Take(3, 4));
    cells.MarkStitch(0, 0, grid);
    cells.MarkStitch(1, 2, grid);
    cells.CompleteQuads(grid, 30, 32);
    const std::map<std::pair<int, int>, QuadPoint> corner0 = {
        {{0, 0}, {-2, 1}},  {{0, 1}, {-2, 8}},  {{0, 2}, {-2, 17}}, {{0, 3}, {-2, 24}},
        {{1, 0}, {12, 1}},  {{1, 1}, {12, 8}},  {{1, 2}, {12, 17}}, {{1, 3}, {12, 24}},
        {{2, 0}, {20, 1}},  {{2, 1}, {20, 8}},  {{2, 2}, {20, 17}}, {{2, 3}, {20, 24}},
    };
    for (const auto& [at, corner] : corner0)
        EXPECT_EQ(cells.At(at.first, at.second).Corners[0], corner) << at.first << ", " << at.second;
    EXPECT_EQ(cells.At(0, 0).Corners, (Corners{{{-2, 1}, {12, 1}, {12, 8}, {-2, 8}}}));
    EXPECT_EQ(cells.At(2, 3).Corners, (Corners{{{20, 24}, {28, 24}, {28, 33}, {20, 33}}}));
    EXPECT_EQ(cells.At(1, 3).Corners, (Corners{{{12, 24}, {20, 24}, {20, 33}, {12, 33}}}));
    EXPECT_EQ(cells.At(2, 0).WaleSpacing, 10.0);
    EXPECT_EQ(cells.At(2, 0).CourseSpacing, 8.0);
    EXPECT_TRUE(cells.At(2, 0).HasEdges());
}

TEST(CellBlockTest, LocalPositionMeasuresFromTheWaleAndCourseSides)
{
    struct Case {
        const char* name;
        Corners corners;
        QuadPoint at;
        double u, v;
    };
    const Case cases[] = {
        {"rectangle", {{{0, 0}, {10, 0}, {10, 8}, {0, 8}}}, {3, 2}, 3, 2},
        {"rectangle, far corner", {{{0, 0}, {10, 0}, {10, 8}, {0, 8}}}, {10, 8}, 10, 8},
        {"parallelogram", {{{0, 0}, {10, 0}, {14, 8}, {4, 8}}}, {7, 4}, 5, 4},
        {"cut to whole pixels", {{{0, 0}, {10, 0}, {10, 8}, {0, 8}}}, {0, 0}, 0, 0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        QuadCell cell;
        cell.Corners = t.corners;
        cell.WaleSpacing = 10;
        cell.CourseSpacing = 8;
        cell.SetEdges();
        double u = -1, v = -1;
        cell.LocalPosition(t.at.X, t.at.Y, u, v);
        EXPECT_EQ(u, t.u);
        EXPECT_EQ(v, t.v);
    }
    QuadCell flat;
    flat.Corners = {{{0, 0}, {0, 0}, {10, 8}, {0, 8}}};
    flat.SetEdges();
    EXPECT_FALSE(flat.HasEdges());
    EXPECT_EQ(flat.EdgeLength[0], 0.0);
    EXPECT_DOUBLE_EQ(flat.EdgeLength[1], 10.0);
}

// The quads of every cell of a grid whose every cell holds a stitch.
CellBlock<QuadCell> QuadsOf(const Tricot& grid, std::int32_t tileWidth, std::int32_t tileHeight)
{
    CellBlock<QuadCell> cells;
    EXPECT_TRUE(cells.Take(grid.Wales(), grid.Courses()));
    cells.MarkStitches(grid, [](QuadCell&, const Octopus&, std::int32_t) {});
    cells.CompleteQuads(grid, tileWidth, tileHeight);
    return cells;
}

// How often each tile pixel is visited by the quads of a regular grid.
std::map<std::pair<int, int>, int> Visits(const CellBlock<QuadCell>& cells, const TileEffect& tile, bool withMaximum)
{
    std::map<std::pair<int, int>, int> visits;
    cells.ForEachQuadPixel(tile, withMaximum, nullptr,
                           [&](std::int32_t, std::int32_t, const QuadCell&, std::int32_t, std::int32_t,
                               std::int32_t column, std::int32_t row) { ++visits[{column, row}]; });
    return visits;
}

// The quads of a regular grid cover the tile once when their largest row and
// column are left out; with them, the shared sides are visited twice.
TEST(CellBlockTest, RegularQuadsCoverTheTile)
{
    const auto grid = samples::StitchGrid(2, 2, 5.0, 4.0);
    const CellBlock<QuadCell> cells = QuadsOf(*grid, 10, 8);
    const auto picture = samples::MakePicture(10, 8, [](std::int32_t, std::int32_t) { return samples::Bgr{}; });
    TileEffect tile;
    ASSERT_TRUE(tile.Create(*picture, 10, 8, false));
    const auto once = Visits(cells, tile, false);
    EXPECT_EQ(once.size(), 80u);
    for (const auto& [at, n] : once)
        EXPECT_EQ(n, 1);
    const auto twice = Visits(cells, tile, true);
    EXPECT_EQ(twice.size(), 80u);
    EXPECT_EQ(twice.at({9, 7}), 4);  // grid pixel (0, 0): a corner of four quads
    EXPECT_EQ(twice.at({4, 7}), 4);  // (5, 0)
    EXPECT_EQ(twice.at({4, 6}), 2);  // (5, 1): on the side of two
    EXPECT_EQ(twice.at({6, 5}), 1);  // (3, 2): inside one
}

// A pixel that several quads share is multiplied by each of their lights in
// turn, each product cut to whole bytes. Every cell lit 0.5 over a grey of
// 200: inside one quad 100, on the side of two 200 -> 100 -> 50, at a corner
// of four 200 -> 100 -> 50 -> 25 -> 12.
TEST(CellBlockTest, SharedPixelsTakeTheLightOfEveryQuad)
{
    const auto grid = samples::StitchGrid(2, 2, 5.0, 4.0);
    CellBlock<RaiseCell> cells;
    ASSERT_TRUE(cells.Take(2, 2));
    cells.MarkStitches(*grid, [](RaiseCell& cell, const Octopus&, std::int32_t) { cell.Light = 0.5; });
    cells.CompleteQuads(*grid, 10, 8);
    for (const bool withMaximum : {true, false}) {
        SCOPED_TRACE(withMaximum ? "largest corners included" : "largest corners left out");
        auto picture = samples::MakePicture(10, 8, [](std::int32_t, std::int32_t) { return samples::Bgr{200, 200, 200}; });
        TileEffect tile;
        const bool made = tile.Create(*picture, 10, 8, false);
        EXPECT_TRUE(made);
        if (!made)
            continue;
        MultiplyByLight(cells, tile, withMaximum, nullptr);
        EXPECT_TRUE(tile.CopyInto(*picture));
        const auto grey = [&](int column, int row) { return samples::PixelOf(*picture, column, row)[0]; };
        EXPECT_EQ(grey(9, 7), withMaximum ? 12 : 100); // grid pixel (0, 0)
        EXPECT_EQ(grey(4, 6), withMaximum ? 50 : 100); // (5, 1)
        EXPECT_EQ(grey(6, 5), 100);                    // (3, 2)
    }
}

// A stitch point far outside its repeat makes quads wider than the tile:
// those are skipped, the others are covered as before.
TEST(CellBlockTest, QuadsWiderThanTheTileAreSkipped)
{
    const auto grid = samples::StitchGrid(3, 3, 5.0, 4.0);
    grid->GetCell(1, 1).X = -1.0e9;
    const CellBlock<QuadCell> cells = QuadsOf(*grid, 15, 12);
    const auto picture = samples::MakePicture(15, 12, [](std::int32_t, std::int32_t) { return samples::Bgr{}; });
    TileEffect tile;
    ASSERT_TRUE(tile.Create(*picture, 15, 12, false));
    std::set<std::pair<int, int>> visited;
    cells.ForEachQuadPixel(tile, false, nullptr,
                           [&](std::int32_t i, std::int32_t j, const QuadCell&, std::int32_t, std::int32_t,
                               std::int32_t, std::int32_t) { visited.insert({i, j}); });
    // The quads with cell (1, 1) among their corners are gone.
    const std::set<std::pair<int, int>> expected = {{0, 2}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};
    EXPECT_EQ(visited, expected);
}

} // namespace
