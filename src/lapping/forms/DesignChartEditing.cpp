// The design chart window's editing from the chart: the mouse on the chart
// (the course and needle under it, the picks and the course selection) and the
// region edits, undo and redo of the chart's popup menu.

#include "lapping/forms/DesignForm.h"

#include "common/Common.h"
#include "common/forms/FloatingWindow.h"
#include "common/forms/MainWindow.h"
#include "document/DesignDocument.h"
#include "document/UndoData.h"
#include "lapping/ChartLayout.h"
#include "lapping/LayerChart.h"
#include "lapping/forms/EditorForm.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

namespace {

// Entries of the `Message` table.
constexpr int kNotAWholeNumber = 81;

ChartModifiers Modifiers(platform::ShiftState s) { return ChartClickModifiers(s.shift, s.alt, s.ctrl); }

} // namespace

// ----- The mouse on the chart -----------------------------------------------------------------

ChartCell TDesignForm::chartCellAt(const KivLayer& l, int cx, int cy) const
{
    return CellAtPoint(l, cx, cy, CellWidth, CellHeight, chartRect());
}

int TDesignForm::ColumnAt(int x, int y)
{
    const KivLayer* l = layer();
    if (!l)
        return 0;
    return chartCellAt(*l, x + ChartHScrollBar.position(), y + ChartVScrollBar.position()).Column;
}

int TDesignForm::CourseAt(int x, int y)
{
    const KivLayer* l = layer();
    if (!l)
        return 0;
    return chartCellAt(*l, x + ChartHScrollBar.position(), y + ChartVScrollBar.position()).Course + 1;
}

void TDesignForm::leaveELMode()
{
    // The chart's clicks work on the lapping itself: the EL page's mode ends,
    // its box unchecked as the user would (the box's click handler takes the
    // EL input window down and locks the page), so that the editor never shows
    // a mode the design no longer has.
    const bool wasOn = Data.ELMode != 0;
    Data.ELMode = 0;
    if (!EditorForm)
        return;
    if (EditorForm->cbELmode.checked()) {
        EditorForm->cbELmode.setChecked(false);
        // The handler leaves a hidden editor alone: its page is locked here.
        if (!EditorForm->visible())
            EditorForm->tsELShow();
    } else if (wasOn) {
        EditorForm->tsELShow();
    }
}

bool TDesignForm::pushUndo()
{
    KivLayer* l = layer();
    undodata* store = MainWindow() ? MainWindow()->undoStore() : nullptr;
    return l && store && store->PushState(*l);
}

void TDesignForm::afterLappingEdit()
{
    RedrawChart(false, true);
    if (IMainWindow* main = MainWindow())
        RaiseDesignChange(DesignChange::Lapping, main->currentBar(), this);
}

void TDesignForm::ChartMouseDown(platform::MouseButton button, platform::ShiftState shift, int x, int y)
{
    KivLayer* l = layer();
    Kiv* bar = currentKiv();
    if (!l || !bar)
        return;
    leaveELMode();
    const ChartModifiers keys = Modifiers(shift);
    l->HalfStep = shift.alt || shift.ctrl ? 1 : 0;
    DesignChange change = DesignChange::Lapping;
    if (button == platform::MouseButton::Left) {
        const int cx = x + ChartHScrollBar.position(), cy = y + ChartVScrollBar.position();
        if (!CurrentBarRepeatShown()) {
            pickLapping(keys, cx, cy);
        } else if (!keys.Shift) {
            // A threading of fewer than two needles has nothing to flip: the
            // press ends here, without the capture window's path.
            if (bar->Threading.empty() || bar->ThreadingTotal() < 2)
                return;
            // A click in repeat view threads or unthreads the needle (hidden
            // bars are never changed by picking).
            if (bar->Shown) {
                pushUndo();
                ToggleThreadingAtCell(*bar, chartCellAt(*l, cx, cy));
                RedrawChart(false, true);
                change = DesignChange::Threading;
            }
        }
    }
    // Every other press, whatever its button or outcome, ends with the
    // windows that follow the bar following it (the lapping editor's boxes,
    // the capture window's stitch path).
    RaiseDesignChange(change, MainWindow()->currentBar(), this);
}

void TDesignForm::pickLapping(ChartModifiers keys, int cx, int cy)
{
    KivLayer& l = *layer();
    Kiv& bar = *currentKiv();
    const std::int32_t barIndex = MainWindow()->currentBar();
    // A click refused for its position is checked before the undo snapshot,
    // so that it leaves no step behind.
    if (!keys.Shift
        && CheckPickChartCell(l, barIndex, keys, cx, cy, CellWidth, CellHeight, chartRect(), positionLimit())
               != LapEdit::OutOfBounds)
        pushUndo();
    LapEdit edit = LapEdit::Unchanged;
    if (PickChartCell(l, barIndex, keys, cx, cy, CellWidth, CellHeight, chartRect(), positionLimit(), &edit))
        return;
    const ChartCell cell = chartCellAt(l, cx, cy);
    const int count = bar.GetCourseCount();
    if (count > 0) {
        const ChainLink& link = bar.ChainLinks[static_cast<std::size_t>((cell.Course % count + count) % count)];
        edXIn.setText(std::to_string(link.a));
        edXVia.setText(std::to_string(link.b));
        edY.setText(std::to_string(std::int64_t{cell.Course} + 1));
    }
    // The press itself tells the windows that follow once it is done.
    RedrawChart(false, true);
    if (edit == LapEdit::OutOfBounds)
        showPositionLimit();
}

