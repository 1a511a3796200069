// Picking on the lapping chart, the chart's cursor and selection, the click
// edits of one course and of the threading, and the region edits.

#include "lapping/ChartPicking.h"

#include "lapping/ChartSamples.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using chartsamples::AddBar;
using chartsamples::Needles;

namespace {

const TRect kRect{0, 0, 600, 200};

std::vector<ChainLink> Links(std::initializer_list<std::pair<int, int>> pairs)
{
    std::vector<ChainLink> links;
    for (const auto& [a, b] : pairs)
        links.push_back({a, b, 0});
    return links;
}

std::string Laps(const Kiv& bar)
{
    std::ostringstream out;
    for (const ChainLink& l : bar.ChainLinks)
        out << l.a << '-' << l.b << ' ';
    return out.str();
}

// Runs as "<needles><In|Out>" separated by blanks, yarn letters after a colon
// when not A: "2In 1Out 2In".
std::string Runs(const Kiv& bar)
{
    std::ostringstream out;
    for (const WaleState& r : bar.Threading) {
        out << r.Needles << (r.Threaded ? "In" : "Out");
        if (r.YarnIndex)
            out << ':' << char('A' + r.YarnIndex);
        out << ' ';
    }
    return out.str();
}

TEST(ChartPickingTest, PixelsBecomeCellsOrGaps)
{
    KivLayer layer;
    struct Case {
        int x, y, W, H;
        bool halfStep;
        ChartCell cell, gap;
    };
    const Case cases[] = {
        {555, 175, 10, 10, false, {4, 2}, {5, 2}},
        {555, 175, 10, 10, true, {5, 2}, {5, 2}},
        {599, 199, 10, 10, false, {0, 0}, {0, 0}},
        {590, 190, 10, 10, false, {1, 1}, {1, 1}},
        {589, 191, 10, 10, false, {1, 0}, {1, 0}},
        {0, 0, 20, 20, false, {30, 10}, {30, 10}},
        {0, 0, 5, 5, false, {120, 40}, {120, 40}},
        // Past the right edge the division truncates toward zero.
        {605, 203, 10, 10, false, {0, 0}, {0, 0}},
        {615, 215, 10, 10, false, {-1, -1}, {-1, -1}},
        // A cell size of 0 counts as 1.
        {590, 190, 0, 0, false, {10, 10}, {10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + (c.halfStep ? " half" : ""));
        layer.HalfStep = c.halfStep;
        EXPECT_EQ(CellAtPoint(layer, c.x, c.y, c.W, c.H, kRect), c.cell);
        EXPECT_EQ(GapAtPoint(layer, c.x, c.y, c.W, c.H, kRect), c.gap);
    }
}

TEST(ChartPickingTest, CtrlShiftClicksAsAltDoes)
{
    const struct {
        bool shift, alt, ctrl;
        bool toShift, toAlt, toCtrl;
    } cases[] = {
        {true, false, true, false, true, false},
        {true, true, true, false, true, false},
        {true, false, false, true, false, false},
        {false, true, false, false, true, false},
        {false, false, true, false, false, true},
        {true, true, false, true, true, false},
    };
    for (const auto& c : cases) {
        const ChartModifiers m = ChartClickModifiers(c.shift, c.alt, c.ctrl);
        EXPECT_EQ(m.Shift, c.toShift);
        EXPECT_EQ(m.Alt, c.toAlt);
        EXPECT_EQ(m.Ctrl, c.toCtrl);
    }
}

TEST(ChartPickingTest, AClickSetsTheClickedCoursesOverlap)
{
    struct Case {
        ChainLink before;
        int column;
        bool halfStep, ctrl, alt;
        int shift;
        int a, b;
    };
    const Case cases[] = {
        // A plain click puts a one-needle overlap on the needle and reverses it.
        {{1, 0, 1}, 3, false, false, false, 0, 3, 4},
        {{3, 4, 3}, 3, false, false, false, 0, 4, 3},
        {{2, 2, 2}, 3, false, false, false, 0, 3, 4},
        // The threading shift moves the chart against the positions.
        {{1, 0, 1}, 5, false, false, false, 2, 3, 4},
        // Ctrl (with the half-step flag) sets a, Alt sets b, to the gap.
        {{1, 0, 1}, 5, true, true, false, 0, 5, 0},
        {{1, 0, 1}, 5, true, false, true, 0, 1, 5},
        {{1, 0, 1}, 5, true, true, true, 0, 5, 0},
        {{1, 0, 1}, 5, true, false, false, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + (c.halfStep ? " half" : "") + (c.ctrl ? " ctrl" : "") +
                     (c.alt ? " alt" : ""));
        KivLayer layer;
        Kiv& bar = AddBar(layer, {{0, 1, 0}, c.before, {2, 3, 0}}, {Needles(0, 1)}, 0, c.shift);
        EXPECT_EQ(SetLapAtCell(bar, {false, c.alt, c.ctrl}, c.column, c.halfStep, 1), LapEdit::Done);
        EXPECT_EQ(bar.ChainLinks[1].a, c.a);
        EXPECT_EQ(bar.ChainLinks[1].b, c.b);
        // c follows the rule again (the next course starts at 2).
        const ChainLink& l = bar.ChainLinks[1];
        const int expectedC = l.a < l.b ? (2 < l.b ? l.b - 1 : l.b) : l.a > l.b ? (2 > l.b ? l.b + 1 : l.b) : l.a;
        EXPECT_EQ(l.c, expectedC);
        EXPECT_EQ(Laps(bar).substr(0, 4), "0-1 ");
    }
}

TEST(ChartPickingTest, ACourseOutsideTheBarOrAPositionOutOfBoundsChangesNothing)
{
    KivLayer layer;
    Kiv& bar = AddBar(layer, Links({{1, 0}, {1, 2}}), {Needles(0, 1)}, 0, 0);
    const std::string before = Laps(bar);
    EXPECT_EQ(SetLapAtCell(bar, {}, 3, 0, 2), LapEdit::Unchanged);
    EXPECT_EQ(SetLapAtCell(bar, {}, 3, 0, -1), LapEdit::Unchanged);
    // Needle 150 of a 150-needle chart would put b at gap 151.
    EXPECT_EQ(SetLapAtCell(bar, {}, 150, 0, 0, 150), LapEdit::OutOfBounds);
    EXPECT_EQ(Laps(bar), before);
    EXPECT_EQ(SetLapAtCell(bar, {}, 149, 0, 0, 150), LapEdit::Done);
    EXPECT_EQ(Laps(bar), "149-150 1-2 ");
    // A large threading shift takes the position below the bound.
    bar.ThreadingShift = 400;
    EXPECT_EQ(SetLapAtCell(bar, {}, 10, 0, 1, 150), LapEdit::OutOfBounds);
    EXPECT_EQ(Laps(bar), "149-150 1-2 ");
}

TEST(ChartPickingTest, HoverMovesTheCursorAndTheRangeCorner)
{
    KivLayer layer;
    AddBar(layer, Links({{1, 0}, {1, 2}, {1, 0}}), {Needles(0, 1)});
    Kiv& repeat = AddBar(layer, Links({{1, 0}, {1, 2}, {1, 0}}), {Needles(0, 1)}, 1);

    // A move onto a new cell moves the cursor; staying on it changes nothing.
    EXPECT_FALSE(HoverChartCell(layer, 0, {}, 555, 175, 10, 10, kRect));
    EXPECT_EQ(layer.CursorColumn, 4);
    EXPECT_EQ(layer.CursorCourse, 2);
    EXPECT_EQ(layer.SelectionMode, 1);
    EXPECT_TRUE(HoverChartCell(layer, 0, {}, 552, 172, 10, 10, kRect));

    // Over a bar in repeat view no frame is drawn (mode 2).
    EXPECT_TRUE(HoverChartCell(layer, 1, {}, 552, 172, 10, 10, kRect));
    EXPECT_EQ(layer.SelectionMode, 2);

    // With Shift the second corner follows the mouse.
    ASSERT_FALSE(PickChartCell(layer, 0, {true}, 575, 175, 10, 10, kRect));
    EXPECT_EQ(layer.SelectionMode, 0);
    EXPECT_FALSE(HoverChartCell(layer, 0, {true}, 545, 145, 10, 10, kRect));
    EXPECT_EQ(layer.SelectionMode, 0);
    EXPECT_EQ((ChartCell{layer.SelectionColumn1, layer.SelectionCourse1}), (ChartCell{2, 2}));
    EXPECT_EQ((ChartCell{layer.SelectionColumn2, layer.SelectionCourse2}), (ChartCell{5, 5}));

    // A hidden bar, or one that is not there, changes nothing.
    repeat.Shown = 0;
    EXPECT_TRUE(HoverChartCell(layer, 1, {}, 100, 100, 10, 10, kRect));
    EXPECT_TRUE(HoverChartCell(layer, 6, {}, 100, 100, 10, 10, kRect));
    EXPECT_TRUE(HoverChartCell(layer, -1, {}, 100, 100, 10, 10, kRect));
    EXPECT_EQ(layer.SelectionMode, 0);
    EXPECT_EQ(layer.CursorColumn, 5);
}

TEST(ChartPickingTest, APickEditsAShownBarAndNeverAHiddenOne)
{
    KivLayer layer;
    Kiv& bar = AddBar(layer, Links({{1, 0}, {1, 2}, {1, 0}, {1, 2}}), {Needles(0, 1)});
    layer.SelectionMode = 0;
    LapEdit edit = LapEdit::Done;
    // Course row 3 of the chart, needle cell 4.
    EXPECT_FALSE(PickChartCell(layer, 0, {}, 555, 165, 10, 10, kRect, 150, &edit));
    EXPECT_EQ(edit, LapEdit::Done);
    EXPECT_EQ(Laps(bar), "1-0 1-2 1-0 5-4 ");
    EXPECT_EQ(layer.SelectionMode, 1);

    bar.Shown = 0;
    EXPECT_TRUE(PickChartCell(layer, 0, {}, 575, 185, 10, 10, kRect, 150, &edit));
    EXPECT_EQ(edit, LapEdit::Unchanged);
    EXPECT_EQ(Laps(bar), "1-0 1-2 1-0 5-4 ");
}

// The check before a click tells how the click's edit will end, and changes
// nothing itself: the window takes an undo snapshot only for a click that
// will not be refused.
TEST(ChartPickingTest, TheCheckOfAPickForetellsItsEditAndChangesNothing)
{
    // Cell (column, course) = ((600 - x) / 10, (200 - y) / 10).
    const struct {
        const char* name;
        ChartModifiers keys;
        int x, y;
        std::int32_t shift;
        std::uint8_t halfStep;
        bool hidden;
        int bar;
        LapEdit expected;
    } cases[] = {
        {"needle 4 of course 3", {}, 555, 165, 0, 0, false, 0, LapEdit::Done},
        // 4 - 400 = -396 lies beyond -150.
        {"needle 4 shifted by 400", {}, 555, 165, 400, 0, false, 0, LapEdit::OutOfBounds},
        // Gap (600 - 300 + 5) / 10 = 30, 30 - 200 = -170 into a.
        {"Ctrl on gap 30 shifted by 200", {false, false, true}, 300, 165, 200, 1, false, 0, LapEdit::OutOfBounds},
        {"Ctrl on gap 30 shifted by 100", {false, false, true}, 300, 165, 100, 1, false, 0, LapEdit::Done},
        {"course 5 of a 4-course bar", {}, 555, 145, 400, 0, false, 0, LapEdit::Unchanged},
        {"Shift starts a selection", {true}, 555, 165, 400, 0, false, 0, LapEdit::Unchanged},
        {"a hidden bar", {}, 555, 165, 400, 0, true, 0, LapEdit::Unchanged},
        {"no such bar", {}, 555, 165, 400, 0, false, 3, LapEdit::Unchanged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KivLayer layer;
        Kiv& bar = AddBar(layer, Links({{1, 0}, {1, 2}, {1, 0}, {1, 2}}), {Needles(0, 1)});
        bar.ThreadingShift = c.shift;
        bar.Shown = c.hidden ? 0 : 1;
        layer.HalfStep = c.halfStep;
        layer.SelectionMode = 2;
        EXPECT_EQ(CheckPickChartCell(layer, c.bar, c.keys, c.x, c.y, 10, 10, kRect, 150), c.expected);
        EXPECT_EQ(Laps(bar), "1-0 1-2 1-0 1-2 ");
        EXPECT_EQ(layer.SelectionMode, 2);
        LapEdit edit = LapEdit::Done;
        PickChartCell(layer, c.bar, c.keys, c.x, c.y, 10, 10, kRect, 150, &edit);
        EXPECT_EQ(edit, c.expected);
        EXPECT_EQ(Laps(bar) != "1-0 1-2 1-0 1-2 ", c.expected == LapEdit::Done);
    }
}

// A layer of one bar of `courses` chain links a-b = k-(k+1), selected from
// course y1 to y2 in range mode.
KivLayer RangeLayer(int courses, int y1, int y2)
{
    KivLayer layer;
    std::vector<ChainLink> links;
    for (int k = 0; k < courses; ++k)
        links.push_back({k, k + 1, k + 1});
    AddBar(layer, links, {Needles(0, 1)});
    layer.SelectionMode = 0;
    layer.SelectionCourse1 = y2;
    layer.SelectionCourse2 = y1;
    return layer;
}

TEST(ChartPickingTest, RepeatCopiesTheSelectedCoursesUpward)
{
    struct Case {
        int courses, y1, y2;
        std::int64_t n;
        std::string laps;
        LapEdit result;
    };
    const Case cases[] = {
        {10, 2, 3, 2, "0-1 1-2 2-3 3-4 2-3 3-4 2-3 3-4 8-9 9-10 ", LapEdit::Done},
        {10, 2, 3, 0, "0-1 1-2 2-3 3-4 2-3 3-4 2-3 3-4 2-3 3-4 ", LapEdit::Done},
        {10, 2, 4, 1, "0-1 1-2 2-3 3-4 4-5 2-3 3-4 4-5 8-9 9-10 ", LapEdit::Done},
        // More copies than there is room for stop at the last course, a huge
        // count included.
        {10, 2, 4, 5, "0-1 1-2 2-3 3-4 4-5 2-3 3-4 4-5 2-3 3-4 ", LapEdit::Done},
        {10, 2, 4, std::int64_t{1} << 62, "0-1 1-2 2-3 3-4 4-5 2-3 3-4 4-5 2-3 3-4 ", LapEdit::Done},
        {10, 2, 4, -3, "0-1 1-2 2-3 3-4 4-5 5-6 6-7 7-8 8-9 9-10 ", LapEdit::Done},
        // A selection reaching past the last course does nothing.
        {10, 2, 10, 1, "0-1 1-2 2-3 3-4 4-5 5-6 6-7 7-8 8-9 9-10 ", LapEdit::Unchanged},
        {4, 3, 3, 1, "0-1 1-2 2-3 3-4 ", LapEdit::Done},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.y1) + ".." + std::to_string(c.y2) + " x " + std::to_string(c.n));
        KivLayer layer = RangeLayer(c.courses, c.y1, c.y2);
        EXPECT_EQ(RepeatLapping(layer, 0, c.n), c.result);
        EXPECT_EQ(Laps(*layer.Bars[0]), c.laps);
    }
    // Only in range mode.
    KivLayer layer = RangeLayer(10, 2, 3);
    layer.SelectionMode = 1;
    EXPECT_EQ(RepeatLapping(layer, 0, 1), LapEdit::Unchanged);
    EXPECT_EQ(RepeatLapping(layer, 3, 1), LapEdit::Unchanged);
}

TEST(ChartPickingTest, ShiftAddsToTheSelectedOrEveryCourseWithinTheBound)
{
    KivLayer layer = RangeLayer(4, 1, 2);
    EXPECT_EQ(ShiftLapping(layer, 2, 0), LapEdit::Done);
    EXPECT_EQ(Laps(*layer.Bars[0]), "0-1 3-4 4-5 3-4 ");
    EXPECT_EQ(layer.Bars[0]->ChainLinks[1].c, 4);

    layer.SelectionMode = 1;
    EXPECT_EQ(ShiftLapping(layer, -3, 0), LapEdit::Done);
    EXPECT_EQ(Laps(*layer.Bars[0]), "-3--2 0-1 1-2 0-1 ");

    layer.SelectionMode = 2;
    EXPECT_EQ(ShiftLapping(layer, 5, 0), LapEdit::Unchanged);
    EXPECT_EQ(Laps(*layer.Bars[0]), "-3--2 0-1 1-2 0-1 ");

    // Beyond plus or minus the needle number nothing moves, however far.
    layer.SelectionMode = 1;
    for (std::int64_t offset : {std::int64_t{149}, std::int64_t{2'000'000}, -(std::int64_t{1} << 62)}) {
        EXPECT_EQ(ShiftLapping(layer, offset, 0, 150), LapEdit::OutOfBounds);
        EXPECT_EQ(Laps(*layer.Bars[0]), "-3--2 0-1 1-2 0-1 ");
    }
    EXPECT_EQ(ShiftLapping(layer, 148, 0, 150), LapEdit::Done);

    // A range past the last course changes nothing.
    KivLayer past = RangeLayer(4, 1, 4);
    EXPECT_EQ(ShiftLapping(past, 1, 0), LapEdit::Unchanged);
    EXPECT_EQ(Laps(*past.Bars[0]), "0-1 1-2 2-3 3-4 ");
}

TEST(ChartPickingTest, InvertMirrorsWithinZeroAndTheLargestValue)
{
    KivLayer layer;
    AddBar(layer, {{1, 0, 1}, {1, 2, 1}}, {Needles(0, 1)});
    layer.SelectionMode = 1;
    EXPECT_EQ(InvertLapping(layer, 0), LapEdit::Done);
    EXPECT_EQ(Laps(*layer.Bars[0]), "1-2 1-0 ");

    KivLayer negative;
    AddBar(negative, {{-1, 0, -1}}, {Needles(0, 1)});
    negative.SelectionMode = 1;
    EXPECT_EQ(InvertLapping(negative, 0), LapEdit::Done);
    EXPECT_EQ(Laps(*negative.Bars[0]), "1-0 ");
    EXPECT_EQ(negative.Bars[0]->ChainLinks[0].c, 1);

    // Only the selected courses, and M is theirs.
    KivLayer range = RangeLayer(4, 1, 2);
    EXPECT_EQ(InvertLapping(range, 0), LapEdit::Done);
    EXPECT_EQ(Laps(*range.Bars[0]), "0-1 2-1 1-0 3-4 ");
    range.SelectionMode = 2;
    EXPECT_EQ(InvertLapping(range, 0), LapEdit::Unchanged);

    // A mirror that would leave the bound is refused.
    KivLayer wide;
    AddBar(wide, {{-100, 100, 99}}, {Needles(0, 1)});
    wide.SelectionMode = 1;
    EXPECT_EQ(InvertLapping(wide, 0, 150), LapEdit::OutOfBounds);
    EXPECT_EQ(Laps(*wide.Bars[0]), "-100-100 ");
}

TEST(ChartPickingTest, AClickInRepeatViewFlipsOneNeedlesThreading)
{
    struct Case {
        std::vector<WaleState> runs;
        int column, shift;
        std::string after;
    };
    const Case cases[] = {
        // The middle needle of a run of 5: split into 2, 1 and 2.
        {{Needles(0, 5)}, 2, 0, "2In 1Out 2In "},
        // The first and the last needle of a run.
        {{Needles(0, 5)}, 0, 0, "1Out 4In "},
        {{Needles(0, 5)}, 4, 0, "4In 1Out "},
        // A one-needle run flips, and merges with its equal neighbours.
        {{Needles(0, 2), Needles(0, 1, 0), Needles(0, 2)}, 2, 0, "5In "},
        // Columns wrap into the threading; the shift and min(a, b) count.
        {{Needles(0, 5)}, 7, 0, "2In 1Out 2In "},
        {{Needles(0, 5)}, 3, 1, "2In 1Out 2In "},
        {{Needles(0, 5)}, -1, 0, "4In 1Out "},
        // Yarn and mark go with the new run.
        {{Needles(1, 3)}, 1, 0, "1In:B 1Out:B 1In:B "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column));
        KivLayer layer;
        Kiv& bar = AddBar(layer, {{0, 1, 0}, {1, 0, 1}}, c.runs, 1, c.shift);
        EXPECT_TRUE(ToggleThreadingAtCell(bar, {c.column, 0}));
        EXPECT_EQ(Runs(bar), c.after);
    }

