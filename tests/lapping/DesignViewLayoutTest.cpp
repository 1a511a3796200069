/*
 * Checks the layout arithmetic of the design view. It covers a layer's picture size from its
 * needle repeat, lapping span and course count, how often that picture repeats across and up, the
 * screen layout with rulers, scroll bars and scroll limits, and how scrolling and dragging map
 * onto the picture. The tests feed hand-computed numbers through the free functions in the order
 * the view uses them: the size from DesignViewPictureSize goes into DesignViewRepeatCounts, and
 * both go into LayoutDesignView. The expected values in each table are therefore worked examples
 * of the formulas.
 */
#include "lapping/DesignViewLayout.h"

#include "document/NewDesign.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Makes `layer` one of `bars` bars of `courses` courses in manual repeat
// mode, every bar lapping between `low` and `high`.
void MakeLayer(KivLayer& layer, int bars, int courses, int repeat, int low, int high)
{
    // SetNewDesign needs a MainData to build the layer, and only the layer is kept.
    MainData design;
    samples::SetNewDesign(design, layer, bars, courses);
    // RepeatMode 0 makes NeedleRepeat the needle count. Mode 1, below, derives the count from the
    // threading instead.
    layer.RepeatMode = 0;
    layer.NeedleRepeat = repeat;
    // Even links go high, low, low and odd links go low, high, high, so every bar spans exactly
    // high minus low. That span is added to the repeat in the picture width.
    for (const auto& bar : layer.Bars)
        for (std::size_t i = 0; i < bar->ChainLinks.size(); ++i)
            bar->ChainLinks[i] = i % 2 ? ChainLink{low, high, high} : ChainLink{high, low, low};
}

} // namespace

