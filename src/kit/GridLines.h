#pragma once
// The grid of the picture views: lines on picture coordinates that are
// multiples of a gap, drawn at the view's zoom over an area whose first shown
// picture column (or row) is `origin`, so the grid stays on the same picture
// pixels whatever the scroll position.

#include "pictures/DrawContext.h"

#include <cstdint>

enum class GridAxis {
    Columns,         // vertical lines (x, 0)-(x, length) at x from the left
    Rows,            // horizontal lines (0, y)-(length, y) at y from the top
    RowsFromBottom,  // horizontal lines at y = extent - 1 - v, v counted from the bottom
};

// The spacing of grid lines in control pixels: gap x zoomIn / zoomOut.
double GridStep(double gap, std::int32_t zoomIn, std::int32_t zoomOut);

// Draws one family of lines with a solid 1-pixel pen in `color`, copying
// (R2_COPYPEN): the first line at (gap - r) x zoomIn / zoomOut control pixels,
// where r = origin - floor(origin / gap) x gap (0 when r is 0), then one every
// GridStep while below `extent`. A gap that gives no positive step draws
// nothing. The context's pen and mixing mode are put back afterwards.
void DrawGridLines(DrawContext& dc, TColor color, double gap, double origin, std::int32_t zoomIn,
                   std::int32_t zoomOut, std::int32_t extent, std::int32_t length, GridAxis axis);
