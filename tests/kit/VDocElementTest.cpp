/*
 * Exercises one test element on its own: which handle a point falls on, whether the rectangle
 * holds a point, how a drag reshapes the working rectangle, and the inverting tracker frame drawn
 * on a real picture. Drags run BeginDrag, then DragTo or Track, then EndDrag, with DragHit set
 * beforehand to choose the handle. The picture tests paint a white picture and read back the black
 * pixels to see the frame.
 */
#include "kit/VDocElement.h"

#include "DocTestElements.h"
#include "pictures/DravinaBitmap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VDocElement, HitTestFindsHandlesInAFivePixelBand)
{
    // Middles of (10, 10, 50, 30): x 30, y 20. A value is near a line from
    // two pixels before it up to two after.
    struct Case {
        const char* name;
        TPoint p;
        std::uint8_t hit;
    };
    // Handles sit at the corners and edge middles; a point near one takes that handle, otherwise a
    // point inside is a move and any other is none. (13, 10) is three past the left line, so it
    // misses the corner, but it lies on the top edge, inside, so it is a move; (8, 14) is outside
    // and near no handle.
    const Case cases[] = {
        {"top-left", {9, 11}, dhTopLeft},
        {"top", {30, 8}, dhTop},
        {"top-right", {52, 12}, dhTopRight},
        {"left", {10, 20}, dhLeft},
        {"right", {49, 20}, dhRight},
        {"bottom-left", {12, 29}, dhBottomLeft},
        {"bottom", {30, 31}, dhBottom},
        {"bottom-right", {50, 30}, dhBottomRight},
        {"inside", {20, 15}, dhMove},
        {"far outside", {60, 60}, dhNone},
        {"band starts two before", {8, 8}, dhTopLeft},
        {"band ends two after", {12, 12}, dhTopLeft},
        {"three after is past the band", {13, 10}, dhMove},
        {"top edge between handles is inside", {20, 10}, dhMove},
        {"above the top edge between handles", {20, 8}, dhNone},
        {"left of the left edge off its handles", {8, 14}, dhNone},
        {"right band ends two after", {52, 22}, dhRight},
        {"right band past its end", {53, 20}, dhNone},
    };
    TestBlock e({10, 10, 50, 30});
    for (const Case& c : cases)
        EXPECT_EQ(e.HitTest(c.p.x, c.p.y), c.hit) << c.name;
}

TEST(VDocElement, ContainsIncludesAllFourBounds)
{
    TestBlock e({10, 10, 50, 30});
    EXPECT_TRUE(e.Contains(10, 10));
    // Right and bottom bounds count as inside, so the element covers 41 by 21 points.
    EXPECT_TRUE(e.Contains(50, 30));
    EXPECT_FALSE(e.Contains(51, 30));
    EXPECT_FALSE(e.Contains(50, 31));
    EXPECT_FALSE(e.Contains(9, 20));
}

TEST(VDocElement, DragToMovesTheEdgesOfTheHandleHeld)
{
    struct Case {
        std::uint8_t hit;
        TRect work;
    };
    // From (10, 10, 50, 30), drag started at (20, 20), pointer now at (25, 28).
    const Case cases[] = {
        {dhTopLeft, {25, 28, 50, 30}},    {dhTop, {10, 28, 50, 30}},    {dhTopRight, {10, 28, 25, 30}},
        {dhLeft, {25, 10, 50, 30}},       {dhRight, {10, 10, 25, 30}},  {dhBottomLeft, {25, 10, 50, 28}},
        {dhBottom, {10, 10, 50, 28}},     {dhBottomRight, {10, 10, 25, 28}},
        {dhMove, {15, 18, 55, 38}},       {12, {10, 10, 50, 30}},
    };
    for (const Case& c : cases) {
        TestBlock e({10, 10, 50, 30});
        e.DragHit = c.hit;
        e.BeginDrag(20, 20);
        e.DragTo(25, 28);
        EXPECT_EQ(e.WorkRect, c.work) << "hit " << int(c.hit);
        // Only a move changes the base element's rectangle.
        e.EndDrag();
        const TRect kept{10, 10, 50, 30};
        EXPECT_EQ(e.Rect, c.hit == dhMove ? c.work : kept) << "hit " << int(c.hit);
    }
}

