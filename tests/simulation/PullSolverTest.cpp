/*
 * Checks the pull solver against hand-worked numbers. StitchBalance gathers weighted pulls through
 * Add; Offset then gives the balance point and Step a damped move toward it. A seeded random test
 * confirms that the offset cancels the cubic force sum. InverseCubeRoot is compared with
 * std::cbrt, and RecordWeight and VerticalWeight are checked case by case on both axes.
 */
#include "simulation/PullSolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

struct Pull {
    double weight, u;
};

// Adds the pulls in list order; an empty list leaves a balance with nothing added, which the
// no-pull cases expect to give offset 0 and an unchanged start.
StitchBalance BalanceOf(const std::vector<Pull>& pulls)
{
    StitchBalance balance;
    for (const Pull& p : pulls)
        balance.Add(p.weight, p.u);
    return balance;
}

TEST(PullSolverTest, CubicExamples)
{
    struct Case {
        const char* name;
        std::vector<Pull> pulls;
        double offset;
    };
    // Each offset is where the weighted cubes of u - s cancel: pulls of weight 3 at -1 and 1
    // balance at 0, and equal pulls at 0 and 2 balance midway at 1.
    const Case cases[] = {
        {"equal pulls to both sides", {{3, -1}, {3, 1}}, 0},
        {"one pull one spacing to the right", {{1, 1}}, 1},
        {"equal pulls at 0 and 2 (Q = -1, R = 0)", {{1, 0}, {1, 2}}, 1},
        {"no pull", {}, 0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        EXPECT_NEAR(BalanceOf(t.pulls).Offset(), t.offset, 1e-12);
    }
    // One step goes 80 % of the way.
    EXPECT_NEAR(BalanceOf({{1, 1}}).Step(10.0, 2.0), 11.6, 1e-12);
    EXPECT_EQ(BalanceOf({}).Step(10.0, 2.0), 10.0);
}

// The closed form is the one real root of the force balance: the sum of
// weight x (u - s)^3 vanishes there, whatever the pulls.
TEST(PullSolverTest, OffsetBalancesTheCubicForces)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> weight(0.01, 200.0);
    std::uniform_real_distribution<double> offset(-6.0, 6.0);
    for (int round = 0; round < 500; ++round) {
        // The seed fixes all 500 rounds, and the pull count cycles through 1 to 9.
        std::vector<Pull> pulls(1 + round % 9);
        for (Pull& p : pulls)
            p = {weight(random), offset(random)};
        const double s = BalanceOf(pulls).Offset();
        double force = 0;
        // The tolerance grows with weights and distances, so heavy, distant pulls do not fail on
        // rounding; the + 1 keeps it above zero when every pull sits at s.
        double scale = 0;
        for (const Pull& p : pulls) {
            force += p.weight * std::pow(p.u - s, 3);
            scale += p.weight * std::pow(std::abs(p.u - s) + 1, 3);
        }
        ASSERT_LT(std::abs(force), 1e-9 * scale) << "round " << round;
    }
}

TEST(PullSolverTest, InverseCubeRootToTheLastBits)
{
    for (const double v : {1e-300, 1e-20, 0.001, 0.3, 1.0, 2.0, 8.0, 27.5, 1e7, 1e150, 1e300})
        EXPECT_NEAR(InverseCubeRoot(v) * std::cbrt(v), 1.0, 4e-16) << v;
    EXPECT_EQ(InverseCubeRoot(8e-310) * std::cbrt(8e-310), 1.0); // below the plain range
}

TEST(PullSolverTest, WeightsOfUnderlapsAndLinks)
{
    Yarn plain;
    Yarn spandex;
    spandex.Material = 3;
    struct Case {
        const char* name;
        std::int64_t distance;
        std::uint8_t kind;
        const Yarn* yarn;
        std::int32_t runIn;
        double x, y;
    };
    // The expected values split into a base of 1 on x and 0.5 on y, divided by the cube of the
    // wale distance from 2 on. A forced float or spandex adds 70 on x and 1000 on y, once even
    // when both apply. A run-in under 100 adds 100 minus the run-in to both. Spandex at 2 wales:
    // 70 + 1/8 = 70.125 and 1000 + 0.5/8 = 1000.0625. Run-in 90: 1 + 10 = 11.
    const Case cases[] = {
        {"same wale", 0, kKindOrdinary, &plain, 100, 1, 0.5},
        {"one wale", -1, kKindOrdinary, &plain, 100, 1, 0.5},
        {"two wales", 2, kKindOrdinary, &plain, 100, 1.0 / 8, 0.5 / 8},
        {"three wales", -3, kKindFirstFloat, &plain, 100, 1.0 / 27, 0.5 / 27},
        {"forced float", 1, kKindLastForced, &plain, 100, 71, 1000.5},
        {"forced float of the first bar", 1, kKindFirstForced, &plain, 100, 71, 1000.5},
        {"spandex", 2, kKindOrdinary, &spandex, 100, 70.125, 1000.0625},
        {"forced spandex counts once", 1, kKindFirstForced, &spandex, 100, 71, 1000.5},
        {"run-in below 100", 1, kKindOrdinary, &plain, 90, 11, 10.5},
        {"run-in above 100", 1, kKindOrdinary, &plain, 120, 1, 0.5},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        EXPECT_DOUBLE_EQ(RecordWeight(PullAxis::X, t.distance, t.kind, t.yarn, t.runIn), t.x);
        EXPECT_DOUBLE_EQ(RecordWeight(PullAxis::Y, t.distance, t.kind, t.yarn, t.runIn), t.y);
    }
}

TEST(PullSolverTest, WeightsOfVerticalNeighbours)
{
    Yarn plain;
    Yarn spandex;
    spandex.Material = 3;
    const OverlapRecord loop{&plain, 0, 100, 1, 0};
    const OverlapRecord slack{&plain, 1, 85, 1, 0};
    const OverlapRecord stretch{&spandex, 2, 95, 1, 0};
    struct Case {
        const char* name;
        std::vector<OverlapRecord> overlaps;
        double x, y;
    };
    // Expected: 20 on both axes, plus 70 on x and 1000 on y when a loop is spandex, plus 100 minus
    // the smallest run-in below 100; run-ins 100, 85 and 95 add 15.
    const Case cases[] = {
        {"no loop", {}, 20, 20},
        {"plain loop", {loop}, 20, 20},
        {"smallest run-in counts", {loop, slack, stretch}, 20 + 70 + 15, 20 + 1000 + 15},
        {"spandex", {stretch}, 20 + 70 + 5, 20 + 1000 + 5},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        std::vector<OverlapRecord> records = t.overlaps;
        Octopus cell;
        cell.Overlaps = RecordList<OverlapRecord>(records.data(), static_cast<std::uint32_t>(records.size()));
        EXPECT_DOUBLE_EQ(VerticalWeight(PullAxis::X, cell), t.x);
        EXPECT_DOUBLE_EQ(VerticalWeight(PullAxis::Y, cell), t.y);
    }
}

} // namespace
