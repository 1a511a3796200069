#include "simulation/YarnPlacement.h"

#include "simulation/LappingSamples.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using samples::AddBar;
using samples::Place;

using samples::TargetOf;
using Target = samples::Indices;

// The example of a tricot, 1-0 then 1-2, on 4 wales and 2 courses: needle i
// loops at wale i in course 0 and at wale i + 1 in course 1, and its
// underlaps reach across the repeat edge in unwrapped indices.
TEST(YarnPlacementTest, TricotOnFourWalesAndTwoCourses)
{
    KivLayer layer;
    AddBar(layer, {{1, 0}, {1, 2}});
    const auto grid = Place(layer, 4, 2);
    for (std::int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "needle " << i);
        const Octopus& first = grid->GetCell(i, 0);
        ASSERT_EQ(first.Overlaps.size(), 1u);
        EXPECT_EQ(first.Overlaps[0].LapCode, 0);
        ASSERT_EQ(first.Underlaps.size(), 1u);
        EXPECT_EQ(first.Underlaps[0].Side, 1);
        EXPECT_EQ(first.Underlaps[0].Kind, kKindOrdinary);
        EXPECT_EQ(TargetOf(first.Underlaps[0]), (Target{i + 1, 1}));

        const std::int32_t wale = (i + 1) % 4;
        const Octopus& second = grid->GetCell(wale, 1);
        ASSERT_EQ(second.Overlaps.size(), 1u);
        EXPECT_EQ(second.Overlaps[0].LapCode, 2);
        ASSERT_EQ(second.Underlaps.size(), 1u);
        EXPECT_EQ(second.Underlaps[0].Side, 2);
        EXPECT_EQ(second.Underlaps[0].Kind, kKindOrdinary);
        EXPECT_EQ(TargetOf(second.Underlaps[0]), (Target{wale - 1, 2}));

        for (const Octopus* cell : {&first, &second}) {
            EXPECT_EQ(cell->Stitch, 1);
            EXPECT_EQ(cell->HasOverlap, 1);
            EXPECT_TRUE(cell->Inlays.empty());
            EXPECT_EQ(cell->Overlaps[0].Bar, 0);
            EXPECT_EQ(cell->Overlaps[0].Yarn, layer.Yarns[0].get());
            EXPECT_EQ(cell->Overlaps[0].RunIn, 100);
        }
        EXPECT_EQ(first.X, i * 1.0);
        EXPECT_EQ(second.Y, 0.5);
    }
}

// A lap over two needles loops at both; the first loop's underlap runs to
// the second in the same course, the course's underlap leaves from the second.
TEST(YarnPlacementTest, LapOverTwoNeedles)
{
    KivLayer layer;
    AddBar(layer, {{0, 2}, {2, 0}}, {{0, 1, 1, 0}, {0, 3, 0, 0}}); // needle 0 of 4 threaded
    const auto grid = Place(layer, 4, 2);
    struct Case {
        std::int32_t wale, course;
        std::vector<Target> underlaps;
    };
    const Case cases[] = {
        {0, 0, {{1, 0}}}, // 0-2 over wales 0 and 1
        {1, 0, {{1, 1}}}, // then to where 2-0 enters
        {1, 1, {{0, 1}}}, // 2-0 over wales 1 and 0
        {0, 1, {{0, 2}}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << (Target{t.wale, t.course}));
        const Octopus& cell = grid->GetCell(t.wale, t.course);
        EXPECT_EQ(cell.Overlaps.size(), 1u);
        std::vector<Target> underlaps;
        for (const UnderlapRecord& r : cell.Underlaps) {
            underlaps.push_back(TargetOf(r));
            EXPECT_EQ(r.Kind, kKindOrdinary);
            EXPECT_EQ(r.Side, t.course == 0 ? 0 : 3);
        }
        EXPECT_EQ(underlaps, t.underlaps);
    }
    EXPECT_EQ(grid->GetCell(2, 0).Stitch, 0);
}

