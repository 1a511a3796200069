// The stitch grid: counts, even and spanned builds, the nearest point,
// moving points, the overlap a click writes and the traced path.

#include "capture/StitchGrid.h"

#include "document/Kiv.h"

#include <gtest/gtest.h>

namespace {

TEST(StitchGrid, CountsAreCheckedBeforeAnything)
{
    const struct {
        const char *wales, *courses;
        std::int32_t width, height;
        std::optional<GridCounts> counts;
    } cases[] = {
        {"10", "10", 440, 440, GridCounts{10, 10}},
        {"1", "10", 440, 440, GridCounts{2, 2}},     // below 2: both become 2
        {"10", "-4", 440, 440, GridCounts{2, 2}},
        {"5000", "3", 4000, 4000, GridCounts{1000, 3}}, // at most 1,000
        {"300", "300", 200, 100, GridCounts{200, 100}}, // at most the picture's size
        {"50", "50", 0, 0, GridCounts{2, 2}},           // no picture: the least grid
        {"x", "10", 440, 440, std::nullopt},
        {"10", "", 440, 440, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseGridCounts(c.wales, c.courses, c.width, c.height), c.counts) << c.wales << " " << c.courses;
}

TEST(StitchGrid, EvenBuildAndSpannedRebuild)
{
    StitchGrid g;
    EXPECT_EQ(g.Nearest(5, 5), (GridPick{-1, -1}));
    ASSERT_TRUE(g.Build({10, 10}, false, 440, 440));
    // (440 - 40) x i / 10 + 20: 20, 60, ..., 380.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(g.At(i, 0).x, 20 + 40 * i);
        EXPECT_EQ(g.At(0, i).y, 20 + 40 * i);
    }
    // Five wales between the kept corners: x = (20 (4 - i) + 380 i) / 4.
    ASSERT_TRUE(g.Build({5, 10}, false, 440, 440));
    const int xs[] = {20, 110, 200, 290, 380};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(g.At(i, 0), (GridPoint{xs[i], 20}));
        EXPECT_EQ(g.At(i, 9), (GridPoint{xs[i], 380}));
    }
    // Set spreads evenly again: (400 x i) / 5 + 20.
    ASSERT_TRUE(g.Build({5, 10}, true, 440, 440));
    EXPECT_EQ(g.At(4, 0).x, 340);
}

TEST(StitchGrid, SmallPictureKeepsTheGridOnIt)
{
    StitchGrid g;
    // A margin of 30 / 4 = 7: x = 16 i / 2 + 7 -> 7, 15.
    ASSERT_TRUE(g.Build({2, 2}, true, 30, 30));
    for (const GridPoint& p : g.Points()) {
        EXPECT_GE(p.x, 0);
        EXPECT_LT(p.x, 30);
        EXPECT_GE(p.y, 0);
        EXPECT_LT(p.y, 30);
    }
    EXPECT_EQ(g.At(1, 1), (GridPoint{15, 15}));
}

TEST(StitchGrid, NearestPrefersLowerColumnThenRow)
{
    StitchGrid g;
    ASSERT_TRUE(g.Build({2, 2}, true, 140, 140)); // points 20 and 70 each way
    EXPECT_EQ(g.Nearest(45, 20), (GridPick{0, 0}));  // 25 from columns 0 and 1
    EXPECT_EQ(g.Nearest(20, 45), (GridPick{0, 0}));  // 25 from rows 0 and 1
    EXPECT_EQ(g.Nearest(46, 46), (GridPick{1, 1}));
    EXPECT_EQ(g.Nearest(-500, 900), (GridPick{0, 1}));
}

TEST(StitchGrid, InnerPointsMoveAloneCornersRespanTheGrid)
{
    StitchGrid g;
    ASSERT_TRUE(g.Build({3, 3}, true, 340, 340)); // 20, 120, 220
    g.MovePoint({1, 1}, 130, 125);
    EXPECT_EQ(g.At(1, 1), (GridPoint{130, 125}));
    EXPECT_EQ(g.At(1, 0), (GridPoint{120, 20}));
    EXPECT_FALSE(g.IsCorner({1, 1}));
    EXPECT_TRUE(g.IsCorner({2, 0}));
    // The top right corner to (320, 20): the top row spreads to 20, 170, 320 and
    // the moved inner point is lost: column 1 top 170, bottom 120, middle 145.
    g.MovePoint({2, 0}, 320, 20);
    EXPECT_EQ(g.At(1, 0), (GridPoint{170, 20}));
    EXPECT_EQ(g.At(1, 1), (GridPoint{145, 120}));
    EXPECT_EQ(g.At(2, 2), (GridPoint{220, 220}));
}

TEST(StitchGrid, ClickWritesTheOverlapOfItsCourse)
{
    StitchGrid g;
    ASSERT_TRUE(g.Build({10, 10}, true, 440, 440));
    Kiv bar;
    bar.ChainLinks = {{3, 2, 0}, {5, 4, 0}, {1, 2, 0}, {0, 0, 0}};
    // Column 9 of the bottom row: needle 0, course 0.
    ASSERT_TRUE(TraceOverlap(bar, g, {9, 9}));
    EXPECT_EQ(bar.ChainLinks[0].a, 1);
    EXPECT_EQ(bar.ChainLinks[0].b, 0);
    // Again: b is 0 now, so the overlap turns: (0, 1).
    ASSERT_TRUE(TraceOverlap(bar, g, {9, 9}));
    EXPECT_EQ(bar.ChainLinks[0].a, 0);
    EXPECT_EQ(bar.ChainLinks[0].b, 1);
    // Row 4 is course 5, which is link 5 mod 4 = 1; column 6 is needle 3 -> (4, 3).
    ASSERT_TRUE(TraceOverlap(bar, g, {6, 4}));
    EXPECT_EQ(bar.ChainLinks[1].a, 4);
    EXPECT_EQ(bar.ChainLinks[1].b, 3);
    // The third values follow: link 0 (0, 1), next a 1 is not below b: open lap, c = b.
    EXPECT_EQ(bar.ChainLinks[0].c, 1);

    Kiv empty;
    EXPECT_FALSE(TraceOverlap(empty, g, {9, 9}));
    EXPECT_FALSE(TraceOverlap(bar, g, {-1, -1}));
}

TEST(StitchGrid, PathJoinsTheLowerNeedleOfEachCourse)
{
    StitchGrid g;
    ASSERT_TRUE(g.Build({3, 4}, true, 340, 440)); // x 20, 120, 220; y 20, 120, 220, 320
    // Lower needles 0, 1, 7 (off the grid), 2 ... repeating every 3 courses.
    const std::vector<ChainLink> links = {{1, 0, 0}, {1, 2, 0}, {7, 8, 0}};
    const std::vector<PathSegment> path = PathSegments(g, links);
    // Course 0 (row 3) needle 0 -> column 2 to course 1 (row 2) needle 1 -> column 1;
    // course 1 to 2 skipped (needle 7); course 2 skipped; course 3 is link 0 again.
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path[0], (PathSegment{{220, 320}, {120, 220}}));
    EXPECT_TRUE(PathSegments(g, {}).empty());
    EXPECT_TRUE(PathSegments(StitchGrid{}, links).empty());
}

} // namespace
