#include "simulation/TricotStitchModel.h"

#include "lapping/RunInDefaults.h"
#include "simulation/LappingSamples.h"

#include <gtest/gtest.h>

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

// The guide-bar optimisation with the real model: a tricot's two courses
// mirror each other and take the same length; a bar without yarn in the
// stitches takes none.
TEST(TricotStitchModelTest, OptimisationMeasuresEveryCourse)
{
    KivLayer layer;
    samples::AddBar(layer, {{1, 0}, {1, 2}, {1, 0}, {1, 2}});
    MainData design;
    design.Course = 4;
    design.Gauge = 28;
    design.Cpc = 20;
    GuideBarData guideBars;
    guideBars.Formula[0] = 2;
    ASSERT_EQ(SetDefaultWithOptimization(layer, 0, design, guideBars, MakeTricotStitchModel),
              OptimizationResult::Done);
    const auto& states = layer.Bars[0]->CourseStates;
    ASSERT_EQ(states.size(), 4u);
    EXPECT_GT(states[0].DefaultMmPerRack, 1000);
    EXPECT_LT(states[0].DefaultMmPerRack, 3000);
    for (const CourseState2& state : states)
        EXPECT_EQ(state.DefaultMmPerRack, states[0].DefaultMmPerRack);
}

} // namespace
