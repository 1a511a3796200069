/*
 * Checks TVLayerImage's cached and partial painting on a LayerStack, whose first size pair is the
 * picture and second the control, and whose bottom layer the tests read as kRed. Deactivate swaps
 * live compositing for one cached screen picture in ExtraBitmap, and InitBackGround keeps a
 * picture of the stack up to the current layer in that same field, so the two share it. RectPaint,
 * RectEditPaint, PaintImageEdit and FullViewPaint draw parts or scaled copies of the stack and
 * fire paint events in a fixed order. Screen records what reaches a drawing context; kScreenFill
 * is the colour of a fresh or cleared Screen.
 */
#include "kit/VLayerImage.h"

#include "kit/LayerStack.h"

#include <gtest/gtest.h>

using namespace viewtest;

namespace {

TEST(VLayerImageCache, WithOneLayerDeactivateOnlyClearsActive)
{
    // With a single layer there is nothing to cache: Deactivate only clears Active, and painting
    // still shows the live picture.
    LayerStack s(10, 8, 10, 8);
    EXPECT_TRUE(s.view.Deactivate());
    EXPECT_FALSE(s.view.Active);
    EXPECT_EQ(s.view.ExtraBitmap, nullptr);
    s.view.Bitmap->FillRect(kGreen, {0, 0, 10, 8});
    s.view.Paint();
    EXPECT_TRUE(s.screen.filled({0, 0, 10, 8}, kGreen));
}

TEST(VLayerImageCache, InactiveViewsShowTheirCachedScreenPicture)
{
    // The picture is 150 x 300 and the control 200 x 100, so the cache covers only the visible 150
    // x 100 and the control's right 50 columns are margin.
    LayerStack s(150, 300, 200, 100);
    s.addLayer(kGreen, [](std::int32_t x, std::int32_t) { return x < 10; });
    ASSERT_TRUE(s.view.Deactivate());
    EXPECT_FALSE(s.view.Active);
    ASSERT_NE(s.view.ExtraBitmap, nullptr);
    EXPECT_EQ(s.view.ExtraBitmap->Width, 150);
    EXPECT_EQ(s.view.ExtraBitmap->Height, 100);
    EXPECT_EQ(s.view.Lower, nullptr);
    // The margin is painted when the picture is made.
    EXPECT_TRUE(s.screen.filled({150, 0, 200, 100}, kViewColour));

    // Later paints copy the cached picture only: changes do not show.
    s.screen.clear();
    // Neither the blue fill nor the scroll to 50 reaches the screen: the paint shows green at x <
    // 10 and red beside it, as cached, and leaves the cleared margin alone.
    s.view.Bitmap->FillRect(kBlue, {0, 0, 150, 300});
    s.view.SetPositionY(50);
    s.view.Paint();
    EXPECT_EQ(s.screen.at(5, 5), kGreen);
    EXPECT_EQ(s.screen.at(50, 5), kRed);
    EXPECT_TRUE(s.screen.filled({150, 0, 200, 100}, kScreenFill));

    // Activate drops the cache and rebuilds Lower, so the next paint shows the blue fill.
    ASSERT_TRUE(s.view.Activate());
    EXPECT_TRUE(s.view.Active);
    EXPECT_EQ(s.view.ExtraBitmap, nullptr);
    EXPECT_NE(s.view.Lower, nullptr);
    s.view.Paint();
    EXPECT_EQ(s.screen.at(5, 5), kBlue);
}

TEST(VLayerImageCache, TheCachedPictureCarriesMaskAndGrid)
{
    LayerStack s(40, 40, 40, 40);
    s.addLayer(kGreen, [](std::int32_t, std::int32_t) { return false; });
    // Mask pixels are 1 from x = 20 on; the enabled mask shows there as inverted red, and the
    // 10-pixel grid draws black on column 10.
    auto* mask = new TDravinaBitmap;
    ASSERT_TRUE(mask->Create(40, 40, 1));
    paintPixels(*mask, [](std::int32_t x, std::int32_t) { return x >= 20 ? 1u : 0u; });
    s.view.SetMask(mask);
    s.view.SetMaskEnabled(true);
    s.view.GridGapX = s.view.GridGapY = 10.0;
    s.view.Grid = true;
    ASSERT_TRUE(s.view.Deactivate());
    s.screen.clear();
    s.view.Paint();
    EXPECT_EQ(s.screen.at(5, 5), kRed);
    EXPECT_EQ(s.screen.at(25, 5), kRed ^ 0xFFFFFF);
    EXPECT_EQ(s.screen.at(10, 5), clBlack);
}

TEST(VLayerImageCache, BackgroundPictureFollowsTheListButNotSetIndex)
{
    LayerStack s(10, 8, 10, 8);
    // Mode 1 is accepted, but with the bottom layer current there is no background picture to
    // make.
    EXPECT_TRUE(s.view.InitBackGround(1));
    EXPECT_EQ(s.view.BackgroundMode, 1);
    EXPECT_EQ(s.view.ExtraBitmap, nullptr);  // the bottom layer is current

    s.addLayer(kGreen, [](std::int32_t x, std::int32_t) { return x < 6; });
    ASSERT_NE(s.view.ExtraBitmap, nullptr);
    TDravinaBitmap* background = s.view.ExtraBitmap;
    EXPECT_EQ(background->Width, 10);
    EXPECT_EQ(background->Height, 8);
    // Made when the layer was added, while its new mask was all white.
    EXPECT_EQ(background->GetPixel(2, 3), kRed);
    // InitBackGround() with no mode returns the current mode and remakes the picture from the
    // masks as they are now: green where the new layer covers, red elsewhere.
    EXPECT_EQ(s.view.InitBackGround(), 1);
    EXPECT_EQ(s.view.ExtraBitmap->GetPixel(2, 3), kGreen);
    EXPECT_EQ(s.view.ExtraBitmap->GetPixel(8, 3), kRed);

    // A layer above is not part of it.
    s.addLayer(kBlue, [](std::int32_t, std::int32_t) { return true; });
    // With the all-covering blue layer current the picture includes it, since it takes the stack
    // up to and including the current layer.
    EXPECT_EQ(s.view.InitBackGround(), 1);
    EXPECT_EQ(s.view.ExtraBitmap->GetPixel(8, 3), kBlue);
    s.view.SetIndex(1);
    EXPECT_EQ(s.view.ExtraBitmap->GetPixel(8, 3), kBlue);  // SetIndex does not remake it
    // Only a fresh InitBackGround honours the new index 1, dropping blue from the picture.
    EXPECT_EQ(s.view.InitBackGround(), 1);
    EXPECT_EQ(s.view.ExtraBitmap->GetPixel(8, 3), kRed);
    EXPECT_EQ(s.view.ExtraBitmap->GetPixel(2, 3), kGreen);

    EXPECT_TRUE(s.view.InitBackGround(2));
    // ExitBackGround with a mode other than the active one keeps the picture; only the matching
    // mode 2 clears the mode and frees ExtraBitmap.
    s.view.ExitBackGround(1);
    EXPECT_NE(s.view.ExtraBitmap, nullptr);
    s.view.ExitBackGround(2);
    EXPECT_EQ(s.view.BackgroundMode, 0);
    EXPECT_EQ(s.view.ExtraBitmap, nullptr);
}

TEST(VLayerImageCache, BackgroundWithoutALowerCompositeStartsFromTheBackgroundColour)
{
    LayerStack s(10, 8, 10, 8);
    s.addLayer(kGreen, [](std::int32_t x, std::int32_t) { return x < 6; });
    // Hiding the bottom layer and rebuilding leaves no Lower composite, so the background must
    // start from BackgroundColor instead.
    s.view.Layers[0]->Visible = 0;
    s.view.MakeBeforeBitmap();
    ASSERT_EQ(s.view.Lower, nullptr);
    s.view.BackgroundColor = RGBColor(7, 8, 9);
    ASSERT_TRUE(s.view.InitBackGround(1));
    ASSERT_NE(s.view.ExtraBitmap, nullptr);
    EXPECT_EQ(s.view.ExtraBitmap->GetPixel(2, 2), kGreen);
    EXPECT_EQ(s.view.ExtraBitmap->GetPixel(8, 2), RGBColor(7, 8, 9));
}

TEST(VLayerImageCache, ActivateInBackgroundModeRemakesTheBackgroundPicture)
{
    LayerStack s(10, 8, 10, 8);
    s.addLayer(kGreen, [](std::int32_t x, std::int32_t) { return x < 6; });
    ASSERT_TRUE(s.view.InitBackGround(1));
    // Deactivate replaces the background picture with the screen cache of the same width; Activate
    // must then remake the background rather than keep the cache.
    ASSERT_TRUE(s.view.Deactivate());
    EXPECT_EQ(s.view.ExtraBitmap->Width, 10);  // now the cached screen picture
    ASSERT_TRUE(s.view.Activate());
    ASSERT_NE(s.view.ExtraBitmap, nullptr);
    EXPECT_EQ(s.view.ExtraBitmap->GetPixel(8, 2), kRed);
    EXPECT_EQ(s.view.ExtraBitmap->GetPixel(2, 2), kGreen);
}

// RectPaint of (3, 3, 9, 9) at position (0, 0) on a 40 x 40 picture.
struct RectCase {
    const char* name;
    std::int32_t zoomIn, zoomOut;
    TRect area;       // picture area repainted
    TPoint at;        // its control position
    std::int32_t sw;  // its control size
};

TEST(VLayerImageCache, RectPaintRepaintsTheControlAreaOfAPictureRectangle)
{
    // Traced for (3, 3, 9, 9): at 1:2 the edges snap down to even picture pixels, giving (2, 2, 8,
    // 8) and a control square at 1 of side 3; at 3:2 the area widens outward to (2, 2, 10, 10), 8
    // pixels that become 12 at control 3; at 4:1 the square starts at 12 with side 24.
    const RectCase cases[] = {
        {"1:1", 1, 1, {3, 3, 9, 9}, {3, 3}, 6},
        {"1:2 rounds down", 1, 2, {2, 2, 8, 8}, {1, 1}, 3},
        {"3:2 widens", 3, 2, {2, 2, 10, 10}, {3, 3}, 12},
        {"4:1", 4, 1, {3, 3, 9, 9}, {12, 12}, 24},
    };
    for (const RectCase& c : cases) {
        // A fresh stack per case, viewed from (0, 0) after the zoom, so picture and control
        // coordinates differ only by the zoom.
        LayerStack s(40, 40, 40, 40);
        s.view.SetZoom(c.zoomIn, c.zoomOut, nullptr);
        s.view.SetPosition(0, 0);
        s.screen.clear();
        std::vector<std::string> order;
        TRect fullView;
        TPoint range;
        s.view.OnPaintRange = [&](TVImage*, DrawContext*, int x, int y) {
            order.push_back("range");
            range = {x, y};
        };
        s.view.OnPaintVector = [&](DrawContext*, int, int, int, int) { order.push_back("vector"); };
        s.view.OnLayerGridRectPaint = [&](DrawContext*, int, int, int, int) { order.push_back("layer grid"); };
        s.view.OnFullViewRectPaint = [&](DrawContext*, int x, int y, int w, int h) {
            order.push_back("full view");
            fullView = {x, y, x + w, y + h};
        };
        s.view.Bitmap->FillRect(kGreen, {0, 0, 40, 40});
        EXPECT_TRUE(s.view.RectPaint({3, 3, 9, 9}, false)) << c.name;
        // The four events fire in this order, and the drawn square must not spill by one pixel to
        // its right, left or below.
        EXPECT_EQ(order, (std::vector<std::string>{"range", "vector", "layer grid", "full view"})) << c.name;
        EXPECT_EQ(fullView, c.area) << c.name;
        EXPECT_EQ(range, c.at) << c.name;
        const TRect drawn{c.at.x, c.at.y, c.at.x + c.sw, c.at.y + c.sw};
        EXPECT_TRUE(s.screen.filled(drawn, kGreen)) << c.name;
        EXPECT_EQ(s.screen.at(drawn.Right, drawn.Top), kScreenFill) << c.name;
        EXPECT_EQ(s.screen.at(drawn.Left - 1, drawn.Top), kScreenFill) << c.name;
        EXPECT_EQ(s.screen.at(drawn.Left, drawn.Bottom), kScreenFill) << c.name;
    }
}

TEST(VLayerImageCache, RectPaintOutsideTheViewDrawsNothing)
{
    LayerStack s(100, 100, 20, 20);
    s.view.SetPosition(30, 30);
    s.screen.clear();
    // Both rectangles lie wholly outside the 20-pixel view starting at 30; RectPaint still reports
    // success but the screen stays untouched.
    EXPECT_TRUE(s.view.RectPaint({0, 0, 20, 50}, false));  // right < PositionX
    EXPECT_TRUE(s.view.RectPaint({100, 0, 120, 50}, false));
    EXPECT_TRUE(s.screen.filled({0, 0, 20, 20}, kScreenFill));

    TVLayerImage unallocated;
    // A default view whose picture was never created refuses the call.
    EXPECT_FALSE(unallocated.RectPaint({0, 0, 5, 5}, false));
}

TEST(VLayerImageCache, NoFullViewEventWhileTheSubPictureShowsOrWhenAskedNot)
{
    LayerStack s(20, 20, 20, 20);
    int fullViews = 0;
    s.view.OnFullViewRectPaint = [&](DrawContext*, int, int, int, int) { ++fullViews; };
    // True as the last argument skips the full-view event; a visible sub-picture skips it too.
    EXPECT_TRUE(s.view.RectPaint({0, 0, 5, 5}, true));
    s.view.SetSubEnabled(true);
    s.view.SubVisible = true;
    EXPECT_TRUE(s.view.RectPaint({0, 0, 5, 5}, false));
    EXPECT_EQ(fullViews, 0);
}

TEST(VLayerImageCache, RectEditPaintLetsTheCallerDrawAtPictureScale)
{
    LayerStack s(40, 40, 40, 40);
    s.view.SetZoom(2, 1, nullptr);
    s.view.SetPosition(0, 0);
    s.screen.clear();
    int fullViews = 0;
    s.view.OnFullViewRectPaint = [&](DrawContext*, int, int, int, int) { ++fullViews; };
    int marker = 0;
    TPoint origin;
    // The callback receives the rectangle's picture origin and the data pointer, and draws at
    // picture scale with (0, 0) at picture pixel (4, 4); at 2:1 that pixel fills screen square (8,
    // 8)-(10, 10).
    const bool ok = s.view.RectEditPaint(
        {4, 4, 8, 8},
        [&](DrawContext* dc, int x, int y, void* data) {
            origin = {x, y};
            *static_cast<int*>(data) = 1;
            dc->setPixel(0, 0, kBlue);  // picture pixel (4, 4)
        },
        &marker);
    EXPECT_TRUE(ok);
    EXPECT_EQ(marker, 1);
    EXPECT_EQ(origin, TPoint({4, 4}));
    EXPECT_EQ(fullViews, 0);
    EXPECT_TRUE(s.screen.filled({8, 8, 10, 10}, kBlue));
    EXPECT_TRUE(s.screen.filled({10, 8, 16, 16}, kRed));
    EXPECT_EQ(s.view.Bitmap->GetPixel(4, 4), kRed);  // the picture itself is unchanged
}

TEST(VLayerImageCache, PaintImageEditDrawsOverTheScreenArea)
{
    LayerStack s(10, 8, 20, 20);
    s.view.Paint();
    // The callback draws in control coordinates, but only the 10 x 8 picture area takes it: the
    // inverting line changes red at (3, 2) and leaves the margin at (15, 2) as it was.
    s.view.PaintImageEdit([](TVImage*, DrawContext* dc) {
        dc->selectPen({PenStyle::Solid, 1, clWhite});
        dc->setRop2(R2_NOT);
        dc->moveTo(0, 2);
        dc->lineTo(30, 2);
    });
    EXPECT_EQ(s.screen.at(3, 2), kRed ^ 0xFFFFFF);
    EXPECT_EQ(s.screen.at(3, 3), kRed);
    EXPECT_EQ(s.screen.at(15, 2), kViewColour);  // outside the picture's screen area
}

TEST(VLayerImageCache, FullViewPaintScalesTheWholeStack)
{
    LayerStack s(400, 300, 10, 10);
    paintPixels(s.picture(0), colourOf);
    s.addLayer(kGreen, [](std::int32_t x, std::int32_t y) { return x < 40 && y < 40; });
    Screen target(120, 90);
    std::vector<TRect> vectors;
    s.view.OnPaintVector = [&](DrawContext*, int x, int y, int w, int h) { vectors.push_back({x, y, w, h}); };
    // At 1:4 the 400 x 300 stack becomes 100 x 75 at the target's origin, so target (20, 30) shows
    // picture (80, 120); the rest of the 120 x 90 target is untouched and OnPaintVector fires
    // once.
    s.view.FullViewPaint(target.dc, 1, 4);
    EXPECT_EQ(vectors, std::vector<TRect>{TRect({0, 0, -1, -1})});
    EXPECT_EQ(target.at(0, 0), kGreen);
    EXPECT_EQ(target.at(20, 30), colourOf(80, 120));
    EXPECT_EQ(target.at(99, 74), colourOf(396, 296));
    EXPECT_TRUE(target.filled({100, 0, 120, 90}, kScreenFill));
    EXPECT_TRUE(target.filled({0, 75, 100, 90}, kScreenFill));

    target.clear();
    // A zoom that scales to nothing, or one with a zero part, draws nothing and fires no vector
    // event.
    s.view.FullViewPaint(target.dc, 1, 1000);
    s.view.FullViewPaint(target.dc, 1, 0);
    s.view.FullViewPaint(target.dc, 0, 1);
    EXPECT_TRUE(target.filled({0, 0, 120, 90}, kScreenFill));
    EXPECT_EQ(vectors.size(), 1u);
}

TEST(VLayerImageCache, FullViewPaintRunsFromWithinALivePaint)
{
    LayerStack s(20, 10, 20, 10);
    Screen target(10, 5);
    int nested = 0;
    // FullViewPaint runs from inside OnPaint during a live paint and must still draw the whole 20
    // x 10 red picture at 1:2 into the 10 x 5 target.
    s.view.OnPaint = [&](TVImage*) {
        s.view.OnPaintVector = [&](DrawContext*, int, int, int, int) { ++nested; };
        s.view.FullViewPaint(target.dc, 1, 2);
    };
    s.view.Paint();
    EXPECT_EQ(nested, 1);
    EXPECT_TRUE(target.filled({0, 0, 10, 5}, kRed));
}

} // namespace
