#include "simulation/TricotStitchModel.h"

#include "lapping/RunInDefaults.h"
#include "simulation/LappingSamples.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TricotStitchModelTest, ModelNeedsAWaleAndACourse)
{
    EXPECT_EQ(MakeTricotStitchModel(0, 4, 1.0, 1.0), nullptr);
    EXPECT_EQ(MakeTricotStitchModel(4, 0, 1.0, 1.0), nullptr);
    EXPECT_NE(MakeTricotStitchModel(1, 1, 1.0, 1.0), nullptr);
}

// The cell below course 0 is the last course, one repeat lower.
TEST(TricotStitchModelTest, CellsWrapAndCoordinatesUnwrap)
{
    KivLayer layer;
    samples::AddBar(layer, {{1, 0}, {1, 2}, {1, 0}});
    const auto model = MakeTricotStitchModel(4, 3, 1.0, 0.5);
    model->PlaceYarns(layer, {});
    model->Optimize(0, 0, {});
    EXPECT_TRUE(model->HasStitch(0, -1));
    EXPECT_DOUBLE_EQ(model->CellY(0, -1), -0.5);
    EXPECT_DOUBLE_EQ(model->CellX(-1, 0), -1.0);
    model->SetLoopVector(1, -2, 0.25, 0.5);
    EXPECT_GT(model->StitchLength(1, 1, 0, 2), 0);
}

// The guide-bar optimisation with the real model on a tricot 1-0 / 1-2 at
// gauge 28 and 20 courses per cm, formula d3, the 40 denier yarn.
//
// With the bar's No Tension flag set only the vertical neighbours pull, and
// they lie in the stitch's own wale: the stitches stay on the regular grid, so
// the length through each stitch is worked by hand (mm; W = 25.4 / 28 =
// 0.9071429, course spacing 0.5, D = 0.0114 x sqrt(40) = 0.0720999):
//   - each loop rises straight to the one above: angle pi/2, and both laps
//     mix to 0, so the shade is 0.5 x (0.5 x 1 + 0) = 0.25 and the loop
//     vector (0.2 x 0.25 + 0.05) x (-0.5, 0) = (-0.05, 0);
//   - overlap: 2.05 x sqrt(0.5^2 + 4 D^2) = 2.05 x 0.5203783 = 1.0667756;
//   - underlap, one wale across and one course up, its ends moved by the
//     loop vectors toward each other (sides 1 and 2): sqrt((W - 0.1)^2 +
//     0.5^2) = sqrt(0.6514796 + 0.25) = 0.9494628;
//   - (1.0667756 + 0.9494628 + 7.28 D = 0.5248875) x 480 = 2.5411259 x 480
//     = 1219.74: 1219 in every course.
// With tension the courses pull apart sideways and every stitch's length
// changes alike in each course.
TEST(TricotStitchModelTest, OptimisationMeasuresEveryCourse)
{
    const auto optimise = [](std::uint8_t noTension) {
        KivLayer layer;
        samples::AddBar(layer, {{1, 0}, {1, 2}, {1, 0}, {1, 2}});
        MainData design;
        design.Course = 4;
        design.Gauge = 28;
        design.Cpc = 20;
        GuideBarData guideBars;
        guideBars.Formula[0] = 2;
        guideBars.NoTension[0] = noTension;
        EXPECT_EQ(SetDefaultWithOptimization(layer, 0, design, guideBars, MakeTricotStitchModel),
                  OptimizationResult::Done);
        std::vector<std::int32_t> defaults;
        for (const CourseState2& state : layer.Bars[0]->CourseStates)
            defaults.push_back(state.DefaultMmPerRack);
        return defaults;
    };
    EXPECT_EQ(optimise(1), (std::vector<std::int32_t>{1219, 1219, 1219, 1219}));
    const std::vector<std::int32_t> pulled = optimise(0);
    ASSERT_EQ(pulled.size(), 4u);
    EXPECT_NE(pulled[0], 1219);
    for (const std::int32_t length : pulled)
        EXPECT_EQ(length, pulled[0]);
}

} // namespace
