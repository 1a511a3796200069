#include "simulation/Yarnmap.h"

#include "common/Random.h"
#include "simulation/LappingSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// 2 x sqrt(count x (3 ln(filaments) + 2) / (1.38 x 3.14 x 9000 x 100)), worked
// by hand; the divisor is 4.3332 x 900000 = 3899880:
//   40 denier, 20 filaments: ln 20 = 2.9957323, 3 x 2.9957323 + 2 = 10.9871968,
//     x 40 = 439.487873, / 3899880 = 1.12692666e-4, sqrt = 0.0106156802,
//     x 2 = 0.0212313604
//   150 denier, 1 filament (ln 1 = 0; 0 or fewer filaments count as ln 0):
//     150 x 2 = 300, / 3899880 = 7.6925444e-5, sqrt = 0.00877072, x 2 = 0.01754143
constexpr double kFortyDenierCm = 0.0212313604;
constexpr double kOneFilamentCm = 0.01754143;
// The width of a 40 denier, 20 filament yarn at zoom 4: 0.0212313604 x 41 x 4.
constexpr double kFortyDenierAtZoom4 = 3.481943098;

using samples::AddBar;
using samples::Place;

constexpr TColor kGrey = 0x808080;

Yarnmap NewMap(std::int32_t fuzz = 0, double zoom = 4.0)
{
    return Yarnmap(40, 40, zoom, false, false, fuzz, kGrey);
}

void ExpectPoint(double x, double y, double wantX, double wantY)
{
    EXPECT_NEAR(x, wantX, 1e-9);
    EXPECT_NEAR(y, wantY, 1e-9);
}

// A grid of 10-pixel wales and courses whose cells a test fills by hand.
class HandGrid {
public:
    HandGrid(std::int32_t wales, std::int32_t courses) : grid(wales, courses, 10.0, 10.0) {}

    Octopus& Stitch(std::int32_t w, std::int32_t c)
    {
        Octopus& cell = grid.GetCell(w, c);
        cell.Stitch = 1;
        return cell;
    }
    // Room for this many more records in the cell.
    void Room(std::int32_t w, std::int32_t c, std::uint32_t underlaps, std::uint32_t inlays, std::uint32_t overlaps)
    {
        std::vector<std::uint32_t> u(grid.CellCount(), 0), i(grid.CellCount(), 0), o(grid.CellCount(), 0);
        const std::size_t at = grid.CellIndex(w, c);
        u[at] = underlaps;
        i[at] = inlays;
        o[at] = overlaps;
        grid.ReserveRecords(u, i, o);
    }

    Tricot grid;
    Yarn yarn;
};

