// The guide-bar window's threading grid: the runs of the current bar, edited
// by typed entry over a selection of rows, by clicks and through the popup
// menu. The edits themselves are the run-list operations of ThreadingRuns.

#include "lapping/ThreadingRuns.h"
#include "lapping/forms/GuideBarForm.h"

#include "common/Common.h"
#include "common/forms/EntryGrids.h"
#include "document/DesignDocument.h"
#include "platform/ui/Dialogs.h"

namespace {

constexpr int kRepeatPrompt = 30; // `Guide Bar`: the prompt of the repeat count

} // namespace

void TGuideBar_F::sgThreadingDrawCell(int col, int row, const TRect& rect, const platform::GridDrawState&)
{
    // The grid shows the document only.
    if (!sgThreading.cell(col, row).empty())
        sgThreading.setCell(col, row, {});
    const Kiv* bar = currentBar();
    DrawCentredCellText(sgThreading, row, rect, bar ? ThreadingCellText(*bar, col, row, Strings) : std::string());
}

void TGuideBar_F::edThreadingInputKeyPress(platform::Edit& sender, char& key)
{
    const std::optional<std::string> entry = enteredText(sender, key, edThreadingInput, edThreadingCell);
    if (!entry)
        return;
    const std::string& text = *entry;
    const int column = sgThreading.col();
    const platform::GridRect selection = sgThreading.selection();
    const GridEditResult result =
        EnterThreadingCell(layer(), barIndex(), column, selection.Top, selection.Bottom, text);

    switch (result.Status) {
    case GridEditStatus::Ignored:
        return;
    case GridEditStatus::NotAWholeNumber:
        edThreadingInput.setText({});
        edThreadingCell.setText({});
        reportRefusal(result);
        return;
    case GridEditStatus::OutOfBound:
        reportRefusal(result);
        edThreadingInput.setText({});
        sgThreading.invalidate();
        break;
    case GridEditStatus::Done:
        edThreadingInput.setText({});
        documentChanged(DesignChange::Threading);
        sgThreading.invalidate();
        // On the grid's last row the grid grows instead, with the current
        // row on the first row without a run.
        if (!moveDown(sgThreading) && column == 2)
            FormPaint();
        break;
    default: // the columns that take no entry
        break;
    }

    followCurrentCell(edThreadingCell, sgThreading);
    renewCompleteNeedleCaption();
    repaintYarnComposition();
}

void TGuideBar_F::edThreadingInputKeyDown(int& key) { MoveCellByArrowKey(sgThreading, key); }

void TGuideBar_F::sgThreadingMouseDown(platform::MouseButton button, int x, int y)
{
    rememberClickedCell(sgThreading, x, y);
    if (button == platform::MouseButton::Left
        && runEditDone(ClickThreadingCell(layer(), barIndex(), ClickedCol, ClickedRow)))
        runsChanged();
    repaintYarnComposition();
    sgThreading.invalidate();
}

void TGuideBar_F::sgThreadingDblClick()
{
    if (ClickedCol != 2 && ClickedCol != 3)
        return;
    EntryMode = 1;
    const Kiv* bar = currentBar();
    edThreadingCell.setText(bar ? ThreadingCellEditText(*bar, ClickedCol, ClickedRow) : std::string());
    openCellEditor(edThreadingCell, sgThreading, ClickedCol, ClickedRow);
}

void TGuideBar_F::edThreadingCellExit() { edThreadingCell.hide(); }

void TGuideBar_F::pmAddClick()
{
    if (runEditDone(AddRun(layer(), barIndex(), ClickedRow)))
        runsChanged();
}

void TGuideBar_F::pmDeleteClick()
{
    const platform::GridRect selection = sgThreading.selection();
    if (runEditDone(DeleteRuns(layer(), barIndex(), selection.Top, selection.Bottom)))
        runsChanged();
}

void TGuideBar_F::pmRepeatClick()
{
    const std::string count =
        platform::Dialogs::InputBox("Repeat", StringTableText(Strings, kRepeatPrompt) + '\t', std::string());
    const platform::GridRect selection = sgThreading.selection();
    const GridEditResult result = RepeatRuns(layer(), barIndex(), selection.Top, selection.Bottom, count);
    if (!runEditDone(result))
        return;
    // Beyond the bound the repeat only warns: it stays carried out.
    if (result.BeyondBound)
        platform::Dialogs::ShowMessage(kOutOfBoundMessage);
    for (int copy = 0; copy < result.Copies; ++copy) {
        if (!moveDown(sgThreading)) {
            FormPaint();
            break;
        }
    }
    runsChanged();
}

bool TGuideBar_F::runEditDone(const GridEditResult& result)
{
    return !reportRefusal(result) && result.Status == GridEditStatus::Done;
}

void TGuideBar_F::runsChanged()
{
    documentChanged(DesignChange::Threading);
    sgThreading.invalidate();
    renewCompleteNeedleCaption();
}
