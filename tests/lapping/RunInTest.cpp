#include "lapping/RunIn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

Kiv barWithLinks(std::initializer_list<ChainLink> links)
{
    Kiv bar;
    bar.ChainLinks = links;
    return bar;
}

// 1 needle space of lapping shift each way: {1,0} to {2,3} moves the middle
// of the lapping by 2 needle spaces.
const Kiv kTwoNeedleShift = barWithLinks({{1, 0, 0}, {2, 3, 0}});

TEST(RunIn, PerCourse)
{
    const double nan = std::nan("");
    const struct {
        const char* name;
        Kiv bar;
        int course;
        std::int32_t filaments;
        double denier;
        double cpc;
        std::int32_t gauge;
        std::int32_t formula;
        double expected;
    } cases[] = {
        // The three diameters for gauge 28, 20 courses per cm, 40 denier, 20 filaments.
        {"d1", kTwoNeedleShift, 0, 20, 40, 20.0, 28, kFormulaD1, 3.5980707388378494},
        {"d2", kTwoNeedleShift, 0, 20, 40, 20.0, 28, kFormulaD2, 3.691919535861123},
        {"d3", kTwoNeedleShift, 0, 20, 40, 20.0, 28, kFormulaD3, 3.473585654034405},
        {"unknown formula is d1", kTwoNeedleShift, 0, 20, 40, 20.0, 28, 7, 3.5980707388378494},
        {"last course leads to the first", kTwoNeedleShift, 1, 20, 40, 20.0, 28, kFormulaD3, 3.473585654034405},
        {"course beyond the links wraps", kTwoNeedleShift, 3, 20, 40, 20.0, 28, kFormulaD3, 3.473585654034405},
        {"negative course wraps", kTwoNeedleShift, -1, 20, 40, 20.0, 28, kFormulaD3, 3.473585654034405},
        // No lateral lapping and no move: the course spacing.
        {"pillar without move", barWithLinks({{1, 1, 0}, {0, 2, 0}}), 0, 20, 40, 20.0, 28, kFormulaD3, 0.5},
        // No lateral lapping, the middle moves 2 needle spaces: the table
        // factor of gauge 28 at 20 courses per cm is 3.28.
        {"in-lay move", barWithLinks({{1, 1, 0}, {3, 3, 0}}), 0, 20, 40, 20.0, 28, kFormulaD3,
         (std::sqrt(3.28 * 1 + 1) + 0.3) * 1000 * 0.01 / 20},
        {"half-needle moves round down", barWithLinks({{1, 0, 0}, {1, 1, 0}}), 0, 20, 40, 20.0, 28, kFormulaD3,
         std::sqrt(0.25) + 2.05 * std::sqrt(0.25 + 4 * 0.0114 * 0.0114 * 40) + 7.28 * 0.0114 * std::sqrt(40.0)},
        // Inputs that give no geometry or no diameter.
        {"gauge 0", kTwoNeedleShift, 0, 20, 40, 20.0, 0, kFormulaD3, 0},
        {"negative gauge", kTwoNeedleShift, 0, 20, 40, 20.0, -28, kFormulaD3, 0},
        {"density 0", kTwoNeedleShift, 0, 20, 40, 0.0, 28, kFormulaD3, 0},
        {"negative density", kTwoNeedleShift, 0, 20, 40, -20.0, 28, kFormulaD3, 0},
        {"density not a number", kTwoNeedleShift, 0, 20, 40, nan, 28, kFormulaD3, 0},
        {"infinite density", kTwoNeedleShift, 0, 20, 40, std::numeric_limits<double>::infinity(), 28, kFormulaD3,
         0},
        {"0 filaments under d2", kTwoNeedleShift, 0, 0, 40, 20.0, 28, kFormulaD2, 0},
        {"negative denier under d3", kTwoNeedleShift, 0, 20, -40, 20.0, 28, kFormulaD3, 0},
        {"0 filaments do not matter without lateral lapping", barWithLinks({{1, 1, 0}, {0, 2, 0}}), 0, 0, 40, 20.0,
         28, kFormulaD2, 0.5},
        {"no chain links", barWithLinks({}), 0, 20, 40, 20.0, 28, kFormulaD3, 0},
        {"extreme links", barWithLinks({{INT32_MIN, INT32_MIN, 0}, {INT32_MAX, INT32_MAX, 0}}), 0, 20, 40, 20.0, 28,
         kFormulaD3, (std::sqrt(3.28 * (4294967295.0 - 1) * (4294967295.0 - 1) + 1) + 0.3) * 1000 * 0.01 / 20},
    };
    for (const auto& c : cases) {
        const double length =
            RunInPerCourse(c.bar, c.course, c.filaments, c.denier, c.cpc, c.gauge, c.formula);
        EXPECT_NEAR(length, c.expected, 1e-12 * std::max(1.0, c.expected)) << c.name;
    }
}

TEST(RunIn, TheWorkedCourseStores1667PerRack)
{
    const double perRack = RunInPerCourse(kTwoNeedleShift, 0, 20, 40, 20.0, 28, kFormulaD3) * kRackCourses;
    EXPECT_EQ(static_cast<int>(perRack), 1667);
    EXPECT_NEAR(RunInPerCourse(barWithLinks({{1, 1, 0}, {0, 2, 0}}), 0, 20, 40, 20.0, 28, kFormulaD3) * kRackCourses,
                240.0, 1e-9);
}

