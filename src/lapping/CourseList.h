#pragma once
// The edits of the guide-bar window's course grid on one bar's per-course
// values (the CourseState2 records and the raise and force flags), and the
// texts the grid shows.
//
// Courses are numbered from 1: course k is the bar's k-th chain link, record
// and flags, and grid row k shows it. The bar shows as many courses as it has
// chain links; a course that lacks the record or flag an edit works on is
// skipped by it. A selection is the rows from `top` to `bottom`.

#include "document/Kiv.h"
#include "lapping/GuideBarRules.h"

#include <cstdint>
#include <string>

// The items of the course page's data combo box, in their order.
enum class CourseField { MmPerRack = 0, RunInRatio = 1, Raise = 2, Force = 3 };

// The text of a cell: the header row's ("mm/RACK" over column 1, the others
// entries 5, 20, 25, 17 and 19 of the `Guide Bar` table); then per course its
// number, the applied and the default mm per rack and the run-in ratio with
// "%" ("-" for all three while the bar has not one record per chain link),
// and "O" or "X" for the raise and force flags. Rows past the last course
// are empty.
std::string CourseCellText(const Kiv& bar, int column, int row, const TStringTable& guideBarTexts);
// What the in-cell editor opens with: the applied mm per rack (column 1) or
// the run-in ratio (column 3) of the row's course; empty otherwise.
std::string CourseCellEditText(const Kiv& bar, int column, int row);
// The hint over column 1 or 2: the mean of the applied or default mm per rack
// of all records, truncated (0 without records); empty over other columns.
std::string CourseCellHint(const Kiv& bar, int column);

// Enter goes to the range when both range fields hold text.
bool IsCourseRangeEntry(const std::string& startText, const std::string& endText);

// Enter with a range: the bounds are whole numbers (otherwise
// platform::EConvertError, nothing changed), clamped to 0 .. courseCount; the
// field `item` (a CourseField) of every course from the start to the end gets
// the value. When some course is to be set, an empty value is Ignored; a
// value that is not a whole number throws platform::EConvertError for mm per
// rack and is NotAWholeNumber for the run-in ratio; negative numbers count 0;
// a flag follows IsSetFlagText. A range that reaches no course is Done with
// nothing changed.
GridEditResult EnterCourseRange(Kiv& bar, std::int32_t courseCount, const std::string& startText,
                                const std::string& endText, int item, const std::string& value);

// Enter without a range, by the grid's column: 1 (applied mm per rack) and 3
// (run-in ratio) take a whole number (an empty text is Ignored, another
// non-number NotAWholeNumber; negative counts 0), 4 (raise) and 5 (force) a
// flag text (an empty text is Ignored), each for every selected course; other
// columns are NoEntry.
GridEditResult EnterCourseCells(Kiv& bar, int column, int top, int bottom, const std::string& value);

// A left click on column 4 (raise) or 5 (force): on a course it toggles the
// course's flag; on the header it clears the flag in every course when any
// has it, and otherwise sets it in every course whose chain link has a = b.
// Anything else is Ignored.
GridEditResult ClickCourseCell(Kiv& bar, int column, int row);

// Default: every record's applied mm per rack becomes its default.
void ApplyDefaultMmPerRack(Kiv& bar);
