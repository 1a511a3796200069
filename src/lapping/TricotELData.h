#pragma once
// The EL notation of one bar's lapping: a sum of repeated units,
// '(10 23) * 8 + (10 12) * 4'. Reading drops what does not fit the grammar
// without a message; only a count outside 1 to 2500 is reported (through the
// repeat notice) and a number beyond 32 bits throws platform::EConvertError,
// in which case no result is produced.
//
// Text positions are indexes into the text as given; the memo adapter hands
// over its text with a line break as CR LF, so they match its selection.

#include "document/DocumentLimits.h"
#include "lapping/ArrayUnitRepeat.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// No design holds more than 5,000 courses, so no text that describes one
// needs to be long: one course as a unit of its own, with the widest code
// the notation writes, is '(-2147483648,-2147483648) * 1 + ' (1 + 23 + 4 + 1
// + 3 = 32 characters), and 5,000 of them take 160,000. A flat code text
// ('-2147483648,-2147483648 ', 24 characters a course) is shorter still.
// Longer texts, and texts whose units add up to more courses or to a longer
// expansion, are refused before anything grows with them.
inline constexpr std::int64_t kMaxELCourses = kMaxCourseCount;
inline constexpr std::size_t kMaxELTextLength = std::size_t(kMaxCourseCount) * 32;

// The notice shown for a refused text, with the caption of the count notice.
inline constexpr const char* kELTooBigText = "Too big number! The EL text is beyond 5000 courses";

// Thrown for a text the notation refuses by those limits; nothing was built.
class ELTooBig : public std::length_error {
public:
    ELTooBig() : std::length_error(kELTooBigText) {}
};

class TricotELData {
public:
    void AddUnit(CodeArray codes, std::int32_t repeat);
    void AddUnitText(const std::string& text, std::int32_t repeat, std::int32_t start, std::int32_t end);

    // The sum over the units of their code count times their count.
    std::int64_t TotalCourses() const;

    // The first unit whose text runs over `position` (from its "(" to the
    // index just after its count); false when there is none.
    bool FindUnitAt(std::int32_t position, std::int32_t& start, std::int32_t& end) const;
    // The text start (end) of the unit that holds a course, counted from 1: the
    // first unit whose running course total reaches the course, so a course of
    // 0 or less gives the first unit and one beyond the total the last unit.
    // -1 without units.
    std::int32_t UnitStartOfCourse(std::int64_t course) const;
    std::int32_t UnitEndOfCourse(std::int64_t course) const;

    std::vector<ArrayUnitRepeat> Units;

private:
    const ArrayUnitRepeat* UnitOfCourse(std::int64_t course) const;
};

// Reads an EL text; a text longer than kMaxELTextLength throws ELTooBig
// before it is read. A unit needs "(", ")", "*" and a count; a "+" before the
// count has begun drops the unit, and everything after "*" up to the next "+"
// that is not a digit is skipped, so the digits of a following unit that lacks
// its "+" join the count.
TricotELData ParseELText(const std::string& text);

// The flat code text: each unit's codes repeated by its count, everything
// joined by single spaces ('10 23 10 23 12'). Units of more than 5,000
// courses in all, or an expansion longer than kMaxELTextLength (units without
// codes expand to spaces alone), throw ELTooBig before anything is expanded.
std::string ExpandELText(const TricotELData& data);

// The EL text of the units: '(10 23) * 8 + (12) * 1'.
std::string FormatELRepeats(const TricotELData& data);

// The units that repeat at once in a flat code text, read left to right: at
// each code the shortest unit that follows itself at least once is taken with
// all its complete repetitions; a code that starts no such unit stands alone
// with the count 1. Units carry the positions -1. A text longer than
// kMaxELTextLength, or of more than 5,000 codes (each is a course), throws
// ELTooBig before the search starts.
TricotELData FindELRepeats(const std::string& flatText);
