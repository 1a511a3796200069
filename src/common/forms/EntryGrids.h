#pragma once
// What the windows with an entry grid share (a grid of courses or runs with an
// entry field above it): the entry field's arrow keys move the grid's current
// cell, and the cells show their text centred, the header row in maroon.

#include "pictures/GdiTypes.h"

#include <string>

namespace platform {
class StringGrid;
} // namespace platform

// Left and Up move the current cell back, down to the first cell after the
// fixed ones; Right and Down move it on, up to the last cell; other keys do
// nothing.
void MoveCellByArrowKey(platform::StringGrid& grid, int key);

// Whether `text` reads as one figure: a number (digits, grouping commas and
// a decimal point, maybe signed) and a unit of a few characters without
// digits after it ("1,234.50", "-3", "85%").
bool ReadsAsFigure(const std::string& text);

// Draws `text` centred in the cell `rect` of `row` while the grid paints,
// clipped to the cell; row 0 (the header) in maroon. A figure wider than the
// cell is never clipped to some of its digits: it is set smaller, down to 7
// points, and shows as a run of "#" across the cell, at the cell's size,
// where it still does not fit. Nothing outside a paint.
void DrawCentredCellText(platform::StringGrid& grid, int row, const TRect& rect, const std::string& text);
