// The string grid's model: shape, cells, current cell, selection, scrolling
// and geometry. Its widget, painting and input are in StringGridView.cpp.

#include "platform/ui/StringGrid.h"

#include "platform/ui/StringGridAxis.h"
#include "platform/ui/StringGridView.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

// The size vectors are filled before the widget is made so that the axes built in changed() have
// one entry per column and row. The widget gets its first size before changed(), so the scroll
// position is clamped against that widget's client area rather than an empty one.
StringGrid::StringGrid(Control* parent) : Control(parent)
{
    colWidths_.assign(static_cast<std::size_t>(colCount_), defaultColWidth_);
    rowHeights_.assign(static_cast<std::size_t>(rowCount_), defaultRowHeight_);
    view_ = new GridWidget(this);
    attach(view_);
    view_->installInput();
    color_ = colors::Window;
    view_->resize(320, 120);
    changed();
}

StringGrid::~StringGrid()
{
    if (widget_)
        view_->detach();
}

// ----- Shape ---------------------------------------------------------------------------------------

void StringGrid::setColCount(int count)
{
    // The count is raised so at least one scrolled column remains: with one fixed column,
    // setColCount(0) gives 2. Text in dropped columns is erased, so growing the grid again shows
    // them empty.
    colCount_ = std::max(count, fixedCols_ + 1);
    colWidths_.resize(static_cast<std::size_t>(colCount_), defaultColWidth_);
    std::erase_if(cells_, [&](const auto& c) { return c.first.first >= colCount_; });
    moveCurrent(std::min(col_, colCount_ - 1), row_, false, false);
    changed();
}

void StringGrid::setRowCount(int count)
{
    rowCount_ = std::max(count, fixedRows_ + 1);
    rowHeights_.resize(static_cast<std::size_t>(rowCount_), defaultRowHeight_);
    std::erase_if(cells_, [&](const auto& c) { return c.first.second >= rowCount_; });
    moveCurrent(col_, std::min(row_, rowCount_ - 1), false, false);
    changed();
}

void StringGrid::setFixedCols(int count)
{
    // The view starts again at the first scrolled column, which holds the
    // current cell, as after the grid was made.
    fixedCols_ = std::clamp(count, 0, colCount_ - 1);
    leftCol_ = fixedCols_;
    moveCurrent(fixedCols_, row_, true, false);
    changed();
}

void StringGrid::setFixedRows(int count)
{
    // As for columns, one scrolled row is always kept: with 5 rows, setFixedRows(9) gives 4 fixed
    // rows.
    fixedRows_ = std::clamp(count, 0, rowCount_ - 1);
    topRow_ = fixedRows_;
    moveCurrent(col_, fixedRows_, true, false);
    changed();
}

void StringGrid::setDefaultColWidth(int width)
{
    defaultColWidth_ = std::max(0, width);
    // assign overwrites every width, including any set by setColWidth, and a negative default
    // becomes 0.
    colWidths_.assign(static_cast<std::size_t>(colCount_), defaultColWidth_);
    changed();
}

void StringGrid::setDefaultRowHeight(int height)
{
    defaultRowHeight_ = std::max(0, height);
    rowHeights_.assign(static_cast<std::size_t>(rowCount_), defaultRowHeight_);
    changed();
}

namespace {

// The size of one column or row; false for an index outside the grid.
bool setSize(std::vector<int>& sizes, int index, int size)
{
    // An index outside the grid returns false, so setColWidth and setRowHeight skip the relayout.
    if (index < 0 || index >= static_cast<int>(sizes.size()))
        return false;
    sizes[static_cast<std::size_t>(index)] = std::max(0, size);
    return true;
}

int sizeOf(const std::vector<int>& sizes, int index)
{
    // An index outside the grid reads as 0, so colWidth(-1) is 0.
    return index >= 0 && index < static_cast<int>(sizes.size()) ? sizes[static_cast<std::size_t>(index)] : 0;
}

} // namespace

void StringGrid::setColWidth(int col, int width)
{
    if (setSize(colWidths_, col, width))
        changed();
}

int StringGrid::colWidth(int col) const { return sizeOf(colWidths_, col); }

void StringGrid::setRowHeight(int row, int height)
{
    if (setSize(rowHeights_, row, height))
        changed();
}

int StringGrid::rowHeight(int row) const { return sizeOf(rowHeights_, row); }

