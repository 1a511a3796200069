/*
 * Holds the one program-wide repeat notice and builds units whose count always goes through
 * SetRepeat, so construction keeps the same count rule as a later change.
 */
#include "lapping/ArrayUnitRepeat.h"

namespace {
IRepeatNotice* g_notice = nullptr;
}

IRepeatNotice* RepeatNotice()
{
    return g_notice;
}

void SetRepeatNotice(IRepeatNotice* notice)
{
    g_notice = notice;
}

ArrayUnitRepeat::ArrayUnitRepeat(CodeArray codes, std::int32_t repeat, std::int32_t start, std::int32_t end)
    : Codes(std::move(codes)), Start(start), End(end)
{
    SetRepeat(repeat);
}

ArrayUnitRepeat::ArrayUnitRepeat(const std::string& text, std::int32_t repeat, std::int32_t start,
                                 std::int32_t end)
    : ArrayUnitRepeat(CodeArray(text), repeat, start, end)
{
}

void ArrayUnitRepeat::SetRepeat(std::int32_t value)
{
    if (value >= 1 && value <= kMaxUnitRepeat) {
        Repeat = value;
        return;
    }
    // Any count outside 1 to 2500, 0 or -5 as well as 3000, ends as 2500, shown or not.
    if (IRepeatNotice* notice = RepeatNotice())
        notice->ShowNotice(kTooBigNumberText, kTooBigNumberCaption);
    Repeat = kMaxUnitRepeat;
}
