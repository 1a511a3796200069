#pragma once
// One course of one needle column of the lapping chart: the loops around the
// first and last needle of the overlap, the line that joins their tops, and
// the underlap from where the previous course left the pen.
//
// Loops are circles of radius W / 4 around the needle centres. A course whose
// overlap runs toward smaller gaps (a >= b, to the right on the chart) enters
// from the left; the other direction is the mirror image. Every shape leaves
// the pen at a fixed point, so the next course's start shape draws the
// underlap from there. The loops of bars 1, 3 and 5 (0-based) are drawn one
// pixel further right and those of bars 2 and 3 one pixel lower, so that
// bars on the same needles stay apart.

#include "document/Kiv.h"
#include "lapping/ChartGeometry.h"

#include <cstdint>

enum class LoopShape {
    SideStart,  // the yarn comes up from the side
    BelowStart, // the yarn comes from below and wraps round the entry side
    LevelStart, // the yarn comes in level with the needle centre
    OpenEnd,    // leaves on the far side: the lap is open
    NearEnd,    // wraps on round the needle to the side it came from
    FarEnd,     // wraps round and leaves below, toward the next course's start
};

// The start shape of a course: level for course 0 and whenever the previous
// course's c equals a; otherwise side when the previous course's b lies on
// the far side of a from the overlap (or on a), else below. The previous
// course of course j is course j - 1 taken modulo the course count.
LoopShape CourseStartShape(const Kiv& bar, const ChainLink& link, int course);
// The end shape: open when b = c, near when the next course's a equals c,
// far otherwise.
LoopShape CourseEndShape(const Kiv& bar, const ChainLink& link, int course);

// Draws a loop shape around the needle centre (x, y) with radius r. towardRight
// is true for an overlap that runs toward smaller gaps. lineIn says whether the
// shape's first point is reached by a line (the underlap) or by a pen move.
// The pen is left at the shape's exit point. x is a chart x; the picture's
// left edge lies at chart x originX.
void DrawLoopShape(DrawContext& dc, LoopShape shape, bool towardRight, std::int64_t x, std::int64_t y, double r,
                   bool lineIn, std::int64_t originX = 0);

// Draws one course of needle column `column` in the current pen. While the
// bar's first-course flag is set the pen first moves to the course's start and
// the start shape begins with a move; the start shape clears the flag.
void DrawCourseLap(Kiv& bar, DrawContext& dc, const ChainLink& link, int xBit, int yBit, const ChartGeometry& chart,
                   int course, std::int64_t column);
