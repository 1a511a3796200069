/*
 * Tests a selection view that shows a 24-bit picture inside a control: where top-down and
 * bottom-up pictures land, how margins, magnification, grid, mask and cross lines are painted, how
 * mouse coordinates map to picture coordinates, and how a picture's region is outlined. The
 * SelectView fixture fills the picture with colourOf and paints into a Screen the size of the
 * control. Most checks compare single screen pixels against colourOf at the expected picture
 * pixel, against kBack for painted margins, or against kScreenFill for pixels the view never
 * touched. Orientation, zoom and position are set before the picture is created or painted,
 * because creating the picture places it.
 */
#include "kit/VSelectImage.h"

#include "kit/ViewTestUtil.h"

#include <gtest/gtest.h>

using namespace viewtest;

namespace {

// The view's background colour. It differs from kScreenFill, so a test can tell margins the view
// painted from pixels it left alone.
constexpr TColor kBack = 0x00C0FF;

// A selection view of w x h over a 24-bit picture whose pixels have the
// colours colourOf(x, y), painting into a screen of the control's size.
struct SelectView {
    // BottomUp is set before Create because creating the picture places it, as the position tests
    // show. The paint context is attached last, after the picture holds its colourOf pixels.
    SelectView(std::int32_t w, std::int32_t h, std::int32_t pictureW, std::int32_t pictureH, bool bottomUp = false)
        : screen(w, h)
    {
        view.Width = w;
        view.Height = h;
        view.Color = kBack;
        view.Bitmap->BottomUp = bottomUp ? 1 : 0;
        view.Bitmap->Create(pictureW, pictureH, 24);
        paintPixels(*view.Bitmap, colourOf);
        view.SetPaintContext(screen.dc);
    }
    // Declared before screen, so the view is built first; the constructor body then uses both.
    TVSelectImage view;
    Screen screen;
};

// Traces for a 200-high control: bottom-up 500 rows at 1:1 starts at source row 500 - 200 = 300.
// At 3:1 it shows 200 / 3 = 66 rows, so it starts at 500 - 66 = 434, and the 2 spare pixels (200 -
// 198) go above the picture. At 1:2 it shows 400 rows, so it starts at 100. A short picture sits
// on the bottom edge: 200 - 50 x 3 = 50.
TEST(VSelectImagePosition, PlacesTopDownAndBottomUpPictures)
{
    struct Case {
        const char* name;
        bool bottomUp;
        std::int32_t pictureH, zoomIn, zoomOut, positionY;
        std::int32_t sourceRow, pictureTop;
    };
    const Case cases[] = {
        {"top-down: the row is the position", false, 500, 1, 1, 30, 30, 0},
        {"bottom-up, shorter than the control: on the bottom edge", true, 100, 1, 1, 0, 0, 100},
        {"bottom-up, taller: the last rows show first", true, 500, 1, 1, 0, 300, 0},
        {"bottom-up, scrolled to the top", true, 500, 1, 1, 300, 0, 0},
        {"bottom-up at 3:1: the remainder goes to the top", true, 500, 3, 1, 0, 434, 2},
        {"bottom-up at 3:1, short picture", true, 50, 3, 1, 0, 0, 50},
        {"bottom-up at 1:2", true, 500, 1, 2, 0, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVSelectImage v;
        v.Width = v.Height = 200;
        v.ZoomIn = c.zoomIn;
        v.ZoomOut = c.zoomOut;
        v.PositionY = c.positionY;
        v.Bitmap->BottomUp = c.bottomUp ? 1 : 0;
        EXPECT_TRUE(v.Bitmap->Create(300, c.pictureH, 24));  // fires PositionChange through PropertyChange
        EXPECT_EQ(v.SourceRow, c.sourceRow);
        EXPECT_EQ(v.PictureTop, c.pictureTop);
        // Create has already placed the picture, so a second placement finds nothing to move and
        // reports false.
        EXPECT_FALSE(v.PositionChange());
    }
    // A view whose picture was never created also reports no change.
    TVSelectImage empty;
    EXPECT_FALSE(empty.PositionChange());
}

// Recreating at the same size still invalidates, so the count rises to 2, but the position event
// fires only the first time.
TEST(VSelectImagePosition, ReallocatingThePictureRepositionsAndRepaints)
{
    TVSelectImage v;
    v.Width = v.Height = 200;
    v.Bitmap->BottomUp = 1;
    int moves = 0;
    v.OnPositionChange = [&](TVImage*) { ++moves; };
    ASSERT_TRUE(v.Bitmap->Create(10, 100, 24));
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(v.InvalidateCount, 1);
    ASSERT_TRUE(v.Bitmap->Create(10, 100, 24));  // same place: no position event
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(v.InvalidateCount, 2);
}

// The 300-wide picture is clipped to the 200-wide control. Below its 100 rows, colour enable
// paints the margin with kBack. Pixels are sampled every 7 columns and 9 rows.
TEST(VSelectImagePaint, TopDownPictureWithBackgroundMargins)
{
    SelectView s(200, 200, 300, 100);
    s.view.SetColorEnable(true);
    for (std::int32_t y = 0; y < 100; y += 9)
        for (std::int32_t x = 0; x < 200; x += 7)
            ASSERT_EQ(s.screen.at(x, y), colourOf(x, y)) << x << "," << y;
    EXPECT_TRUE(s.screen.filled({0, 100, 200, 200}, kBack));
}

// Picture row y appears at control row 100 + y, and the 100 rows above are margin.
TEST(VSelectImagePaint, BottomUpPictureSitsOnTheBottomEdge)
{
    SelectView s(200, 200, 300, 100, true);
    s.view.SetColorEnable(true);
    EXPECT_EQ(s.view.PictureTop, 100);
    for (std::int32_t y = 0; y < 100; y += 9)
        for (std::int32_t x = 0; x < 200; x += 7)
            ASSERT_EQ(s.screen.at(x, 100 + y), colourOf(x, y)) << x << "," << y;
    EXPECT_TRUE(s.screen.filled({0, 0, 200, 100}, kBack));
}

// Paint is called here directly. Without colour enable, the margins right of and below the 30 x 20
// picture keep the screen's initial fill.
TEST(VSelectImagePaint, MarginsAreLeftAloneWithoutColorEnable)
{
    SelectView s(50, 40, 30, 20);
    s.view.Paint();
    EXPECT_EQ(s.screen.at(10, 10), colourOf(10, 10));
    EXPECT_TRUE(s.screen.filled({30, 0, 50, 40}, kScreenFill));
    EXPECT_TRUE(s.screen.filled({0, 20, 50, 40}, kScreenFill));
}

// Only whole magnified pixels are drawn: 40 / 3 gives 13 columns, or 39 pixels, so control column
// 39 stays unpainted. For example, control pixel (10, 5) shows picture pixel (px + 3, py + 1).
TEST(VSelectImagePaint, MagnifiesByPixelReplicationFromThePosition)
{
    SelectView s(40, 30, 100, 100);
    s.view.SetZoom(3, 1, nullptr);
    s.view.SetPosition(7, 11);
    const std::int32_t px = s.view.PositionX, py = s.view.PositionY;
    // 40 x 30 control pixels at 3:1 show 13 x 10 picture pixels (39 x 30).
    for (std::int32_t y = 0; y < 30; ++y)
        for (std::int32_t x = 0; x < 39; ++x)
            ASSERT_EQ(s.screen.at(x, y), colourOf(px + x / 3, py + y / 3)) << x << "," << y;
    EXPECT_EQ(s.screen.at(39, 5), kScreenFill);
}

// Line spacing is gap x zoom. At 2:1 that is 4 pixels, under the 5-pixel minimum, so no grid is
// drawn and control row 3 shows picture row 1. At 4:1 it is 8, and every fifth line, every 40
// pixels, takes the mark colour. So x = 40 is a mark, x = 16 is a grid line, and x = 5 shows
// picture column 1.
TEST(VSelectImagePaint, GridNeedsFivePixelsAndMarksEveryFifthLine)
{
    SelectView s(100, 60, 400, 400);
    s.view.GridColor = RGBColor(255, 0, 0);
    s.view.GridMarkColor = RGBColor(0, 0, 255);
    s.view.GridGapX = s.view.GridGapY = 2.0;
    s.view.GridMark = 5;
    s.view.SetZoom(2, 1, nullptr);
    s.view.SetPosition(0, 0);
    s.view.SetGrid(true);
    // Spacing 4 is below 5: no grid at 2:1.
    EXPECT_EQ(s.screen.at(0, 3), colourOf(0, 1));

    s.view.SetZoom(4, 1, nullptr);
    s.view.SetPosition(0, 0);
    s.view.Paint();
    for (std::int32_t x = 0; x < 100; ++x) {
        const TColor expected = x % 40 == 0 ? s.view.GridMarkColor : x % 8 == 0 ? s.view.GridColor : colourOf(x / 4, 0);
        EXPECT_EQ(s.screen.at(x, 3), expected) << x;
    }
    for (std::int32_t y = 1; y < 60; ++y) {
        const TColor expected = y % 40 == 0 ? s.view.GridMarkColor : y % 8 == 0 ? s.view.GridColor : colourOf(1, y / 4);
        EXPECT_EQ(s.screen.at(5, y), expected) << y;
    }
}

// Lines sit on even picture columns. Column 4 lies at control x (4 - 3) x 4 = 4 and column 6 at
// 12, while control x 8 shows column 5 and x 0 shows column 3.
TEST(VSelectImagePaint, GridStaysOnThePictureWhenScrolled)
{
    SelectView s(100, 60, 400, 400);
    s.view.GridGapX = s.view.GridGapY = 2.0;
    s.view.SetZoom(4, 1, nullptr);
    s.view.SetPosition(3, 0);
    s.view.SetGrid(true);
    ASSERT_EQ(s.view.PositionX, 3);
    // Lines on even picture columns: the first at control x 4.
    EXPECT_EQ(s.screen.at(4, 1), clBlack);
    EXPECT_EQ(s.screen.at(12, 1), clBlack);
    EXPECT_EQ(s.screen.at(8, 1), colourOf(5, 0));
    EXPECT_EQ(s.screen.at(0, 1), colourOf(3, 0));
}

// Rows are counted up from the last picture row. Control row 199 is that row's bottom edge, and
// the lines repeat every 8 rows upward. Row 195 shows picture row 195 / 4 = 48.
TEST(VSelectImagePaint, BottomUpGridCountsRowsFromTheLastRow)
{
    // 50 rows at 4:1 fill a 200-high control exactly.
    SelectView s(40, 200, 10, 50, true);
    s.view.GridGapX = s.view.GridGapY = 2.0;
    s.view.SetZoom(4, 1, nullptr);
    s.view.SetGrid(true);
    ASSERT_EQ(s.view.PictureTop, 0);
    // Lines at control rows 199, 191, ...: the last picture row's bottom edge.
    EXPECT_EQ(s.screen.at(5, 199), clBlack);
    EXPECT_EQ(s.screen.at(5, 191), clBlack);
    EXPECT_EQ(s.screen.at(5, 195), colourOf(1, 48));
}

// The child sits at (12, 8) in the parent's control coordinates and draws the parent's lines,
// which fall every 8 pixels from 0 at 4:1, shifted by that offset. So parent x 16 lands at child x
// 4, and parent y 8 lands at child y 0. The child ends up with Grid set even though the test never
// sets it on the child.
TEST(VSelectImagePaint, ChildViewContinuesTheParentsGrid)
{
    TVSelectImage parent;
    parent.Width = parent.Height = 100;
    parent.GridGapX = parent.GridGapY = 2.0;
    parent.GridColor = RGBColor(0, 200, 0);
    parent.Grid = true;
    ASSERT_TRUE(parent.Bitmap->Create(400, 400, 24));
    parent.SetZoom(4, 1, nullptr);
    parent.SetPosition(0, 0);

    SelectView s(40, 40, 100, 100);
    s.view.Left = 12;
    s.view.Top = 8;
    s.view.GridGapX = s.view.GridGapY = 2.0;
    s.view.ParentImage = &parent;
    s.view.Paint();
    // The parent's lines fall on control x 16, 24, ... and y 8, 16, ...:
    // in the child, at 4, 12, ... and 0, 8, ...
    EXPECT_EQ(s.screen.at(4, 3), parent.GridColor);
    EXPECT_EQ(s.screen.at(12, 3), parent.GridColor);
    EXPECT_EQ(s.screen.at(2, 0), parent.GridColor);
    EXPECT_EQ(s.screen.at(2, 8), parent.GridColor);
    EXPECT_EQ(s.screen.at(2, 3), colourOf(0, 0));
    EXPECT_TRUE(s.view.Grid);
}

// Where the 1-bit mask holds 1 (the left ten columns), the picture colour is inverted by XOR with
// 0xFFFFFF. The right half keeps its colour.
TEST(VSelectImagePaint, MaskOverlayInvertsWhereTheMaskIsWhite)
{
    SelectView s(20, 10, 20, 10);
    auto* mask = new TDravinaBitmap;
    ASSERT_TRUE(mask->Create(20, 10, 1));
    paintPixels(*mask, [](std::int32_t x, std::int32_t) { return x < 10 ? 1u : 0u; });
    s.view.SetMask(mask);
    s.view.SetMaskEnabled(true);
    for (std::int32_t x = 0; x < 20; ++x)
        EXPECT_EQ(s.screen.at(x, 4), x < 10 ? (colourOf(x, 4) ^ 0xFFFFFF) : colourOf(x, 4)) << x;
}

// Only pixels in column 5 or row 3 are inverted, so (6, 8), which is off both lines, keeps its
// colour.
TEST(VSelectImagePaint, CrossLinesInvertTheirRowAndColumn)
{
    SelectView s(20, 10, 20, 10);
    s.view.CrossVisible = true;
    s.view.SetCrossPos({5, 3});
    s.view.SetCrossLine(true);
    s.view.Paint();
    EXPECT_EQ(s.screen.at(5, 8), colourOf(5, 8) ^ 0xFFFFFF);
    EXPECT_EQ(s.screen.at(12, 3), colourOf(12, 3) ^ 0xFFFFFF);
    EXPECT_EQ(s.screen.at(6, 8), colourOf(6, 8));
}

// While the picture's context is checked out by GetDC, Paint draws nothing and skips OnPaint.
// After ReleaseDC, painting works again.
TEST(VSelectImagePaint, PaintsNothingWhileThePicturesContextIsOut)
{
    SelectView s(20, 10, 20, 10);
    int paints = 0;
    s.view.OnPaint = [&](TVImage*) { ++paints; };
    DrawContext* held = s.view.Bitmap->GetDC();
    s.view.Paint();
    EXPECT_EQ(paints, 0);
    EXPECT_TRUE(s.screen.filled({0, 0, 20, 10}, kScreenFill));
    s.view.Bitmap->ReleaseDC(held);
    s.view.Paint();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(s.screen.at(3, 3), colourOf(3, 3));
}

// OnPaintZoom draws on the off-screen picture before it is copied to the screen, so its red pixel
// shows up, and OnPaint fires after it.
TEST(VSelectImagePaint, PaintZoomSeesTheOffScreenPictureBeforeItIsShown)
{
    SelectView s(20, 10, 20, 10);
    std::vector<std::string> order;
    s.view.OnPaintZoom = [&](TVImage*, DrawContext* dc) {
        order.push_back("zoom");
        dc->setPixel(2, 2, 0x0000FF);
    };
    s.view.OnPaint = [&](TVImage*) { order.push_back("paint"); };
    s.view.Paint();
    EXPECT_EQ(order, (std::vector<std::string>{"zoom", "paint"}));
    EXPECT_EQ(s.screen.at(2, 2), 0x0000FFu);
}

// With CoordinationTransfer set, handlers get picture coordinates: 10 + 9 / 4 = 12 and 20 + 9 / 4
// = 22. BitmapToCanvas maps back: (12 - 10) x 4 = 8.
TEST(VSelectImageInput, MouseCoordinatesInPictureCoordinates)
{
    SelectView s(100, 100, 400, 400);
    TPoint seen;
    s.view.OnMouseDown = [&](TGraphicControl*, TMouseButton, TShiftState, int x, int y) { seen = {x, y}; };
    s.view.SetZoom(4, 1, nullptr);
    s.view.SetPosition(10, 20);
    s.view.MouseDown(mbLeft, {}, 9, 9);
    EXPECT_EQ(seen, TPoint({9, 9}));
    s.view.CoordinationTransfer = true;
    s.view.MouseDown(mbLeft, {}, 9, 9);
    EXPECT_EQ(seen, TPoint({12, 22}));
    EXPECT_EQ(s.view.BitmapToCanvasX(12), 8);
    EXPECT_EQ(s.view.BitmapToCanvasY(22), 8);
}

// The 20-row bottom-up picture sits at control row 80, so control y 85 is picture row 5 counted
// from the picture's top.
TEST(VSelectImageInput, BottomUpRowsCountFromThePictureTop)
{
    SelectView s(100, 100, 50, 20, true);
    TPoint seen;
    s.view.OnMouseMove = [&](TGraphicControl*, TShiftState, int x, int y) { seen = {x, y}; };
    s.view.CoordinationTransfer = true;
    ASSERT_EQ(s.view.PictureTop, 80);
    s.view.MouseMove({}, 3, 85);
    EXPECT_EQ(seen, TPoint({3, 5}));
    EXPECT_EQ(s.view.BitmapToCanvasY(5), 85);
}

// Each outline call advances FramePhase by one, modulo 8, so after 8 calls it is back at 0. With
// no region nothing is drawn and the phase stays 0.
TEST(VSelectImageOutline, EightPhasesOnAPictureWithARegion)
{
    SelectView s(20, 20, 20, 20);
    s.view.OutlineBitmapRgn();
    EXPECT_EQ(s.view.FramePhase, 0);  // no region: nothing at all
    ASSERT_TRUE(s.view.Bitmap->SetRegion(Region::fromRect({4, 4, 12, 12}), 1));
    for (int i = 1; i <= 8; ++i) {
        s.screen.clear();
        s.view.OutlineBitmapRgn();
        EXPECT_EQ(s.view.FramePhase, i % 8);
    }
    // The outline runs in the pattern's stripes along the region's border,
    // one row lower at 1:1 (y offset 0 - (0 - 1) x 1 / 1 = 1).
    for (std::int32_t x = 4; x < 12; ++x)
        EXPECT_EQ(s.screen.at(x, 5), (x + 5) % 8 >= 4 ? clWhite : clBlack) << x;
    EXPECT_EQ(s.screen.at(8, 8), kScreenFill);
    EXPECT_EQ(s.screen.at(8, 4), kScreenFill);

    DrawContext* held = s.view.Bitmap->GetDC();
    s.view.OutlineBitmapRgn();
    // While the picture's context is held, the outline is skipped and the phase does not advance.
    EXPECT_EQ(s.view.FramePhase, 0);
    s.view.Bitmap->ReleaseDC(held);

    // At 2:1 scrolled by 2 the region covers control pixels 4 to 19 across.
    s.view.SetZoom(2, 1, nullptr);
    s.view.SetPosition(2, 0);
    s.screen.clear();
    s.view.OutlineBitmapRgn();
    EXPECT_NE(s.screen.at(4, 10), kScreenFill);
    EXPECT_NE(s.screen.at(19, 10), kScreenFill);
    EXPECT_EQ(s.screen.at(3, 10), kScreenFill);
    EXPECT_EQ(s.screen.at(5, 10), kScreenFill);
    EXPECT_NE(s.screen.at(10, 8), kScreenFill);
    EXPECT_EQ(s.screen.at(10, 7), kScreenFill);
}

// The outline's y offset is PictureTop - (SourceRow - 1) x ZoomIn / ZoomOut,
// less ZoomIn more when the view magnifies. A region of rows 4 to 11 on a
// top-down picture (SourceRow = PositionY, PictureTop = 0):
TEST(VSelectImageOutline, VerticalOffsetFollowsTheSourceRow)
{
    const struct {
        std::int32_t zoomIn, zoomOut, positionY;
        std::int32_t topRow; // first outlined control row over the region's third column
    } cases[] = {
        {1, 1, 0, 5},  // offset 0 - (-1) = 1: row 4 + 1
        {1, 1, 2, 3},  // offset -(2 - 1) = -1: row 4 - 1
        {2, 1, 0, 8},  // offset -(-1) x 2 - 2 = 0: row 4 x 2
        {2, 1, 3, 2},  // offset -(2 x 2) - 2 = -6: row 8 - 6
        {3, 1, 1, 9},  // offset -(0 x 3) - 3 = -3: row 12 - 3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoomIn << ":" << c.zoomOut << " at " << c.positionY);
        // A 40-row picture lets every case scroll; the SourceRow check confirms the position was
        // kept as given.
        SelectView s(20, 20, 20, 40);
        EXPECT_TRUE(s.view.Bitmap->SetRegion(Region::fromRect({4, 4, 12, 12}), 1));
        s.view.SetZoom(c.zoomIn, c.zoomOut, nullptr);
        s.view.SetPosition(0, c.positionY);
        EXPECT_EQ(s.view.SourceRow, c.positionY);
        s.screen.clear();
        s.view.OutlineBitmapRgn();
        // The loop walks down this column to the first pixel the outline changed.
        const std::int32_t column = 6 * c.zoomIn; // picture column 6
        std::int32_t top = 0;
        while (top < 20 && s.screen.at(column, top) == kScreenFill)
            ++top;
        EXPECT_EQ(top, c.topRow);
    }
}

} // namespace
