#include "pictures/BoxGlyphs.h"
#include "platform/sys/Convert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Shot.h"
#include "platform/ui/StringGrid.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

class Grid : public ::testing::Test {
protected:
    Grid()
    {
        form.setClientSize(600, 400);
        // The frame (2 pixels each side), the fixed row and four rows with their lines.
        grid.setBounds(0, 0, 300, 4 + 25 + 4 * 25);
        grid.setColCount(4);
        grid.setRowCount(12);
        grid.setColWidth(0, 40);
        grid.setColWidth(1, 50);
        grid.setColWidth(2, 60);
        grid.setScrollBars(StringGrid::ScrollBars::Vertical);
    }
    Form form{FormKind::Normal};
    StringGrid grid{&form};
};

TEST_F(Grid, CellsLieBetweenTheirLinesAndTheMouseFindsThem)
{
    ASSERT_EQ(grid.defaultRowHeight(), 24);
    EXPECT_EQ(grid.cellRect(0, 0), (TRect{0, 0, 40, 24}));
    EXPECT_EQ(grid.cellRect(1, 0), (TRect{41, 0, 91, 24}));
    EXPECT_EQ(grid.cellRect(2, 1), (TRect{92, 25, 152, 49}));
    struct Case { int x, y; bool found; int col, row; };
    const Case cases[] = {
        {0, 0, true, 0, 0},
        {40, 24, true, 0, 0},    // a cell's lines belong to it
        {41, 25, true, 1, 1},
        {200, 60, true, 3, 2},   // column 3 starts at 153
        {260, 60, false, -1, -1}, // right of the last column
        {-1, 5, false, -1, -1},
    };
    for (const auto& c : cases) {
        int col = 7, row = 7;
        EXPECT_EQ(grid.mouseToCell(c.x, c.y, col, row), c.found) << c.x << "," << c.y;
        EXPECT_EQ(col, c.col) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    }
    // Scrolled down three rows: the fixed row stays, row 4 follows it.
    grid.setTopRow(4);
    EXPECT_EQ(grid.topRow(), 4);
    EXPECT_EQ(grid.cellRect(1, 1), (TRect{}));
    EXPECT_EQ(grid.cellRect(1, 4), (TRect{41, 25, 91, 49}));
    EXPECT_EQ(grid.visibleRowCount(), 4);
    grid.setTopRow(50); // no further than the last row at the bottom
    EXPECT_EQ(grid.topRow(), 8);
}

TEST_F(Grid, WithoutFixedCellsTheViewStartsAtTheFirstCell)
{
    grid.setFixedRows(0);
    grid.setFixedCols(0);
    EXPECT_EQ(grid.topRow(), 0);
    EXPECT_EQ(grid.leftCol(), 0);
    EXPECT_EQ(grid.row(), 0);
    EXPECT_EQ(grid.col(), 0);
    EXPECT_EQ(grid.cellRect(0, 0), (TRect{0, 0, 40, 24}));
    int col = -1, row = -1;
    ASSERT_TRUE(grid.mouseToCell(5, 5, col, row));
    EXPECT_EQ(row, 0);
    // A fixed row again: the view goes back to the first row below it.
    grid.setTopRow(5);
    grid.setFixedRows(1);
    EXPECT_EQ(grid.topRow(), 1);
    EXPECT_EQ(grid.row(), 1);
}

TEST_F(Grid, ColumnLinesInTheFixedRowsDragOnlyWithColumnSizing)
{
    // Column 1 ends at 41 + 50 = 91; its line is dragged to 121.
    grid.userDrag(91, 10, 121, 10);
    EXPECT_EQ(grid.colWidth(1), 50);
    GridOptions options = grid.options();
    options.colSizing = true;
    grid.setOptions(options);
    EXPECT_EQ(grid.sizingColumnAt(91, 10), 1);
    EXPECT_EQ(grid.sizingColumnAt(91, 40), -1); // not in the fixed row
    EXPECT_EQ(grid.sizingColumnAt(66, 10), -1); // inside the column
    grid.userDrag(91, 10, 121, 10);
    EXPECT_EQ(grid.colWidth(1), 80);
    // A drag in the other cells still selects.
    grid.userDrag(91, 40, 121, 40);
    EXPECT_EQ(grid.colWidth(1), 80);
}

