#include "lapping/RunInDefaults.h"

#include "document/NewDesign.h"
#include "lapping/RunIn.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// A stitch model that holds what a test puts into it and records what the
// optimisation does with it. Cells wrap; coordinates unwrap by whole repeats.
class FakeStitchModel : public StitchModel {
public:
    struct Cell {
        bool stitch = false;
        double shade = 0;
        double x = 0, y = 0;
        std::map<int, std::int32_t> lengths; // by bar
    };

    struct Log {
        int models = 0;
        std::int32_t wales = 0, courses = 0;
        double waleSpacing = 0, courseSpacing = 0;
        const KivLayer* placedLayer = nullptr;
        BarFlags showRunin{}, noTension{};
        int optimise = -1, effect = -1;
        std::vector<int> formulas; // asked of StitchLength
        std::map<std::pair<int, int>, std::pair<double, double>> loops;
    };

    FakeStitchModel(std::int32_t wales, std::int32_t courses, double waleSpacing, double courseSpacing,
                    std::map<std::pair<int, int>, Cell> cells, Log& log)
        : wales_(wales), courses_(courses), waleSpacing_(waleSpacing), courseSpacing_(courseSpacing),
          cells_(std::move(cells)), log_(log)
    {
    }

    void PlaceYarns(KivLayer& layer, const BarFlags& showRunin) override
    {
        log_.placedLayer = &layer;
        log_.showRunin = showRunin;
    }
    void Optimize(std::uint8_t optimise, std::int32_t effect, const BarFlags& noTension) override
    {
        log_.optimise = optimise;
        log_.effect = effect;
        log_.noTension = noTension;
    }
    bool HasStitch(int wale, int course) const override { return cell(wale, course).stitch; }
    double LoopShade(int wale, int course) const override { return cell(wale, course).shade; }
    void SetLoopVector(int wale, int course, double x, double y) override
    {
        log_.loops[{wrap(wale, wales_), wrap(course, courses_)}] = {x, y};
    }
    double CellX(int wale, int course) const override
    {
        return cell(wale, course).x + period(wale, wales_) * wales_ * waleSpacing_;
    }
    double CellY(int wale, int course) const override
    {
        return cell(wale, course).y + period(course, courses_) * courses_ * courseSpacing_;
    }
    std::int32_t StitchLength(int wale, int course, int bar, std::int32_t formula) override
    {
        log_.formulas.push_back(formula);
        const auto& lengths = cell(wale, course).lengths;
        const auto it = lengths.find(bar);
        return it == lengths.end() ? 0 : it->second;
    }

private:
    static int wrap(int i, int n) { return ((i % n) + n) % n; }
    static int period(int i, int n) { return i < 0 ? -((-i + n - 1) / n) : i / n; }
    const Cell& cell(int wale, int course) const
    {
        static const Cell empty;
        const auto it = cells_.find({wrap(wale, wales_), wrap(course, courses_)});
        return it == cells_.end() ? empty : it->second;
    }

    std::int32_t wales_, courses_;
    double waleSpacing_, courseSpacing_;
    std::map<std::pair<int, int>, Cell> cells_;
    Log& log_;
};

class RunInDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { samples::SetNewDesign(design, layer, 2, 4); }

    Kiv& bar(int i) { return samples::BarOf(layer, i); }

    std::vector<std::int32_t> defaults(int i)
    {
        std::vector<std::int32_t> v;
        for (const CourseState2& s : bar(i).CourseStates)
            v.push_back(s.DefaultMmPerRack);
        return v;
    }

    StitchModelFactory factory()
    {
        return [this](std::int32_t wales, std::int32_t courses, double ws, double cs) {
            ++log.models;
            log.wales = wales;
            log.courses = courses;
            log.waleSpacing = ws;
            log.courseSpacing = cs;
            return std::make_unique<FakeStitchModel>(wales, courses, ws, cs, cells, log);
        };
    }

    OptimizationResult optimise(int barIndex)
    {
        return SetDefaultWithOptimization(layer, barIndex, design, guideBars, factory());
    }

    MainData design;
    KivLayer layer;
    GuideBarData guideBars;
    std::map<std::pair<int, int>, FakeStitchModel::Cell> cells;
    FakeStitchModel::Log log;
};

