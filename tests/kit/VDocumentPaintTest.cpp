// The sheet control painted into a picture standing in for its window.

#include "kit/VDocument.h"

#include "DocTestElements.h"
#include "pictures/DravinaBitmap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Every picture starts in this colour, so any pixel the control leaves alone reads as '-' in the
// sketches below.
constexpr TColor kUntouched = RGBColor(9, 9, 9);

// A picture as text, one letter a pixel.
struct Sketch {
    // Each of the h rows holds w letters and a newline, so row y starts at y * (w + 1); a 16 by 12
    // picture is 204 letters.
    Sketch(std::int32_t w, std::int32_t h, char fill) : width(w), text(std::size_t(h) * std::size_t(w + 1), fill)
    {
        for (std::int32_t y = 0; y < h; ++y)
            text[std::size_t(y) * std::size_t(w + 1) + std::size_t(w)] = '\n';
    }
    // x must be below the width and y below the row count, as nothing here checks them; returning
    // the sketch lets calls chain.
    Sketch& put(std::int32_t x, std::int32_t y, char c)
    {
        text[std::size_t(y) * std::size_t(width + 1) + std::size_t(x)] = c;
        return *this;
    }
    // Screen-rectangle outline, right and bottom exclusive.
    Sketch& frame(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, char c)
    {
        for (std::int32_t x = l; x < r; ++x)
            put(x, t, c).put(x, b - 1, c);
        for (std::int32_t y = t; y < b; ++y)
            put(l, y, c).put(r - 1, y, c);
        return *this;
    }
    Sketch& fill(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, char c)
    {
        for (std::int32_t y = t; y < b; ++y)
            for (std::int32_t x = l; x < r; ++x)
                put(x, y, c);
        return *this;
    }
    std::int32_t width;
    std::string text;
};

// Each test starts with a 16 by 12 picture standing for the control, its context handed to a
// document of that size; attach swaps in a picture of another size.
struct PaintFixture : ::testing::Test {
    PaintFixture() { attach(16, 12); }
    ~PaintFixture() override
    {
        if (dc)
            screen.ReleaseDC(dc);
    }

    void attach(std::int32_t width, std::int32_t height)
    {
        // The earlier context is given back before Create replaces the picture it came from.
        if (dc)
            screen.ReleaseDC(dc);
        ASSERT_TRUE(screen.Create(width, height, 24));
        screen.FillRect(kUntouched, {0, 0, width, height});
        dc = screen.GetDC();
        ASSERT_NE(dc, nullptr);
        doc.Width = width;
        doc.Height = height;
        // SetPaintContext alone paints nothing: the all '-' expectations of the empty documents
        // below depend on it.
        doc.SetPaintContext(dc);
    }

    // '.' white, '#' black, 'b' block, 's' selected block, 'v' block in view
    // mode, '-' not painted, '?' anything else.
    std::string pixels()
    {
        Sketch s(screen.Width, screen.Height, '?');
        for (std::int32_t y = 0; y < screen.Height; ++y)
            for (std::int32_t x = 0; x < screen.Width; ++x) {
                const TColor c = screen.GetPixel(x, y);
                s.put(x, y, c == clWhite ? '.' : c == clBlack ? '#' : c == kBlockColour ? 'b'
                          : c == kSelectedColour ? 's' : c == kViewColour ? 'v' : c == kUntouched ? '-' : '?');
            }
        return s.text;
    }

    Sketch blank() const { return Sketch(screen.Width, screen.Height, '.'); }

    TDravinaBitmap screen;
    DrawContext* dc = nullptr;
    TVDocument doc;
    TVDocSheet sheet;
};

TEST_F(PaintFixture, DesignModeShowsTheDotGridUnderTheElements)
{
    sheet.AddElement(std::make_unique<TestBlock>(TRect{2, 2, 5, 4}));
    doc.SetSheet(&sheet);
    // With the default grid of 8 the dots land at (0, 0), (8, 0), (0, 8) and (8, 8). The block's
    // right and bottom bounds are inclusive, so (2, 2, 5, 4) covers four columns and three rows.
    // SetSheet painted this without a Refresh.
    EXPECT_EQ(pixels(), "#.......#.......\n"
                        "................\n"
                        "..bbbb..........\n"
                        "..bbbb..........\n"
                        "..bbbb..........\n"
                        "................\n"
                        "................\n"
                        "................\n"
                        "#.......#.......\n"
                        "................\n"
                        "................\n"
                        "................\n");
    doc.Select({3, 3}, true);
    // The same pixels after selection, now in the selected colour, again with no Refresh.
    EXPECT_EQ(pixels(), blank().put(0, 0, '#').put(8, 0, '#').put(0, 8, '#').put(8, 8, '#').fill(2, 2, 6, 5, 's').text);
}