// Records of a cell keep the order of the needles that placed them: wale 0
// holds the loop of needle 0 (starting its lap) before that of needle 3
// (ending its lap across the repeat edge).
TEST(YarnPlacementTest, RecordsOfACellFollowTheNeedles)
{
    KivLayer layer;
    samples::AddYarn(layer);
    AddBar(layer, {{0, 2}, {2, 0}}, {{0, 1, 1, 0}, {1, 1, 1, 1}}); // yarn 0 on even, yarn 1 on odd needles
    const auto grid = Place(layer, 4, 2);
    for (std::int32_t w = 0; w < 4; ++w) {
        const Octopus& cell = grid->GetCell(w, 0);
        ASSERT_EQ(cell.Overlaps.size(), 2u);
        const std::int32_t first = w == 0 ? 0 : w - 1;
        const std::int32_t second = w == 0 ? 3 : w;
        EXPECT_EQ(cell.Overlaps[0].Yarn, layer.Yarns[static_cast<std::size_t>(first % 2)].get()) << w;
        EXPECT_EQ(cell.Overlaps[1].Yarn, layer.Yarns[static_cast<std::size_t>(second % 2)].get()) << w;
        EXPECT_EQ(cell.Overlaps[1].Mark, second % 2) << w;
    }
}

struct Inlay {
    std::int32_t wale, course; // where it starts
    Target target;
    std::uint8_t kind, start, end;
    bool operator==(const Inlay&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Inlay& t)
{
    return out << "(" << t.wale << ", " << t.course << ") to " << t.target << " kind " << int(t.kind) << " codes "
               << int(t.start) << "-" << int(t.end);
}

// Every in-lay of the grid, course by course, wale by wale.
std::vector<Inlay> InlaysOf(const Tricot& grid)
{
    std::vector<Inlay> all;
    for (std::int32_t c = 0; c < grid.Courses(); ++c)
        for (std::int32_t w = 0; w < grid.Wales(); ++w)
            for (const InlayRecord& r : grid.GetCell(w, c).Inlays)
                all.push_back({w, c, TargetOf(r), r.Kind, r.StartCode, r.EndCode});
    return all;
}

TEST(YarnPlacementTest, BarThatNeverMovesLaysInMidway)
{
    KivLayer layer;
    AddBar(layer, {{1, 1}, {1, 1}, {1, 1}});
    const auto grid = Place(layer, 2, 3);
    const std::vector<Inlay> expected = {
        {0, 0, {0, 1}, 1, 2, 2}, {1, 0, {1, 1}, 1, 2, 2}, // needle 1 enters at 1 + 1, the next repeat's wale 0
        {0, 1, {0, 2}, 1, 2, 2}, {1, 1, {1, 2}, 1, 2, 2},
        {0, 2, {0, 3}, 1, 2, 2}, {1, 2, {1, 3}, 1, 2, 2},
    };
    EXPECT_EQ(InlaysOf(*grid), expected);
    for (std::int32_t c = 0; c < 3; ++c)
        for (std::int32_t w = 0; w < 2; ++w) {
            EXPECT_TRUE(grid->GetCell(w, c).Overlaps.empty());
            EXPECT_EQ(grid->GetCell(w, c).HasOverlap, 0);
            EXPECT_EQ(grid->GetCell(w, c).Stitch, 1);
        }
}

// An in-lay bar that moves crosses the wale lines near the side it comes
// from; where the bar stays put the direction memory decides, and the memory
// carries on from needle to needle and from one placement to the next: it is
// set only when the program starts.
TEST(YarnPlacementTest, MovingInlayBarFollowsItsDirection)
{
    ProgramPlacementMemories() = {}; // as the program starts
    KivLayer layer;
    AddBar(layer, {{0, 0}, {0, 0}, {1, 1}}, {{0, 1, 1, 0}, {0, 2, 0, 0}}); // needle 0 of 3 threaded
    const std::vector<Inlay> expected = {
        // needle 0: memory set at the start
        {0, 0, {0, 1}, 1, 1, 3}, // came from the right (b = 1 > a = 0); stays: memory
        {0, 1, {1, 2}, 1, 3, 3}, // stays: memory; then moves right: set
        {1, 2, {0, 3}, 1, 3, 1}, // came from the left; moves left: cleared
    };
    const auto grid = Place(layer, 3, 3);
    EXPECT_EQ(InlaysOf(*grid), expected);
    EXPECT_FALSE(ProgramPlacementMemories().Inlay);
    // The second placement starts with the memory the first left, cleared.
    const std::vector<Inlay> second = {
        {0, 0, {0, 1}, 1, 1, 1}, // b(0) = a(1) = 0: stays, memory clear
        {0, 1, {1, 2}, 1, 1, 3}, // stays: memory clear; then moves right: set
        {1, 2, {0, 3}, 1, 3, 1}, // came from the left; moves left: cleared
    };
    EXPECT_EQ(InlaysOf(*Place(layer, 3, 3)), second);
    EXPECT_TRUE(ProgramPlacementMemories().Chain); // no middle bar's chain ran

    // Two threaded needles: the second starts with the memory the first
    // left, cleared.
    ProgramPlacementMemories() = {};
    KivLayer two;
    AddBar(two, {{0, 0}, {0, 0}, {1, 1}}, {{0, 2, 1, 0}, {0, 4, 0, 0}});
    const std::vector<Inlay> both = {
        {0, 0, {0, 1}, 1, 1, 3}, {1, 0, {1, 1}, 1, 1, 1},
        {0, 1, {1, 2}, 1, 3, 3}, {1, 1, {2, 2}, 1, 1, 3},
        {1, 2, {0, 3}, 1, 3, 1}, {2, 2, {1, 3}, 1, 3, 1},
    };
    EXPECT_EQ(InlaysOf(*Place(two, 6, 3)), both);
}

// The first bar floats over courses without a loop to its next loop; the
// Force flag of the course after the loop makes the float pull harder.
TEST(YarnPlacementTest, FloatsOfFirstAndLastBar)
{
    struct Case {
        const char* name;
        std::size_t bars;  // the floating bar is the first, or the last of two
        bool force;
        std::uint8_t kind;
    };
    const Case cases[] = {
        {"first", 1, false, kKindFirstFloat},
        {"first, forced", 1, true, kKindFirstForced},
        {"last", 2, false, kKindLastFloat},
        {"last, forced", 2, true, kKindLastForced},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        KivLayer layer;
        if (t.bars == 2)
            AddBar(layer, {{1, 0}, {1, 2}, {1, 0}, {1, 2}});
        Kiv& bar = AddBar(layer, {{1, 0}, {1, 1}, {1, 1}, {1, 0}}, {{0, 1, 1, 0}, {0, 3, 0, 0}});
        bar.ForceFlags[1] = t.force;
        const auto grid = Place(layer, 4, 4);
        const auto barIndex = static_cast<std::int32_t>(t.bars - 1);
        std::vector<std::pair<Target, std::uint8_t>> floats;
        for (std::int32_t c = 0; c < 4; ++c)
            for (std::int32_t w = 0; w < 4; ++w)
                for (const UnderlapRecord& r : grid->GetCell(w, c).Underlaps)
                    if (r.Bar == barIndex)
                        floats.push_back({TargetOf(r), r.Kind});
        // From the loop of course 0 over courses 1 and 2 to the loop of
        // course 3, and from there on to course 4, the next repeat's course 0.
        const std::vector<std::pair<Target, std::uint8_t>> expected = {{{0, 3}, t.kind}, {{0, 4}, kKindOrdinary}};
        EXPECT_EQ(floats, expected);
        EXPECT_EQ(grid->GetCell(0, 1).Stitch + grid->GetCell(0, 2).Stitch, t.bars == 2 ? 2 : 0);
    }
}

// A middle bar floats like the last one over courses that are all raised;
// otherwise it lays in through them, step by step and over raised courses
// at once, ending at the stitch where it loops again.
TEST(YarnPlacementTest, MiddleBarFloatsOverRaisedCoursesAndLaysInOtherwise)
{
    for (const bool raised : {true, false}) {
        SCOPED_TRACE(raised ? "raised" : "not raised");
        ProgramPlacementMemories() = {}; // as the program starts
        KivLayer layer;
        const samples::Laps tricot = {{1, 0}, {1, 2}, {1, 0}, {1, 2}};
        AddBar(layer, tricot);
        Kiv& middle = AddBar(layer, {{1, 0}, {2, 2}, {2, 2}, {1, 0}}, {{0, 1, 1, 0}, {0, 3, 0, 0}});
        AddBar(layer, tricot);
        middle.RaiseFlags[1] = 1;
        middle.RaiseFlags[2] = raised;
        middle.ForceFlags[1] = 1;
        const auto grid = Place(layer, 4, 4);
        std::vector<Inlay> inlays;
        std::vector<Target> underlaps;
        for (std::int32_t c = 0; c < 4; ++c)
            for (std::int32_t w = 0; w < 4; ++w) {
                const Octopus& cell = grid->GetCell(w, c);
                for (const UnderlapRecord& r : cell.Underlaps)
                    if (r.Bar == 1) {
                        underlaps.push_back(TargetOf(r));
                        EXPECT_EQ(r.Kind, TargetOf(r).course == 3 ? kKindLastForced : kKindOrdinary);
                    }
                for (const InlayRecord& r : cell.Inlays)
                    inlays.push_back({w, c, TargetOf(r), r.Kind, r.StartCode, r.EndCode});
            }
        if (raised) {
            EXPECT_EQ(underlaps, (std::vector<Target>{{0, 3}, {0, 4}}));
            EXPECT_TRUE(inlays.empty());
        } else {
            EXPECT_EQ(underlaps, (std::vector<Target>{{0, 4}}));
            // Course 0 loops, course 1 is raised, course 2 is not: one
            // in-lay over courses 0 to 2 (forced by course 1), one step to
            // the loop of course 3. The memory decides where course 2 stays.
            const std::vector<Inlay> expected = {
                {0, 0, {2, 2}, kKindLastForced, 0, 3},
                {2, 2, {0, 3}, kKindOrdinary, 3, 0},
            };
            EXPECT_EQ(inlays, expected);
        }
    }
}

TEST(YarnPlacementTest, UnthreadedNeedlesLeaveTheirCellsEmpty)
{
    KivLayer layer;
    AddBar(layer, {{1, 0}, {1, 2}}, {{0, 1, 1, 0}, {0, 1, 0, 0}}); // odd needles out
    auto grid = Place(layer, 4, 2);
    for (std::int32_t w = 0; w < 4; ++w) {
        EXPECT_EQ(grid->GetCell(w, 0).Stitch, w % 2 == 0) << w;
        EXPECT_EQ(grid->GetCell(w, 1).Stitch, w % 2 == 1) << w;
    }
    layer.Bars[0]->Threading = {{0, 2, 0, 0}};
    grid = Place(layer, 4, 2);
    for (std::int32_t c = 0; c < 2; ++c)
        for (std::int32_t w = 0; w < 4; ++w)
            EXPECT_EQ(grid->GetCell(w, c).Stitch, 0);
}

// A bar asking for brightness by run-in adds run-in - 100 for each of its
// loops and in-lays in a cell; other bars add nothing.
TEST(YarnPlacementTest, BrightnessFollowsTheRunInOfBarsThatAskForIt)
{
    KivLayer layer;
    Kiv& loops = AddBar(layer, {{0, 2}, {2, 0}});
    loops.CourseStates[0].RunInRatio = 90;
    loops.CourseStates[1].RunInRatio = 104;
    Kiv& inlay = AddBar(layer, {{0, 0}, {0, 0}});
    inlay.CourseStates[0].RunInRatio = 80;
    Kiv& other = AddBar(layer, {{1, 0}, {1, 2}});
    other.CourseStates[0].RunInRatio = 50;
    const auto grid = Place(layer, 4, 2, BarFlags{1, 1, 0, 0, 0, 0});
    for (std::int32_t w = 0; w < 4; ++w) {
        // Laps over two needles give every cell two loops of the first bar.
        EXPECT_EQ(grid->GetCell(w, 0).Brightness, 2 * -10 - 20) << w;
        EXPECT_EQ(grid->GetCell(w, 1).Brightness, 2 * 4) << w;
        EXPECT_EQ(grid->GetCell(w, 0).Overlaps[0].RunIn, 90);
    }
}

// A bar whose chain is shorter than the grid's courses repeats its own
// courses, and per-course lists shorter than the chain read as defaults.
TEST(YarnPlacementTest, BarWithFewerCoursesThanTheGridRepeatsItsOwn)
{
    KivLayer layer;
    Kiv& bar = AddBar(layer, {{1, 0}, {1, 2}});
    bar.CourseStates.clear();
    bar.RaiseFlags.clear();
    bar.ForceFlags.clear();
    const auto grid = Place(layer, 4, 6);
    for (std::int32_t c = 0; c < 6; ++c)
        for (std::int32_t w = 0; w < 4; ++w) {
            const Octopus& cell = grid->GetCell(w, c);
            ASSERT_EQ(cell.Overlaps.size(), 1u);
            EXPECT_EQ(cell.Overlaps[0].LapCode, c % 2 == 0 ? 0 : 2);
            EXPECT_EQ(cell.Overlaps[0].RunIn, 100);
            ASSERT_EQ(cell.Underlaps.size(), 1u);
            EXPECT_EQ(TargetOf(cell.Underlaps[0]).course, c + 1);
        }
}

TEST(YarnPlacementTest, ProgressRunsFromZeroToHundred)
{
    KivLayer layer;
    AddBar(layer, {{1, 0}, {1, 2}});
    AddBar(layer, {{0, 0}, {1, 1}});
    Tricot grid(8, 40, 1.0, 1.0);
    samples::RecordedProgress progress;
    grid.PlaceYarns(layer, {}, &progress);
    ASSERT_GE(progress.Percents.size(), 3u);
    EXPECT_EQ(progress.Percents.front(), 0);
    EXPECT_EQ(progress.Percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.Percents.begin(), progress.Percents.end()));
}

} // namespace