TEST(VDocElement, AHandleDraggedAcrossTheOppositeEdgeLeavesTheRectangleInsideOut)
{
    TestBlock e({10, 10, 50, 30});
    e.DragHit = dhRight;
    e.BeginDrag(50, 20);
    e.DragTo(0, 20);
    // No edges are swapped: dragging the right handle from 50 to 0 leaves right below left.
    EXPECT_EQ(e.WorkRect, (TRect{10, 10, 0, 30}));
}

// A white 24-bit picture and its drawing context.
DrawContext* whitePicture(TDravinaBitmap& picture, std::int32_t width, std::int32_t height)
{
    // Returns null when the picture cannot be created, which the tests check before drawing.
    if (!picture.Create(width, height, 24))
        return nullptr;
    picture.FillRect(clWhite, {0, 0, width, height});
    return picture.GetDC();
}

// The tracker frame as painted: which pixels of a white picture it turned black.
std::string frameMask(TDravinaBitmap& picture)
{
    std::string rows;
    for (std::int32_t y = 0; y < picture.Height; ++y) {
        for (std::int32_t x = 0; x < picture.Width; ++x)
            rows += picture.GetPixel(x, y) == clBlack ? '#' : '.';
        rows += '\n';
    }
    return rows;
}

TEST(VDocElement, TheTrackerInvertsTheDraggedRectangleAndPutsTheContextBack)
{
    TDravinaBitmap picture;
    DrawContext* dc = whitePicture(picture, 8, 6);
    ASSERT_NE(dc, nullptr);
    // Unusual pen, brush and mix settings that the tracker must leave as it found them, checked
    // after it draws.
    const PenSpec pen{PenStyle::Dot, 3, RGBColor(1, 2, 3)};
    const BrushSpec brush{BrushStyle::Cross, RGBColor(4, 5, 6)};
    dc->selectPen(pen);
    dc->selectBrush(brush);
    dc->setRop2(R2_XORPEN);

    // Document (3, 2, 5, 3) seen from (1, 1) at 2:1: screen (4, 2) to (10, 6),
    // clipped by the picture.
    TestBlock e({3, 2, 5, 3});
    e.BeginDrag(0, 0);
    const ViewStatus view{1, 1, 2, 1};
    // The frame is one pixel wide at 2:1 too; its right column, x 9, lies past the eight-pixel
    // picture, hence the open right side in the mask.
    e.DrawTracker(*dc, view);
    EXPECT_EQ(frameMask(picture), "........\n"
                                  "........\n"
                                  "....####\n"
                                  "....#...\n"
                                  "....#...\n"
                                  "....####\n");
    EXPECT_EQ(dc->pen(), pen);
    EXPECT_EQ(dc->brush(), brush);
    EXPECT_EQ(dc->rop2(), R2_XORPEN);

    // Drawn twice, the frame is gone.
    e.DrawTracker(*dc, view);
    EXPECT_EQ(frameMask(picture), "........\n"
                                  "........\n"
                                  "........\n"
                                  "........\n"
                                  "........\n"
                                  "........\n");
    picture.ReleaseDC(dc);
}

TEST(VDocElement, TrackRemovesTheOldFrameAndDrawsTheNewOne)
{
    TDravinaBitmap picture;
    DrawContext* dc = whitePicture(picture, 10, 6);
    ASSERT_NE(dc, nullptr);
    const ViewStatus view;

    TestBlock e({1, 1, 3, 3});
    e.DragHit = dhMove;
    e.BeginDrag(1, 1);
    // The first frame is drawn here so that Track has one on the screen to take away; afterwards
    // the mask holds only the frame from (5, 2) to (8, 5).
    e.DrawTracker(*dc, view);
    // A move from (1, 1) to (5, 2) shifts the rectangle by (4, 1).
    e.Track(dc, view, 5, 2);
    EXPECT_EQ(e.WorkRect, (TRect{5, 2, 7, 4}));
    EXPECT_EQ(frameMask(picture), "..........\n"
                                  "..........\n"
                                  ".....###..\n"
                                  ".....#.#..\n"
                                  ".....###..\n"
                                  "..........\n");
    // Without a context the drag still follows the pointer.
    e.Track(nullptr, view, 6, 2);
    EXPECT_EQ(e.WorkRect, (TRect{6, 2, 8, 4}));
    picture.ReleaseDC(dc);
}

} // namespace
