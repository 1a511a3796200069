/*
 * Turns the outcome of a guide-bar grid edit into its message, builds bar labels and the needle
 * caption, sizes the grids and applies the threading shift and manual needle repeat entries.
 * GridEditMessage takes table entries through GridEditMessageNumber and handles OutOfBound itself
 * with a fixed text.
 */
#include "lapping/GuideBarRules.h"

#include "platform/sys/Convert.h"

#include <algorithm>
#include <climits>

bool GridEditResult::Refused() const
{
    switch (Status) {
    case GridEditStatus::NotAWholeNumber:
    case GridEditStatus::BadRepeatCount:
    case GridEditStatus::RowWithoutRun:
    case GridEditStatus::OutOfBound:
        return true;
    case GridEditStatus::Done:
    case GridEditStatus::Ignored:
    case GridEditStatus::NoEntry:
        break;
    }
    return false;
}

int GridEditMessageNumber(GridEditStatus status)
{
    switch (status) {
    case GridEditStatus::NotAWholeNumber:
        return 81;
    case GridEditStatus::BadRepeatCount:
        return 82;
    case GridEditStatus::RowWithoutRun:
        return 83;
    case GridEditStatus::Done:
    case GridEditStatus::Ignored:
    case GridEditStatus::NoEntry:
    case GridEditStatus::OutOfBound:
        break;
    }
    return 0;
}

std::string GridEditMessage(const GridEditResult& result, const TStringTable& messages)
{
    // OutOfBound shows a fixed text rather than a table entry, which is why its message number is
    // 0.
    if (result.Status == GridEditStatus::OutOfBound)
        return kOutOfBoundMessage;
    const int number = GridEditMessageNumber(result.Status);
    if (number == 0)
        return {};
    const std::string text = StringTableText(messages, number);
    if (result.Status == GridEditStatus::RowWithoutRun)
        return '[' + std::to_string(result.Row) + text;
    return text;
}

std::string BarLabel(int barIndex, int barCount, std::int32_t layerMode)
{
    // Any nonzero mode counts as GB: with 4 bars, index 0 gives "GB 4" and index 3 gives "GB 1".
    if (layerMode != 0)
        return "GB " + std::to_string(barCount - barIndex);
    return "Layer " + std::to_string(barIndex + 1);
}

std::string CompleteNeedleCaption(const std::string& text, std::int32_t completeNeedles, int blanks)
{
    return text + std::string(static_cast<std::size_t>(std::max(blanks, 0)), ' ') + std::to_string(completeNeedles);
}

int GridRowCount(std::size_t items)
{
    // 21 items give 31 rows; the min keeps the added 10 from overflowing int.
    return items <= 20 ? 30 : static_cast<int>(std::min<std::size_t>(items, INT_MAX - 10)) + 10;
}

bool IsSetFlagText(const std::string& text)
{
    return text == "0" || text == "O" || text == "o";
}

bool ApplyThreadingShift(Kiv& bar, const std::string& text)
{
    if (text.empty())
        return false;
    // StrToInt runs before the assignment, so a throw leaves the shift as it was; "-5" stores 0.
    bar.ThreadingShift = std::max(platform::StrToInt(text), 0);
    return true;
}

GridEditResult ApplyManualNeedleRepeat(KivLayer& layer, const std::string& text)
{
    // Clamped before the bound check, so "0" or "-3" store 1; a refusal returns before any write.
    const std::int32_t repeat = std::max(platform::StrToInt(text), 1);
    if (repeat > kCompleteNeedleBound)
        return {GridEditStatus::OutOfBound};
    layer.NeedleRepeat = repeat;
    return {};
}