TEST_F(Grid, ScrollBarsOnlyWhereAsked)
{
    const int inner = grid.width() - 4; // the frame
    // Twelve rows do not fit: the vertical bar narrows the cells; the
    // columns do not fit either, yet no horizontal bar comes.
    grid.setColWidth(3, 200);
    EXPECT_LT(grid.clientWidth(), inner);
    EXPECT_EQ(grid.clientHeight(), grid.height() - 4);
    grid.setScrollBars(StringGrid::ScrollBars::None);
    EXPECT_EQ(grid.clientWidth(), inner);
    // Without bars the current cell is still kept in view.
    grid.setRow(11);
    EXPECT_EQ(grid.topRow(), 8);
    grid.setRowCount(4); // everything fits: no bar even when allowed
    grid.setScrollBars(StringGrid::ScrollBars::Both);
    grid.setColWidth(3, 20);
    EXPECT_EQ(grid.clientWidth(), inner);
    EXPECT_EQ(grid.topRow(), 1);
}

TEST_F(Grid, TheWheelOverTheCellsScrollsAsOverTheBar)
{
    // Three lines a notch, as the toolkit has by default; four rows are in view.
    const int lines = QApplication::wheelScrollLines();
    QApplication::setWheelScrollLines(3);
    const TRect cell = grid.cellRect(1, 2);
    grid.simulateWheel(-120, cell.Left + 3, cell.Top + 3);
    EXPECT_EQ(grid.topRow(), 4);
    grid.simulateWheel(-240, cell.Left + 3, cell.Top + 3); // no further than the last row at the bottom
    EXPECT_EQ(grid.topRow(), 8);
    grid.simulateWheel(120, cell.Left + 3, cell.Top + 3);
    EXPECT_EQ(grid.topRow(), 5);
    // The current cell stays where it was.
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.col(), 1);
    // A grid that handles the wheel itself gets it instead.
    int heard = 0;
    grid.onMouseWheel = [&](ShiftState, int delta, int, int) { heard += delta; };
    grid.simulateWheel(-120, cell.Left + 3, cell.Top + 3);
    EXPECT_EQ(heard, -120);
    EXPECT_EQ(grid.topRow(), 5);
    QApplication::setWheelScrollLines(lines);
}

TEST_F(Grid, RangeSelectionByDragShiftAndKeys)
{
    GridOptions o;
    o.rangeSelect = true;
    grid.setOptions(o);
    std::vector<std::string> log;
    grid.onClick = [&] { log.push_back("click " + std::to_string(grid.col()) + "," + std::to_string(grid.row())); };
    grid.onMouseDown = [&](MouseButton, ShiftState, int, int) {
        const GridRect s = grid.selection();
        log.push_back("down " + std::to_string(s.Top) + "-" + std::to_string(s.Bottom));
    };
    const TRect a = grid.cellRect(1, 2), b = grid.cellRect(3, 4);
    grid.simulateDrag(a.Left + 3, a.Top + 3, grid, b.Left + 3, b.Top + 3);
    EXPECT_EQ(grid.selection(), (GridRect{1, 2, 3, 4}));
    EXPECT_EQ(grid.col(), 3);
    EXPECT_EQ(grid.row(), 4);
    // The grid moves its current cell before the handlers see the press.
    EXPECT_EQ(log, (std::vector<std::string>{"click 1,2", "down 2-2"}));

    const TRect c = grid.cellRect(2, 1);
    grid.userPress(c.Left + 1, c.Top + 1, true); // Shift extends from the anchor
    EXPECT_EQ(grid.selection(), (GridRect{1, 1, 2, 2}));
    grid.userKey(vk::Down, true);
    grid.userKey(vk::Down, true);
    EXPECT_EQ(grid.selection(), (GridRect{1, 2, 2, 3}));
    grid.userKey(vk::Right);
    EXPECT_EQ(grid.selection(), (GridRect{3, 3, 3, 3}));
    grid.userPress(2, 2); // a fixed cell selects nothing
    EXPECT_EQ(grid.selection(), (GridRect{3, 3, 3, 3}));

    // Rows chosen by the program; the current cell is the far corner.
    grid.setSelection({1, 5, 3, 9});
    EXPECT_EQ(grid.row(), 9);
    EXPECT_EQ(grid.topRow(), 6);

    // Without range selection a drag selects one cell.
    grid.setOptions({});
    grid.setTopRow(1);
    grid.simulateDrag(a.Left + 3, a.Top + 3, grid, b.Left + 3, b.Top + 3);
    EXPECT_EQ(grid.selection(), (GridRect{1, 2, 1, 2}));
}