TEST_F(RunInDefaultsTest, FormulaUsesTheMeanThreadedYarn)
{
    // 2-3 / 1-0 moves 2 needle spaces each course; 40 denier by default.
    SetDefaultWithFormula(bar(0), layer.Yarns, design, kFormulaD3);
    EXPECT_EQ(defaults(0), (std::vector<std::int32_t>{1667, 1667, 1667, 1667}));
    EXPECT_EQ(defaults(1), (std::vector<std::int32_t>{0, 0, 0, 0}));

    // Runs of 5 and 1 needles on 30 and 50 denier give the mean 40 denier;
    // the filaments 10 and 25 give 17.5, used as 17 under d2.
    layer.Yarns[0]->Count = 30;
    layer.Yarns[0]->Filaments = 10;
    layer.Yarns.push_back(std::make_unique<Yarn>());
    layer.Yarns[1]->Count = 50;
    layer.Yarns[1]->Filaments = 25;
    bar(0).Threading = {{0, 5, 1, 0}, {1, 1, 1, 0}};
    SetDefaultWithFormula(bar(0), layer.Yarns, design, kFormulaD3);
    EXPECT_EQ(defaults(0)[0], 1667);
    // d2 with 17 filaments, gauge 28, 20 courses per cm, N = 2:
    //   d = 0.019 x sqrt(12 x 17 - 3) / 3 = 0.019 x 14.1774469 / 3 = 0.0897905,
    //   d^2 = 0.000361 x 201 / 9 = 0.0080623
    //   L = sqrt(0.25 + 4 x (25.4 / 28)^2) + 2.05 x sqrt(0.25 + 4 d^2) + 7.28 d
    //     = 1.8819226 + 2.05 x 0.5312714 + 0.6536748 = 3.6247038
    //   x 480 = 1739.86, stored as 1739 (17.5 read as 18 filaments would give
    //   3.6476420 x 480 = 1750.87, 1750).
    SetDefaultWithFormula(bar(0), layer.Yarns, design, kFormulaD2);
    EXPECT_EQ(defaults(0)[0], 1739);
}

TEST_F(RunInDefaultsTest, FormulaSkipsCoursesWithoutState)
{
    bar(0).ChainLinks = {{1, 1, 0}, {0, 2, 0}, {1, 0, 0}, {2, 3, 0}};
    bar(0).CourseStates.resize(3);
    SetDefaultWithFormula(bar(0), layer.Yarns, design, kFormulaD3);
    ASSERT_EQ(defaults(0).size(), 3u);
    EXPECT_EQ(defaults(0)[0], 240); // a pillar course without move: 0.5 mm x 480

    // More states than the design has courses: the extra ones stay.
    bar(0).CourseStates.resize(6);
    bar(0).CourseStates[5].DefaultMmPerRack = 77;
    SetDefaultWithFormula(bar(0), layer.Yarns, design, kFormulaD3);
    EXPECT_EQ(bar(0).CourseStates[5].DefaultMmPerRack, 77);
}

TEST_F(RunInDefaultsTest, FormulaGivesZeroWithoutGeometryOrLinks)
{
    design.Gauge = 0;
    SetDefaultWithFormula(bar(0), layer.Yarns, design, kFormulaD3);
    EXPECT_EQ(defaults(0), (std::vector<std::int32_t>{0, 0, 0, 0}));

    design.Gauge = 28;
    bar(0).ChainLinks.clear();
    bar(0).CourseStates[0].DefaultMmPerRack = 5;
    SetDefaultWithFormula(bar(0), layer.Yarns, design, kFormulaD3);
    EXPECT_EQ(defaults(0), (std::vector<std::int32_t>{0, 0, 0, 0}));
}

TEST_F(RunInDefaultsTest, OptimisationDrivesTheModel)
{
    guideBars.ShowRunin = {1, 0, 0, 0, 0, 1};
    guideBars.NoTension = {0, 1, 0, 0, 1, 0};
    guideBars.Formula[1] = kFormulaD1;
    // Automatic repeat: the threading totals 4 and 6 give 12 wales.
    bar(0).Threading = {{0, 4, 1, 0}};
    bar(1).Threading = {{0, 2, 1, 0}, {0, 4, 0, 0}};
    cells[{0, 0}] = {true, 0, 0, 0, {{1, 100}}};

    EXPECT_EQ(optimise(1), OptimizationResult::Done);
    EXPECT_EQ(log.models, 1);
    EXPECT_EQ(log.wales, 12);
    EXPECT_EQ(log.courses, 4);
    EXPECT_DOUBLE_EQ(log.waleSpacing, 25.4 / 28);
    EXPECT_DOUBLE_EQ(log.courseSpacing, 10 / 20.0);
    EXPECT_EQ(log.placedLayer, &layer);
    EXPECT_EQ(log.showRunin, guideBars.ShowRunin);
    EXPECT_EQ(log.optimise, 1);
    EXPECT_EQ(log.effect, 0);
    EXPECT_EQ(log.noTension, guideBars.NoTension);
    EXPECT_EQ(log.formulas, std::vector<int>{kFormulaD1});

    // Manual repeat: the entered width.
    layer.RepeatMode = 0;
    layer.NeedleRepeat = 7;
    optimise(1);
    EXPECT_EQ(log.wales, 7);
    layer.NeedleRepeat = 0;
    optimise(1);
    EXPECT_EQ(log.wales, 1);
}

