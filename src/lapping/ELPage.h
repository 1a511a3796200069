#pragma once
// The rules of the lapping editor's EL page: which bar a layer page stands
// for, the decoded text and total of a page, when Apply may write a page to
// its bar, the section slots of the six pages, and the memo's Repeat and
// Search commands.
//
// Page k (1 to 6) is bar index k - 1 in Layer numbering and bar count - k in
// GB numbering; the Mode 2 rows follow the same rule. Section slot j always
// holds the texts of bar index j.

#include "lapping/TricotELData.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

inline constexpr int kELPages = 6;

// The bar index of page (or Mode 2 row) k; negative when GB numbering has no
// bar for it.
std::int32_t PageBarIndex(std::int32_t page, bool gbNumbering, std::int32_t barCount);

// What a page shows beside its memo: the parse, the decoded text and the total.
struct ELLayerState {
    TricotELData Data;
    std::string Decoded;
    std::string Total;
};
// The memo's EL text read by ParseELText and expanded; in raw data mode the
// memo holds flat codes, which FindELRepeats writes as EL text. Throws
// platform::EConvertError for a number beyond 32 bits and ELTooBig for a text
// beyond the course limit (TricotELData.h).
ELLayerState RecalcLayerText(const std::string& memoText, bool rawDataMode);

// Apply (and a set applied flag) writes the decoded text to the page's bar
// only when that bar exists and the page's total equals the course count. The
// bar is checked first, so the empty total of a page without a bar is never
// read; any other total that is not a number throws platform::EConvertError,
// and the design stays unchanged.
bool ELApplyHolds(const std::string& totalText, std::int32_t courseCount, std::int32_t barIndex,
                  std::int32_t barCount);

// The three texts of one page as the design section stores them.
struct ELLayerTexts {
    std::string Text;     // the memo
    std::string Decoded;  // the decoded label
    std::string Total;    // the total label
    bool operator==(const ELLayerTexts&) const = default;
};
using ELLayerSet = std::array<ELLayerTexts, kELPages>;

// An emptied page: no text, no decoded text, the total "0".
ELLayerTexts ClearedELLayer();

// The section's slots: 5 up to section version 5, 6 from version 6.
std::int32_t ELSlotCount(std::int32_t sectionVersion);

// Pages (index k - 1) to slots. In GB numbering slot j below the bar count
// gets page bar count - j; the slots from the bar count up keep page j + 1.
ELLayerSet ELPagesToSlots(const ELLayerSet& pages, bool gbNumbering, std::int32_t barCount);

// Slots read from a section (the first `slotsHeld` of them) to pages. A page
// whose slot the section does not hold stays cleared; in GB numbering a page
// without a bar gets three empty texts. The memo text is the stored text as
// it is: setting it must not add a line to the memo, or every save and open
// would grow it by a line break.
ELLayerSet ELSlotsToPages(const ELLayerSet& slots, std::int32_t slotsHeld, bool gbNumbering,
                          std::int32_t barCount);

// "Repeat" is offered only when the caret is not inside a unit already.
bool RepeatOffered(const TricotELData& data, std::int32_t selStart);

// "Repeat": the selection wrapped into a unit, '(10 23) * 8'. None for the
// count 0; a count that is not an integer throws platform::EConvertError. The
// selection is kept within the text.
std::optional<std::string> WrapSelection(const std::string& text, std::size_t selStart, std::size_t selLength,
                                         const std::string& countText);

// "Search": the unit that holds a course, from its "(" to the last digit of
// its count. None when the course text is not an integer or no unit was read
// from a text.
struct TextSelection {
    std::int32_t Start = 0;
    std::int32_t Length = 0;
    bool operator==(const TextSelection&) const = default;
};
std::optional<TextSelection> SelectCourse(const TricotELData& data, const std::string& courseText);
