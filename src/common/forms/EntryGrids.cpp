#include "common/forms/EntryGrids.h"

#include "pictures/TextFit.h"
#include "platform/ui/StringGrid.h"

#include <cstddef>

namespace {

constexpr int kCellFontSize = 10;
// The smallest size a figure is set down to so that it fits its cell, still
// legible on screen.
constexpr int kSmallestCellFontSize = 7;

} // namespace

bool ReadsAsFigure(const std::string& text)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    const std::size_t first = i;
    while (i < text.size() && (digit(text[i]) || text[i] == ',' || text[i] == '.'))
        ++i;
    if (i == first || !digit(text[i - 1]) || !digit(text[first]))
        return false;
    // a unit of a few characters without digits may follow ("%", " g/y")
    const std::string unit = text.substr(i);
    if (unit.size() > 8)
        return false;
    for (char c : unit)
        if (digit(c))
            return false;
    return true;
}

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
    std::string shown = text;
    if (canvas->TextWidth(text) > rect.Width() && ReadsAsFigure(text)) {
        // A figure wider than its cell, centred and clipped, would show its
        // middle digits as another number: it is set smaller, and where it
        // does not fit even at 7 points it shows as a run of "#" across the
        // cell, as the printed tables show it.
        const TextMeasure measure{[canvas](std::int32_t size, const std::string& s) {
                                      canvas->Font.size = size;
                                      return canvas->TextWidth(s);
                                  },
                                  [canvas](std::int32_t size) {
                                      canvas->Font.size = size;
                                      return canvas->TextHeight("Ag");
                                  }};
        FittedText fitted =
            FitText(text, true, kCellFontSize, kSmallestCellFontSize, rect.Width(), rect.Height(), measure);
        // the run of "#" reads best at the cell's own size
        if (fitted.fit == TextFit::Hashes)
            fitted = FitText(text, true, kCellFontSize, kCellFontSize, rect.Width(), rect.Height(), measure);
        canvas->Font.size = fitted.size;
        shown = fitted.lines.empty() ? std::string() : fitted.lines.front();
    }
    const int x = rect.Left + (rect.Width() - canvas->TextWidth(shown)) / 2;
    const int y = rect.Top + (rect.Height() - canvas->TextHeight(shown)) / 2;
    canvas->TextRect(rect, x, y, shown);
    canvas->Font.size = kCellFontSize;
}