void StringGrid::setGridLineWidth(int width)
{
    lineWidth_ = std::max(0, width);
    changed();
}

void StringGrid::setOptions(const GridOptions& options)
{
    options_ = options;
    // The anchor is moved with the current cell, which collapses any range in case rangeSelect was
    // just turned off. No click is reported.
    moveCurrent(col_, row_, true, false);
    changed();
    if (options_.alwaysShowEditor && options_.editing)
        showEditor();
}

void StringGrid::setScrollBars(ScrollBars bars)
{
    scrollBars_ = bars;
    changed();
}

void StringGrid::setFixedColor(Color color)
{
    fixedColor_ = color;
    // Colour and drawing mode leave the geometry alone, so only a repaint is needed and the scroll
    // position is not re-clamped.
    invalidate();
}

void StringGrid::setDefaultDrawing(bool on)
{
    defaultDrawing_ = on;
    invalidate();
}

// ----- Cells ---------------------------------------------------------------------------------------

std::string StringGrid::cell(int col, int row) const
{
    const auto it = cells_.find({col, row});
    return it == cells_.end() ? std::string() : it->second;
}

void StringGrid::setCell(int col, int row, const std::string& text)
{
    // Writes outside the grid are ignored. An empty text removes the entry, so the map holds only
    // non-empty cells and cell() gives an empty string for the rest.
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_)
        return;
    if (text.empty())
        cells_.erase({col, row});
    else
        cells_[{col, row}] = text;
    invalidate();
}

// ----- Current cell and selection ------------------------------------------------------------------

void StringGrid::moveCurrent(int col, int row, bool moveAnchor, bool click)
{
    // The current cell is kept in the scrolled area and is never a fixed cell: with one fixed
    // column and 5 columns, col -3 becomes 1 and col 9 becomes 4. The editor is closed only when
    // the cell actually changes.
    col = std::clamp(col, fixedCols_, colCount_ - 1);
    row = std::clamp(row, fixedRows_, rowCount_ - 1);
    if (col != col_ || row != row_)
        hideEditor();
    col_ = col;
    row_ = row;
    // Without range selection the anchor always follows, so the selection stays a single cell.
    if (moveAnchor || !options_.rangeSelect) {
        anchorCol_ = col;
        anchorRow_ = row;
    }
    clampInView();
    invalidate();
    if (options_.alwaysShowEditor && options_.editing)
        showEditor();
    if (click && onClick)
        fire(onClick);
}

void StringGrid::setCol(int col)
{
    // Unlike moveCurrent, an index outside the scrolled area is ignored rather than clamped. A
    // valid one runs the click handler.
    if (col >= fixedCols_ && col < colCount_)
        moveCurrent(col, row_, true, true);
}

void StringGrid::setRow(int row)
{
    if (row >= fixedRows_ && row < rowCount_)
        moveCurrent(col_, row, true, true);
}

GridRect StringGrid::selection() const
{
    // The corners may lie in either order, so min and max normalise them. Row selection widens the
    // rectangle to all scrolled columns: with one fixed column and 5 columns, Left is 1 and Right
    // is 4.
    GridRect r{std::min(col_, anchorCol_), std::min(row_, anchorRow_), std::max(col_, anchorCol_),
               std::max(row_, anchorRow_)};
    if (options_.rowSelect) {
        r.Left = fixedCols_;
        r.Right = colCount_ - 1;
    }
    return r;
}

void StringGrid::setSelection(const GridRect& rect)
{
    const bool range = options_.rangeSelect;
    options_.rangeSelect = true;  // the corners are the program's to set
    // The first call puts both anchor and current cell at the top-left corner. The second moves
    // only the current cell to the bottom-right, leaving the anchor behind. Both corners are
    // clamped as in moveCurrent.
    moveCurrent(rect.Left, rect.Top, true, false);
    moveCurrent(rect.Right, rect.Bottom, false, false);
    options_.rangeSelect = range;
}

// ----- Scrolling and geometry ----------------------------------------------------------------------

StringGrid::Axis StringGrid::horz() const { return horz(gridClientWidth()); }
StringGrid::Axis StringGrid::vert() const { return vert(gridClientHeight()); }