TEST_F(PaintFixture, GridDotsNeedMoreThanFourScreenPixelsBetweenThem)
{
    doc.SetGridSpace(4);
    // At 1:1 a grid of 4 puts its dots only four screen pixels apart, which is too close, so only
    // white is painted.
    doc.Refresh();
    EXPECT_EQ(pixels(), blank().text);

    // At 2:1 the same grid is eight screen pixels apart, each dot two by two.
    doc.SetZoom(2, 1);
    // The next document dot on either axis, 8, would fall at screen 16, past the picture.
    Sketch dots = blank();
    for (std::int32_t y : {0, 8})
        for (std::int32_t x : {0, 8})
            dots.fill(x, y, x + 2, y + 2, '#');
    EXPECT_EQ(pixels(), dots.text);

    // No grid, no dots.
    doc.SetGridSpace(0);
    EXPECT_EQ(pixels(), blank().text);
}

TEST_F(PaintFixture, ViewModeShowsTheBackgroundFromThePositionAndNoGrid)
{
    attach(6, 4);
    // Each background pixel gets its own colour from its place, (x * 20, y * 40, 7), so a
    // misplaced copy would show.
    sheet.Background = std::make_unique<TDravinaBitmap>();
    ASSERT_TRUE(sheet.Background->Create(10, 5, 24));
    for (std::int32_t y = 0; y < 5; ++y)
        for (std::int32_t x = 0; x < 10; ++x)
            sheet.Background->FillRect(RGBColor(std::uint8_t(x * 20), std::uint8_t(y * 40), 7), {x, y, x + 1, y + 1});
    // A one-pixel block at document (6, 3), which the position (5, 2) puts at screen (1, 1).
    sheet.AddElement(std::make_unique<TestBlock>(TRect{6, 3, 6, 3}));
    doc.SetSheet(&sheet);
    doc.SetDesign(false);
    doc.SetPosition(5, 2);

    for (std::int32_t y = 0; y < 4; ++y)
        for (std::int32_t x = 0; x < 6; ++x) {
            // Screen (x, y) shows background (x + 5, y + 2); column 5 and row 3 fall past the 10
            // by 5 background and stay white.
            const TColor expected = x == 1 && y == 1 ? kViewColour
                                  : x + 5 < 10 && y + 2 < 5 ? RGBColor(std::uint8_t((x + 5) * 20), std::uint8_t((y + 2) * 40), 7)
                                                            : clWhite;
            EXPECT_EQ(screen.GetPixel(x, y), expected) << x << "," << y;
        }
    // The background's context was given back.
    EXPECT_EQ(sheet.Background->DCOut, 0);
}

TEST_F(PaintFixture, TheEditPaintEventDrawsOnTheSheetAtDocumentScale)
{
    doc.SetGridSpace(0);
    doc.SetZoom(2, 1);
    DrawContext* seen = nullptr;
    // The handler gets a context of its own rather than the control's, and what it sets is scaled
    // with the sheet: sheet pixel (1, 1) fills screen (2, 2) to (3, 3) at 2:1.
    doc.OnEditPaint = [&seen](TVDocument*, DrawContext* sheetDC) {
        seen = sheetDC;
        sheetDC->setPixel(1, 1, clBlack);
    };
    doc.Refresh();
    EXPECT_NE(seen, nullptr);
    EXPECT_NE(seen, dc);
    EXPECT_EQ(pixels(), blank().fill(2, 2, 4, 4, '#').text);
}

TEST_F(PaintFixture, NothingIsPaintedWithoutRoomForOneSheetPixel)
{
    struct Case {
        const char* name;
        std::int32_t width, height, zoomIn;
    };
    // At 2:1 a one-row control shows only half a sheet pixel, which is too little.
    const Case cases[] = {{"no width", 0, 12, 1}, {"negative height", 16, -1, 1}, {"less than one sheet pixel", 16, 1, 2}};
    for (const Case& c : cases) {
        TVDocument empty;
        empty.Width = c.width;
        empty.Height = c.height;
        empty.SetZoom(c.zoomIn, 1);
        empty.SetPaintContext(dc);
        empty.Refresh();
        EXPECT_EQ(pixels(), Sketch(16, 12, '-').text) << c.name;
    }
    // Without a context there is nowhere to paint.
    TVDocument detached;
    detached.Refresh();
}

TEST_F(PaintFixture, InADesignerOnlyADashedOutlineIsPainted)
{
    attach(40, 30);
    doc.Designing = true;
    sheet.AddElement(std::make_unique<TestBlock>(TRect{2, 2, 5, 4}));
    doc.SetSheet(&sheet);
    const std::string painted = pixels();
    int black = 0;
    int gaps = 0;
    for (std::int32_t y = 0; y < 30; ++y)
        for (std::int32_t x = 0; x < 40; ++x) {
            const char c = painted[std::size_t(y * 41 + x)];
            const bool edge = x == 0 || y == 0 || x == 39 || y == 29;
            EXPECT_EQ(c == '-', !edge) << x << "," << y;
            black += c == '#';
            gaps += edge && c == '.';
        }
    EXPECT_GT(black, 0);
    EXPECT_GT(gaps, 0);
    // Black and white together fill the whole border, 2 * 40 + 2 * 28 = 136 pixels, with the side
    // columns counted without their corners.
    EXPECT_EQ(black + gaps, 2 * 40 + 2 * 28);
}

