/*
 * Carries out the threading grid's edits and cell texts on one bar's runs. Each entry point finds
 * its bar by index through barAt and maps grid row r to run r - 1 through holdsRun and runOfRow. A
 * typed needle count is applied to a copy of the runs, which is committed only while the layer's
 * automatic needle repeat stays within kCompleteNeedleBound. Every other edit changes the
 * threading in place. A finished edit returns an empty GridEditResult; every other outcome returns
 * a status.
 */
#include "lapping/ThreadingRuns.h"

#include "platform/sys/Convert.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using Runs = std::vector<WaleState>;

Kiv* barAt(KivLayer& layer, int barIndex)
{
    return barIndex >= 0 && static_cast<std::size_t>(barIndex) < layer.Bars.size()
               ? layer.Bars[static_cast<std::size_t>(barIndex)].get()
               : nullptr;
}

int runCount(const Kiv& bar)
{
    return static_cast<int>(bar.Threading.size());
}

bool holdsRun(const Kiv& bar, int row)
{
    return row >= 1 && row <= runCount(bar);
}

const WaleState* runOfRow(const Kiv& bar, int row)
{
    return holdsRun(bar, row) ? &bar.Threading[static_cast<std::size_t>(row - 1)] : nullptr;
}

bool beyondBound(const KivLayer& layer)
{
    return layer.AutomaticNeedleRepeat() > kCompleteNeedleBound;
}

// Makes `runs` the bar's threading when the design's complete needle count
// stays within the bound with them; otherwise the bar keeps its own.
GridEditResult commitRunsWithinBound(KivLayer& layer, Kiv& bar, Runs runs)
{
    // The first swap puts the new runs in place so AutomaticNeedleRepeat sees them; the second
    // swap restores the old ones, so a refused edit leaves the bar as it was.
    bar.Threading.swap(runs);
    if (beyondBound(layer)) {
        bar.Threading.swap(runs);
        return {GridEditStatus::OutOfBound};
    }
    return {};
}

// Sets a field of every selected run; each selected row past the last run
// appends a new run with the field set. Only a needle count is held within
// the bound.
template <class SetField>
GridEditResult setOverSelection(KivLayer& layer, Kiv& bar, int top, int bottom, bool withinBound,
                                SetField setField)
{
    // Works on a copy, so a refused needle count never touches the bar.
    Runs runs = bar.Threading;
    const int existing = runCount(bar);
    // The rows are consecutive, so each appended run lands at its row's index. With 3 runs and
    // rows 2 to 5, runs 2 and 3 are set and two new runs become runs 4 and 5.
    for (int row = std::max(top, 1); row <= bottom; ++row) {
        if (row <= existing) {
            setField(runs[static_cast<std::size_t>(row - 1)]);
        } else {
            WaleState run;
            setField(run);
            runs.push_back(run);
        }
    }
    if (withinBound)
        return commitRunsWithinBound(layer, bar, std::move(runs));
    // The yarn letter path commits without the bound check.
    bar.Threading = std::move(runs);
    return {};
}

GridEditResult enterMark(Kiv& bar, int top, int bottom, const std::string& text)
{
    if (text.empty())
        return {GridEditStatus::Ignored};
    // Any non-empty text sets the mark to 1 or 0 by IsSetFlagText.
    const std::uint8_t mark = IsSetFlagText(text) ? 1 : 0;
    // Only rows that hold a run are changed; selected rows past the last run are ignored.
    for (int row = std::max(top, 1); row <= std::min(bottom, runCount(bar)); ++row)
        bar.Threading[static_cast<std::size_t>(row - 1)].Mark = mark;
    return {};
}

} // namespace

std::string YarnLetter(std::int32_t yarnIndex)
{
    // The upper limit is '~' - 'A', so index 61 gives '~' and 62 gives "?".
    if (yarnIndex < 0 || yarnIndex > '~' - 'A')
        return "?";
    return std::string(1, static_cast<char>('A' + yarnIndex));
}

std::int32_t YarnIndexOfLetter(char letter, std::size_t yarnCount)
{
    const auto c = static_cast<signed char>(letter);
    // Outside 'A' to 'Z', the difference from 'a' is cut to 8 bits; '0' gives -49, which the clamp
    // below turns into 0.
    const int index = c >= 'A' && c <= 'Z' ? c - 'A' : static_cast<signed char>(c - 'a');
    // The last index is the yarn count minus 1, at most 127; with no yarns it is 0.
    const auto last = static_cast<int>(std::min<std::size_t>(std::max<std::size_t>(yarnCount, 1) - 1, 127));
    return std::clamp(index, 0, last);
}

std::string ThreadingCellText(const Kiv& bar, int column, int row, const TStringTable& guideBarTexts)
{
    if (row == 0) {
        // Column 0 never reaches this table because of the range check, so its -1 entry is not
        // read.
        static constexpr int kHeaderEntries[] = {-1, 2, 4, 14, 10};
        if (column < 1 || column > 4)
            return {};
        return StringTableText(guideBarTexts, kHeaderEntries[column]);
    }
    // Column 0 numbers every positive row, whether or not it holds a run.
    if (column == 0)
        return row > 0 ? std::to_string(row) : std::string();
    const WaleState* run = runOfRow(bar, row);
    if (!run)
        return {};
    switch (column) {
    case 1:
        return run->Threaded ? "In" : "Out";
    case 2:
        return std::to_string(run->Needles);
    case 3:
        return YarnLetter(run->YarnIndex);
    case 4:
        // An unthreaded run shows no mark.
        if (!run->Threaded)
            return {};
        return run->Mark ? "O" : "X";
    default:
        return {};
    }
}