// The placement example, a tricot 1-0 / 1-2 on 4 wales and 2 courses: every
// stitch has one loop (8 segments) and one underlap (3 segments).
TEST(YarnmapTest, TricotOnFourWalesAndTwoCourses)
{
    KivLayer layer;
    AddBar(layer, {{1, 0}, {1, 2}});
    const auto grid = Place(layer, 4, 2);
    Yarnmap map = NewMap();
    map.Build(*grid);

    EXPECT_EQ(map.Grid, grid.get());
    EXPECT_EQ(map.List1.size(), 0u);
    EXPECT_EQ(map.List2.size(), 24u); // 2 heads and a first piece per stitch
    EXPECT_EQ(map.List3.size(), 32u); // 2 shoulders, a middle and a last piece
    EXPECT_EQ(map.List4.size(), 32u); // 4 legs
    EXPECT_EQ(map.List5.size(), 0u);
    EXPECT_EQ(map.SegmentCount(), 88);

    // Course 0 takes its loop vector from course 1 one period (1.0) lower,
    // course 1 from course 0: both point across the wale to the left.
    for (std::int32_t c = 0; c < 2; ++c)
        for (std::int32_t w = 0; w < 4; ++w) {
            const Octopus& cell = grid->GetCell(w, c);
            ExpectPoint(cell.LoopX, cell.LoopY, -0.025, 0);
        }

    // Cell (0, 0) comes first: its loop, then its underlap, which leaves
    // from C - v and reaches T + w of wale 1 in course 1.
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(map.List2[static_cast<std::size_t>(k)].X1, map.List2[0].X1);
    ExpectPoint(map.List2[2].X1, map.List2[2].Y1, 0.025, 0);
    ExpectPoint(map.List2[2].X2, map.List2[2].Y2, 0.9 * 0.025 + 0.1 * 0.975, 0.1 * 0.5);
    ExpectPoint(map.List3[3].X2, map.List3[3].Y2, 0.975, 0.5);
    // The loop of cell (0, 1), a closed lap standing on C + v, rises to
    // course 0 one period higher: apex S + 0.2 x 0.8 x (S - F).
    ExpectPoint(map.List2[3].X1, map.List2[3].Y1, 0.16 * 0.025, 1.0 + 0.16 * 0.5);

    for (const auto* list : {&map.List2, &map.List3, &map.List4})
        for (const YarnSegment& s : *list) {
            EXPECT_EQ(s.Bar, 0);
            EXPECT_EQ(s.Yarn, layer.Yarns[0].get());
            EXPECT_NEAR(s.Thickness, kFortyDenierAtZoom4, 1e-6);
        }
}

TEST(YarnmapTest, FuzzIsKeptWithinZeroTo99)
{
    const struct {
        std::int32_t fuzz, kept;
    } cases[] = {{150, 99}, {-5, 0}, {40, 40}, {99, 99}};
    for (const auto& c : cases) {
        Tricot grid(2, 2, 1.0, 1.0);
        Yarnmap map = NewMap(c.fuzz);
        map.Build(grid);
        EXPECT_EQ(map.Fuzz, c.kept) << c.fuzz;
    }
}

std::vector<double> Coordinates(const Yarnmap& map)
{
    std::vector<double> all;
    for (int list = 1; list <= Yarnmap::kListCount; ++list)
        for (const YarnSegment& s : map.List(list))
            all.insert(all.end(), {static_cast<double>(s.Bar), s.Thickness, s.X1, s.Y1, s.X2, s.Y2});
    return all;
}

// Without fuzz the seed changes nothing, yet the generator still moves on by
// two draws for every stitch above another stitch.
TEST(YarnmapTest, FuzzZeroGivesTheSameSegmentsForAnySeed)
{
    KivLayer layer;
    AddBar(layer, {{1, 0}, {1, 2}});
    AddBar(layer, {{0, 1}, {1, 0}});
    std::vector<double> first;
    for (const std::uint32_t seed : {1u, 99u, 12345u}) {
        const auto grid = Place(layer, 4, 2);
        ProgramRandom::Seed(seed);
        Yarnmap map = NewMap(0);
        map.Build(*grid);
        const int next = ProgramRandom::Next();
        ProgramRandom::Seed(seed);
        for (int k = 0; k < 2 * 8; ++k)
            ProgramRandom::Next();
        EXPECT_EQ(ProgramRandom::Next(), next) << seed;

        if (first.empty())
            first = Coordinates(map);
        else
            EXPECT_EQ(Coordinates(map), first) << seed;
    }
}

