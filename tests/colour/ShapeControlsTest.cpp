// The swatch (TKShape), the shape (TVShape) and the colour cells (TVColorGrid).

#include "colour/KShape.h"
#include "colour/VColorGrid.h"
#include "colour/VShape.h"

#include "../kit/ViewTestUtil.h"
#include "pictures/BoxGlyphs.h"

#include <gtest/gtest.h>

namespace {

using viewtest::Screen;

// The test glyphs: the default 8-point font is (8 x 96 + 36) / 72 = 11
// pixels high and each character advances 11 / 2 = 5 pixels.
constexpr int kAdvance = 5;

TEST(KShape, TakesOnlyTextsThatFit)
{
    testpictures::ScopedBoxGlyphs glyphs;
    TKShape s; // 50 x 20
    s.SetText("123456789"); // 45 pixels
    EXPECT_EQ(s.Text(), "123456789");
    s.SetText("1234567890"); // 50 pixels: not less than the width
    EXPECT_EQ(s.Text(), "123456789");
    s.SetBounds(0, 0, 200, 11);
    s.SetText1("x"); // 11 pixels high: not less than the height
    EXPECT_EQ(s.Text1(), "");

    struct Case {
        int x, y;
        bool taken;
    };
    for (const Case c : {Case{0, 5, false}, Case{1, 1, true}, Case{198, 1, true}, Case{199, 1, false}}) {
        TKShape t;
        t.SetBounds(0, 0, 200, 11);
        t.SetTextX(c.x);
        EXPECT_EQ(t.TextX() == c.x, c.taken) << c.x;
    }
    TKShape t; // 50 x 20
    t.SetTextY(19);
    t.SetTextY1(0);
    EXPECT_EQ(t.TextY(), 1);
    EXPECT_EQ(t.TextY1(), 0);
    t.SetTextY(18);
    EXPECT_EQ(t.TextY(), 18);
}

TEST(KShape, PaintsFrameAndContrastingLabels)
{
    testpictures::ScopedBoxGlyphs glyphs;
    struct Case {
        TColor brush, text;
    };
    for (const Case c : {Case{clBlack, clWhite}, Case{RGBColor(250, 250, 200), clBlack}}) {
        TKShape s;
        s.SetBrush(TBrush{c.brush, BrushStyle::Solid, nullptr});
        s.SetText("a");
        s.SetText1("ab");
        s.SetTextX1(40);
        s.SetTextY1(5);
        Screen screen(50, 20);
        s.SetPaintContext(screen.dc);
        s.Paint();
        // The frame: pen width 1, rectangle (0, 0) to (50, 20).
        EXPECT_EQ(screen.at(0, 0), clBlack);
        EXPECT_EQ(screen.at(49, 19), clBlack);
        EXPECT_EQ(screen.at(25, 15), c.brush);
        // "a" at (1, 1): its box fills rows 2 .. 10 and columns 1 .. 4.
        EXPECT_EQ(screen.at(2, 5), c.text);
        // "ab" asked at x 40 would pass the edge: moved to 50 - 10 - 1 = 39.
        EXPECT_EQ(screen.at(39, 8), c.text);
        EXPECT_EQ(screen.at(38, 8), c.brush);
        EXPECT_EQ(screen.at(39 + kAdvance, 8), c.text);
    }
}

TEST(VShape, SciSizeTakesFourToFourteen)
{
    TVShape s;
    EXPECT_EQ(s.SciSize(), 3);
    EXPECT_EQ(s.Width, 65);
    struct Case {
        int given, after;
    };
    for (const Case c : {Case{15, 3}, Case{3, 3}, Case{4, 4}, Case{14, 14}}) {
        TVShape v;
        v.SetSciSize(c.given);
        EXPECT_EQ(v.SciSize(), c.after) << c.given;
    }
}

TEST(VShape, ScissorsOutline)
{
    // 65 x 65, pen 1: box (0, 0) to (65, 65), inclusive (0, 0) to (64, 64);
    // |64 - 3| / 3 = 20 steps per edge, 80 points.
    const std::vector<TPoint> p = ScissorsPoints(0, 0, 65, 65, 3);
    ASSERT_EQ(p.size(), 80u);
    EXPECT_EQ(p[0], (TPoint{3, 3}));   // left edge, inner
    EXPECT_EQ(p[1], (TPoint{0, 6}));   // left edge, outer
    EXPECT_EQ(p[19], (TPoint{0, 60}));
    EXPECT_EQ(p[20], (TPoint{3, 61})); // bottom edge, inner (y2 - 3)
    EXPECT_EQ(p[21], (TPoint{6, 64}));
    EXPECT_EQ(p[40], (TPoint{61, 61})); // right edge, inner, going up
    EXPECT_EQ(p[79], (TPoint{4, 0}));  // top edge, outer, x = 64 - 20 x 3
    // A tooth size below 3 counts as 3.
    EXPECT_EQ(ScissorsPoints(0, 0, 65, 65, 1), p);
    // Reversed corners are put in order after the right and bottom became
    // inclusive: (65, -1) is 66 wide, |66 - 3| / 3 = 21 steps per edge.
    EXPECT_EQ(ScissorsPoints(65, 65, 0, 0, 3).size(), 84u);
    // Tiny shapes keep every point inside their box.
    for (const TPoint& q : ScissorsPoints(0, 0, 5, 4, 3)) {
        EXPECT_TRUE(q.x >= 0 && q.x <= 4 && q.y >= 0 && q.y <= 3);
    }
}

TEST(VShape, PaintsEachOutline)
{
    struct Case {
        TVShapeType shape;
        TPoint inside, outside;
    };
    // 65 x 45: the square kinds are 45 x 45, centred: x from 10.
    const Case cases[] = {
        {tvstRectangle, {3, 3}, {70, 70}},
        {tvstSquare, {12, 22}, {5, 22}},
        {tvstRoundRect, {32, 22}, {0, 0}},
        {tvstRoundSquare, {32, 22}, {5, 22}},
        {tvstEllipse, {32, 22}, {1, 1}},
        {tvstCircle, {32, 22}, {8, 2}},
        {tvstScissors, {32, 22}, {1, 1}},
    };
    for (const Case& c : cases) {
        TVShape s;
        s.SetBounds(0, 0, 65, 45);
        s.SetShape(c.shape);
        s.SetBrush(TBrush{RGBColor(0, 0, 200), BrushStyle::Solid, nullptr});
        Screen screen(80, 80);
        s.SetPaintContext(screen.dc);
        s.Paint();
        EXPECT_EQ(screen.at(c.inside.x, c.inside.y), RGBColor(0, 0, 200)) << c.shape;
        EXPECT_EQ(screen.at(c.outside.x, c.outside.y), viewtest::kScreenFill) << c.shape;
    }
}

TEST(VColorGrid, LaysOutCells)
{
    struct Case {
        const char* name;
        int width, height, n;
        bool scrolling;
        int columns, rows, cellWidth, cellHeight, maxPos;
    };
    const Case cases[] = {
        // c = 5, r = 200 / 100 = 2: 10 columns, 2 rows, 200 / 10 - 4 = 16, 100 / 2 - 4 = 46.
        {"200 x 100, 20 colours", 200, 100, 20, false, 10, 2, 16, 46, 0},
        // n = 2 is not above r = 2: one row of two.
        {"200 x 100, 2 colours", 200, 100, 2, false, 2, 1, 96, 96, 0},
        // Higher than wide: r = 2, c = 3, 6 rows, ceiling(9 / 6) = 2 columns.
        {"100 x 200, 9 colours", 100, 200, 9, false, 2, 6, 46, 29, 0},
        // (40 / 18) x (40 / 18) = 4 < 10: 2 x 2 cells of 14, largest Pos 5 - 2 = 3.
        {"40 x 40, 10 colours", 40, 40, 10, true, 2, 2, 14, 14, 3},
        // One row: the cell as high as the grid less 4.
        {"100 x 30, 9 colours", 100, 30, 9, true, 5, 1, 14, 26, 4},
    };
    for (const Case& c : cases) {
        const ColorGridLayout l = CalculateColorGridLayout(c.width, c.height, c.n);
        EXPECT_TRUE(l.laidOut) << c.name;
        EXPECT_EQ(l.scrolling, c.scrolling) << c.name;
        EXPECT_EQ(l.columns, c.columns) << c.name;
        EXPECT_EQ(l.rows, c.rows) << c.name;
        EXPECT_EQ(l.cellWidth, c.cellWidth) << c.name;
        EXPECT_EQ(l.cellHeight, c.cellHeight) << c.name;
        EXPECT_EQ(l.maxPos, c.maxPos) << c.name;
    }
    for (const auto& [w, h] : {std::pair{17, 100}, std::pair{100, 17}, std::pair{100, 0}})
        EXPECT_FALSE(CalculateColorGridLayout(w, h, 5).laidOut) << w << " x " << h;
}

TEST(VColorGrid, CellsHitsAndScrolling)
{
    TVColorGrid g; // 200 x 100
    g.SetColorCount(20);
    g.ReDrawCell(11, RGBColor(1, 2, 3));
    g.ReDrawCell(20, RGBColor(9, 9, 9)); // outside: ignored
    EXPECT_EQ(g.CellColor(11), RGBColor(1, 2, 3));
    EXPECT_EQ(g.CellColor(12), clWhite);
    // Cell 0 spans x 2 .. 17; cell 11 (column 1, row 1) starts at (22, 52).
    EXPECT_EQ(g.GetColorIndex(5, 5), 0);
    EXPECT_EQ(g.GetColorIndex(19, 5), -1);
    EXPECT_EQ(g.GetColorIndex(22, 52), 11);
    EXPECT_EQ(g.GetColorIndex(21, 52), -1);
    EXPECT_EQ(g.Selected(), -1);

    // More colours keep the old ones; new cells take the background colour.
    g.SetBackColor(RGBColor(7, 7, 7));
    g.SetColorCount(30);
    EXPECT_EQ(g.CellColor(11), RGBColor(1, 2, 3));
    EXPECT_EQ(g.CellColor(29), RGBColor(7, 7, 7));
    g.DrawNullSquare();
    EXPECT_EQ(g.CellColor(11), RGBColor(7, 7, 7));

    TVColorGrid small;
    small.SetBounds(0, 0, 40, 40);
    small.SetColorCount(10);
    small.SetPos(4);
    EXPECT_EQ(small.Pos(), 0);
    small.SetPos(3);
    EXPECT_EQ(small.Pos(), 3);
    // Position = index - Pos: cell 3 is now at the top left.
    EXPECT_EQ(small.GetColorIndex(5, 5), 3);
    g.SetPos(1); // does not scroll
    EXPECT_EQ(g.Pos(), 0);

    TVColorGrid narrow;
    narrow.SetBounds(0, 0, 17, 100);
    narrow.SetColorCount(5);
    EXPECT_EQ(narrow.GetColorIndex(5, 5), -1);
    Screen screen(17, 100);
    narrow.SetPaintContext(screen.dc);
    narrow.Paint();
    EXPECT_EQ(screen.at(8, 8), clWhite);
}

TEST(VColorGrid, PaintsCellsAndTheSelectedOne)
{
    TVColorGrid g; // 200 x 100, 10 columns x 2 rows of 16 x 46
    g.SetColorCount(20);
    for (int i = 0; i < 20; ++i)
        g.ReDrawCell(i, RGBColor(static_cast<std::uint8_t>(10 * i), 0, 100));
    g.SetOutline(true);
    EXPECT_EQ(g.GetColorIndex(45, 10), 2);
    EXPECT_EQ(g.Selected(), 2);
    Screen screen(200, 100);
    g.SetPaintContext(screen.dc);
    g.Paint();
    // Cell 0: (2, 2) to (18, 48), drawn inset by 1 with a 1-pixel frame.
    EXPECT_EQ(screen.at(10, 20), RGBColor(0, 0, 100));
    EXPECT_EQ(screen.at(3, 20), clBlack);
    EXPECT_EQ(screen.at(2, 20), clWhite);
    // The selected cell 2 at (42, 2): inset by 2 with a 3-pixel frame.
    EXPECT_EQ(screen.at(44, 20), clBlack);
    EXPECT_EQ(screen.at(50, 20), RGBColor(20, 0, 100));
    EXPECT_EQ(screen.at(20, 20), clWhite); // the gap
}

} // namespace
