#pragma once
// A grid of text cells: fixed rows and columns as headers, column widths and
// row heights, a current cell and a rectangular selection, cells drawn by the
// window through a draw-cell event, and an editor laid over the current cell.
//
// The grid paints every cell into a picture through a canvas and then shows
// that picture, so it is always double-buffered. A draw-cell handler draws
// with canvas(), which exists while the grid paints: the cell rectangle it
// gets is in the grid's client coordinates, right and bottom excluded.
//
// Scrolling is by whole rows and columns (topRow, leftCol); scroll bars are
// shown only as setScrollBars asks. The mouse wheel scrolls over the cells as
// over the bars, unless the grid has a wheel handler. Moving the current
// cell, by the user or the program, keeps it in view and runs the click
// handler, as the class library's grid did. Key handlers hear a key first,
// also while the editor is open; what they leave moves the current cell or
// opens and closes the editor (Enter, F2, typing, Escape).

#include "pictures/Canvas.h"
#include "platform/ui/Control.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A rectangle of cells, its corners included.
struct GridRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool contains(int col, int row) const { return col >= Left && col <= Right && row >= Top && row <= Bottom; }
    bool operator==(const GridRect&) const = default;
};

struct GridDrawState {
    bool selected = false;
    bool focused = false;  // the current cell of a grid that has the focus
    bool fixed = false;
};

struct GridOptions {
    bool fixedVertLine = true, fixedHorzLine = true;  // lines between fixed cells
    bool vertLine = true, horzLine = true;            // lines between the other cells
    bool rangeSelect = false;                         // drag or Shift selects a rectangle
    bool drawFocusSelected = false;                   // the current cell drawn as selected
    bool rowSelect = false;                           // whole rows are selected
    bool editing = false;                             // Enter, F2 or typing opens the editor
    bool alwaysShowEditor = false;
    bool colSizing = false;                           // a column's right line in the fixed rows can be dragged
};

class StringGrid : public Control {
public:
    enum class ScrollBars { None, Horizontal, Vertical, Both };

    explicit StringGrid(Control* parent);
    ~StringGrid() override;

    // Shape. Counts below the fixed counts plus one are raised to them. A
    // new fixed count scrolls its axis back to the first scrolled cell and
    // makes that the current one.
    void setColCount(int count);
    int colCount() const { return colCount_; }
    void setRowCount(int count);
    int rowCount() const { return rowCount_; }
    void setFixedCols(int count);
    int fixedCols() const { return fixedCols_; }
    void setFixedRows(int count);
    int fixedRows() const { return fixedRows_; }
    // Defaults apply to every column or row (set ones included).
    void setDefaultColWidth(int width);
    int defaultColWidth() const { return defaultColWidth_; }
    void setDefaultRowHeight(int height);
    int defaultRowHeight() const { return defaultRowHeight_; }
    void setColWidth(int col, int width);
    int colWidth(int col) const;
    void setRowHeight(int row, int height);
    int rowHeight(int row) const;
    void setGridLineWidth(int width);
    int gridLineWidth() const { return lineWidth_; }
    void setOptions(const GridOptions& options);
    const GridOptions& options() const { return options_; }
    void setScrollBars(ScrollBars bars);
    // Colours of the fixed cells and of the others (system colours allowed).
    void setFixedColor(Color color);
    // With default drawing the grid fills each cell and writes its text
    // before the draw-cell handler runs; without, the handler does it all.
    void setDefaultDrawing(bool on);

    // Cells.
    std::string cell(int col, int row) const;
    void setCell(int col, int row, const std::string& text);

    // The current cell and the selection.
    int col() const { return col_; }
    int row() const { return row_; }
    // Moves the current cell (the selection becomes that cell).
    void setCol(int col);
    void setRow(int row);
    GridRect selection() const;
    // Selects a rectangle; the current cell becomes its bottom-right corner.
    void setSelection(const GridRect& rect);

    // Scrolling and geometry.
    int topRow() const { return topRow_; }
    void setTopRow(int row);
    int leftCol() const { return leftCol_; }
    void setLeftCol(int col);
    // Rows and columns wholly in view, fixed ones not counted.
    int visibleRowCount() const;
    int visibleColCount() const;
    // The cell's rectangle in client coordinates; empty when it is out of view.
    TRect cellRect(int col, int row) const;
    // The cell under a client point; false (and -1, -1) when there is none.
    bool mouseToCell(int x, int y, int& col, int& row) const;
    // With column sizing on: the column whose right line (within 3 pixels)
    // lies under a client point in the fixed rows, else -1.
    int sizingColumnAt(int x, int y) const;
    // Sends a left-button drag from one client point to another (tests).
    void userDrag(int x0, int y0, int x1, int y1);

    // The editor over the current cell.
    void showEditor();
    void hideEditor();
    bool editorMode() const;
    // The text typed into the editor so far (the cell holds it already).
    std::function<void(int col, int row, const std::string& text)> onSetEditText;

    // Drawing.
    std::function<void(int col, int row, const TRect& rect, const GridDrawState& state)> onDrawCell;
    // The canvas of the paint under way; null between paints.
    TCanvas* canvas();

    // As the user does it (tests): a click on a point (Shift extends a
    // range), a key to the grid or to its open editor. A drag is
    // simulateDrag from the grid to itself.
    void userPress(int x, int y, bool shift = false);
    void userKey(int virtualKey, bool shift = false);
    // Typing into the open editor (tests).
    void userType(const std::string& text);

    QWidget* childHost() const override;
    QWidget* eventWidget() const override;

protected:
    bool routesOwnKeys() const override { return true; }

private:
    friend class GridWidget;
    struct Axis;
    // The axes with the current client extent, or with a given one.
    Axis horz() const;
    Axis vert() const;
    Axis horz(int client) const;
    Axis vert(int client) const;
    // Moves the current cell; anchor too unless extending. Keeps it in view.
    void moveCurrent(int col, int row, bool moveAnchor, bool click);
    void clampInView();
    void changed();
    void paint(TCanvas& canvas, int width, int height);
    void drawLines(TCanvas& canvas, const Axis& h, const Axis& v) const;
    int gridClientWidth() const;
    int gridClientHeight() const;

    int colCount_ = 5, rowCount_ = 5, fixedCols_ = 1, fixedRows_ = 1;
    int defaultColWidth_ = 64, defaultRowHeight_ = 24, lineWidth_ = 1;
    std::vector<int> colWidths_, rowHeights_;
    GridOptions options_;
    ScrollBars scrollBars_ = ScrollBars::Both;
    Color fixedColor_ = colors::BtnFace;
    bool defaultDrawing_ = true;
    std::map<std::pair<int, int>, std::string> cells_;
    int col_ = 1, row_ = 1, anchorCol_ = 1, anchorRow_ = 1;
    int topRow_ = 1, leftCol_ = 1;
    class GridWidget* view_ = nullptr;
};

} // namespace platform
