/*
 * Checks KivLayer: the defaults of a fresh layer, that bars added before SetCourseCount all take
 * the course count it sets, that DeleteBar and the two show setters ignore bar indexes outside the
 * bar list, and that AutomaticNeedleRepeat returns the least common multiple of the bars'
 * threading totals.
 */
#include "document/KivLayer.h"

#include <gtest/gtest.h>

namespace {

TEST(KivLayerTest, NewLayerHasOneDefaultYarnAndEmptyPictures)
{
    const KivLayer layer;
    EXPECT_EQ(layer.CursorColumn, 0);
    EXPECT_EQ(layer.CursorCourse, 0);
    EXPECT_EQ(layer.SelectionColumn2, 0);
    EXPECT_EQ(layer.SelectionMode, 1);
    EXPECT_EQ(layer.HalfStep, 0);
    EXPECT_EQ(layer.CursorFramed, 0);
    EXPECT_EQ(layer.NeedleRepeat, 12);
    EXPECT_EQ(layer.RepeatMode, 1);
    EXPECT_TRUE(layer.Bars.empty());
    EXPECT_TRUE(layer.YarnUses.empty());
    ASSERT_EQ(layer.Yarns.size(), 1u);
    const Yarn& y = *layer.Yarns[0];
    EXPECT_EQ(y.Count, 40.0);
    EXPECT_EQ(y.Filaments, 20);
    EXPECT_EQ(y.Colour, 0xFFFFFF);
    EXPECT_EQ(y.Refl, 0.3);
    EXPECT_EQ(y.Trans, 0.3);
    EXPECT_EQ(y.PictureSize(), 0);
    // Each of the four pictures must exist, so the pointer tests true, and must be 0 by 0. The
    // continue keeps a null picture from being dereferenced after that failure is recorded.
    for (const auto* picture : {&layer.RepeatTile, &layer.ChartCache, &layer.Strip, &layer.Mask}) {
        EXPECT_TRUE(*picture);
        if (!*picture)
            continue;
        EXPECT_EQ((*picture)->Width, 0);
        EXPECT_EQ((*picture)->Height, 0);
    }
    EXPECT_EQ(layer.GetCourseCount(), 0);
}

TEST(KivLayerTest, NewDesignAddsBarsThenSetsTheirCourseCount)
{
    KivLayer layer;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(layer.AddBar()->GetCourseCount(), 0);
    // The bars are added first and start with no courses. SetCourseCount on the layer then gives
    // every one of them 16 chain links, and the layer reports 16.
    layer.SetCourseCount(16);
    EXPECT_EQ(layer.GetCourseCount(), 16);
    for (const auto& bar : layer.Bars)
        EXPECT_EQ(bar->ChainLinks.size(), 16u);
}

TEST(KivLayerTest, BarIndexesOutsideTheBarsChangeNothing)
{
    KivLayer layer;
    for (int i = 0; i < 6; ++i)
        layer.AddBar()->Reserved = i;
    // 6 is one past the last bar, -1 is below the first and 100 is far beyond the list. None of
    // them may delete or change a bar.
    for (int index : {6, -1, 100}) {
        SCOPED_TRACE(index);
        layer.DeleteBar(index);
        layer.SetBarShown(index, 0);
        layer.SetBarRepeatShown(index, 1);
        EXPECT_EQ(layer.Bars.size(), 6u);
        for (const auto& bar : layer.Bars) {
            EXPECT_EQ(bar->Shown, 1);
            EXPECT_EQ(bar->RepeatShown, 0);
        }
    }
    layer.SetBarShown(5, 0);
    layer.SetBarRepeatShown(0, 1);
    EXPECT_EQ(layer.Bars[5]->Shown, 0);
    EXPECT_EQ(layer.Bars[0]->RepeatShown, 1);
    layer.DeleteBar(2);
    ASSERT_EQ(layer.Bars.size(), 5u);
    EXPECT_EQ(layer.Bars[2]->Reserved, 3);
}

TEST(KivLayerTest, AutomaticRepeatIsTheLeastCommonMultipleOfThreadingTotals)
{
    const struct {
        std::vector<std::vector<std::int32_t>> bars; // needle counts of the runs
        std::int32_t repeat;
    } cases[] = {
        {{}, 1},
        {{{1}}, 1},
        {{{2, 1, 3}, {4}}, 12},
        {{{3}, {4}, {5}, {6}, {7}, {8}}, 840},
        {{{0}, {5, -2}}, 5},
    };
    // {2,1,3} totals 6 and {4} totals 4, so the lcm is 12, and the totals 3 to 8 give 840. The
    // runs of 0 and -2 needles add nothing: the last case gives 5, not 0 or 3.
    for (const auto& c : cases) {
        KivLayer layer;
        for (const auto& runs : c.bars) {
            Kiv& bar = *layer.AddBar();
            // The default run of a new bar is cleared so that the totals come only from the listed
            // runs. A layer with no bars gives 1.
            bar.Threading.clear();
            for (std::int32_t n : runs)
                bar.Threading.push_back({0, n, 1, 0});
        }
        EXPECT_EQ(layer.AutomaticNeedleRepeat(), c.repeat);
    }
}

} // namespace