StringGrid::Axis StringGrid::horz(int client) const
{
    // A line width counts only when its option is on. The axis keeps a pointer to the grid's size
    // vector, not a copy of it.
    return {colCount_, fixedCols_, leftCol_, options_.fixedVertLine ? lineWidth_ : 0, options_.vertLine ? lineWidth_ : 0,
            client, &colWidths_};
}

StringGrid::Axis StringGrid::vert(int client) const
{
    return {rowCount_, fixedRows_, topRow_, options_.fixedHorzLine ? lineWidth_ : 0, options_.horzLine ? lineWidth_ : 0,
            client, &rowHeights_};
}

int StringGrid::sizingColumnAt(int x, int y) const
{
    // Sizing works only by grabbing the header, so the point must lie within the extent of the
    // fixed rows.
    if (!options_.colSizing || fixedRows_ < 1 || y < 0 || y >= vert().fixedExtent())
        return -1;
    const Axis h = horz();
    for (int c = 0; c < colCount_; ++c) {
        const int start = h.start(c);
        // A negative start marks a column out of view. The first column whose right edge is within
        // 3 pixels wins: for a start of 65 and a width of 64 the edge is 129, so x from 126 to 132
        // matches.
        if (start >= 0 && std::abs(x - (start + h.size(c))) <= 3)
            return c;
    }
    return -1;
}

int StringGrid::gridClientWidth() const { return view_ ? view_->clientSize().width() : 0; }
int StringGrid::gridClientHeight() const { return view_ ? view_->clientSize().height() : 0; }

void StringGrid::setTopRow(int row)
{
    // When the clamped value equals the current one, the editor stays open and nothing is
    // repainted.
    const int top = std::clamp(row, fixedRows_, vert().maxFirst());
    if (top == topRow_)
        return;
    topRow_ = top;
    hideEditor();
    changed();
}

void StringGrid::setLeftCol(int col)
{
    const int left = std::clamp(col, fixedCols_, horz().maxFirst());
    if (left == leftCol_)
        return;
    leftCol_ = left;
    hideEditor();
    changed();
}

int StringGrid::visibleRowCount() const { return vert().fullyVisibleFrom(topRow_); }
int StringGrid::visibleColCount() const { return horz().fullyVisibleFrom(leftCol_); }

void StringGrid::clampInView()
{
    // Scroll so that the current cell is wholly in view where it can be.
    const Axis v = vert();
    // Rows above the top are reached by jumping straight to them. Otherwise the top steps down
    // while the current row is not wholly shown. With top 1, row 6 and 4 rows fitting: 4 ≤ 5 gives
    // top 2, 4 ≤ 4 gives top 3, and 4 ≤ 3 stops, so rows 3 to 6 are in view.
    if (row_ < topRow_)
        topRow_ = row_;
    else
        while (topRow_ < row_ && v.fullyVisibleFrom(topRow_) <= row_ - topRow_ && topRow_ < v.maxFirst())
            ++topRow_;
    const Axis h = horz();
    if (col_ < leftCol_)
        leftCol_ = col_;
    else
        while (leftCol_ < col_ && h.fullyVisibleFrom(leftCol_) <= col_ - leftCol_ && leftCol_ < h.maxFirst())
            ++leftCol_;
    if (view_)
        view_->syncScrollBars();
}

TRect StringGrid::cellRect(int col, int row) const
{
    const Axis h = horz(), v = vert();
    const int x = h.start(col), y = v.start(row);
    // A cell starting before the client origin or past the client's extent counts as out of view
    // and gets an empty rectangle.
    if (x < 0 || y < 0 || x >= h.client || y >= v.client)
        return {};
    return {x, y, x + h.size(col), y + v.size(row)};
}

bool StringGrid::mouseToCell(int x, int y, int& col, int& row) const
{
    col = horz().at(x);
    row = vert().at(y);
    // If either axis misses, both outputs become -1.
    if (col < 0 || row < 0) {
        col = row = -1;
        return false;
    }
    return true;
}

void StringGrid::changed()
{
    // Fewer rows, smaller sizes or larger fixed counts can lower maxFirst, so every shape change
    // re-clamps the scroll position here before the bars are synced and the grid is repainted.
    topRow_ = std::clamp(topRow_, fixedRows_, vert().maxFirst());
    leftCol_ = std::clamp(leftCol_, fixedCols_, horz().maxFirst());
    if (view_)
        view_->syncScrollBars();
    invalidate();
}

} // namespace platform
