#pragma once
// The rules of the guide-bar window that are not the grids' own: the bar's
// label, the complete needle caption and its bound, the threading shift and
// the manual complete needle repeat, the row count of both grids, and the
// outcome of an edit that the window turns into its message.
//
// The complete needle count (the least common multiple of the bars' threading
// totals) has a bound, kCompleteNeedleBound: a typed needle count or a manual
// repeat beyond it is refused and changes nothing, a threading Repeat beyond
// it is carried out with a warning, and the other threading edits are not
// checked. What sizes itself by the count (the chart's pictures, the design
// view, the run-in optimisation's model, the simulation) refuses a size
// beyond its own budget.

#include "common/StringTable.h"
#include "document/KivLayer.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr std::int32_t kCompleteNeedleBound = 10'066'325;
inline constexpr const char* kOutOfBoundMessage = "Data Out Of Bound!";

// How a typed entry, click or menu command of the grids ended.
enum class GridEditStatus {
    Done,            // carried out (it may have found nothing to change)
    Ignored,         // an empty text or a selection it does not apply to: the handler ends, nothing changes
    NoEntry,         // the column takes no typed entry: nothing changes, the handler goes on to its tail
    NotAWholeNumber, // refused: entry 81 of the Message table
    BadRepeatCount,  // refused: entry 82
    RowWithoutRun,   // refused: "[" + row + entry 83
    OutOfBound,      // refused: kOutOfBoundMessage
};

struct GridEditResult {
    GridEditStatus Status = GridEditStatus::Done;
    int Row = 0;    // RowWithoutRun: the first selected row that holds no run
    int Copies = 0; // a repeat: the copies of the selection appended
    // Carried out, but the complete needle count is now beyond the bound:
    // the window shows kOutOfBoundMessage (a repeat).
    bool BeyondBound = false;

    bool Refused() const;
};

// 81, 82 or 83 for the refusals that show an entry of the Message table; 0
// for the others.
int GridEditMessageNumber(GridEditStatus status);
// The message a refusal shows; empty when the edit was not refused.
std::string GridEditMessage(const GridEditResult& result, const TStringTable& messages);

// "Layer " + (index + 1) in layer numbering (layerMode 0), otherwise "GB " +
// (bar count - index), so that GB 1 is the last bar.
std::string BarLabel(int barIndex, int barCount, std::int32_t layerMode);

// The caption of the automatic-repeat radio button: its text, `blanks`
// blanks (one at construction, three after a refresh) and the count.
std::string CompleteNeedleCaption(const std::string& text, std::int32_t completeNeedles, int blanks);

// The rows of either grid: 30 for up to 20 runs or courses, else 10 more than
// there are.
int GridRowCount(std::size_t items);

// A mark or a raise or force flag is set by "0", "O" or "o" exactly and
// cleared by any other text.
bool IsSetFlagText(const std::string& text);

// The shift entry: an empty text changes nothing (false); otherwise the whole
// number, 0 when negative, becomes the bar's threading shift. A text that is
// not a whole number throws platform::EConvertError and changes nothing.
bool ApplyThreadingShift(Kiv& bar, const std::string& text);

// The manual complete needle repeat entry: the whole number, 1 when 0 or
// less, becomes the layer's repeat; above kCompleteNeedleBound it is refused
// (OutOfBound) and the repeat stays. A text that is not a whole number throws
// platform::EConvertError and changes nothing.
GridEditResult ApplyManualNeedleRepeat(KivLayer& layer, const std::string& text);
