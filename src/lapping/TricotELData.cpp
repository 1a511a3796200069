/*
 * Keeps one bar's EL units and converts between the bracketed EL text, the units and the flat code
 * text. ParseELText builds the units from a text and records where each unit sits in that text.
 * FindUnitAt and the course lookups map a text position or a course back to a unit's span in the
 * text, which lets a caller select it. ExpandELText and FormatELRepeats write the units out again,
 * as flat codes or as EL text.
 */
#include "lapping/TricotELData.h"

#include "platform/sys/Convert.h"

#include <algorithm>

void TricotELData::AddUnit(CodeArray codes, std::int32_t repeat)
{
    // Units made from codes come from no text, so their positions are -1.
    Units.emplace_back(std::move(codes), repeat, -1, -1);
}

void TricotELData::AddUnitText(const std::string& text, std::int32_t repeat, std::int32_t start,
                               std::int32_t end)
{
    Units.emplace_back(text, repeat, start, end);
}

std::int64_t TricotELData::TotalCourses() const
{
    // Summed in 64 bits, so a code count times a repeat of up to 2500 stays exact.
    std::int64_t total = 0;
    for (const ArrayUnitRepeat& unit : Units)
        total += static_cast<std::int64_t>(unit.Codes.Count()) * unit.Repeat;
    return total;
}

bool TricotELData::FindUnitAt(std::int32_t position, std::int32_t& start, std::int32_t& end) const
{
    for (const ArrayUnitRepeat& unit : Units) {
        if (unit.Start <= position && unit.End >= position) {
            start = unit.Start;
            end = unit.End;
            return true;
        }
    }
    return false;
}

const ArrayUnitRepeat* TricotELData::UnitOfCourse(std::int64_t course) const
{
    // Worked case: units of 2 codes times 8 and 2 codes times 4 give running totals of 16 and 24.
    // Course 16 gives the first unit, 17 the second, and 30 falls through to the last unit.
    std::int64_t sum = 0;
    for (const ArrayUnitRepeat& unit : Units) {
        sum += static_cast<std::int64_t>(unit.Codes.Count()) * unit.Repeat;
        if (sum >= course)
            return &unit;
    }
    return Units.empty() ? nullptr : &Units.back();
}

std::int32_t TricotELData::UnitStartOfCourse(std::int64_t course) const
{
    const ArrayUnitRepeat* unit = UnitOfCourse(course);
    return unit ? unit->Start : -1;
}

std::int32_t TricotELData::UnitEndOfCourse(std::int64_t course) const
{
    const ArrayUnitRepeat* unit = UnitOfCourse(course);
    return unit ? unit->End : -1;
}

TricotELData ParseELText(const std::string& text)
{
    if (text.size() > kMaxELTextLength)
        throw ELTooBig();
    // State 0 between units, 1 inside the brackets, 2 after ")", 3 in the count.
    TricotELData data;
    int state = 0;
    std::string unit;
    std::string count;
    std::int32_t start = -1;
    std::int32_t end = -1;
    const std::size_t n = text.size();
    for (std::size_t p = 0; p < n; ++p) {
        const char c = text[p];
        // Outside the count, a '+' drops any unit in progress. Inside the count, the '+' is
        // handled in the default case so that the finished unit is added first.
        if (state != 3 && c == '+') {
            state = 0;
            continue;
        }
        switch (state) {
        case 0:
            if (c == '(') {
                state = 1;
                unit.clear();
                // Start is the index of '(' and end the index just after the count's last digit:
                // '(10 23) * 8' gives start 0 and end 11.
                start = static_cast<std::int32_t>(p);
            }
            break;
        case 1:
            if (c == ')')
                state = 2;
            else
                unit += c;
            break;
        case 2:
            if (c == '*') {
                state = 3;
                count.clear();
            }
            break;
        default:
            if (c == '+') {
                state = 0;
            } else if (c >= '0' && c <= '9') {
                count += c;
                end = static_cast<std::int32_t>(p + 1);
            }
            // A unit is added when a '+' closes its count or at the text's last character; a count
            // that never got a digit adds nothing.
            if ((state == 0 || p + 1 == n) && !count.empty()) {
                data.AddUnitText(unit, platform::StrToInt(count), start, end);
                count.clear();
            }
            break;
        }
    }
    return data;
}

std::string ExpandELText(const TricotELData& data)
{
    // The length of the expansion, worked out before any of it is made: each
    // repetition is the unit's text and one space before it (none before the
    // very first). Counts are at most 2500 and texts bounded, so the sums
    // cannot overflow. Each unit's text is formatted once, for both.
    std::vector<std::string> texts;
    texts.reserve(data.Units.size());
    std::int64_t length = 0;
    for (const ArrayUnitRepeat& unit : data.Units) {
        texts.push_back(unit.GetText());
        // Each repetition is counted as its text plus one separator. The expansion is therefore
        // length - 1: "10 23" repeated 2 times gives 12, and the expansion '10 23 10 23' is 11
        // characters.
        length += static_cast<std::int64_t>(unit.Repeat) * (static_cast<std::int64_t>(texts.back().size()) + 1);
    }
    // Both limits are checked before the string is reserved or filled. With no units, length - 1
    // is -1, which passes, and the reserve is 0.
    if (data.TotalCourses() > kMaxELCourses || length - 1 > static_cast<std::int64_t>(kMaxELTextLength))
        throw ELTooBig();
    std::string flat;
    flat.reserve(static_cast<std::size_t>(std::max<std::int64_t>(length - 1, 0)));
    bool first = true;
    for (std::size_t u = 0; u < data.Units.size(); ++u) {
        for (std::int32_t r = 0; r < data.Units[u].Repeat; ++r) {
            if (!first)
                flat += ' ';
            flat += texts[u];
            first = false;
        }
    }
    return flat;
}

std::string FormatELRepeats(const TricotELData& data)
{
    std::string text;
    for (const ArrayUnitRepeat& unit : data.Units) {
        // The separator goes only between units, so no units give an empty text.
        if (!text.empty())
            text += " + ";
        text.append(1, '(').append(unit.GetText()).append(") * ").append(std::to_string(unit.Repeat));
    }
    return text;
}
