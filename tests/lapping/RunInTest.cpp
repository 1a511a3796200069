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

// One lapped course at gauge 28, 20 courses per cm, 40 denier, 20 filaments,
// moving N = 2 needle spaces, worked by hand:
//   P = 10 / 20 = 0.5, W = 25.4 / 28 = 0.9071429, W^2 = 0.8229082
//   sqrt(P^2 + N^2 W^2) = sqrt(0.25 + 3.2916327) = sqrt(3.5416327) = 1.8819226
//   sqrt(40) = 6.3245553
//   d1 = 0.01371 x 6.3245553 = 0.0867097, d1^2 = 0.01371^2 x 40 = 0.0075186
//   d2 = 0.019 x sqrt(12 x 20 - 3) / 3 = 0.019 x 15.3948043 / 3 = 0.0975004,
//        d2^2 = 0.000361 x 237 / 9 = 0.0095063
//   d3 = 0.0114 x 6.3245553 = 0.0720999, d3^2 = 0.0114^2 x 40 = 0.0051984
//   L = 1.8819226 + 2.05 x sqrt(0.25 + 4 d^2) + 7.28 d:
//   d1: 1.8819226 + 2.05 x 0.5292204 + 0.6312463 = 3.5980707
//   d2: 1.8819226 + 2.05 x 0.5366799 + 0.7098031 = 3.6919195
//   d3: 1.8819226 + 2.05 x 0.5203783 + 0.5248875 = 3.4735857
constexpr double kLappedD1 = 3.5980707;
constexpr double kLappedD2 = 3.6919195;
constexpr double kLappedD3 = 3.4735857;
// The same course under d3 without a move (|1 - 1| x 0.5 + 0.1 cuts to N = 0):
// 0.5 + 2.05 x 0.5203783 + 0.5248875 = 2.0916631.
constexpr double kUnmovedD3 = 2.0916631;
// An in-lay course (a = b) moving 2 needle spaces: the table gives 3.28 for
// gauge 28 at 20 courses per cm, (N - 1)^2 = 1:
// (sqrt(3.28 x 1 + 1) + 0.3) x 1000 x 0.01 / 20 = (2.0688161 + 0.3) / 2 = 1.1844080.
constexpr double kInlayTwo = 1.1844080;
// Hand-worked values carry seven decimals.
constexpr double kWorked = 1e-6;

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
        {"d1", kTwoNeedleShift, 0, 20, 40, 20.0, 28, kFormulaD1, kLappedD1},
        {"d2", kTwoNeedleShift, 0, 20, 40, 20.0, 28, kFormulaD2, kLappedD2},
        {"d3", kTwoNeedleShift, 0, 20, 40, 20.0, 28, kFormulaD3, kLappedD3},
        {"unknown formula is d1", kTwoNeedleShift, 0, 20, 40, 20.0, 28, 7, kLappedD1},
        {"last course leads to the first", kTwoNeedleShift, 1, 20, 40, 20.0, 28, kFormulaD3, kLappedD3},
        {"course beyond the links wraps", kTwoNeedleShift, 3, 20, 40, 20.0, 28, kFormulaD3, kLappedD3},
        {"negative course wraps", kTwoNeedleShift, -1, 20, 40, 20.0, 28, kFormulaD3, kLappedD3},
        // No lateral lapping and no move: the course spacing.
        {"pillar without move", barWithLinks({{1, 1, 0}, {0, 2, 0}}), 0, 20, 40, 20.0, 28, kFormulaD3, 0.5},
        // No lateral lapping, the middle moves 2 needle spaces: the table
        // factor of gauge 28 at 20 courses per cm is 3.28.
        {"in-lay move", barWithLinks({{1, 1, 0}, {3, 3, 0}}), 0, 20, 40, 20.0, 28, kFormulaD3, kInlayTwo},
        {"half-needle moves round down", barWithLinks({{1, 0, 0}, {1, 1, 0}}), 0, 20, 40, 20.0, 28, kFormulaD3,
         kUnmovedD3},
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
        // N = 2^32 - 1 without overflow: (N - 1) x sqrt(3.28) = 4294967294 x 1.8110770
        // = 7778516600.6 (the + 1 under the root is lost), (7778516600.6 + 0.3) / 2.
        {"extreme links", barWithLinks({{INT32_MIN, INT32_MIN, 0}, {INT32_MAX, INT32_MAX, 0}}), 0, 20, 40, 20.0, 28,
         kFormulaD3, 3889258300.44},
    };
    for (const auto& c : cases) {
        const double length =
            RunInPerCourse(c.bar, c.course, c.filaments, c.denier, c.cpc, c.gauge, c.formula);
        EXPECT_NEAR(length, c.expected, kWorked * std::max(1.0, c.expected)) << c.name;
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
    // Both courses move 2 needle spaces (the second back to the first):
    // 3.4735857 x 480 = 1667.3211.
    EXPECT_NEAR(RunInPerRack(kTwoNeedleShift, 20, 28, kFormulaD3, 20.0, 40), 1667.3211, 1e-3);
    // A pillar course of 0.5 mm, a lapped course moving 2 needle spaces and an
    // in-lay course moving back: (0.5 + 3.4735857 + 1.1844080) / 3 x 480 = 825.2790.
    const Kiv mixed = barWithLinks({{1, 1, 0}, {0, 2, 0}, {3, 3, 0}});
    EXPECT_NEAR(RunInPerRack(mixed, 20, 28, kFormulaD3, 20.0, 40), 825.2790, 1e-3);
    EXPECT_EQ(RunInPerRack(kTwoNeedleShift, 0, 28, kFormulaD2, 20.0, 40), 0.0);
}

TEST(RunIn, AppliedPerRackAndYield)
{
    Kiv bar = kTwoNeedleShift;
    EXPECT_EQ(AppliedRunInPerRack(bar), 0.0);
    // Without course states the yield comes from the formula:
    // 1667.3211 / 480 x 20 x 91.44 x 0.001 = 3.4735857 x 1.8288 = 6.3524935 m.
    EXPECT_NEAR(YarnLengthPerYard(bar, 20, 28, kFormulaD3, 20.0, 40), 6.3524935, kWorked);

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
