#include "common/forms/EntryGrids.h"

#include "pictures/BoxGlyphs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Shot.h"
#include "platform/ui/StringGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace platform;

namespace {

class EntryGrid : public ::testing::Test {
protected:
    EntryGrid()
    {
        form.setClientSize(400, 300);
        grid.setBounds(0, 0, 300, 4 + 5 * 25);
        grid.setColCount(4);
        grid.setRowCount(6);
        grid.setFixedCols(1);
        grid.setFixedRows(1);
        grid.setColWidth(0, 40);
        grid.setColWidth(1, 50);
    }
    Form form{FormKind::Normal};
    StringGrid grid{&form};
};

TEST_F(EntryGrid, ArrowKeysMoveTheCurrentCellWithinTheMovableCells)
{
    struct Case {
        const char* name;
        int col, row, key;
        int expectCol, expectRow;
    };
    const Case cases[] = {
        {"left", 2, 3, vk::Left, 1, 3},
        {"left stops at the first column after the fixed one", 1, 3, vk::Left, 1, 3},
        {"up", 2, 3, vk::Up, 2, 2},
        {"up stops below the header", 2, 1, vk::Up, 2, 1},
        {"right", 2, 3, vk::Right, 3, 3},
        {"right stops at the last column", 3, 3, vk::Right, 3, 3},
        {"down", 2, 3, vk::Down, 2, 4},
        {"down stops at the last row", 2, 5, vk::Down, 2, 5},
        {"another key does nothing", 2, 3, vk::Return, 2, 3},
    };
    for (const Case& c : cases) {
        grid.setCol(c.col);
        grid.setRow(c.row);
        MoveCellByArrowKey(grid, c.key);
        EXPECT_EQ(grid.col(), c.expectCol) << c.name;
        EXPECT_EQ(grid.row(), c.expectRow) << c.name;
    }
}

TEST_F(EntryGrid, CellTextIsCentredAndTheHeaderIsMaroon)
{
    testpictures::ScopedBoxGlyphs glyphs;
    grid.setDefaultDrawing(false);
    grid.onDrawCell = [&](int col, int row, const TRect& r, const GridDrawState&) {
        // What the grid's default drawing does for each cell.
        TCanvas& c = *grid.canvas();
        c.Font.color = RGBColor(0, 0, 0);
        c.Brush.Style = BrushStyle::Solid;
        c.Brush.Color = RGBColor(255, 255, 255);
        c.FillRect(r);
        if (col == 1 && row <= 1)
            DrawCentredCellText(grid, row, r, row == 0 ? "Yarn" : "12");
        if (col == 3 && row == 1)  // wider than its cell: kept inside it
            DrawCentredCellText(grid, row, r, std::string(30, 'W'));
    };
    DrawCentredCellText(grid, 0, {0, 0, 50, 24}, "no paint");  // no canvas: nothing happens
    const testui::Shot shot(grid);
    const int frame = 2;
    auto pixel = [&](int x, int y) { return shot.at(frame + x, frame + y); };
    // At 10 points (13 pixels) a character is a box 5 wide and 11 high in a
    // cell of 6 x 13: "Yarn" (24 wide) centred in 50 x 24 starts at (13, 5).
    auto count = [&](const TRect& cell, std::uint32_t colour) {
        int n = 0;
        for (int y = cell.Top; y < cell.Bottom; ++y)
            for (int x = cell.Left; x < cell.Right; ++x)
                n += pixel(x, y) == colour;
        return n;
    };
    const TRect header = grid.cellRect(1, 0);
    EXPECT_EQ(count(header, 0x800000u), 4 * 5 * 11);
    EXPECT_EQ(pixel(header.Left + 13, header.Top + 6), 0x800000u);
    EXPECT_EQ(pixel(header.Left + 12, header.Top + 6), 0xFFFFFFu);
    // "12" (12 wide) starts at (19, 5), in the cell's own colour.
    const TRect cell = grid.cellRect(1, 1);
    EXPECT_EQ(count(cell, 0x800000u), 0);
    EXPECT_EQ(count(cell, 0xFFFFFFu), cell.Width() * cell.Height() - 2 * 5 * 11);
    EXPECT_NE(pixel(cell.Left + 19, cell.Top + 6), 0xFFFFFFu);
    EXPECT_EQ(pixel(cell.Left + 18, cell.Top + 6), 0xFFFFFFu);
    // The long text fills its cell's width and stops at its edges: the cell
    // before it was drawn first and the grid ends after it.
    const TRect wide = grid.cellRect(3, 1);
    ASSERT_LT(wide.Right + 2, grid.width());
    int inside = 0;
    for (int x = wide.Left; x < wide.Right; ++x)
        inside += pixel(x, wide.Top + 6) == 0u;
    EXPECT_GT(inside, wide.Width() / 2);
    for (int x : {wide.Left - 3, wide.Left - 2, wide.Right + 1, wide.Right + 2})
        EXPECT_NE(pixel(x, wide.Top + 6), 0u) << x;
}

TEST_F(EntryGrid, AFigureWiderThanItsCellIsSetSmallerOrShownAsHashesNeverClipped)
{
    testpictures::RecordedBoxGlyphs glyphs;
    // A cell 50 wide: a character advances 6 pixels at 10 points (13 pixels)
    // 5 at 8 points (11 pixels) and 4 at 7 points (9 pixels), the smallest a
    // figure is set at.
    const struct { const char* name; std::string text, drawn; std::int32_t pixels; } cases[] = {
        {"a figure that fits", "2336.58", "2336.58", 13},
        {"ten digits: smaller", "1234567890", "1234567890", 11},
        {"a signed figure with its unit: smaller", "-1,234.5%", "-1,234.5%", 11},
        // the metres a yard of 99999999999999999999 courses a cm: too wide
        // even at 7 points, a run of "#" as wide as the cell takes at 10
        {"21 digits: hashes", "350467945663491072.13", std::string(8, '#'), 13},
        {"a text is drawn as it was", "P/F 40/20 SD MAT", "P/F 40/20 SD MAT", 13},
    };
    grid.setRowCount(1 + static_cast<int>(std::size(cases)));
    grid.setBounds(0, 0, 300, 4 + static_cast<int>(std::size(cases) + 1) * 25);
    grid.setDefaultDrawing(false);
    grid.onDrawCell = [&](int col, int row, const TRect& r, const GridDrawState&) {
        if (col == 1 && row >= 1)
            DrawCentredCellText(grid, row, r, cases[row - 1].text);
    };
    ASSERT_EQ(grid.cellRect(1, 1).Width(), 50);
    const testui::Shot shot(grid);
    for (const auto& c : cases)
        EXPECT_NE(std::find(glyphs.drawn.begin(), glyphs.drawn.end(), std::make_pair(c.drawn, c.pixels)),
                  glyphs.drawn.end())
            << c.name << ": \"" << c.drawn << "\" at " << c.pixels << " pixels was not drawn";
    for (const auto& drawn : glyphs.drawn)
        EXPECT_TRUE(
            std::any_of(std::begin(cases), std::end(cases), [&drawn](const auto& c) { return c.drawn == drawn.first; }))
            << "drawn: \"" << drawn.first << "\" at " << drawn.second;
}

TEST(EntryGrids, WhatReadsAsAFigure)
{
    const struct { const char* text; bool figure; } cases[] = {
        {"12", true}, {"-3", true}, {"1,234.50", true}, {"85%", true}, {"100000002004087734272", true},
        {"12.5 g/y", true}, {"", false}, {"-", false}, {".5", false}, {"5.", false}, {"L1", false},
        {"P/F 40/20 SD", false}, {"1-0/1-2", false}, {"1 ~ 2", false}, {"12 a longer unit", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadsAsFigure(c.text), c.figure) << c.text;
}

} // namespace
