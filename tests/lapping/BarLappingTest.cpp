/*
 * Checks how DrawBarLapping and DrawBarBlackLapping draw one bar into a RecordingDC, which keeps
 * each call with its arguments so a test can compare calls as text, pick them by name or count
 * them. Bars come from the ChartSamples helpers, built from chain links {a, b, c} and threading
 * runs, and every drawing uses 20-pixel cells. The tests pin a single line's exact path, which
 * course comes first after scrolling, which columns get each colour's pen, how the threading shift
 * moves the picture, and when nothing is drawn.
 */
#include "lapping/BarLapping.h"

#include "lapping/ChartSamples.h"
#include "pictures/RecordingDC.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace chartsamples;

namespace {

// Counts the columns drawn: each selects a pen of its colour first.
int ColumnsIn(const RecordingDC& dc, TColor colour)
{
    // Only a selectPen whose three arguments are 0, 1 and the colour counts, so the closing
    // "selectPen 0 1 0" of a drawing is never counted for a yarn colour.
    int n = 0;
    for (const DrawCall& call : dc.callsNamed("selectPen"))
        n += call.args == std::vector<std::int64_t>{0, 1, colour} ? 1 : 0;
    return n;
}

TEST(BarLapping, SingleLineBarThroughTheRecordingContext)
{
    KivLayer layer;
    SetYarns(layer, {kRed});
    // c is stale on purpose: the drawing derives it again.
    Kiv& bar = AddBar(layer, {{2, 3, 9}, {1, 0, 9}}, {Needles(0, 1)});
    RecordingDC dc;
    // {0, 0, 200, 40} holds two courses: centre lines at y = 29 and 9.
    EXPECT_FALSE(DrawBarLapping(bar, dc, layer.Yarns, 0, 0, 0, 20, 20, TRect{0, 0, 200, 40}));
    // The yarn's pen and a brush come first, then moves, arcs and lines trace the lap, and another
    // pen and brush end it; each far end of a lap takes two arcs in one 10-pixel box.
    const std::vector<std::string> expected = {
        "selectPen 0 1 255", "selectBrush 1 16777215",
        "moveTo 159 34", "moveTo 154 29", "arc 144 24 154 34 154 29 149 24", "moveTo 149 24",
        "arc 144 24 154 34 149 24 152 32", "moveTo 152 32", "lineTo 152 32 154 31",
        "lineTo 154 31 184 7", "lineTo 184 7 185 5", "arc 184 4 194 14 189 4 185 5", "moveTo 189 4",
        "arc 184 4 194 14 185 12 189 4", "moveTo 185 12", "lineTo 185 12 184 11",
        "selectPen 0 1 0", "selectBrush 0 16777215",
    };
    EXPECT_EQ(dc.lines(), expected);
    // DrawBarLapping wrote c back: 2-3 followed by a course starting at 1 gets 3 - 1 = 2, and 1-0
    // followed by one starting at 2 gets 0 + 1 = 1.
    EXPECT_EQ(bar.ChainLinks[0].c, 2);
    EXPECT_EQ(bar.ChainLinks[1].c, 1);
}

TEST(BarLapping, FirstCoursePixelSkipsTheCoursesBelow)
{
    KivLayer layer;
    SetYarns(layer, {kRed});
    Kiv& bar = AddBar(layer, {{2, 3, 2}, {1, 0, 1}}, {Needles(0, 1)});
    RecordingDC dc;
    // 60 / 20 - 1: course 2 (the first course's lapping again) comes first,
    // at y = 89 - 40, and starts with moves.
    DrawBarLapping(bar, dc, layer.Yarns, 60, 0, 0, 20, 20, TRect{0, 0, 200, 100});
    const std::vector<std::string> lines = dc.lines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[2], "moveTo 159 54");
    EXPECT_EQ(lines[3], "moveTo 154 47");
    EXPECT_EQ(lines[4], "lineTo 154 47 152 45");
    // Courses 2, 3 and 4 up to the top of the rectangle: three far ends.
    EXPECT_EQ(dc.callsNamed("arc").size(), 6u);
}

