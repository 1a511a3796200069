#pragma once
// The edits of the guide-bar window's threading grid on one bar's runs, and
// the texts the grid shows. The window passes what the user did (the column,
// the selected rows, the text typed); these functions change the document and
// tell the window how the edit ended.
//
// Grid row r (r >= 1) shows run r - 1; row 0 is the header. A selection is
// the rows from `top` to `bottom`; rows below 1 are left out. A new run is
// the default WaleState (yarn 0, 1 needle, threaded, mark clear) with the
// entered field set.
//
// The complete needle count of the design with the new runs (the least
// common multiple of every bar's total) is held against kCompleteNeedleBound
// by two edits only: a typed needle count beyond it is refused (OutOfBound,
// the bar keeps its runs), and Repeat beyond it is carried out with
// BeyondBound set, so that the window warns. The yarn letter's appended runs,
// the mouse append, Add and Delete are not checked. What sizes itself by the
// count (the chart, the design view, the run-in optimisation, the
// simulation) refuses a size beyond its own budget, and the design file
// stores any threading. Delete may remove a bar's last run; every reader of
// the threading takes a threading without needles.

#include "document/KivLayer.h"
#include "lapping/GuideBarRules.h"

#include <cstddef>
#include <cstdint>
#include <string>

// 'A' for yarn 0, 'B' for 1, ... (26 gives '['); an index that leaves the
// printable characters is shown as "?".
std::string YarnLetter(std::int32_t yarnIndex);

// The yarn a letter names: of the first character, 'A' to 'Z' give 0 to 25,
// any other its code minus that of 'a' taken as an 8-bit signed difference
// (so 'a' to 'z' give 0 to 25); the result is clamped to the yarns there are
// (0 when there is none).
std::int32_t YarnIndexOfLetter(char letter, std::size_t yarnCount);

// The text of a cell: the header row's from the `Guide Bar` table (entries 2,
// 4, 14 and 10 over columns 1 to 4); then the row number, "In" or "Out", the
// needle count, the yarn letter and, for a threaded run, "O" or "X" for its
// mark. Rows without a run show only their number.
std::string ThreadingCellText(const Kiv& bar, int column, int row, const TStringTable& guideBarTexts);
// What the in-cell editor opens with: the needle count (column 2) or the
// yarn letter (column 3) of the row's run; empty otherwise.
std::string ThreadingCellEditText(const Kiv& bar, int column, int row);

// Enter in the threading entry fields, by the grid's column:
//   2: the needle count; a text that is not a whole number (an empty one
//      too) is NotAWholeNumber; a negative number counts 0;
//   3: the yarn letter; an empty text is Ignored;
//   4: the mark; an empty text is Ignored; no run is appended;
//   other columns: NoEntry.
// Columns 2 and 3 set the field of every selected run and append a new run
// for every selected row past the last run.
GridEditResult EnterThreadingCell(KivLayer& layer, int barIndex, int column, int top, int bottom,
                                  const std::string& text);

// A left click: column 1 on a run swaps In and Out; column 4 on a run toggles
// its mark (whether shown or not), on the first row without a run it appends
// a new run. Anything else is Ignored.
GridEditResult ClickThreadingCell(KivLayer& layer, int barIndex, int column, int row);

// Add: a new run before the run of `clickedRow`, or at the end for the first
// row without a run; Ignored for any other row.
GridEditResult AddRun(KivLayer& layer, int barIndex, int clickedRow);

// Delete: the runs of the selected rows, all or nothing: a selection that
// takes in a row without a run deletes nothing (Ignored).
GridEditResult DeleteRuns(KivLayer& layer, int barIndex, int top, int bottom);

// Repeat: the count must be a whole number from 1 to 100 (BadRepeatCount),
// every selected row must hold a run (RowWithoutRun with the first that does
// not); then count - 1 copies of the selected runs, in their order, are
// appended at the end of the list. Copies tells how many were appended;
// BeyondBound whether the complete needle count passed the bound.
GridEditResult RepeatRuns(KivLayer& layer, int barIndex, int top, int bottom, const std::string& countText);
