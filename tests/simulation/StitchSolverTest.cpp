#include "simulation/StitchSolver.h"

#include "simulation/LappingSamples.h"
#include "simulation/YarnPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using samples::AddBar;
using samples::Place;

using Link = samples::Indices;

std::vector<Link> LinksOf(const Octopus& cell)
{
    std::vector<Link> links;
    for (const TensionLink& l : cell.Links)
        links.push_back({l.Wale, l.Course});
    return links;
}

// A design with loops over one and two needles, floats, an in-lay that moves
// and spandex, on a repeat small enough to read.
void FillMixedDesign(KivLayer& layer)
{
    samples::AddYarn(layer).Material = 3;
    Kiv& first = AddBar(layer, {{1, 0}, {1, 2}, {1, 0}, {1, 2}, {1, 1}, {1, 0}, {2, 3}, {1, 2}, {1, 0}});
    first.ForceFlags[5] = 1;
    first.CourseStates[2].RunInRatio = 92;
    AddBar(layer, {{0, 2}, {2, 0}, {0, 2}, {2, 0}, {0, 2}, {2, 0}, {0, 2}, {2, 0}, {0, 2}},
           {{1, 2, 1, 0}, {0, 1, 0, 0}});
    AddBar(layer, {{0, 0}, {0, 0}, {2, 2}, {1, 1}, {1, 1}, {3, 3}, {0, 0}, {1, 1}, {2, 2}});
    AddBar(layer, {{1, 0}, {1, 2}, {1, 0}, {1, 2}, {1, 0}, {1, 2}, {1, 0}, {1, 2}, {1, 0}}, {{1, 1, 1, 0}});
}

// The relaxation as the plain sequence of single solves, course by course
// and wale by wale, 32 times.
void RelaxOneByOne(Tricot& grid, bool moveY, const BarFlags& noTension)
{
    for (int sweep = 0; sweep < StitchSolver::kSweeps; ++sweep)
        for (std::int32_t c = 0; c < grid.Courses(); ++c)
            for (std::int32_t w = 0; w < grid.Wales(); ++w) {
                Octopus& cell = grid.GetCell(w, c);
                if (!cell.Stitch)
                    continue;
                const double x = grid.SolveX(cell, w, c, noTension);
                if (moveY)
                    cell.Y = grid.SolveY(cell, w, c, noTension);
                cell.X = x;
            }
}

TEST(StitchSolverTest, RelaxationMovesEveryStitchAsSingleSolvesWould)
{
    for (const std::int32_t effect : {0, 2}) {
        SCOPED_TRACE(testing::Message() << "effect " << effect);
        KivLayer layer;
        FillMixedDesign(layer);
        const BarFlags noTension{0, 0, 0, 1, 0, 0};
        // Both placements start from the same direction memories, which
        // otherwise carry over from one placement to the next.
        ProgramPlacementMemories() = {};
        const auto swept = Place(layer, 7, 9);
        swept->Optimize(1, effect, noTension, nullptr);
        ProgramPlacementMemories() = {};
        const auto single = Place(layer, 7, 9);
        single->BuildTensionLinks(noTension);
        RelaxOneByOne(*single, effect != 0, noTension);
        bool movedX = false;
        bool movedY = false;
        for (std::int32_t c = 0; c < 9; ++c)
            for (std::int32_t w = 0; w < 7; ++w) {
                const Octopus& a = swept->GetCell(w, c);
                const Octopus& b = single->GetCell(w, c);
                ASSERT_EQ(a.X, b.X) << w << ", " << c;
                ASSERT_EQ(a.Y, b.Y) << w << ", " << c;
                movedX = movedX || a.X != w * 1.0;
                movedY = movedY || a.Y != c * 0.5;
            }
        EXPECT_TRUE(movedX);
        EXPECT_EQ(movedY, effect != 0); // only an effect moves stitches up and down
    }
}

// Without optimisation the stitches stay on the regular grid; the loop
// shades are still set.
TEST(StitchSolverTest, NoOptimisationKeepsTheRegularGrid)
{
    KivLayer layer;
    FillMixedDesign(layer);
    const auto grid = Place(layer, 7, 9);
    grid->Optimize(0, 1, {}, nullptr);
    bool shaded = false;
    for (std::int32_t c = 0; c < 9; ++c)
        for (std::int32_t w = 0; w < 7; ++w) {
            const Octopus& cell = grid->GetCell(w, c);
            EXPECT_EQ(cell.X, w * 1.0);
            EXPECT_EQ(cell.Y, c * 0.5);
            shaded = shaded || cell.Shade > 0;
        }
    EXPECT_TRUE(shaded);
}

// With every bar's No Tension set only the vertical neighbours pull, and
// they lie in the stitch's own wale.
TEST(StitchSolverTest, NoTensionLeavesOnlyVerticalPulls)
{
    KivLayer layer;
    AddBar(layer, {{1, 0}, {1, 2}});
    AddBar(layer, {{0, 0}, {1, 1}});
    const auto grid = Place(layer, 4, 4);
    grid->Optimize(1, 0, BarFlags{1, 1, 1, 1, 1, 1}, nullptr);
    for (std::int32_t c = 0; c < 4; ++c)
        for (std::int32_t w = 0; w < 4; ++w) {
            EXPECT_EQ(grid->GetCell(w, c).X, w * 1.0);
            EXPECT_TRUE(grid->GetCell(w, c).Links.empty());
        }
}

