#include "ELTextFuzz.h"

#include "lapping/TricotELData.h"
#include "platform/sys/Convert.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Counts the count messages, so that a result whose counts were corrected to
// 2500 is not held to the codes it was read from.
class CountingNotice : public IRepeatNotice {
public:
    CountingNotice() { SetRepeatNotice(this); }
    ~CountingNotice() override { SetRepeatNotice(nullptr); }
    CountingNotice(const CountingNotice&) = delete;
    CountingNotice& operator=(const CountingNotice&) = delete;
    void ShowNotice(const std::string&, const std::string&) override { ++shown; }
    int shown = 0;
};

void Require(bool holds)
{
    if (!holds)
        std::abort();
}

// The codes the units stand for, each unit's codes as often as its count.
std::vector<UnitCode> Flattened(const TricotELData& data)
{
    std::vector<UnitCode> codes;
    for (const ArrayUnitRepeat& unit : data.Units)
        for (std::int32_t r = 0; r < unit.Repeat; ++r)
            codes.insert(codes.end(), unit.Codes.Codes.begin(), unit.Codes.Codes.end());
    return codes;
}

bool SameUnits(const TricotELData& a, const TricotELData& b)
{
    if (a.Units.size() != b.Units.size())
        return false;
    for (std::size_t i = 0; i < a.Units.size(); ++i)
        if (a.Units[i].Codes.Codes != b.Units[i].Codes.Codes || a.Units[i].Repeat != b.Units[i].Repeat)
            return false;
    return true;
}

// Units read from a text lie inside it, in order, from a "(" on, with counts
// from 1 to 2500.
void CheckReadUnits(const TricotELData& data, const std::string& text)
{
    std::int32_t after = 0;
    for (const ArrayUnitRepeat& unit : data.Units) {
        Require(unit.Repeat >= 1 && unit.Repeat <= kMaxUnitRepeat);
        Require(unit.Start >= after && unit.Start < unit.End
                && static_cast<std::size_t>(unit.End) <= text.size() && text[std::size_t(unit.Start)] == '(');
        after = unit.End;
    }
}

// The search's units follow at once from the codes they were found in.
void CheckSearch(const std::string& flat, std::size_t codeCount)
{
    CountingNotice notice;
    const TricotELData found = FindELRepeats(flat);
    Require(found.TotalCourses() <= kMaxELCourses);
    for (const ArrayUnitRepeat& unit : found.Units)
        Require(unit.Start == -1 && unit.End == -1 && unit.Repeat >= 1 && unit.Codes.Count() >= 1);
    if (notice.shown == 0)
        Require(Flattened(found) == ParseUnitCodes(flat) && found.TotalCourses() == std::int64_t(codeCount));
}

void RunNotation(const std::string& text)
{
    TricotELData data;
    try {
        data = ParseELText(text);
    } catch (const ELTooBig&) {
        Require(text.size() > kMaxELTextLength);
        return;
    }
    Require(text.size() <= kMaxELTextLength);
    CheckReadUnits(data, text);

    std::string flat;
    try {
        flat = ExpandELText(data);
    } catch (const ELTooBig&) {
        // Refused only beyond the course limit, or for units without codes
        // (each of their repetitions one space): within the limit, units with
        // codes expand to at most 5,000 codes of 21 characters and a space.
        bool empty = false;
        for (const ArrayUnitRepeat& unit : data.Units)
            empty = empty || unit.Codes.Count() == 0;
        Require(data.TotalCourses() > kMaxELCourses || empty);
        return;
    }
    Require(data.TotalCourses() <= kMaxELCourses && flat.size() <= kMaxELTextLength);
    // The expansion reads back as the codes the units stand for.
    const std::vector<UnitCode> codes = ParseUnitCodes(flat);
    Require(codes == Flattened(data));

    // Written back as EL text, the units read as they were.
    const std::string written = FormatELRepeats(data);
    if (written.size() <= kMaxELTextLength)
        Require(SameUnits(ParseELText(written), data));

    CheckSearch(flat, codes.size());
}

void RunRawMode(const std::string& text)
{
    try {
        std::size_t codeCount = 0;
        if (text.size() <= kMaxELTextLength)
            codeCount = ParseUnitCodes(text).size();
        CheckSearch(text, codeCount);
        Require(text.size() <= kMaxELTextLength && codeCount <= std::size_t(kMaxELCourses));
    } catch (const ELTooBig&) {
        Require(text.size() > kMaxELTextLength || ParseUnitCodes(text).size() > std::size_t(kMaxELCourses));
    }
}

} // namespace

void RunELTextInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A number beyond 32 bits is the conversion error: no result at all.
    try {
        RunNotation(text);
    } catch (const platform::EConvertError&) {
    }
    try {
        RunRawMode(text);
    } catch (const platform::EConvertError&) {
    }
}