std::string ThreadingCellEditText(const Kiv& bar, int column, int row)
{
    const WaleState* run = runOfRow(bar, row);
    if (!run)
        return {};
    if (column == 2)
        return std::to_string(run->Needles);
    if (column == 3)
        return YarnLetter(run->YarnIndex);
    return {};
}

GridEditResult EnterThreadingCell(KivLayer& layer, int barIndex, int column, int top, int bottom,
                                  const std::string& text)
{
    Kiv* bar = barAt(layer, barIndex);
    if (!bar)
        return {GridEditStatus::NoEntry};
    switch (column) {
    case 2: {
        const auto number = platform::TryStrToInt(text);
        if (!number)
            return {GridEditStatus::NotAWholeNumber};
        // A negative count is stored as 0 needles.
        const std::int32_t needles = std::max(*number, 0);
        return setOverSelection(layer, *bar, top, bottom, true,
                                [needles](WaleState& run) { run.Needles = needles; });
    }
    case 3: {
        if (text.empty())
            return {GridEditStatus::Ignored};
        // Only the first character of the text is read.
        const std::int32_t yarn = YarnIndexOfLetter(text.front(), layer.Yarns.size());
        return setOverSelection(layer, *bar, top, bottom, false, [yarn](WaleState& run) { run.YarnIndex = yarn; });
    }
    case 4:
        return enterMark(*bar, top, bottom, text);
    default:
        return {GridEditStatus::NoEntry};
    }
}

GridEditResult ClickThreadingCell(KivLayer& layer, int barIndex, int column, int row)
{
    Kiv* bar = barAt(layer, barIndex);
    if (!bar)
        return {GridEditStatus::Ignored};
    if (column == 1 && holdsRun(*bar, row)) {
        WaleState& run = bar->Threading[static_cast<std::size_t>(row - 1)];
        run.Threaded = run.Threaded ? 0 : 1;
        return {};
    }
    if (column == 4 && holdsRun(*bar, row)) {
        WaleState& run = bar->Threading[static_cast<std::size_t>(row - 1)];
        run.Mark = run.Mark ? 0 : 1;
        return {};
    }
    // A click on column 4 of the row just past the last run appends a default run.
    if (column == 4 && row == runCount(*bar) + 1) {
        bar->Threading.emplace_back();
        return {};
    }
    return {GridEditStatus::Ignored};
}

GridEditResult AddRun(KivLayer& layer, int barIndex, int clickedRow)
{
    Kiv* bar = barAt(layer, barIndex);
    if (!bar || clickedRow < 1 || clickedRow > runCount(*bar) + 1)
        return {GridEditStatus::Ignored};
    // A clickedRow of the run count plus 1 inserts at the end.
    bar->Threading.insert(bar->Threading.begin() + (clickedRow - 1), WaleState {});
    return {};
}

GridEditResult DeleteRuns(KivLayer& layer, int barIndex, int top, int bottom)
{
    Kiv* bar = barAt(layer, barIndex);
    if (!bar)
        return {GridEditStatus::Ignored};
    top = std::max(top, 1);
    // An empty selection succeeds without deleting anything.
    if (top > bottom)
        return {};
    // Checking both ends is enough because the rows between them are consecutive.
    if (!holdsRun(*bar, top) || !holdsRun(*bar, bottom))
        return {GridEditStatus::Ignored};
    bar->Threading.erase(bar->Threading.begin() + (top - 1), bar->Threading.begin() + bottom);
    return {};
}

GridEditResult RepeatRuns(KivLayer& layer, int barIndex, int top, int bottom, const std::string& countText)
{
    const auto count = platform::TryStrToInt(countText);
    // The count is checked before the bar, so a bad count reports BadRepeatCount even when the bar
    // index is out of range.
    if (!count || *count < 1 || *count > 100)
        return {GridEditStatus::BadRepeatCount};
    Kiv* bar = barAt(layer, barIndex);
    if (!bar)
        return {GridEditStatus::Ignored};
    top = std::max(top, 1);
    for (int row = top; row <= bottom; ++row)
        if (!holdsRun(*bar, row))
            return {GridEditStatus::RowWithoutRun, row};
    // A count of 1 appends no copies.
    const int copies = *count - 1;
    Runs& runs = bar->Threading;
    if (top <= bottom) {
        // The selection is copied first, because inserting a vector's own elements into that
        // vector is not allowed.
        const Runs selected(runs.begin() + (top - 1), runs.begin() + bottom);
        runs.reserve(runs.size() + selected.size() * static_cast<std::size_t>(copies));
        for (int k = 0; k < copies; ++k)
            runs.insert(runs.end(), selected.begin(), selected.end());
    }
    GridEditResult result;
    result.Copies = copies;
    // Checked after appending; the copies stay even when the bound is passed.
    result.BeyondBound = beyondBound(layer);
    return result;
}