TEST_F(Grid, OwnerDrawnCellsGetTheirRectangleAndStateAndPaintIntoThePicture)
{
    testpictures::ScopedBoxGlyphs glyphs;
    GridOptions o;
    o.rangeSelect = true;
    grid.setOptions(o);
    grid.setSelection({1, 1, 2, 2});
    grid.setDefaultDrawing(false);
    std::vector<std::string> drawn;
    grid.onDrawCell = [&](int col, int row, const TRect& r, const GridDrawState& s) {
        TCanvas& c = *grid.canvas();
        c.Brush.Style = BrushStyle::Solid;
        c.Brush.Color = s.fixed ? RGBColor(0, 0, 255) : s.selected ? RGBColor(255, 0, 0) : RGBColor(0, 255, 0);
        c.FillRect(r);
        if (col == 1 && row == 0) {
            // A header written centred, in maroon, as the grid windows do.
            c.Font.size = 10;
            c.Font.color = RGBColor(128, 0, 0);
            c.Brush.Style = BrushStyle::Clear;
            const std::string text = "Yarn";
            c.TextOut(r.Left + (r.Width() - c.TextWidth(text)) / 2, r.Top + (r.Height() - c.TextHeight(text)) / 2, text);
        }
        drawn.push_back(std::to_string(col) + "," + std::to_string(row) + (s.fixed ? "F" : "") + (s.selected ? "S" : ""));
    };
    const testui::Shot shot(grid);
    EXPECT_EQ(drawn.size(), 4u * 5u); // the fixed row and the four rows in view
    EXPECT_EQ(drawn[0], "0,0F");
    EXPECT_EQ(drawn[5], "1,1S");
    EXPECT_EQ(drawn[7], "3,1");
    EXPECT_EQ(grid.canvas(), nullptr); // only while painting
    // Client coordinates lie inside the 2-pixel frame.
    const int frame = 2;
    auto pixel = [&](int x, int y) { return shot.at(frame + x, frame + y); };
    auto at = [&](int col, int row, int dx, int dy) {
        const TRect r = grid.cellRect(col, row);
        return pixel(r.Left + dx, r.Top + dy);
    };
    EXPECT_EQ(at(0, 1, 5, 5), 0x0000FFu);
    EXPECT_EQ(at(2, 2, 5, 5), 0xFF0000u);
    EXPECT_EQ(at(3, 2, 5, 5), 0x00FF00u);
    // Lines: black after fixed cells, silver after the others.
    EXPECT_EQ(pixel(40, 10), 0u);
    EXPECT_EQ(pixel(91, 30), 0xC0C0C0u);
    // "Yarn" at 10 points (13 pixels): four boxes 5 wide and 11 high in cells
    // of 6 x 13, centred in 50 x 24 at (13, 5).
    const TRect h = grid.cellRect(1, 0);
    int maroon = 0;
    for (int y = h.Top; y < h.Bottom; ++y)
        for (int x = h.Left; x < h.Right; ++x)
            maroon += pixel(x, y) == 0x800000u;
    EXPECT_EQ(maroon, 4 * 5 * 11);
    EXPECT_EQ(pixel(h.Left + 13, h.Top + 6), 0x800000u);  // the first box's corner
    EXPECT_EQ(pixel(h.Left + 12, h.Top + 6), 0x0000FFu);
}