TEST_F(RunInDefaultsTest, OptimisationStoresTheMeanOfNonZeroLengths)
{
    // 2-3 / 1-0 has lateral lapping in every course, so every course keeps
    // what the model measured.
    layer.RepeatMode = 0;
    layer.NeedleRepeat = 4;
    cells[{0, 0}] = {true, 0, 0, 0, {{0, 1000}}};
    cells[{1, 0}] = {true, 0, 0, 0, {{0, 0}}};
    cells[{2, 0}] = {true, 0, 0, 0, {{0, 1001}, {1, 5000}}};
    cells[{3, 0}] = {false, 0, 0, 0, {{0, 9000}}}; // no stitch: never asked
    cells[{0, 1}] = {true, 0, 0, 0, {{1, 1500}}};  // only another bar's yarn
    cells[{1, 2}] = {true, 0, 0, 0, {{0, -10}}};
    cells[{2, 2}] = {true, 0, 0, 0, {{0, 15}}};
    bar(0).CourseStates[3].DefaultMmPerRack = 123;

    EXPECT_EQ(optimise(0), OptimizationResult::Done);
    // (1000 + 1001) / 2 truncated; none; (-10 + 15) / 2 truncated; no stitch.
    EXPECT_EQ(defaults(0), (std::vector<std::int32_t>{1000, 0, 2, 0}));
}

TEST_F(RunInDefaultsTest, OptimisationTakesTheFormulaAroundCoursesWithoutLateralLapping)
{
    layer.RepeatMode = 0;
    layer.NeedleRepeat = 1;
    for (int k = 0; k < 4; ++k)
        cells[{0, k}] = {true, 0, 0, 0, {{0, 1000 + k}}};
    // Course 1 has a = b; course 0 leads into it. Course 3 leads into course 0.
    bar(0).ChainLinks = {{1, 0, 0}, {2, 2, 0}, {1, 0, 0}, {2, 3, 0}};
    optimise(0);
    // The formula under d3 for 40 denier, gauge 28, 20 courses per cm:
    // 1-0 into 2-2 moves the middle by |4 - 1| x 0.5 + 0.1 = 1.6, N = 1:
    //   sqrt(0.25 + (25.4 / 28)^2) + 2.05 x sqrt(0.25 + 4 x 0.0114^2 x 40) + 7.28 x 0.0114 x sqrt(40)
    //   = 1.0358128 + 2.05 x 0.5203783 + 0.5248875 = 2.6274759, x 480 = 1261.19: 1261.
    // 2-2 into 1-0 (a = b, N = 1): (sqrt(T x 0 + 1) + 0.3) x 1000 x 0.01 / 20 = 0.65, x 480 = 312.
    EXPECT_EQ(defaults(0), (std::vector<std::int32_t>{1261, 312, 1002, 1003}));

    bar(0).ChainLinks = {{1, 0, 0}, {2, 3, 0}, {1, 0, 0}, {2, 2, 0}};
    optimise(0);
    EXPECT_EQ(defaults(0), (std::vector<std::int32_t>{1000, 1001, 1261, 312}));
}