void TDesignForm::ChartMouseMove(platform::ShiftState shift, int x, int y)
{
    KivLayer* l = layer();
    if (!l || inMouseMove_)
        return;
    inMouseMove_ = true;
    const ChartModifiers keys = Modifiers(shift);
    l->HalfStep = shift.alt || shift.ctrl ? 1 : 0;
    const int cx = x + ChartHScrollBar.position(), cy = y + ChartVScrollBar.position();
    if (!HoverChartCell(*l, MainWindow()->currentBar(), keys, cx, cy, CellWidth, CellHeight, chartRect()))
        RedrawChart(false, false);
    ChartStatusBar.setPanelText(0, ChartStatusText(StringTableText(Strings, 1), ColumnAt(x, y), CourseAt(x, y),
                                                   l->HalfStep != 0));
    inMouseMove_ = false;
}

void TDesignForm::ChartMouseUp(platform::MouseButton, platform::ShiftState shift, int, int)
{
    if (KivLayer* l = layer())
        l->HalfStep = shift.alt || shift.ctrl ? 1 : 0;
    // A Shift-drag selection ends in the popup menu.
    if (Modifiers(shift).Shift)
        ChartPopupMenu.popupAtMouse();
}

void TDesignForm::ChartRulerMouseDown(platform::MouseButton, platform::ShiftState, int x, int y)
{
    KivLayer* l = layer();
    Kiv* bar = currentKiv();
    if (!l || !bar)
        return;
    // Ruler pixels to chart pixels.
    const int cx = x - ChartRulerPanel.left() - Chart.left() + ChartHScrollBar.position();
    const int cy = y - ChartRulerPanel.top() - Chart.top() + ChartVScrollBar.position();
    const ChartCell cell = GapAtPoint(*l, cx, cy, CellWidth, CellHeight, chartRect());
    if (cell.Course != 0)
        return;
    // Right of the chart the gap would count below 0; a shift is never negative.
    bar->ThreadingShift = std::max(cell.Column, 0);
    ShowShift();
    RedrawChart(false, true);
    RaiseDesignChange(DesignChange::Threading, MainWindow()->currentBar(), this);
}
// ----- Popup menu -------------------------------------------------------------------------------

void TDesignForm::ChartPopupMenuPopup()
{
    undodata* store = MainWindow() ? MainWindow()->undoStore() : nullptr;
    pmcUndo.setEnabled(store && store->CanUndo());
    pmcRedo.setEnabled(store && store->CanRedo());
}

void TDesignForm::runRegionInput(bool repeat)
{
    KivLayer* l = layer();
    if (!l || !FloatingWindow)
        return;
    platform::Application::SetBusyCursor(platform::Cursor::IBeam);
    const std::optional<std::string> text = FloatingWindow->Ask(FloatingWindow->edit.text());
    platform::Application::RestoreCursor();
    if (!text)
        return;
    // A text that is not a whole number is refused before anything changes.
    const std::optional<std::int64_t> n = ChartInteger(*text);
    if (!n) {
        platform::Dialogs::Message(platform::MessageKind::Error, StringTableText(MessageStrings, kNotAWholeNumber));
        return;
    }
    const std::int32_t bar = MainWindow()->currentBar();
    // A refused shift leaves no undo step behind.
    if (!repeat && CheckShiftLapping(*l, *n, bar, positionLimit()) == LapEdit::OutOfBounds) {
        showPositionLimit();
        return;
    }
    pushUndo();
    if (repeat)
        RepeatLapping(*l, bar, *n);
    else
        ShiftLapping(*l, *n, bar, positionLimit());
    afterLappingEdit();
}

void TDesignForm::pmcRepeatClick() { runRegionInput(true); }
void TDesignForm::pmcShiftClick() { runRegionInput(false); }

void TDesignForm::pmcInvertClick()
{
    KivLayer* l = layer();
    if (!l)
        return;
    const std::int32_t bar = MainWindow()->currentBar();
    if (CheckInvertLapping(*l, bar, positionLimit()) == LapEdit::OutOfBounds) {
        showPositionLimit();
        return;
    }
    pushUndo();
    InvertLapping(*l, bar, positionLimit());
    afterLappingEdit();
}

void TDesignForm::pmcUndoClick()
{
    KivLayer* l = layer();
    undodata* store = MainWindow() ? MainWindow()->undoStore() : nullptr;
    if (!l || !store || !store->Undo(*l))
        return;
    // The store makes the bars anew: the check boxes are applied again.
    UpdateBarChecks();
    RedrawChart(false, true);
    layerRestored();
}

void TDesignForm::pmcRedoClick()
{
    KivLayer* l = layer();
    undodata* store = MainWindow() ? MainWindow()->undoStore() : nullptr;
    if (!l || !store || !store->Redo(*l))
        return;
    UpdateBarChecks();
    RedrawChart(false, true);
    layerRestored();
}

void TDesignForm::layerRestored()
{
    // Undo and redo bring back every bar's lapping and threading.
    RaiseDesignChange(DesignChange::Lapping, DesignNotice::kEveryBar, this);
    RaiseDesignChange(DesignChange::Threading, DesignNotice::kEveryBar, this);
}
