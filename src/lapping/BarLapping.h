#pragma once
// The lapping of one guide bar drawn into a chart: every needle column of its
// threading in the colour of the yarn that the threading puts there, course by
// course, the courses beyond the last repeating the lapping from the first.
//
// Black yarns are left out of the coloured drawing and drawn in a pass of
// their own with a white pen (on an inverted picture, so they come out black
// on top of everything); black is the transparent colour of the repeat tiles.
//
// Drawing into a picture skips the courses and needle columns that cannot
// reach it; the picture comes out the same as if every one had been drawn.
// A context without a picture (the recording one of the tests) gets every call.

#include "document/Kiv.h"
#include "document/Yarn.h"
#include "lapping/ChartGeometry.h"

#include <cstdint>

// Draws every needle column of the bar whose yarn is not black (one column,
// the first needle at the threading shift, when the bar is not in repeat
// view). Courses start at firstCoursePixel / H - 1 (at least 0) and end at the
// top of the rectangle. True when a column was left out because its yarn is
// black. A bar without chain links, with an empty threading, or a cell size
// below 1 draws nothing.
bool DrawBarLapping(Kiv& bar, DrawContext& dc, const YarnList& yarns, int firstCoursePixel, int xBit, int yBit, int H,
                    int W, const TRect& rect);
// The same for exactly the columns whose yarn is black, with a white pen.
void DrawBarBlackLapping(Kiv& bar, DrawContext& dc, const YarnList& yarns, int firstCoursePixel, int xBit, int yBit,
                         int H, int W, const TRect& rect);

// Both passes over a rectangle given in 64 bits (the strip of the repeat view).
bool DrawBarLapping(Kiv& bar, DrawContext& dc, const YarnList& yarns, int firstCoursePixel, int xBit, int yBit,
                    const ChartGeometry& chart, bool blackPass);