TEST_F(Grid, TheEditorLiesOverTheCurrentCellAndWritesItsText)
{
    GridOptions o;
    o.editing = true;
    grid.setOptions(o);
    form.showForm();
    std::vector<std::string> edits;
    grid.onSetEditText = [&](int col, int row, const std::string& t) {
        edits.push_back(std::to_string(col) + "," + std::to_string(row) + ":" + t);
    };
    grid.setCell(2, 3, "7");
    grid.setCol(2);
    grid.setRow(3);
    grid.showEditor();
    ASSERT_TRUE(grid.editorMode());
    grid.userType("42"); // the opened editor holds the text selected: typing replaces it
    EXPECT_EQ(grid.cell(2, 3), "42");
    EXPECT_EQ(edits, (std::vector<std::string>{"2,3:4", "2,3:42"}));
    // The editor covers the cell: its white shows over the handler's fill.
    grid.onDrawCell = [&](int, int, const TRect& r, const GridDrawState&) {
        grid.canvas()->Brush.Color = RGBColor(0, 0, 128);
        grid.canvas()->FillRect(r);
    };
    const testui::Shot shot(grid);
    const TRect r = grid.cellRect(2, 3);
    const int frame = 2;
    EXPECT_NE(shot.at(frame + r.Right - 3, frame + r.Bottom - 3), 0x000080u);
    EXPECT_EQ(shot.at(frame + r.Right + 4, frame + r.Bottom - 3), 0x000080u);
    grid.userKey(vk::Return);
    EXPECT_FALSE(grid.editorMode());

    // Escape puts the text back; typing in the grid opens the editor with it.
    grid.userKey(vk::Down);
    grid.userType("9");
    EXPECT_TRUE(grid.editorMode());
    EXPECT_EQ(grid.cell(2, 4), "9");
    grid.userKey(vk::Escape);
    EXPECT_FALSE(grid.editorMode());
    EXPECT_EQ(grid.cell(2, 4), "");
    // Moving away closes it.
    grid.showEditor();
    grid.setRow(1);
    EXPECT_FALSE(grid.editorMode());
}

TEST_F(Grid, KeyHandlersHearKeysFirstAlsoFromTheEditor)
{
    GridOptions o;
    o.editing = true;
    grid.setOptions(o);
    form.name = "TYarnCompositionData_F";
    std::vector<std::string> log;
    grid.onKeyPress = [&](char& key) {
        if (key != keys::Enter)
            return;
        // The cell's text as a whole number (the cell holds what was typed).
        log.push_back(std::to_string(StrToInt(grid.cell(grid.col(), grid.row()))));
    };
    grid.onKeyDown = [&](int& key, ShiftState) {
        if (key == vk::Down && grid.row() == 2)
            key = 0; // kept from moving
    };
    grid.setRow(2);
    grid.userKey(vk::Down);
    EXPECT_EQ(grid.row(), 2);
    grid.userType("25");
    ASSERT_TRUE(grid.editorMode());
    grid.userKey(vk::Return);
    EXPECT_EQ(log, (std::vector<std::string>{"25"}));
    EXPECT_FALSE(grid.editorMode());
    // A text that is not a number: the conversion message, nothing more.
    grid.setCell(1, 2, "x");
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    grid.userKey(vk::Return);
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.shown()[0].text, "'\u200E\u2068x\u2069' is not a valid integer value");
    EXPECT_FALSE(grid.editorMode()); // the key went no further: no editor opened
    EXPECT_EQ(log.size(), 1u);
}

} // namespace
