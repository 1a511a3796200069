// The design chart's layout numbers, its course entry and its status text.

#include "lapping/ChartLayout.h"

#include "lapping/ChartSamples.h"
#include "lapping/PointPaper.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <string>

using chartsamples::AddBar;
using chartsamples::Needles;

namespace {

TEST(ChartLayoutTest, TheChartBitmapIsTheNeedlesWideAndAtMostAThousandRowsHigh)
{
    struct Case {
        std::int32_t zoom, needles, courses;
        ChartBitmapSize size;
    };
    const Case cases[] = {
        {4, 600, 5000, {12000, 1000, 100000}},
        {1, 600, 5000, {3000, 1000, 25000}},
        {2, 150, 16, {1500, 160, 160}},
        {4, 150, 50, {3000, 1000, 1000}},
        {4, 300, 51, {6000, 1000, 1020}},
        {1, 150, 0, {750, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.zoom) + " " + std::to_string(c.needles) + " " + std::to_string(c.courses));
        const std::int32_t cell = ChartCellSize(c.zoom);
        // The cell is 5 times the zoom; the width is needles times cell, the full height courses
        // times cell, and the height that full height capped at 1000: 600 needles and 5000 courses
        // at 20 give 12000, 1000 and 100000.
        EXPECT_EQ(ChartBitmapSizeFor(cell, cell, c.needles, c.courses), c.size);
    }
    EXPECT_EQ(ChartCellSize(1), 5);
    EXPECT_EQ(ChartCellSize(2), 10);
    EXPECT_EQ(ChartCellSize(4), 20);
}

TEST(ChartLayoutTest, ScrollMaximaAreWhatDoesNotFit)
{
    EXPECT_EQ(ChartScrollMaximum(100000, 600), 99400);
    EXPECT_EQ(ChartScrollMaximum(12000, 700), 11300);
    EXPECT_EQ(ChartScrollMaximum(160, 160), 0);
    EXPECT_EQ(ChartScrollMaximum(160, 500), 0);
    // The maximum is the size less the visible part, never below 0, and capped at the largest
    // 32-bit int when the difference does not fit.
    EXPECT_EQ(ChartScrollMaximum(std::int64_t{1} << 40, 0), 0x7FFFFFFF);
}

TEST(ChartLayoutTest, TheChartPanelSitsOnTheRulersInnerBottomRight)
{
    struct Case {
        std::int64_t bw, bh;
        std::int32_t rw, rh;
        ChartPanelPlace place;
    };
    const Case cases[] = {
        // A small chart: its own size, bottom right on the band.
        {750, 80, 1000, 500, {222, 392, 750, 80}},
        // A large one fills the inside of the ruler.
        {12000, 1000, 1000, 500, {0, 0, 972, 472}},
        {12000, 80, 600, 500, {0, 392, 572, 80}},
        // A ruler smaller than its band.
        {100, 100, 20, 10, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChartPanelPlacement(c.bw, c.bh, c.rw, c.rh), c.place);
}

TEST(ChartLayoutTest, ARedrawShowsTheScrolledPartWithTheGridInStep)
{
    // 600 needles, 5000 courses at X 1 in a chart image of 972 x 472.
    const ChartBitmapSize big = ChartBitmapSizeFor(20, 20, 600, 5000);
    // The chart is 12000 x 100000 pixels, so vMax = 100000 - 472 = 99528 and hMax = 12000 - 972 =
    // 11028.
    const std::int32_t vMax = ChartScrollMaximum(big.FullHeight, 472), hMax = ChartScrollMaximum(big.Width, 972);
    struct Case {
        std::int32_t vPos, hPos;
        ChartViewPlan plan;
    };
    // The plan's third and fourth values follow vPos and hPos; its second is 508 plus (20 - (vMax
    // - vPos) % 20) % 20, so 7 pixels up gives 521 and 20 up gives 508 again.
    const Case cases[] = {
        // At the bottom right: the last rows of the chart, the background from
        // row 1000 - 472 - 20.
        {vMax, hMax, {472, 508, 100000 - 472, 11028, 0, 0}},
        // Scrolled up by 7 pixels: the grid moves with the lapping.
        {vMax - 7, hMax, {472, 521, 100000 - 472 - 7, 11028, 0, 0}},
        {vMax - 20, hMax, {472, 508, 100000 - 472 - 20, 11028, 0, 0}},
        // At the top: the first rows of the lapping rectangle.
        {0, 0, {472, 508 + (20 - (vMax % 20)) % 20, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vPos) + " " + std::to_string(c.hPos));
        EXPECT_EQ(PlanChartView(big, 20, 972, 472, vMax, c.vPos, hMax, c.hPos), c.plan);
    }

    // A chart no higher than the image: the background from its top, the view
    // at the bottom right of a wider image.
    const ChartBitmapSize small = ChartBitmapSizeFor(10, 10, 150, 16);
    // The small chart is 1500 x 160; in a 1600 x 300 image it is offset by 1600 - 1500 = 100 and
    // 300 - 160 = 140, and the first value is the chart's 160 rows, not the image's 300.
    EXPECT_EQ(PlanChartView(small, 10, 1500, 160, 0, 0, 0, 0), (ChartViewPlan{160, 0, 0, 0, 0, 0}));
    EXPECT_EQ(PlanChartView(small, 10, 1600, 300, 0, 0, 0, 0), (ChartViewPlan{160, 0, 0, 0, 100, 140}));
}

TEST(ChartLayoutTest, ThePrintPictureHasAMarginFromXOneHalfOn)
{
    const ChartBitmapSize quarter = ChartBitmapSizeFor(5, 5, 150, 16);
    // The margin is 0 at zoom 1, 15 at zoom 2 and 30 at zoom 4, added once to the width and to the
    // capped height: 1500 + 15 and 160 + 15.
    EXPECT_EQ(PrintImageGeometryFor(quarter, 1, 5), (PrintImageGeometry{750, 80, 0}));
    const ChartBitmapSize half = ChartBitmapSizeFor(10, 10, 150, 16);
    EXPECT_EQ(PrintImageGeometryFor(half, 2, 10), (PrintImageGeometry{1515, 175, 15}));
    const ChartBitmapSize full = ChartBitmapSizeFor(20, 20, 600, 5000);
    EXPECT_EQ(PrintImageGeometryFor(full, 4, 20), (PrintImageGeometry{12030, 1030, 30}));
}

TEST(ChartLayoutTest, NumberFieldsTakeDigitsAndTheFloatingInputASign)
{
    EXPECT_EQ(ChartDigits("0"), 0);
    EXPECT_EQ(ChartDigits("2000000"), 2000000);
    EXPECT_EQ(ChartDigits(""), std::nullopt);
    EXPECT_EQ(ChartDigits("-1"), std::nullopt);
    EXPECT_EQ(ChartDigits("1 "), std::nullopt);
    EXPECT_EQ(ChartDigits("12a"), std::nullopt);
    // A digit string too long for 64 bits still yields a value, checked only to be large.
    EXPECT_GT(*ChartDigits("999999999999999999999999999999"), std::int64_t{1} << 40);
    // ChartInteger, unlike ChartDigits, takes a sign and surrounding blanks, but no lone sign or
    // decimal point.
    EXPECT_EQ(ChartInteger("-3"), -3);
    EXPECT_EQ(ChartInteger(" +7 "), 7);
    EXPECT_EQ(ChartInteger("12"), 12);
    EXPECT_EQ(ChartInteger("-"), std::nullopt);
    EXPECT_EQ(ChartInteger("1.5"), std::nullopt);
    EXPECT_EQ(ChartInteger("  "), std::nullopt);
    EXPECT_EQ(ChartInteger("x"), std::nullopt);
}

TEST(ChartLayoutTest, TheXTwoEntryWritesTheCourseAndMovesOn)
{
    struct Case {
        std::int64_t y, x1, x2;
        CourseEntryStatus status;
        std::int32_t course;
        std::int64_t nextY;
    };
    const Case cases[] = {
        {1, 3, 4, CourseEntryStatus::Done, 0, 2},
        {16, 3, 4, CourseEntryStatus::Done, 15, 1},
        {0, 3, 4, CourseEntryStatus::Done, 15, 1},
        // Y beyond the course count wraps.
        {20, 3, 4, CourseEntryStatus::Done, 3, 21},
        {4, 150, 0, CourseEntryStatus::Done, 3, 5},
        {4, 151, 0, CourseEntryStatus::OutOfBounds, 0, 1},
        {4, 0, 2000000, CourseEntryStatus::OutOfBounds, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + ": " + std::to_string(c.x1) + " " + std::to_string(c.x2));
        KivLayer layer;
        Kiv& bar = AddBar(layer, std::vector<ChainLink>(16, ChainLink{1, 0, 1}), {Needles(0, 1)});
        // Y counts from 1 and wraps over the 16 courses: 1 enters course 0, 20 enters (20 - 1) %
        // 16 = 3, and 0 or 16 enter course 15, after which NextY goes back to 1; otherwise NextY
        // is y + 1.
        const CourseEntryResult r = EnterCourseLap(bar, c.y, c.x1, c.x2, 150);
        EXPECT_EQ(r.Status, c.status);
        if (c.status != CourseEntryStatus::Done) {
            for (const ChainLink& l : bar.ChainLinks)
                EXPECT_EQ(l.a * 10 + l.b, 10);
            continue;
        }
        EXPECT_EQ(r.Course, c.course);
        EXPECT_EQ(r.NextY, c.nextY);
        EXPECT_EQ(bar.ChainLinks[static_cast<std::size_t>(c.course)].a, c.x1);
        EXPECT_EQ(bar.ChainLinks[static_cast<std::size_t>(c.course)].b, c.x2);
    }
    // Every c follows the rule again: 1-0 before a course starting at 3 is
    // open, 3-4 before one starting at 1 is closed.
    KivLayer layer;
    Kiv& bar = AddBar(layer, std::vector<ChainLink>(4, ChainLink{1, 0, 1}), {Needles(0, 1)});
    EnterCourseLap(bar, 2, 3, 4, 150);
    // Course 1 became 3-4, so link 0 (1-0 before a start at 3) gets 0 + 1 = 1, and link 1 (3-4
    // before a start at 1) gets 4 - 1 = 3.
    EXPECT_EQ(bar.ChainLinks[0].c, 1);
    EXPECT_EQ(bar.ChainLinks[1].c, 3);
    Kiv& empty = *layer.AddBar();
    EXPECT_EQ(EnterCourseLap(empty, 1, 0, 1, 150).Status, CourseEntryStatus::Unchanged);
}

TEST(ChartLayoutTest, TheScrollPositionOfACourseEntry)
{
    // The position is max less max * course / courses, kept at 0 or above: 1000 / 16 = 62.5 gives
    // 938, and course 99 of 16 gives 0.
    EXPECT_EQ(ChartPositionForCourse(1000, 1, 16), 938);
    EXPECT_EQ(ChartPositionForCourse(1000, 16, 16), 0);
    EXPECT_EQ(ChartPositionForCourse(1000, 0, 16), 1000);
    EXPECT_EQ(ChartPositionForCourse(1000, 99, 16), 0);
    EXPECT_EQ(ChartPositionForCourse(0, 5, 16), 0);
    EXPECT_EQ(ChartPositionForCourse(99400, 2500, 5000), 49700);
}

TEST(ChartLayoutTest, TheStatusTextShowsTheGapsAroundTheNeedleOrOneGap)
{
    // Without the half-step flag the text shows the needle's two gaps, 4 and 5; with it, the one
    // gap.
    EXPECT_EQ(ChartStatusText("Position", 4, 3, false), "X Position  \"4 5\"     Y Position  \"3\"");
    EXPECT_EQ(ChartStatusText("Position", 5, 16, true), "X Position  \"5\"     Y Position  \"16\"");
}

TEST(ChartLayoutTest, TheShippedPointPaperIsTheTileTheChartDrawsItself)
{
    for (std::int32_t background : {0, 1, 2}) {
        SCOPED_TRACE(background);
        TDravinaBitmap shipped, drawn;
        shipped.LoadFromFile(testenv::SourceDataFolder() + "/" + PointPaperFile(background));
        EXPECT_TRUE(shipped.GetHandle());
        EXPECT_TRUE(DrawPointPaperTile(drawn, background));
        EXPECT_EQ(shipped.Width, kPointPaperTile);
        EXPECT_EQ(shipped.Height, kPointPaperTile);
        EXPECT_EQ(shipped.BitsPerPixel, 24);
        // The comparison is skipped when a bitmap is missing or of another shape, so only the
        // checks above report it.
        if (!shipped.GetHandle() || !drawn.GetHandle() || shipped.Width != kPointPaperTile
            || shipped.Height != kPointPaperTile || shipped.BitsPerPixel != 24)
            continue;
        EXPECT_EQ(chartsamples::FirstDifference(shipped, drawn, kPointPaperTile, kPointPaperTile), "");
        // Paper and lines differ.
        EXPECT_NE(chartsamples::Pixel(drawn, 0, 0), chartsamples::Pixel(drawn, 5, 5));
    }
    EXPECT_STREQ(PointPaperFile(0), "cell.bmp");
    EXPECT_STREQ(PointPaperFile(1), "cellg.bmp");
    EXPECT_STREQ(PointPaperFile(2), "cellw.bmp");
    // A background outside 0 to 2 gets the first file.
    EXPECT_STREQ(PointPaperFile(7), "cell.bmp");
}

} // namespace