// Each underlap links its target back to its start, in the target's frame;
// a loop with no stitch above loses its overlap flag.
TEST(StitchSolverTest, UnderlapsLinkTheirTargets)
{
    KivLayer layer;
    AddBar(layer, {{1, 0}, {1, 2}, {1, 1}}, {{0, 1, 1, 0}, {0, 3, 0, 0}}); // needle 0 of 4
    const auto grid = Place(layer, 4, 3);
    grid->BuildTensionLinks({});
    // Loops at (0, 0) and (1, 1); course 2 is a float of the first bar back
    // to the loop of course 3, the next repeat's course 0.
    EXPECT_EQ(LinksOf(grid->GetCell(1, 1)), (std::vector<Link>{{0, 0}}));
    EXPECT_EQ(LinksOf(grid->GetCell(0, 0)), (std::vector<Link>{{1, -2}}));
    EXPECT_EQ(grid->GetCell(0, 0).HasOverlap, 0); // nothing at (0, 1)
    EXPECT_EQ(grid->GetCell(1, 1).HasOverlap, 0); // nothing at (1, 2)

    const auto disabled = Place(layer, 4, 3);
    disabled->GetCell(0, 0).Underlaps[0].Kind = kKindDisabled;
    disabled->BuildTensionLinks({});
    EXPECT_TRUE(disabled->GetCell(1, 1).Links.empty());
    EXPECT_EQ(LinksOf(disabled->GetCell(0, 0)), (std::vector<Link>{{1, -2}}));
}

// An in-lay pulls on both ends; an end that crosses near the left neighbour
// (codes 3 and 4) is that neighbour. Without a stitch there the neighbour
// pulls from its regular point.
TEST(StitchSolverTest, InlaysLinkBothEnds)
{
    KivLayer layer;
    AddBar(layer, {{0, 0}, {1, 1}}, {{0, 1, 1, 0}, {0, 3, 0, 0}}); // needle 0 of 4, codes 1-3 then 3-1
    const auto grid = Place(layer, 4, 2);
    grid->BuildTensionLinks({});
    // Course 0: from (0, 0) to the left of (1, 1), which is (0, 1).
    // Course 1: from the left of (1, 1) to (0, 2), the next repeat's (0, 0).
    EXPECT_EQ(LinksOf(grid->GetCell(0, 0)), (std::vector<Link>{{0, 1}, {0, -1}}));
    EXPECT_EQ(LinksOf(grid->GetCell(0, 1)), (std::vector<Link>{{0, 0}, {0, 2}}));
    EXPECT_EQ(grid->GetCell(0, 1).Stitch, 0);
    EXPECT_EQ(grid->GetCell(0, 1).X, 0.0);

    const double x = grid->SolveX(grid->GetCell(0, 0), 0, 0, {});
    EXPECT_TRUE(std::isfinite(x));
    EXPECT_EQ(x, 0.0); // both links pull straight up and down

    // A bar that never moves lays in midway and pulls on nothing.
    KivLayer still;
    AddBar(still, {{1, 1}, {1, 1}});
    const auto quiet = Place(still, 4, 2);
    quiet->BuildTensionLinks({});
    for (std::int32_t c = 0; c < 2; ++c)
        for (std::int32_t w = 0; w < 4; ++w)
            EXPECT_TRUE(quiet->GetCell(w, c).Links.empty());
}

// The shade of a loop comes from the slope up to the stitch above and the
// laps of the loops there; it belongs to the lower cell.
TEST(StitchSolverTest, LoopShades)
{
    struct Case {
        const char* name;
        samples::Laps laps;
        double slantX; // how far the upper row is moved to the right
        double shade;
    };
    const Case cases[] = {
        {"open laps, upright", {{0, 1}, {1, 0}}, 0, 0.5},   // 0.5 x (0.5 x 1 + 0.5 x 1)
        {"open laps, slanted", {{0, 1}, {1, 0}}, 0.5, 0.375}, // the slope is 45 degrees
        {"closed laps, upright", {{1, 0}, {1, 2}}, 0, 0.25},   // closed laps mix to 0
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        KivLayer layer;
        AddBar(layer, t.laps);
        const auto grid = Place(layer, 4, 2);
        grid->BuildTensionLinks({});
        for (std::int32_t w = 0; w < 4; ++w)
            grid->GetCell(w, 1).X += t.slantX;
        grid->UpdateLoopShapes();
        for (std::int32_t w = 0; w < 4; ++w)
            EXPECT_NEAR(grid->GetCell(w, 0).Shade, t.shade, 1e-12) << w;
    }

    // A loop with nothing above keeps the shade it had.
    KivLayer layer;
    AddBar(layer, {{0, 1}, {1, 1}}, {{0, 1, 1, 0}, {0, 3, 0, 0}});
    const auto grid = Place(layer, 4, 2);
    grid->BuildTensionLinks({});
    grid->GetCell(0, 0).Shade = 0.7;
    grid->UpdateLoopShapes();
    EXPECT_EQ(grid->GetCell(0, 0).Shade, 0.7);
}

TEST(StitchSolverTest, RelaxationReportsProgress)
{
    KivLayer layer;
    FillMixedDesign(layer);
    const auto grid = Place(layer, 7, 9);
    samples::RecordedProgress progress;
    grid->Optimize(1, 0, {}, &progress);
    ASSERT_GE(progress.Percents.size(), 10u);
    EXPECT_EQ(progress.Percents.front(), 0);
    EXPECT_EQ(progress.Percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.Percents.begin(), progress.Percents.end()));

    samples::RecordedProgress none;
    Place(layer, 7, 9)->Optimize(0, 0, {}, &none);
    EXPECT_TRUE(none.Percents.empty());
}

} // namespace
