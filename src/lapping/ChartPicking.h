#pragma once
// The mouse on the lapping chart and the edits of the chart's popup menu: a
// pixel turned into a chart cell, the chart's cursor and course selection
// kept in the layer, one course's overlap set by a click, a needle's threading
// flipped by a click in repeat view, and the region edits (repeat, left shift,
// invert) of the current bar over the selected courses.
//
// A chart cell is (column, course): column 0 is the rightmost needle cell and
// columns grow to the left; course 0 is the bottom row and courses grow
// upward. Column k is the needle cell between chart gaps k and k + 1; with the
// layer's half-step flag (set while Alt or Ctrl is held) a column is the
// nearest gap instead. For a bar, chart column k is lapping position k minus
// the bar's threading shift. x and y are chart pixels with the scroll
// positions added; the chart passes the rectangle {0, 0, chart width, full
// chart height}.
//
// The selection mode of the layer says what the region edits work on: 0 the
// courses between the two selection corners, 1 the whole bar, 2 nothing (the
// mouse is over a bar in repeat view).
//
// Positions have no bound of their own; the chart bounds what the user enters
// to plus or minus the needle number (`limit`), so that no edit can take a
// lapping where the chart cannot draw it. An edit whose result would leave the
// bound changes nothing and says so.

#include "document/KivLayer.h"
#include "pictures/GdiTypes.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

struct ChartCell {
    std::int32_t Column = 0;
    std::int32_t Course = 0;
    bool operator==(const ChartCell&) const = default;
};

// The modifier keys of a mouse event.
struct ChartModifiers {
    bool Shift = false;
    bool Alt = false;
    bool Ctrl = false;
};

// The keys of a click as the chart takes them: Ctrl+Shift is Alt (the window
// managers keep Alt+click to themselves), so it sets b and starts no
// selection.
ChartModifiers ChartClickModifiers(bool shift, bool alt, bool ctrl);

// How an edit ended.
enum class LapEdit {
    Done,        // the lapping changed (or was rewritten with the same values)
    Unchanged,   // nothing to do: wrong selection mode, a course outside the bar, a hidden bar
    OutOfBounds, // refused: a position would leave plus or minus the limit
};

inline constexpr std::int64_t kNoPositionLimit = std::numeric_limits<std::int32_t>::max();

// Whether every position lies within plus or minus `limit`.
bool PositionsWithin(std::int64_t a, std::int64_t b, std::int64_t limit);

// column := (right - x + h) / W, course := (bottom - y) / H, truncated toward
// zero, with h = half a cell when the layer's half-step flag is set (else 0).
// A cell size below 1 counts as 1.
ChartCell CellAtPoint(const KivLayer& layer, int x, int y, int W, int H, const TRect& rect);
// The same with h = half a cell always: the column is the nearest gap.
ChartCell GapAtPoint(const KivLayer& layer, int x, int y, int W, int H, const TRect& rect);

// The mouse moved over the chart. A hidden (or absent) bar: true, nothing
// changes. With Shift the selection becomes a range whose second corner
// follows the mouse; otherwise selection mode 2 over a bar in repeat view, 1
// over one in single-line view. True when the cursor was already on the
// cell; otherwise the cursor moves there and the result is false (the chart
// then moves its frame).
bool HoverChartCell(KivLayer& layer, int bar, ChartModifiers shift, int x, int y, int W, int H, const TRect& rect);

// A left click on the chart. A hidden (or absent) bar: true, nothing changes.
// With Shift a range selection starts at the cell (both corners). Otherwise
// the clicked course's overlap is set (SetLapAtCell) and the selection mode
// becomes 1. False when the bar is shown; `edit` (when given) tells how the
// lapping edit ended.
bool PickChartCell(KivLayer& layer, int bar, ChartModifiers shift, int x, int y, int W, int H, const TRect& rect,
                   std::int64_t limit = kNoPositionLimit, LapEdit* edit = nullptr);
// What PickChartCell would do to the lapping, without doing it: Unchanged
// for a Shift click, a hidden (or absent) bar or a course outside the bar.
LapEdit CheckPickChartCell(const KivLayer& layer, int bar, ChartModifiers shift, int x, int y, int W, int H,
                           const TRect& rect, std::int64_t limit);

// Sets the overlap of one course from a click on `column`; a course outside
// the bar changes nothing. pos := column - threading shift. With the half-step
// flag Ctrl sets a := pos, else Alt sets b := pos. Without it the click puts a
// one-needle overlap on needle pos and reverses its direction: a > b or a = b
// gives {pos, pos + 1}, a < b gives {pos + 1, pos}. Then every c of the bar
// is recomputed.
LapEdit SetLapAtCell(Kiv& bar, ChartModifiers shift, int column, std::uint8_t halfStep, int course,
                     std::int64_t limit = kNoPositionLimit);

// Stores the cursor cell.
void SetChartCursor(KivLayer& layer, int column, int course);

// In range mode, copies the selected courses y1..y2 (pattern length P) onto
// the n x P courses after them, up to the last course; n = 0 fills to the
// last course, a count below 0 copies nothing, and a count of more than the
// course count is the course count. A selection reaching past the last course
// changes nothing.
LapEdit RepeatLapping(KivLayer& layer, int bar, std::int64_t n);

// Adds offset to a, b and c of the selected courses (range mode) or of every
// course (cursor mode); mode 2 changes nothing. A positive offset moves the
// lapping to the left on the chart.
LapEdit ShiftLapping(KivLayer& layer, std::int64_t offset, int bar, std::int64_t limit = kNoPositionLimit);

// What ShiftLapping would do, without doing it.
LapEdit CheckShiftLapping(const KivLayer& layer, std::int64_t offset, int bar, std::int64_t limit);

// Mirrors the selected courses (range mode) or every course (cursor mode)
// within 0 to M, the largest of 0 and their a, b and c: each value v becomes
// M - v. Mode 2 changes nothing.
LapEdit InvertLapping(KivLayer& layer, int bar, std::int64_t limit = kNoPositionLimit);
// What InvertLapping would do, without doing it.
LapEdit CheckInvertLapping(const KivLayer& layer, int bar, std::int64_t limit);

// A click in repeat view flips the threading of the clicked needle: needle :=
// column - threading shift - min(a, b) of the clicked course (course modulo
// the course count), wrapped into the threading. A run of one needle flips its
// threaded flag; a longer run gives the needle a run of its own (yarn and mark
// copied, threaded flag flipped) before it, after it or in its middle. Equal
// neighbours are then merged (MergeEqualRuns). False, with nothing changed,
// when the bar has no chain links or its threading fewer than 2 needles.
bool ToggleThreadingAtCell(Kiv& bar, ChartCell cell);

// Walks the runs from the first: a run equal to the next one (yarn, threaded
// flag and mark) gives its needles to it; a run of 0 needles is deleted,
// except the last run.
void MergeEqualRuns(Kiv& bar);
