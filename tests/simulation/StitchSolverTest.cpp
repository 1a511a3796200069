#include "simulation/StitchSolver.h"

#include "simulation/LappingSamples.h"
#include "simulation/RenderSamples.h"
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

// Two stitches on a grid of two wales and two courses (spacings 1 and 0.5),
// joined by one underlap from the stitch that the sweep visits first (course 0)
// to the other (course 1); no other cell has a stitch, so nothing else pulls.
// Each stitch has one pull, so each solve steps 80 % of the way to the other
// stitch: the first closes the gap g to 0.2 g, the second that to 0.04 g.
// Sweep by sweep the first stitch moves 0.8 g, 0.8 x 0.04 g, ..., in all
// 0.8 g / (1 - 0.04) = 5/6 g, and after 32 sweeps (0.04^32 is far below any
// rounding) both lie 5/6 of the way from the first stitch to the second. Had
// the sweep used the old positions, both would meet half way; had it visited
// the other stitch first, 1/6 of the way.
TEST(StitchSolverTest, RelaxationSweepsCourseByCourseWithTheValuesAlreadyMoved)
{
    const struct {
        const char* name;
        std::int32_t firstWale; // the second stitch is the other wale, course 1
        std::int32_t effect;
        double x, y; // where both end
    } cases[] = {
        // x from 0 to 1: 5/6; without an effect y stays.
        {"rightwards", 0, 0, 5.0 / 6, -1},
        // x from 1 to 0: 1 - 5/6.
        {"leftwards", 1, 0, 1.0 / 6, -1},
        // y from 0 to 0.5 as well: 5/6 x 0.5.
        {"rightwards and up", 0, 2, 5.0 / 6, 5.0 / 12},
        {"leftwards and up", 1, 1, 1.0 / 6, 5.0 / 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tricot grid(2, 2, 1.0, 0.5);
        Yarn yarn;
        const std::int32_t secondWale = 1 - c.firstWale;
        grid.GetCell(c.firstWale, 0).Stitch = 1;
        grid.GetCell(secondWale, 1).Stitch = 1;
        samples::SetRecords(grid, {{c.firstWale, 0, {}, {{&yarn, 0, secondWale, 1, 100, kKindOrdinary, 0, 0}}, {}}});
        grid.Optimize(1, c.effect, {}, nullptr);
        const Octopus& first = grid.GetCell(c.firstWale, 0);
        const Octopus& second = grid.GetCell(secondWale, 1);
        // The closed-form cube root of a near-zero cubic loses about half the
        // digits once the gap is tiny: a micrometre of a wale is plenty.
        EXPECT_NEAR(first.X, c.x, 1e-6);
        EXPECT_NEAR(second.X, c.x, 1e-6);
        EXPECT_NEAR(first.Y, c.effect == 0 ? 0.0 : c.y, 1e-6);
        EXPECT_NEAR(second.Y, c.effect == 0 ? 0.5 : c.y, 1e-6);
    }
}

// A larger design moves its stitches sideways, and up and down only with an
// effect.
TEST(StitchSolverTest, RelaxationMovesYOnlyWithAnEffect)
{
    for (const std::int32_t effect : {0, 2}) {
        SCOPED_TRACE(testing::Message() << "effect " << effect);
        KivLayer layer;
        FillMixedDesign(layer);
        const BarFlags noTension{0, 0, 0, 1, 0, 0};
        // The placement starts from the direction memories the program
        // starts with, which otherwise carry over from an earlier placement.
        ProgramPlacementMemories() = {};
        const auto swept = Place(layer, 7, 9);
        swept->Optimize(1, effect, noTension, nullptr);
        bool movedX = false;
        bool movedY = false;
        for (std::int32_t c = 0; c < 9; ++c)
            for (std::int32_t w = 0; w < 7; ++w) {
                const Octopus& a = swept->GetCell(w, c);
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