// At zoom 100 and fuzz 99 the jitter has 121,771 values, more than one draw
// of the generator gives; it still spreads over all of them, both ways.
TEST(YarnmapTest, LargeJitterCoversItsWholeRange)
{
    KivLayer layer;
    AddBar(layer, {{0, 1}, {1, 0}});
    const auto grid = Place(layer, 4, 100);
    ProgramRandom::Seed(3);
    Yarnmap map = NewMap(99, 100.0);
    map.Build(*grid);

    const int n = 121771;
    const double centre = 99 * 1230.0 / 2;
    int lowest = n;
    int highest = -1;
    for (std::int32_t c = 0; c < 100; ++c)
        for (std::int32_t w = 0; w < 4; ++w) {
            // The stitches stand straight above each other, so the loop
            // vector's y is 0.05 x (minus the x jitter).
            const double draw = -grid->GetCell(w, c).LoopY / 0.05 / 0.01 + centre;
            const int value = static_cast<int>(std::lround(draw));
            ASSERT_GE(value, 0);
            ASSERT_LT(value, n);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
    EXPECT_LT(lowest, n / 10);
    EXPECT_GT(highest, n - n / 10);
}

TEST(YarnmapTest, YarnThicknessInCentimetres)
{
    const struct {
        double count;
        std::int32_t filaments;
        double cm;
    } cases[] = {
        {40, 20, kFortyDenierCm}, {150, 1, kOneFilamentCm}, {150, 0, kOneFilamentCm},
        {150, -3, kOneFilamentCm}, {0, 20, 0},           {-5, 20, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(YarnThickness(c.count, c.filaments), c.cm, 1e-8) << c.count << " / " << c.filaments;
}

// Loops of later bars at a stitch are larger, by the order in which the bars
// appear there, whatever their indices; a marked record makes no loop but
// keeps its place in that order.
TEST(YarnmapTest, LoopSizeFollowsTheOrderOfTheBarsAtTheStitch)
{
    HandGrid hand(1, 2);
    Octopus& cell = hand.Stitch(0, 0);
    hand.Stitch(0, 1);
    cell.HasOverlap = 1;
    hand.Room(0, 0, 0, 0, 3);
    for (const auto& [bar, mark] : {std::pair{4, 0}, std::pair{1, 1}, std::pair{2, 0}})
        cell.Overlaps.Append({&hand.yarn, bar, 100, 1, static_cast<std::uint8_t>(mark)});
    Yarnmap map = NewMap();
    map.Build(hand.grid);

    ASSERT_EQ(map.List2.size(), 4u);
    EXPECT_EQ(map.List4.size(), 8u);
    // An open lap stands on C + v and C - v; its apex lies 0.2 f of the
    // course above the next stitch. The lists keep their segments bar by bar.
    const double apex[] = {12.4, 12.4, 11.6, 11.6};
    const std::int32_t bars[] = {2, 2, 4, 4};
    for (std::size_t k = 0; k < 4; ++k) {
        ExpectPoint(map.List2[k].X1, map.List2[k].Y1, 0, apex[k]);
        EXPECT_EQ(map.List2[k].Bar, bars[k]);
    }
    // The loop is widest at the next stitch: f w + 0.3 f t u out, w being
    // (-0.5, 0) and u its direction.
    const double t = kFortyDenierAtZoom4;
    ExpectPoint(map.List3[2].X2, map.List3[2].Y2, -0.8 * (0.5 + 0.3 * t), 10);
    ExpectPoint(map.List3[3].X2, map.List3[3].Y2, 0.8 * (0.5 + 0.3 * t), 10);
}

TEST(YarnmapTest, StitchWithoutStitchBelowKeepsNoLoopVector)
{
    HandGrid hand(1, 3);
    Octopus& lowest = hand.Stitch(0, 0);
    lowest.LoopX = 7;
    lowest.LoopY = 7;
    hand.Stitch(0, 1);
    Yarnmap map = NewMap();
    map.Build(hand.grid);
    ExpectPoint(lowest.LoopX, lowest.LoopY, 0, 0);
    ExpectPoint(hand.grid.GetCell(0, 1).LoopX, hand.grid.GetCell(0, 1).LoopY, -0.5, 0);
}

// Every loop vector of a full grid of 10-pixel spacing is (-0.5, 0): an
// underlap's side picks C + v or C - v at its start and T + w or T - w at its
// end, its kind the list of its middle piece.
TEST(YarnmapTest, UnderlapRunsBySideAndKind)
{
    const struct {
        std::uint8_t kind, side, mark;
        double fromX, toX;
        std::size_t list1, list3, list5;
    } cases[] = {
        {1, 0, 0, 0.5, 10.5, 0, 2, 0},
        {1, 1, 0, 0.5, 9.5, 0, 2, 0},
        {1, 2, 0, -0.5, 10.5, 0, 2, 0},
        {1, 3, 0, -0.5, 9.5, 0, 2, 0},
        {2, 0, 0, 0.5, 10.5, 1, 1, 0},
        {4, 0, 0, 0.5, 10.5, 1, 1, 0},
        {3, 0, 0, 0.5, 10.5, 0, 1, 1},
        {5, 0, 0, 0.5, 10.5, 0, 1, 1},
        {0, 0, 0, 0, 0, 0, 0, 0}, // disabled
        {1, 5, 0, 0, 0, 0, 0, 0}, // no such side
        {1, 0, 1, 0, 0, 0, 0, 0}, // marked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int{c.kind} << " side " << int{c.side});
        HandGrid hand(2, 2);
        for (std::int32_t w = 0; w < 2; ++w)
            for (std::int32_t k = 0; k < 2; ++k)
                hand.Stitch(w, k);
        hand.Room(0, 0, 1, 0, 0);
        hand.grid.GetCell(0, 0).Underlaps.Append({&hand.yarn, 3, 1, 1, 100, c.kind, c.side, c.mark});
        Yarnmap map = NewMap();
        map.Build(hand.grid);
        EXPECT_EQ(map.List1.size(), c.list1);
        EXPECT_EQ(map.List3.size(), c.list3);
        EXPECT_EQ(map.List5.size(), c.list5);
        EXPECT_EQ(map.List4.size(), 0u);
        if (c.list3 == 0) {
            EXPECT_EQ(map.SegmentCount(), 0);
            continue;
        }
        EXPECT_EQ(map.List2.size(), 1u);
        if (map.List2.size() != 1u || map.List3.empty())
            continue;
        ExpectPoint(map.List2[0].X1, map.List2[0].Y1, c.fromX, 0);
        ExpectPoint(map.List3.back().X2, map.List3.back().Y2, c.toX, 10);
        EXPECT_EQ(map.List2[0].Bar, 3);
    }
}

// An in-lay crosses the wale line between the stitch and its left
// neighbour by its codes; a target whose left neighbour has no stitch is
// reached at its own point.
TEST(YarnmapTest, InlayRunsCrossTheWaleLineByTheirCodes)
{
    const double startX[] = {10, 8, 5, 2, 0};
    for (std::uint8_t code = 0; code < 5; ++code) {
        HandGrid hand(3, 2);
        hand.Stitch(0, 0);
        hand.Stitch(1, 0);
        hand.Stitch(1, 1);
        hand.Room(1, 0, 0, 1, 0);
        hand.grid.GetCell(1, 0).Inlays.Append({&hand.yarn, 0, 1, 1, 100, 1, code, 3, 0});
        Yarnmap map = NewMap();
        map.Build(hand.grid);
        ASSERT_EQ(map.List2.size(), 1u) << int{code};
        ASSERT_EQ(map.List3.size(), 2u);
        ExpectPoint(map.List2[0].X1, map.List2[0].Y1, startX[code], 0);
        ExpectPoint(map.List3[1].X2, map.List3[1].Y2, 10, 10);
        // The three pieces meet at a tenth and nine tenths of the run.
        ExpectPoint(map.List2[0].X2, map.List2[0].Y2, 0.9 * startX[code] + 1, 1);
        ExpectPoint(map.List3[0].X1, map.List3[0].Y1, 0.9 * startX[code] + 1, 1);
        ExpectPoint(map.List3[0].X2, map.List3[0].Y2, 0.1 * startX[code] + 9, 9);
    }
}

} // namespace
