/*
 * Lays out and paints the cell grid of TVColorGrid. CalculateColorGridLayout turns the control's
 * size and cell count into cell sizes, columns and rows, and a scroll range when the cells do not
 * fit. CellRect maps a cell's position (index minus Pos) to pixels. The setters change the colour
 * list, the position or the outline state and then invalidate, and CalculateWidHei rebuilds the
 * layout and returns Pos to 0. Paint and GetColorIndex both walk every cell through CellRect with
 * the same Pos shift, so what is drawn and what is hit stay in step.
 */
#include "colour/VColorGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// Cell pitch: a 14-pixel cell plus 4 pixels of gap, the least room a cell is given.
constexpr std::int32_t kPitch = 18;

std::int32_t CeilDiv(std::int32_t a, std::int32_t b) { return (a + b - 1) / b; }

bool Contains(const TRect& r, std::int32_t x, std::int32_t y)
{
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

} // namespace

TRect ColorGridLayout::CellRect(std::int32_t position) const
{
    std::int32_t left = 0, top = 2;
    // With a single row, positions run left to right, and negative ones fall off the left edge.
    if (rows < 2) {
        left = (cellWidth + 4) * position + 2;
    } else {
        // Floor division, so positions before Pos lie above the grid.
        const std::int32_t row = position >= 0 ? position / columns : -CeilDiv(-position, columns);
        // For example, with 5 columns and position -3: row = -CeilDiv(3, 5) = -1 and the column is
        // -3 + 5 = 2, so the cell sits in the third column one row above the top.
        left = (cellWidth + 4) * (position - row * columns) + 2;
        top = (cellHeight + 4) * row + 2;
    }
    return {left, top, left + cellWidth, top + cellHeight};
}

ColorGridLayout CalculateColorGridLayout(std::int32_t w, std::int32_t h, std::int32_t n)
{
    ColorGridLayout l;
    // Zero cells, or a side below the pitch, leaves laidOut false; Paint then draws no cells and
    // GetColorIndex hits none.
    if (n <= 0 || w < kPitch || h < kPitch)
        return l;
    l.laidOut = true;
    // With too few 18-pixel slots for all cells, the cells are a fixed 14 pixels in as many
    // columns and rows as fit, and the grid scrolls.
    if ((w / kPitch) * (h / kPitch) < n) {
        l.cellWidth = l.cellHeight = 14;
        l.columns = w / kPitch;
        l.rows = h / kPitch;
        if (l.columns == 1)
            l.cellWidth = w - 4;
        if (l.rows == 1)
            l.cellHeight = h - 4;
        l.scrolling = true;
        // For example, 90 x 30 with 8 cells gives 5 columns and 1 row 26 high, and maxPos is 8 - 5
        // = 3, which brings the last cell into the fifth column.
        l.maxPos = CeilDiv(n, l.rows) - l.columns;
        return l;
    }
    // Lines of cells run along the longer side: `lines` of them, as many as
    // the sides' ratio times ceiling(sqrt(n)) but at the 18-pixel pitch.
    const auto c = static_cast<std::int32_t>(std::ceil(std::sqrt(static_cast<double>(n))));
    auto fit = [n, c](std::int32_t longSide, std::int32_t shortSide, std::int32_t& lines, std::int32_t& across) {
        const std::int32_t r = longSide / shortSide;
        // r is the integer ratio of the sides, at least 1; with no more cells than r, each cell
        // gets a line of its own and there is one across.
        if (n > r) {
            lines = r * c;
            // The line count is cut back to what the pitch allows; it stays at least one, since
            // the side is at least 18.
            if (longSide / lines < kPitch)
                lines = longSide / kPitch;
            across = CeilDiv(n, lines);
        } else {
            lines = n;
            across = 1;
        }
    };
    // For example, 200 x 100 with 16 cells: r = 2 and c = 4 give 8 columns of 25 pixels and 2
    // rows, so the cells are 21 x 46.
    if (w > h)
        fit(w, h, l.columns, l.rows);
    else
        fit(h, w, l.rows, l.columns);
    l.cellWidth = w / l.columns - 4;
    l.cellHeight = h / l.rows - 4;
    return l;
}

TVColorGrid::TVColorGrid()
{
    SetBounds(0, 0, 200, 100);
}

void TVColorGrid::CalculateWidHei()
{
    layout_ = CalculateColorGridLayout(Width, Height, ColorCount());
    // A new layout may scroll less or not at all, so the old Pos is dropped.
    pos_ = 0;
}

void TVColorGrid::SetColorCount(std::int32_t n)
{
    if (n < 0 || n == ColorCount())
        return;
    // New cells take the current back colour; shrinking drops the tail.
    colours_.resize(static_cast<std::size_t>(n), backColor_);
    if (n > 0)
        CalculateWidHei();
    else
        layout_ = {};
    // A selection past the new end is cleared.
    if (selected_ >= n)
        selected_ = -1;
    Invalidate();
}

void TVColorGrid::ReDrawCell(std::int32_t index, TColor colour)
{
    if (index < 0 || index >= ColorCount())
        return;
    colours_[static_cast<std::size_t>(index)] = colour;
    Invalidate();
}

void TVColorGrid::DrawNullSquare()
{
    std::fill(colours_.begin(), colours_.end(), backColor_);
    Invalidate();
}

void TVColorGrid::SetPos(std::int32_t p)
{
    // Refused unless the grid scrolls, p lies within 0 .. maxPos and p differs from the current
    // Pos.
    if (!layout_.scrolling || p < 0 || p > layout_.maxPos || p == pos_)
        return;
    pos_ = p;
    Invalidate();
}

void TVColorGrid::SetOutline(bool b)
{
    if (b == outline_)
        return;
    outline_ = b;
    Invalidate();
}

void TVColorGrid::SetBackColor(TColor c)
{
    backColor_ = c;
    Invalidate();
}

std::int32_t TVColorGrid::GetColorIndex(std::int32_t x, std::int32_t y)
{
    if (!layout_.laidOut)
        return -1;
    // Uses the same Pos shift as Paint and tests cells in index order, so the lowest index under
    // the point wins.
    for (std::int32_t i = 0; i < ColorCount(); ++i)
        if (Contains(layout_.CellRect(i - pos_), x, y)) {
            if (outline_) {
                selected_ = i;
                Invalidate();
            }
            return i;
        }
    return -1;
}

void TVColorGrid::Paint()
{
    TCanvas& c = *GetCanvas();
    if (!c.Handle)
        return;
    // The whole control is cleared first, so cells scrolled away leave nothing behind.
    c.Brush = TBrush{backColor_, BrushStyle::Solid, nullptr};
    c.FillRect({0, 0, Width, Height});
    if (colours_.empty() || !layout_.laidOut) {
        if (colours_.empty())
            selected_ = -1;
        return;
    }
    for (std::int32_t i = 0; i < ColorCount(); ++i) {
        const TRect r = layout_.CellRect(i - pos_);
        if (r.Right <= 0 || r.Bottom <= 0 || r.Left >= Width || r.Top >= Height)
            continue;
        const bool chosen = i == selected_;
        // The chosen cell is inset one pixel more and outlined with a 3-pixel pen; the others get
        // 1 pixel.
        const std::int32_t inset = chosen ? 2 : 1;
        c.Brush = TBrush{colours_[static_cast<std::size_t>(i)], BrushStyle::Solid, nullptr};
        c.Pen = TPen{clBlack, chosen ? 3 : 1, PenStyle::Solid, pmCopy};
        c.Rectangle(r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset);
    }
}