TEST_F(PaintFixture, ADragShowsInvertingFramesAndTheReleaseRepaints)
{
    // With no grid the pointer points are not snapped, so the frames move exactly with the
    // pointer.
    doc.SetGridSpace(0);
    // (10, 4) is near none of the handles' lines: a move.
    TVDocElement* block = sheet.AddElement(std::make_unique<TestBlock>(TRect{2, 2, 13, 6}));
    doc.SetSheet(&sheet);
    ASSERT_TRUE(doc.Select({10, 4}, true));
    doc.MouseMove({}, 10, 4);
    ASSERT_EQ(doc.PendingHit, dhMove);
    doc.MouseDown(TVDocument::mbLeft, {}, 10, 4);
    // The press repaints; its first frame is drawn and taken back at once.
    EXPECT_EQ(pixels(), blank().fill(2, 2, 14, 7, 's').text);

    // While moving, the frame where the drag began stays and the frame of
    // the dragged rectangle follows the pointer; both invert what they cover.
    doc.MouseMove({}, 12, 8);
    doc.MouseMove({}, 10, 9);
    // The pointer went from (10, 4) to (10, 9), so the dragged rectangle is (2, 7, 13, 11). The
    // start frame inverts the selected block's border to '?', the new one turns white to black,
    // and the frame drawn for (12, 8) is gone.
    EXPECT_EQ(pixels(), blank().fill(2, 2, 14, 7, 's').frame(2, 2, 14, 7, '?').frame(2, 7, 14, 12, '#').text);

    doc.MouseUp(TVDocument::mbLeft, {}, 10, 9);
    EXPECT_EQ(block->Rect, (TRect{2, 7, 13, 11}));
    // After the release the frames are gone and the block is repainted at its new place.
    EXPECT_EQ(pixels(), blank().fill(2, 7, 14, 12, 's').text);
}

TEST_F(PaintFixture, PullingAHandleOfASmallElementShowsBothFramesFromThePress)
{
    // Every point of a small element lies near a handle: (3, 3) grabs the
    // top-left corner of (2, 2, 5, 4), and the press already moves that
    // corner to the pointer.
    doc.SetGridSpace(0);
    sheet.AddElement(std::make_unique<TestBlock>(TRect{2, 2, 5, 4}));
    doc.SetSheet(&sheet);
    doc.Select({3, 3}, false);
    doc.MouseMove({}, 3, 3);
    ASSERT_EQ(doc.PendingHit, dhTopLeft);
    EXPECT_EQ(doc.Cursor, TVDocument::crSizeNWSE);
    doc.MouseDown(TVDocument::mbLeft, {}, 3, 3);
    // The start frame (2, 2)-(6, 5) and the pressed one (3, 3)-(6, 5) overlap on row 4 from x 3
    // and on column 5 from y 3; there the two inversions cancel and the selected colour shows.
    EXPECT_EQ(pixels(), "................\n"
                        "................\n"
                        "..????..........\n"
                        "..???s..........\n"
                        "..?sss..........\n"
                        "................\n"
                        "................\n"
                        "................\n"
                        "................\n"
                        "................\n"
                        "................\n"
                        "................\n");
}

TEST_F(PaintFixture, ATrackedFrameFollowsTheZoomAndPosition)
{
    doc.SetGridSpace(0);
    doc.SetZoom(2, 1);
    doc.SetPosition(1, 0);
    // At 2:1 the block's rows 0 to 3 fill screen rows 0 to 7, and position 1 puts its first
    // document column at screen -2 and -1, off the picture.
    TVDocElement* block = sheet.AddElement(std::make_unique<TestBlock>(TRect{0, 0, 20, 3}));
    doc.SetSheet(&sheet);
    doc.Select({5, 1}, false);
    // Control (8, 2) is document (5, 1), away from the handles.
    doc.MouseMove({}, 8, 2);
    ASSERT_EQ(doc.PendingHit, dhMove);
    doc.MouseDown(TVDocument::mbLeft, {}, 8, 2);
    doc.MouseMove({}, 12, 4);
    // Dragged by (2, 1). The frames are drawn on the control: the first at
    // screen (-2, 0) to (40, 8), the second at (2, 2) to (44, 10); where
    // they cross, the two inversions cancel.
    EXPECT_EQ(block->WorkRect, (TRect{2, 1, 22, 4}));
    // Row 7 is the first frame's bottom, but at x 2 the second frame's left side crosses it and
    // the block shows again; rows 8 and 9 are the second frame on white, below the block.
    EXPECT_EQ(pixels(), "????????????????\n"
                        "ssssssssssssssss\n"
                        "ss??????????????\n"
                        "ss?sssssssssssss\n"
                        "ss?sssssssssssss\n"
                        "ss?sssssssssssss\n"
                        "ss?sssssssssssss\n"
                        "??s?????????????\n"
                        "..#.............\n"
                        "..##############\n"
                        "................\n"
                        "................\n");
}

} // namespace
