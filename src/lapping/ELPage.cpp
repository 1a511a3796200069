/*
 * Maps the EL editor's six layer pages to bars and section slots, recomputes a page's decoded text
 * and total, and decides Apply, Repeat and Search. RecalcLayerText produces the Total text that
 * ELApplyHolds later compares with the design's course count. ELPagesToSlots and ELSlotsToPages
 * use one mapping in opposite directions (page k and slot bar count - k in GB numbering), so slots
 * written by one are read by the other onto the same page for every page that has a bar.
 */
#include "lapping/ELPage.h"

#include "platform/sys/Convert.h"

#include <algorithm>
#include <charconv>

namespace {

std::int32_t ClampBars(std::int32_t barCount)
{
    // Keeps the slot loops inside the six-entry arrays even for a bar count above six or below
    // zero.
    return std::clamp(barCount, 0, kELPages);
}

} // namespace

std::int32_t PageBarIndex(std::int32_t page, bool gbNumbering, std::int32_t barCount)
{
    // With 4 bars in GB numbering, page 1 is bar 3 and page 5 is -1; in Layer numbering page 1 is
    // bar 0.
    return gbNumbering ? barCount - page : page - 1;
}

ELLayerState RecalcLayerText(const std::string& memoText, bool rawDataMode)
{
    ELLayerState state;
    if (rawDataMode) {
        state.Data = FindELRepeats(memoText);
        state.Decoded = FormatELRepeats(state.Data);
    } else {
        state.Data = ParseELText(memoText);
        state.Decoded = ExpandELText(state.Data);
    }
    state.Total = std::to_string(state.Data.TotalCourses());
    return state;
}

bool ELApplyHolds(const std::string& totalText, std::int32_t courseCount, std::int32_t barIndex,
                  std::int32_t barCount)
{
    if (barIndex < 0 || barIndex >= barCount)
        return false;
    // A total is written as decimal digits and may pass 32 bits; only a text
    // that is no number at all takes the conversion error.
    const bool digits = !totalText.empty()
        && std::all_of(totalText.begin(), totalText.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Digit-only text goes through from_chars into 64 bits, so a total such as 5000000000 fails to
    // match instead of throwing; a text too long even for 64 bits yields an error code and false.
    if (digits) {
        std::uint64_t total = 0;
        const auto [end, ec] = std::from_chars(totalText.data(), totalText.data() + totalText.size(), total);
        // max keeps a negative count from wrapping to a huge unsigned value, and the separate test
        // refuses it, so count -1 never matches total "0".
        return ec == std::errc() && total == static_cast<std::uint64_t>(std::max(courseCount, 0))
            && courseCount >= 0;
    }
    // Signs, blanks or letters reach StrToInt, which decides whether the text is a number at all.
    return platform::StrToInt(totalText) == courseCount;
}

ELLayerTexts ClearedELLayer()
{
    return {"", "", "0"};
}

std::int32_t ELSlotCount(std::int32_t sectionVersion)
{
    return sectionVersion <= 5 ? 5 : kELPages;
}

ELLayerSet ELPagesToSlots(const ELLayerSet& pages, bool gbNumbering, std::int32_t barCount)
{
    if (!gbNumbering)
        return pages;
    const std::int32_t bars = ClampBars(barCount);
    ELLayerSet slots = pages;
    // With 4 bars, slot 0 takes page 4 and slot 3 takes page 1; slots 4 and 5 keep pages 5 and 6
    // from the copy.
    for (std::int32_t j = 0; j < bars; ++j)
        slots[static_cast<std::size_t>(j)] = pages[static_cast<std::size_t>(bars - j - 1)];
    return slots;
}

ELLayerSet ELSlotsToPages(const ELLayerSet& slots, std::int32_t slotsHeld, bool gbNumbering,
                          std::int32_t barCount)
{
    const std::int32_t held = std::clamp(slotsHeld, 0, kELPages);
    const std::int32_t bars = ClampBars(barCount);
    ELLayerSet pages;
    for (std::int32_t k = 1; k <= kELPages; ++k) {
        ELLayerTexts& page = pages[static_cast<std::size_t>(k - 1)];
        // GB numbering with 4 bars: page 1 reads slot 3, page 4 reads slot 0, and page 5 gets slot
        // -1 and so empty texts; a slot at or past held, such as slot 5 of a five-slot section,
        // leaves its page cleared.
        const std::int32_t slot = gbNumbering ? bars - k : k - 1;
        if (slot < 0)
            page = {};
        else if (slot < held)
            page = slots[static_cast<std::size_t>(slot)];
        else
            page = ClearedELLayer();
    }
    return pages;
}

bool RepeatOffered(const TricotELData& data, std::int32_t selStart)
{
    std::int32_t start = 0;
    std::int32_t end = 0;
    // Only the found flag matters; the unit's bounds are discarded.
    return !data.FindUnitAt(selStart, start, end);
}

std::optional<std::string> WrapSelection(const std::string& text, std::size_t selStart, std::size_t selLength,
                                         const std::string& countText)
{
    const std::int32_t n = platform::StrToInt(countText);
    if (n == 0)
        return std::nullopt;
    // Both values are clamped so substr never runs past the text: "10 23 45" with selection 0 and
    // length 5 and count "8" gives "(10 23) * 8 45".
    const std::size_t start = std::min(selStart, text.size());
    const std::size_t length = std::min(selLength, text.size() - start);
    return text.substr(0, start) + "(" + text.substr(start, length) + ") * " + std::to_string(n)
        + text.substr(start + length);
}

std::optional<TextSelection> SelectCourse(const TricotELData& data, const std::string& courseText)
{
    const std::optional<std::int32_t> course = platform::TryStrToInt(courseText);
    if (!course)
        return std::nullopt;
    const std::int32_t start = data.UnitStartOfCourse(*course);
    const std::int32_t end = data.UnitEndOfCourse(*course);
    // A negative start or an end before the start yields no selection.
    if (start < 0 || end < start)
        return std::nullopt;
    return TextSelection {start, end - start};
}
