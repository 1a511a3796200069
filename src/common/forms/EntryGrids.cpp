#include "common/forms/EntryGrids.h"

#include "platform/ui/StringGrid.h"

namespace {

constexpr int kCellFontSize = 10;

} // namespace

void MoveCellByArrowKey(platform::StringGrid& grid, int key)
{
    switch (key) {
    case platform::vk::Left:
        if (grid.col() > grid.fixedCols())
            grid.setCol(grid.col() - 1);
        break;
    case platform::vk::Up:
        if (grid.row() > grid.fixedRows())
            grid.setRow(grid.row() - 1);
        break;
    case platform::vk::Right:
        if (grid.col() < grid.colCount() - 1)
            grid.setCol(grid.col() + 1);
        break;
    case platform::vk::Down:
        if (grid.row() < grid.rowCount() - 1)
            grid.setRow(grid.row() + 1);
        break;
    default:
        break;
    }
}

void DrawCentredCellText(platform::StringGrid& grid, int row, const TRect& rect, const std::string& text)
{
    TCanvas* canvas = grid.canvas();
    if (!canvas || text.empty())
        return;
    canvas->Font.size = kCellFontSize;
    if (row == 0)
        canvas->Font.color = platform::colors::Maroon;
    canvas->Brush.Style = BrushStyle::Clear;
    const int x = rect.Left + (rect.Width() - canvas->TextWidth(text)) / 2;
    const int y = rect.Top + (rect.Height() - canvas->TextHeight(text)) / 2;
    canvas->TextRect(rect, x, y, text);
}