TEST(RunIn, PerRackIsTheMeanOverTheCourses)
{
    EXPECT_EQ(RunInPerRack(barWithLinks({}), 20, 28, kFormulaD3, 20.0, 40), 0.0);
    // Both courses move 2 needle spaces (the second back to the first).
    EXPECT_NEAR(RunInPerRack(kTwoNeedleShift, 20, 28, kFormulaD3, 20.0, 40), 3.473585654034405 * 480, 1e-9);
    // A pillar course of 0.5 mm, a lapped course moving 2 needle spaces and an
    // in-lay course moving back.
    const Kiv mixed = barWithLinks({{1, 1, 0}, {0, 2, 0}, {3, 3, 0}});
    const double lapped = std::sqrt(0.25 + 4 * std::pow(25.4 / 28, 2)) +
                          2.05 * std::sqrt(0.25 + 4 * 0.0114 * 0.0114 * 40) + 7.28 * 0.0114 * std::sqrt(40.0);
    const double inlay = (std::sqrt(3.28 * 1 + 1) + 0.3) * 1000 * 0.01 / 20;
    EXPECT_NEAR(RunInPerRack(mixed, 20, 28, kFormulaD3, 20.0, 40), (0.5 + lapped + inlay) / 3 * 480, 1e-9);
    EXPECT_EQ(RunInPerRack(kTwoNeedleShift, 0, 28, kFormulaD2, 20.0, 40), 0.0);
}

TEST(RunIn, AppliedPerRackAndYield)
{
    Kiv bar = kTwoNeedleShift;
    EXPECT_EQ(AppliedRunInPerRack(bar), 0.0);
    // Without course states the yield comes from the formula.
    const double formulaRack = 3.473585654034405 * 480;
    EXPECT_NEAR(YarnLengthPerYard(bar, 20, 28, kFormulaD3, 20.0, 40), formulaRack / 480 * 20 * 91.44 * 0.001, 1e-12);

    bar.CourseStates = {{1700, 0, 100}, {1800, 0, 100}};
    EXPECT_EQ(AppliedRunInPerRack(bar), 1750.0);
    EXPECT_EQ(RackRunIn(bar, 20, 28, kFormulaD3, 20.0, 40), 1750.0);
    // 1750 / 480 x 20 x 91.44 x 0.001 m per end and yard; x 100 ends x 40 denier / 9000 g.
    EXPECT_NEAR(YarnLengthPerYard(bar, 20, 28, kFormulaD3, 20.0, 40), 6.6675, 1e-12);
    EXPECT_NEAR(YarnWeightPerYard(bar, 20, 28, 100, kFormulaD3, 20.0, 40), 2.9633333333333334, 1e-12);
    // The applied values need no gauge.
    EXPECT_NEAR(YarnLengthPerYard(bar, 20, 0, kFormulaD3, 20.0, 40), 6.6675, 1e-12);
    EXPECT_EQ(YarnWeightPerYard(bar, 20, 28, 0, kFormulaD3, 20.0, 40), 0.0);

    for (const double cpc : {0.0, -20.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(YarnLengthPerYard(bar, 20, 28, kFormulaD3, cpc, 40), 0.0) << cpc;
        EXPECT_EQ(YarnWeightPerYard(bar, 20, 28, 100, kFormulaD3, cpc, 40), 0.0) << cpc;
    }
    EXPECT_EQ(YarnWeightPerYard(bar, 20, 28, 100, kFormulaD3, 20.0, std::numeric_limits<double>::infinity()), 0.0);
}

TEST(RunIn, MeanThreadedYarn)
{
    YarnList yarns;
    const std::pair<double, std::int32_t> specs[] = {{30.0, 10}, {50.0, 25}, {70.0, 34}};
    for (const auto& [count, filaments] : specs) {
        yarns.push_back(std::make_unique<Yarn>());
        yarns.back()->Count = count;
        yarns.back()->Filaments = filaments;
    }
    const struct {
        const char* name;
        std::vector<WaleState> runs;
        double denier, filaments;
    } cases[] = {
        {"no runs", {}, 40, 20},
        {"no threaded run", {{0, 3, 0, 0}, {1, 2, 0, 0}}, 40, 20},
        // Each run counts once, whatever its needles.
        {"5 and 1 needles", {{0, 5, 1, 0}, {1, 1, 1, 0}}, 40, 17.5},
        {"out runs left out", {{0, 5, 1, 0}, {2, 4, 0, 0}, {1, 1, 1, 0}}, 40, 17.5},
        {"a yarn twice", {{0, 1, 1, 0}, {2, 1, 1, 0}, {0, 1, 1, 0}}, (30 + 70 + 30) / 3.0, (10 + 34 + 10) / 3.0},
        {"yarns not in the list left out", {{7, 1, 1, 0}, {-1, 1, 1, 0}, {2, 1, 1, 0}}, 70, 34},
        {"only yarns not in the list", {{7, 1, 1, 0}}, 40, 20},
    };
    for (const auto& c : cases) {
        Kiv bar;
        bar.Threading = c.runs;
        const MeanYarn mean = MeanThreadedYarn(bar, yarns);
        EXPECT_DOUBLE_EQ(mean.Denier, c.denier) << c.name;
        EXPECT_DOUBLE_EQ(mean.Filaments, c.filaments) << c.name;
    }
}

} // namespace