    // Clicking the same needle again gives the run of 5 back.
    KivLayer layer;
    Kiv& bar = AddBar(layer, {{0, 1, 0}}, {Needles(0, 5)}, 1);
    ASSERT_TRUE(ToggleThreadingAtCell(bar, {2, 0}));
    ASSERT_TRUE(ToggleThreadingAtCell(bar, {2, 0}));
    EXPECT_EQ(Runs(bar), "5In ");

    // min(a, b) of the clicked course counts: course 2 of a two-course bar
    // is course 0, whose overlap starts at gap 2.
    Kiv& two = AddBar(layer, {{2, 3, 2}, {1, 0, 1}}, {Needles(0, 5)}, 1);
    ASSERT_TRUE(ToggleThreadingAtCell(two, {4, 2}));
    EXPECT_EQ(Runs(two), "2In 1Out 2In ");

    // Fewer than 2 needles, or no runs: nothing.
    Kiv& one = AddBar(layer, {{0, 1, 0}}, {Needles(0, 1)}, 1);
    EXPECT_FALSE(ToggleThreadingAtCell(one, {0, 0}));
    EXPECT_EQ(Runs(one), "1In ");
    Kiv& none = AddBar(layer, {{0, 1, 0}}, {}, 1);
    EXPECT_FALSE(ToggleThreadingAtCell(none, {0, 0}));
}

TEST(ChartPickingTest, EqualRunsMergeAndEmptyRunsGoExceptTheLast)
{
    struct Case {
        std::vector<WaleState> runs;
        std::string after;
    };
    const Case cases[] = {
        {{Needles(0, 2), Needles(0, 3)}, "5In "},
        {{Needles(0, 2), Needles(0, 3, 0), Needles(0, 1, 0), Needles(0, 4)}, "2In 4Out 4In "},
        {{Needles(0, 2), Needles(1, 3)}, "2In 3In:B "},
        {{Needles(0, 0), Needles(1, 3)}, "3In:B "},
        {{Needles(0, 2), Needles(1, 0)}, "2In 0In:B "},
        {{Needles(0, 0)}, "0In "},
        {{}, ""},
    };
    for (const Case& c : cases) {
        KivLayer layer;
        Kiv& bar = AddBar(layer, {{0, 1, 0}}, c.runs);
        MergeEqualRuns(bar);
        EXPECT_EQ(Runs(bar), c.after);
    }
}

} // namespace
