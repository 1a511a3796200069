/*
 * Reads and edits one bar's per-course values for the course grid: the CourseState2 records behind
 * columns 1 to 3 and the raise and force flag lists behind columns 4 and 5. Lookups go through
 * courseOf and writes through setCourses, both 1-based and bounded by the list they touch, so a
 * list shorter than the chain-link count is skipped rather than indexed past. Numbers typed in go
 * through readValue or platform::StrToInt, and negative ones become 0 before they are stored.
 */
#include "lapping/CourseList.h"

#include "platform/sys/Convert.h"

#include <algorithm>
#include <vector>

namespace {

int sizeOf(const auto& list)
{
    return static_cast<int>(list.size());
}

// The raise flags for column 4, the force flags for column 5.
template <class Bar>
auto flagsOfColumn(Bar& bar, int column) -> decltype(&bar.RaiseFlags)
{
    // A template so a const bar yields a pointer to const flags and a mutable bar a mutable one;
    // any column but 4 and 5 gives null, which callers treat as no flag column.
    if (column == 4)
        return &bar.RaiseFlags;
    if (column == 5)
        return &bar.ForceFlags;
    return nullptr;
}

// Course k of a list, 1-based; none past its end.
template <class List>
auto* courseOf(List& list, int course)
{
    return course >= 1 && course <= sizeOf(list) ? &list[static_cast<std::size_t>(course - 1)] : nullptr;
}

// Sets courses first .. last of the per-course list that exist.
template <class List, class SetField>
void setCourses(List& list, int first, int last, SetField setField)
{
    // Clipped at both ends: first 0 and last 10 on a list of 4 set courses 1 to 4, and first >
    // last sets nothing.
    for (int k = std::max(first, 1); k <= std::min(last, sizeOf(list)); ++k)
        setField(list[static_cast<std::size_t>(k - 1)]);
}

// The value of a mm per rack or run-in ratio cell entry: empty is Ignored,
// any other text that is no whole number NotAWholeNumber.
GridEditStatus readValue(const std::string& text, std::int32_t& value)
{
    if (text.empty())
        return GridEditStatus::Ignored;
    const auto number = platform::TryStrToInt(text);
    if (!number)
        return GridEditStatus::NotAWholeNumber;
    // Negatives become 0, so '-5' stores 0; on Ignored or NotAWholeNumber the caller's value is
    // left untouched.
    value = std::max(*number, 0);
    return GridEditStatus::Done;
}

} // namespace

std::string CourseCellText(const Kiv& bar, int column, int row, const TStringTable& guideBarTexts)
{
    if (row == 0) {
        // Indexed by column; column 1's -1 is never read because its header is returned first.
        static constexpr int kHeaderEntries[] = {5, -1, 20, 25, 17, 19};
        if (column == 1)
            return "mm/RACK";
        if (column < 0 || column > 5)
            return {};
        return StringTableText(guideBarTexts, kHeaderEntries[column]);
    }
    if (row < 1 || row > bar.GetCourseCount())
        return {};
    if (column == 0)
        return std::to_string(row);
    if (column >= 1 && column <= 3) {
        const CourseState2* state = courseOf(bar.CourseStates, row);
        // The size check as well as the row check means a bar whose records and chain links differ
        // in number shows '-' in columns 1 to 3 of every course, not only the missing ones.
        if (bar.CourseStates.size() != bar.ChainLinks.size() || !state)
            return "-";
        if (column == 1)
            return std::to_string(state->MmPerRack);
        if (column == 2)
            return std::to_string(state->DefaultMmPerRack);
        return std::to_string(state->RunInRatio) + "%";
    }
    // Columns other than 4 and 5, and courses past the end of the flag list, give an empty cell
    // rather than 'O' or 'X'.
    const std::vector<std::uint8_t>* flags = flagsOfColumn(bar, column);
    const std::uint8_t* flag = flags ? courseOf(*flags, row) : nullptr;
    if (!flag)
        return {};
    return *flag ? "O" : "X";
}

std::string CourseCellEditText(const Kiv& bar, int column, int row)
{
    // Goes by the records alone, without the course count or the size check that CourseCellText
    // uses.
    const CourseState2* state = courseOf(bar.CourseStates, row);
    if (!state)
        return {};
    if (column == 1)
        return std::to_string(state->MmPerRack);
    if (column == 3)
        return std::to_string(state->RunInRatio);
    return {};
}

std::string CourseCellHint(const Kiv& bar, int column)
{
    if (column != 1 && column != 2)
        return {};
    std::int64_t sum = 0;
    for (const CourseState2& state : bar.CourseStates)
        sum += column == 1 ? state.MmPerRack : state.DefaultMmPerRack;
    const auto count = static_cast<std::int64_t>(bar.CourseStates.size());
    // Integer division truncates: records of 10, 10 and 11 give 31 / 3 = 10.
    return std::to_string(count == 0 ? 0 : sum / count);
}