TEST(DesignViewLayout, PictureSizeAndRepeats)
{
    const struct {
        const char* name;
        int bars, courses, repeat, low, high;
        int cell;
        DesignPictureSize size;
        DesignViewRepeats repeats;
    } cases[] = {
        {"repeat 12, positions 0 to 2, 16 courses", 2, 16, 12, 0, 2, 10, {140, 160}, {3, 3}},
        {"repeat 20, positions 0 to 4", 1, 16, 20, 0, 4, 5, {120, 80}, {8, 3}},
        {"negative positions widen the span", 1, 30, 4, -3, 2, 20, {180, 600}, {3, 2}},
        {"a repeat of 0 counts as one needle", 1, 4, 0, 1, 1, 20, {40, 80}, {8, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KivLayer layer;
        MakeLayer(layer, c.bars, c.courses, c.repeat, c.low, c.high);
        const DesignPictureSize s = DesignViewPictureSize(layer, c.cell, c.cell);
        EXPECT_EQ(s.Width, c.size.Width);
        EXPECT_EQ(s.Height, c.size.Height);
        const DesignViewRepeats r = DesignViewRepeatCounts(s.Width, s.Height);
        EXPECT_EQ(r.Across, c.repeats.Across);
        EXPECT_EQ(r.Up, c.repeats.Up);
    }

    // Automatic mode: the least common multiple of the threading totals.
    KivLayer automatic;
    // The NeedleRepeat of 99 must be ignored once the mode is automatic, so the width shows the
    // threading and not this value.
    MakeLayer(automatic, 2, 16, 99, 0, 3);
    automatic.RepeatMode = 1;
    automatic.Bars[0]->Threading = {{0, 4, 1, 0}};
    automatic.Bars[1]->Threading = {{0, 2, 1, 0}, {0, 4, 0, 0}};
    // The 12 is the least common multiple named above, and the 3 is the span of positions 0 to 3.
    EXPECT_EQ(DesignViewPictureSize(automatic, 10, 10).Width, (12 + 3) * 10);
}

// Both sides are passed the same size, so each row checks the Across and Up steps together.
TEST(DesignViewLayout, RepeatCountsChangeAtTheirThresholds)
{
    const struct {
        std::int64_t size;
        int across, up;
    } cases[] = {{0, 8, 3}, {127, 8, 3}, {128, 3, 3}, {511, 3, 3}, {512, 2, 2}, {799, 2, 2}, {800, 1, 2}, {100000, 1, 2}};
    for (const auto& c : cases) {
        const DesignViewRepeats r = DesignViewRepeatCounts(c.size, c.size);
        EXPECT_EQ(r.Across, c.across) << c.size;
        EXPECT_EQ(r.Up, c.up) << c.size;
    }
}

TEST(DesignViewLayout, Layouts)
{
    struct Case {
        const char* name;
        int screenWidth, screenHeight, cell;
        std::int64_t width, height;
        DesignViewRepeats repeats;
        // Expected:
        int columns, visibleWidth, visibleHeight, clientWidth, clientHeight;
        std::int64_t imageHeight, viewWidth, viewHeight, horzMax, vertMax;
        bool horzEnabled, vertEnabled;
    };
    // The screen of 1280 by 1024 gives 62 whole cells of 20, so the visible width is 1240 and the
    // visible height is 960. The client size adds the 16-pixel scroll bar each way, giving 1256 by
    // 976.
    const Case cases[] = {
        {"1280 x 1024, cell 20, a small design", 1280, 1024, 20, 280, 320, {3, 3},
         62, 1240, 960, 1256, 976, 960, 1240, 960, 0, 0, false, false},
        {"cell 10: the 420 x 480 picture takes the visible area's size", 1280, 1024, 10, 140, 160, {3, 3},
         125, 1250, 960, 1266, 976, 960, 1250, 960, 0, 0, false, false},
        {"600 needles over 5,000 courses", 1280, 1024, 20, 12000, 100000, {1, 2},
         62, 1240, 960, 1256, 976, 200000, 12000, 960, 10760, 199040, true, true},
        {"exactly as wide and high as the visible area", 1280, 1024, 20, 620, 480, {2, 2},
         62, 1240, 960, 1256, 976, 960, 1240, 960, 0, 0, false, false},
        {"one cell more each way", 1280, 1024, 20, 630, 490, {2, 2},
         62, 1240, 960, 1256, 976, 980, 1260, 960, 20, 20, true, true},
        {"a screen narrower than one cell still shows one", 20, 40, 20, 100, 100, {8, 3},
         1, 20, 20, 36, 36, 300, 800, 20, 780, 280, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The final 28 is the ruler thickness used in the bounds checks below.
        const DesignViewLayout l =
            LayoutDesignView(c.screenWidth, c.screenHeight, c.cell, c.cell, c.width, c.height, c.repeats, 28);
        EXPECT_EQ(l.Columns, c.columns);
        EXPECT_EQ(l.VisibleWidth, c.visibleWidth);
        EXPECT_EQ(l.VisibleHeight, c.visibleHeight);
        EXPECT_EQ(l.ClientWidth, c.clientWidth);
        EXPECT_EQ(l.ClientHeight, c.clientHeight);
        EXPECT_EQ(l.ImageHeight, c.imageHeight);
        EXPECT_EQ(l.ViewWidth, c.viewWidth);
        EXPECT_EQ(l.ViewHeight, c.viewHeight);
        EXPECT_EQ(l.HorzMax, c.horzMax);
        EXPECT_EQ(l.VertMax, c.vertMax);
        EXPECT_EQ(l.HorzEnabled, c.horzEnabled);
        EXPECT_EQ(l.VertEnabled, c.vertEnabled);
        EXPECT_TRUE(l.Fits());
        // Rulers inside the visible area along its bottom and right edges;
        // scroll bars outside it.
        EXPECT_EQ(l.RulerX, (ViewBounds{0, c.visibleHeight - 28, c.visibleWidth, 28}));
        EXPECT_EQ(l.RulerY, (ViewBounds{c.visibleWidth - 28, 0, 28, c.visibleHeight}));
        EXPECT_EQ(l.HorzScrollBar, (ViewBounds{0, c.visibleHeight, c.visibleWidth, 16}));
        EXPECT_EQ(l.VertScrollBar, (ViewBounds{c.visibleWidth, 0, 16, c.visibleHeight}));
    }
}

TEST(DesignViewLayout, APictureBeyondTheBudgetDoesNotFit)
{
    // A complete repeat of 2^31 - 1 needles at 20 pixels.
    const std::int64_t wide = std::int64_t{2147483647} * 20;
    // A repeat this wide passes 32 bits only as std::int64_t, and Fits must refuse it instead of
    // wrapping.
    EXPECT_FALSE(LayoutDesignView(1280, 1024, 20, 20, wide, 320, {1, 3}, 28).Fits());
    // 100,000 pixels across, 960 rows: about 275 MiB.
    EXPECT_FALSE(LayoutDesignView(1280, 1024, 20, 20, 100000, 320, {1, 3}, 28).Fits());
    // With 960 rows, the limit lies between 90000 and 100000 pixels across.
    EXPECT_TRUE(LayoutDesignView(1280, 1024, 20, 20, 90000, 320, {1, 3}, 28).Fits());
}

TEST(DesignViewLayout, PlacementFollowsTheHorizontalScroll)
{
    const DesignViewLayout wide = LayoutDesignView(1280, 1024, 20, 20, 12000, 320, {1, 3}, 28);
    // Scrolled to the right edge: the picture's right-most 1,240 columns.
    DesignViewPlacement p = PlaceDesignView(wide, 0);
    // Scroll position 0 shows the right end of the picture: the source starts at HorzMax, 10760.
    // At HorzMax the source is back at 0, so SourceX is HorzMax minus the position.
    EXPECT_EQ(p.SourceX, 12000 - 1240);
    EXPECT_EQ(p.DestX, 0);
    EXPECT_EQ(p.DestY, 0);
    p = PlaceDesignView(wide, wide.HorzMax);
    EXPECT_EQ(p.SourceX, 0);

    // A design 200 * 3 = 600 wide is narrower than the visible area, so nothing is offset.
    const DesignViewLayout narrow = LayoutDesignView(1280, 1024, 20, 20, 200, 320, {3, 3}, 28);
    p = PlaceDesignView(narrow, 0);
    EXPECT_EQ(p.SourceX, 0);
    EXPECT_EQ(p.DestX, 0);
}

TEST(DesignViewLayout, PointPaperRowFollowsTheVerticalScroll)
{
    const struct {
        std::int64_t offset;
        int cell, row;
    } cases[] = {{0, 10, 0}, {3, 10, 7}, {10, 10, 0}, {25, 10, 5}, {-3, 10, 3}, {7, 5, 3}, {5, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PointPaperRow(c.offset, c.cell), c.row) << c.offset << " / " << c.cell;
}

TEST(DesignViewLayout, DraggingFollowsTheMouse)
{
    // The horizontal maximum is 10760 and the vertical maximum is 199040, as in the Layouts table.
    const DesignViewLayout l = LayoutDesignView(1280, 1024, 20, 20, 12000, 100000, {1, 2}, 28);
    const std::int64_t start = DragHorzStart(l, 500);
    EXPECT_EQ(start, 500);
    // 30 pixels to the left: 30 further right in the picture.
    EXPECT_EQ(DragHorzPosition(l, start, 30), 530);
    EXPECT_EQ(DragHorzPosition(l, start, -30), 470);
    // Positions are clamped to the range 0 to the maximum in both directions.
    EXPECT_EQ(DragHorzPosition(l, start, -1000), 0);
    EXPECT_EQ(DragHorzPosition(l, start, 100000), l.HorzMax);
    EXPECT_EQ(DragVertPosition(l, 100, 40), 140);
    EXPECT_EQ(DragVertPosition(l, 100, -400), 0);
    EXPECT_EQ(DragVertPosition(l, 100, 10000000), l.VertMax);

    // Nothing to scroll: the drag stays at 0.
    const DesignViewLayout fits = LayoutDesignView(1280, 1024, 20, 20, 200, 100, {3, 3}, 28);
    EXPECT_EQ(DragHorzStart(fits, 0), 0);
    EXPECT_EQ(DragHorzPosition(fits, 0, 30), 0);
    EXPECT_EQ(DragVertPosition(fits, 0, 30), 0);
}
