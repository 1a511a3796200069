// The guide-bar window's threading grid: the runs of the current bar, edited
// by typed entry over a selection of rows, by clicks and through the popup
// menu. The edits themselves are the run-list operations of ThreadingRuns.

#include "lapping/ThreadingRuns.h"
#include "lapping/forms/GuideBarForm.h"

#include "common/Common.h"
#include "designfile/DesignDocument.h"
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
    drawCell(sgThreading, row, rect, bar ? ThreadingCellText(*bar, col, row, Strings) : std::string());
}

void TGuideBar_F::edThreadingInputKeyPress(platform::Edit& sender, char& key)
{
    if (&sender == &edThreadingInput)
        EntryMode = 2;
    if (key != platform::keys::Enter) {
        repaintYarnComposition();
        return;
    }
    key = 0;
    const std::string text = EntryMode == 1 ? edThreadingCell.text() : edThreadingInput.text();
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
        documentChanged();
        sgThreading.invalidate();
        // On the grid's last row the grid grows instead, with the current
        // row on the first row without a run.
        if (!moveDown(sgThreading) && column == 2)
            FormPaint();
        break;
    default: // the columns that take no entry
        break;
    }

    placeCellEditor(edThreadingCell, sgThreading, sgThreading.col(), sgThreading.row());
    if (EntryMode == 1)
        openCellEditor(edThreadingCell, sgThreading, sgThreading.col(), sgThreading.row());
    renewCompleteNeedleCaption();
    repaintYarnComposition();
}

void TGuideBar_F::edThreadingInputKeyDown(int& key) { moveByArrow(sgThreading, key); }

void TGuideBar_F::sgThreadingMouseDown(platform::MouseButton button, int x, int y)
{
    int col = -1;
    int row = -1;
    sgThreading.mouseToCell(x, y, col, row);
    ClickedCol = col;
    ClickedRow = row;
    if (button == platform::MouseButton::Left) {
        const GridEditResult result = ClickThreadingCell(layer(), barIndex(), col, row);
        if (!reportRefusal(result) && result.Status == GridEditStatus::Done) {
            documentChanged();
            renewCompleteNeedleCaption();
        }
    }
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
    const GridEditResult result = AddRun(layer(), barIndex(), ClickedRow);
    if (reportRefusal(result) || result.Status != GridEditStatus::Done)
        return;
    documentChanged();
    sgThreading.invalidate();
    renewCompleteNeedleCaption();
}

void TGuideBar_F::pmDeleteClick()
{
    const platform::GridRect selection = sgThreading.selection();
    const GridEditResult result = DeleteRuns(layer(), barIndex(), selection.Top, selection.Bottom);
    if (reportRefusal(result) || result.Status != GridEditStatus::Done)
        return;
    documentChanged();
    sgThreading.invalidate();
    renewCompleteNeedleCaption();
}

void TGuideBar_F::pmRepeatClick()
{
    const std::string count =
        platform::Dialogs::InputBox("Repeat", StringTableText(Strings, kRepeatPrompt) + '\t', std::string());
    const platform::GridRect selection = sgThreading.selection();
    const GridEditResult result = RepeatRuns(layer(), barIndex(), selection.Top, selection.Bottom, count);
    if (reportRefusal(result) || result.Status != GridEditStatus::Done)
        return;
    for (int copy = 0; copy < result.Copies; ++copy) {
        if (!moveDown(sgThreading)) {
            FormPaint();
            break;
        }
    }
    documentChanged();
    sgThreading.invalidate();
    renewCompleteNeedleCaption();
}