TEST_F(RunInDefaultsTest, OptimisationSetsLoopVectorsFromTheStitchBelow)
{
    layer.RepeatMode = 0;
    layer.NeedleRepeat = 2;
    design.Course = 2;
    layer.SetCourseCount(2);
    // Course spacing 0.5 mm: course -1 lies one repeat (1 mm) below course 1.
    cells[{0, 0}] = {true, 0.5, 0.1, 0.0, {}};
    cells[{0, 1}] = {true, 1.0, 0.4, 0.5, {}};
    cells[{1, 0}] = {true, 0.0, 1.0, 0.0, {}};
    cells[{1, 1}] = {false, 0.0, 0.0, 0.0, {}};
    optimise(0);
    // (0,1) from (0,0): segment (0.3, 0.5), normal (-0.5, 0.3), shade below 0.5.
    const auto v01 = log.loops.at({0, 1});
    EXPECT_DOUBLE_EQ(v01.first, 0.15 * -0.5);
    EXPECT_DOUBLE_EQ(v01.second, 0.15 * (0.4 - 0.1));
    // (0,0) from (0,-1), the last course one repeat lower: (0.4, 0.5 - 1.0)
    // to (0.1, 0.0); normal (-(0.0 - -0.5), 0.1 - 0.4), shade below 1.0.
    const auto v00 = log.loops.at({0, 0});
    EXPECT_DOUBLE_EQ(v00.first, 0.25 * -0.5);
    EXPECT_DOUBLE_EQ(v00.second, 0.25 * (0.1 - 0.4));
    // (1,0) has no stitch below: zero. (1,1) holds no stitch: untouched.
    EXPECT_EQ(log.loops.at({1, 0}), (std::pair<double, double>{0.0, 0.0}));
    EXPECT_EQ(log.loops.count({1, 1}), 0u);
}

TEST_F(RunInDefaultsTest, OptimisationRefusesAboveTheCellBudget)
{
    layer.RepeatMode = 0;
    design.Course = 5000;
    layer.SetCourseCount(5000);
    bar(0).CourseStates[7].DefaultMmPerRack = 42;

    layer.NeedleRepeat = 401;
    EXPECT_EQ(OptimizationCells(layer, design), 2'005'000);
    EXPECT_EQ(optimise(0), OptimizationResult::TooManyCells);
    EXPECT_EQ(log.models, 0);
    EXPECT_EQ(bar(0).CourseStates[7].DefaultMmPerRack, 42);

    // Automatic repeats can reach the 32-bit limit; the product is 64-bit.
    layer.RepeatMode = 1;
    bar(0).Threading = {{0, 65536, 1, 0}};
    bar(1).Threading = {{0, 65537, 1, 0}};
    EXPECT_EQ(OptimizationCells(layer, design), std::int64_t{2147483647} * 5000);
    EXPECT_EQ(optimise(0), OptimizationResult::TooManyCells);
    EXPECT_EQ(log.models, 0);

    layer.RepeatMode = 0;
    layer.NeedleRepeat = 400;
    EXPECT_EQ(OptimizationCells(layer, design), kOptimizationCellBudget);
    EXPECT_EQ(optimise(0), OptimizationResult::Done);
    EXPECT_EQ(log.models, 1);
}

TEST_F(RunInDefaultsTest, OptimisationWithoutModelOrGeometry)
{
    bar(0).CourseStates[0].DefaultMmPerRack = 42;
    EXPECT_EQ(SetDefaultWithOptimization(layer, 0, design, guideBars, StitchModelFactory{}),
              OptimizationResult::NoStitchModel);
    EXPECT_EQ(SetDefaultWithOptimization(layer, 0, design, guideBars,
                                         [](std::int32_t, std::int32_t, double, double) { return nullptr; }),
              OptimizationResult::NoStitchModel);
    EXPECT_EQ(bar(0).CourseStates[0].DefaultMmPerRack, 42);

    // No gauge: no model is built and every course, with or without lateral
    // lapping, gets 0.
    bar(0).ChainLinks[1] = {2, 2, 0};
    design.Gauge = 0;
    EXPECT_EQ(optimise(0), OptimizationResult::Done);
    EXPECT_EQ(log.models, 0);
    EXPECT_EQ(defaults(0), (std::vector<std::int32_t>{0, 0, 0, 0}));
    design.Gauge = 28;
    design.Cpc = 0;
    EXPECT_EQ(optimise(0), OptimizationResult::Done);
    EXPECT_EQ(log.models, 0);

    // A bar that does not exist changes nothing.
    design.Cpc = 20;
    EXPECT_EQ(optimise(6), OptimizationResult::Done);
    EXPECT_EQ(optimise(-1), OptimizationResult::Done);
    EXPECT_EQ(log.models, 0);
}

TEST_F(RunInDefaultsTest, OptimisationOnABarWithoutLinks)
{
    layer.RepeatMode = 0;
    layer.NeedleRepeat = 1;
    cells[{0, 2}] = {true, 0, 0, 0, {{0, 800}}};
    bar(0).ChainLinks.clear();
    EXPECT_EQ(optimise(0), OptimizationResult::Done);
    EXPECT_EQ(defaults(0), (std::vector<std::int32_t>{0, 0, 800, 0}));
}

} // namespace