TEST(BarLapping, WhichColumnsAreDrawn)
{
    // A 200-pixel width with 20-pixel cells gives the repeat view 21 needles: alternating runs of
    // one split them 11 and 10, and runs of 2 and 1 split them 14 and 7 under any shift, as 21 is
    // a multiple of 3.
    const TRect rect{0, 0, 200, 40}; // o = 10: needle columns -10 to 10
    const struct {
        const char* name;
        std::vector<WaleState> runs;
        std::uint8_t repeatShown;
        std::int32_t shift;
        int red, blue;
        bool blackLeftOut;
        int blackColumns;
    } cases[] = {
        {"single line: one column", {Needles(0, 2), Needles(1, 3)}, 0, 0, 1, 0, false, 0},
        {"single line takes the first run's yarn even when it is out", {Needles(1, 2, 0), Needles(0, 3)}, 0, 0, 0, 1, false, 0},
        {"single line beyond the chart draws nothing", {Needles(0, 1)}, 0, 11, 0, 0, false, 0},
        {"single line at the chart's edge", {Needles(0, 1)}, 0, -10, 1, 0, false, 0},
        {"repeat view: every needle of 21", {Needles(0, 1)}, 1, 0, 21, 0, false, 0},
        {"repeat view: out needles are skipped", {Needles(0, 1), Needles(1, 1, 0)}, 1, 0, 11, 0, false, 0},
        {"repeat view wraps the threading", {Needles(0, 2), Needles(1, 1)}, 1, 0, 14, 7, false, 0},
        {"repeat view with a shift", {Needles(0, 2), Needles(1, 1)}, 1, 1, 14, 7, false, 0},
        {"black yarns are left out", {Needles(0, 1), Needles(2, 1)}, 1, 0, 11, 0, true, 10},
        {"a black single line", {Needles(2, 1)}, 0, 0, 0, 0, true, 1},
    };
    for (const auto& c : cases) {
        KivLayer layer;
        SetYarns(layer, {kRed, kBlue, kBlack});
        Kiv& bar = AddBar(layer, {{1, 0, 1}, {1, 2, 1}}, c.runs, c.repeatShown, c.shift);
        RecordingDC dc;
        // DrawBarLapping returns true in the cases whose threading has a black-yarn needle it left
        // out; DrawBarBlackLapping draws each such column with a white pen and none with red.
        EXPECT_EQ(DrawBarLapping(bar, dc, layer.Yarns, 0, 0, 0, 20, 20, rect), c.blackLeftOut) << c.name;
        EXPECT_EQ(ColumnsIn(dc, static_cast<TColor>(kRed)), c.red) << c.name;
        EXPECT_EQ(ColumnsIn(dc, static_cast<TColor>(kBlue)), c.blue) << c.name;
        EXPECT_EQ(ColumnsIn(dc, clWhite), 0) << c.name;
        RecordingDC black;
        DrawBarBlackLapping(bar, black, layer.Yarns, 0, 0, 0, 20, 20, rect);
        EXPECT_EQ(ColumnsIn(black, clWhite), c.blackColumns) << c.name;
        EXPECT_EQ(ColumnsIn(black, static_cast<TColor>(kRed)), 0) << c.name;
    }
}

TEST(BarLapping, ShiftMovesTheSingleLineOneCellLeft)
{
    KivLayer layer;
    SetYarns(layer, {kRed});
    Kiv& bar = AddBar(layer, {{1, 0, 1}, {1, 2, 1}}, {Needles(0, 1)});
    RecordingDC at0, at2;
    DrawBarLapping(bar, at0, layer.Yarns, 0, 0, 0, 20, 20, TRect{0, 0, 200, 100});
    bar.ThreadingShift = 2;
    DrawBarLapping(bar, at2, layer.Yarns, 0, 0, 0, 20, 20, TRect{0, 0, 200, 100});
    // The first course starts with moves, so every point is the chart's own.
    ASSERT_EQ(at0.calls().size(), at2.calls().size());
    for (std::size_t i = 0; i < at0.calls().size(); ++i) {
        const DrawCall& call = at0.calls()[i];
        std::vector<std::int64_t> moved = call.args;
        // A shift of 2 must subtract 40 from every x, the even-indexed arguments of moves, lines
        // and arcs, and leave y values and every other call alone.
        if (call.name == "moveTo" || call.name == "lineTo" || call.name == "arc")
            for (std::size_t k = 0; k < moved.size(); k += 2)
                moved[k] -= 40;
        EXPECT_EQ(at2.calls()[i].args, moved) << i << " " << call.name;
    }
}

TEST(BarLapping, NothingToDraw)
{
    KivLayer layer;
    SetYarns(layer, {kRed});
    Kiv& noCourses = AddBar(layer, {}, {Needles(0, 1)});
    Kiv& noNeedles = AddBar(layer, {{1, 0, 1}}, {Needles(0, 0)});
    Kiv& plain = AddBar(layer, {{1, 0, 1}}, {Needles(0, 1)});
    RecordingDC dc;
    // No courses, a run of no needles, or a cell width or height of 0 each give false, and the
    // shared dc must stay empty, without even a pen selection.
    EXPECT_FALSE(DrawBarLapping(noCourses, dc, layer.Yarns, 0, 0, 0, 20, 20, TRect{0, 0, 200, 100}));
    EXPECT_FALSE(DrawBarLapping(noNeedles, dc, layer.Yarns, 0, 0, 0, 20, 20, TRect{0, 0, 200, 100}));
    EXPECT_FALSE(DrawBarLapping(plain, dc, layer.Yarns, 0, 0, 0, 0, 20, TRect{0, 0, 200, 100}));
    EXPECT_FALSE(DrawBarLapping(plain, dc, layer.Yarns, 0, 0, 0, 20, 0, TRect{0, 0, 200, 100}));
    EXPECT_TRUE(dc.calls().empty());
}

} // namespace