bool IsCourseRangeEntry(const std::string& startText, const std::string& endText)
{
    return !startText.empty() && !endText.empty();
}

GridEditResult EnterCourseRange(Kiv& bar, std::int32_t courseCount, const std::string& startText,
                                const std::string& endText, int item, const std::string& value)
{
    const std::int32_t last = std::max(courseCount, 0);
    // With courseCount 5, bounds '0' and '9' clamp to 0 and 5, and setCourses then starts at
    // course 1.
    const std::int32_t start = std::clamp(platform::StrToInt(startText), 0, last);
    const std::int32_t end = std::clamp(platform::StrToInt(endText), 0, last);

    // The value is read only when some course has the field, so a range that
    // reaches none changes nothing whatever the value is.
    const auto reaches = [&](const auto& list) { return std::max(start, 1) <= std::min(end, sizeOf(list)); };
    switch (static_cast<CourseField>(item)) {
    case CourseField::MmPerRack: {
        if (!reaches(bar.CourseStates))
            return {};
        if (value.empty())
            return {GridEditStatus::Ignored};
        // Unlike the run-in ratio, StrToInt is used directly, so a non-number throws here before
        // any record is touched.
        const std::int32_t mm = std::max(platform::StrToInt(value), 0);
        setCourses(bar.CourseStates, start, end, [mm](CourseState2& state) { state.MmPerRack = mm; });
        return {};
    }
    case CourseField::RunInRatio: {
        if (!reaches(bar.CourseStates))
            return {};
        std::int32_t ratio = 0;
        const GridEditStatus status = readValue(value, ratio);
        if (status != GridEditStatus::Done)
            return {status};
        setCourses(bar.CourseStates, start, end, [ratio](CourseState2& state) { state.RunInRatio = ratio; });
        return {};
    }
    case CourseField::Raise:
    case CourseField::Force: {
        std::vector<std::uint8_t>& flags = item == static_cast<int>(CourseField::Raise) ? bar.RaiseFlags
                                                                                         : bar.ForceFlags;
        if (!reaches(flags))
            return {};
        if (value.empty())
            return {GridEditStatus::Ignored};
        const std::uint8_t flag = IsSetFlagText(value) ? 1 : 0;
        setCourses(flags, start, end, [flag](std::uint8_t& f) { f = flag; });
        return {};
    }
    }
    return {};
}

GridEditResult EnterCourseCells(Kiv& bar, int column, int top, int bottom, const std::string& value)
{
    // The value is read before the selection is looked at, so an empty or bad number is reported
    // even when top to bottom reaches no record, unlike EnterCourseRange.
    if (column == 1 || column == 3) {
        std::int32_t number = 0;
        const GridEditStatus status = readValue(value, number);
        if (status != GridEditStatus::Done)
            return {status};
        setCourses(bar.CourseStates, top, bottom, [column, number](CourseState2& state) {
            (column == 1 ? state.MmPerRack : state.RunInRatio) = number;
        });
        return {};
    }
    if (std::vector<std::uint8_t>* flags = flagsOfColumn(bar, column)) {
        if (value.empty())
            return {GridEditStatus::Ignored};
        const std::uint8_t flag = IsSetFlagText(value) ? 1 : 0;
        setCourses(*flags, top, bottom, [flag](std::uint8_t& f) { f = flag; });
        return {};
    }
    return {GridEditStatus::NoEntry};
}

GridEditResult ClickCourseCell(Kiv& bar, int column, int row)
{
    std::vector<std::uint8_t>* flags = flagsOfColumn(bar, column);
    if (!flags)
        return {GridEditStatus::Ignored};
    if (row == 0) {
        // Taken once before the loop, so flags cleared early in the loop do not change the outcome
        // for later courses.
        const bool anySet = std::any_of(flags->begin(), flags->end(), [](std::uint8_t f) { return f != 0; });
        for (int k = 1; k <= sizeOf(*flags); ++k) {
            // A course that has a flag but no chain link is cleared rather than set; only courses
            // the flag list holds are visited.
            const ChainLink* link = courseOf(bar.ChainLinks, k);
            (*flags)[static_cast<std::size_t>(k - 1)] = !anySet && link && link->a == link->b ? 1 : 0;
        }
        return {};
    }
    // Row 0 is handled above; negative rows and rows past the flag list are Ignored.
    std::uint8_t* flag = courseOf(*flags, row);
    if (!flag)
        return {GridEditStatus::Ignored};
    *flag = *flag ? 0 : 1;
    return {};
}

void ApplyDefaultMmPerRack(Kiv& bar)
{
    for (CourseState2& state : bar.CourseStates)
        state.MmPerRack = state.DefaultMmPerRack;
}
