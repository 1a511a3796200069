// The lapping editor's EL page: the six layer pages with their totals,
// Apply and the applied flags, EL mode and the input window, the Repeat and
// Search commands of the memos, and the pages to and from the design chart's
// record.

#include "lapping/forms/EditorForm.h"

#include "common/forms/FloatingWindow.h"
#include "common/forms/MainWindow.h"
#include "document/DesignDocument.h"
#include "document/DesignChartData.h"
#include "lapping/ELPage.h"
#include "lapping/forms/InputMode3DataForm.h"
#include "platform/sys/Convert.h"
#include "platform/ui/Application.h"

#include <algorithm>

// ----- The EL page ---------------------------------------------------------------------------------

void TEditorForm::ClearEL()
{
    cbELmode.setChecked(false);
    // The box's handler takes the input window down only while the editor is
    // shown; New and Open clear the page also while it is hidden, and an input
    // window left behind would write into the next design's pages, its Undo
    // bringing back a text of the design before.
    DestroyInputWindow();
    if (IMainWindow* main = MainWindow())
        main->document().chart.ELMode = 0;
    for (int k = 1; k <= kELPages; ++k) {
        ELMemo(k).clear();
        lb3D(k).setCaption({});
        lb3T(k).setCaption(std::string(1, '0'));
    }
}

void TEditorForm::RecalcLayer(int k)
{
    ELData.reset();
    // The labels must not keep the reading of the text before when the new
    // text cannot be read: Apply would write a lapping that the page no
    // longer shows. The page reads as an empty one until its text can be read
    // again; the bar keeps the lapping it has.
    auto clearReading = [this, k] {
        const ELLayerTexts cleared = ClearedELLayer();
        lb3D(k).setCaption(cleared.Decoded);
        lb3T(k).setCaption(cleared.Total);
    };
    ELLayerState state;
    try {
        state = RecalcLayerText(ELMemo(k).text(), CheckBox1.checked());
    } catch (const platform::EConvertError&) {
        // The conversion error goes up to be reported.
        clearReading();
        throw;
    } catch (const ELTooBig& refused) {
        // Beyond any design: refused before it could grow; the text stays
        // in the memo to be mended.
        clearReading();
        if (IRepeatNotice* notice = RepeatNotice())
            notice->ShowNotice(refused.what(), kTooBigNumberCaption);
        return;
    }
    lb3D(k).setCaption(state.Decoded);
    lb3T(k).setCaption(state.Total);
    ELData = std::move(state.Data);
    ELDataPage = k;
}

void TEditorForm::ELMemoChange(int k)
{
    // The flag and the button go with every change, also one that the
    // notation cannot read: what was applied is no longer what the page holds.
    cbEL(k).setChecked(false);
    sbEL(k).setDown(false);
    RecalcLayer(k);
}

void TEditorForm::ELMemoMouseDown(int k)
{
    ELData.reset();
    // A number too large for the notation was reported when it was typed;
    // a click into the memo only leaves the popup without a reading.
    try {
        ELData = ParseELText(ELMemo(k).text());
        ELDataPage = k;
    } catch (const platform::EConvertError&) {
    } catch (const ELTooBig&) {
    }
}

bool TEditorForm::ApplyELPage(int k)
{
    const std::int32_t bar = PageBar(k);
    if (!ELApplyHolds(lb3T(k).caption(), CourseCount(), bar, BarCount()))
        return false;
    const std::string decoded = lb3D(k).caption();
    edHorzData(k).setText(decoded);
    memoHorzData(k).setText(decoded);
    // Both rows are written before the boxes are filled again from the
    // lapping: the memo must write the decoded text, not the refilled one.
    const bool line = WriteHorzText(edHorzData(k).text(), bar, false);
    const bool memo = WriteHorzText(memoHorzData(k).text(), bar, true);
    if (line || memo)
        LappingChanged(bar);
    // The row keeps the decoded text it just wrote: one pair a course, it is
    // the lapping in force in the page's own notation.
    edHorzData(k).setText(decoded);
    memoHorzData(k).setText(decoded);
    return true;
}

void TEditorForm::sbELClick(int k)
{
    // The six buttons form one group across the six pages.
    for (int j = 1; j <= kELPages; ++j)
        if (j != k)
            sbEL(j).setDown(false);
    sbEL(k).setDown(ApplyELPage(k));
}

void TEditorForm::cbELClick(int k)
{
    // Only a flag that becomes set applies its page; clearing one (a memo
    // change, leaving EL mode) must not write an old text over later edits.
    if (!cbEL(k).checked())
        return;
    if (!ApplyELPage(k))
        cbEL(k).setChecked(false);
}

void TEditorForm::tsELShow()
{
    const std::string courses = std::to_string(CourseCount());
    for (int k = 1; k <= kELPages; ++k)
        lb3TT(k).setCaption(courses);
    const std::int32_t bars = BarCount();
    if (cbELmode.checked()) {
        if (const IMainWindow* main = MainWindow()) {
            const std::int32_t current = main->currentBar();
            const std::int32_t page = GbNumbering() ? bars - current : current + 1;
            ShowPage(page);
        }
        for (int k = 1; k <= kELPages; ++k) {
            const bool on = k == 1 || bars >= k;
            sbEL(k).setDown(false);
            ELMemo(k).setEnabled(on);
            cbEL(k).setEnabled(on);
            sbEL(k).setEnabled(on);
        }
        return;
    }
    for (int k = 1; k <= kELPages; ++k) {
        ELMemo(k).setEnabled(false);
        cbEL(k).setEnabled(false);
        sbEL(k).setEnabled(false);
        cbEL(k).setChecked(false);
        sbEL(k).setDown(false);
    }
}

void TEditorForm::cbELmodeClick()
{
    if (!visible())
        return;
    if (IMainWindow* main = MainWindow())
        main->document().chart.ELMode = cbELmode.checked() ? 1 : 0;
    tsELShow();
    if (cbELmode.checked()) {
        if (!InputMode3DataForm)
            CreateInputWindow();
    } else {
        DestroyInputWindow();
    }
}

void TEditorForm::CreateInputWindow()
{
    InputMode3DataForm = platform::CreateForm<TInputMode3DataForm>(this);
    // Just below the editor, clear of its EL Mode box.
    const platform::Rect frame = frameBounds();
    InputMode3DataForm->setBounds(frame.left, frame.bottom(), InputMode3DataForm->width(),
                                  InputMode3DataForm->height());
    InputMode3DataForm->showForm();
    InputMode3DataForm->RzEditData.setFocus();
}

void TEditorForm::DestroyInputWindow()
{
    if (!InputMode3DataForm)
        return;
    TInputMode3DataForm* form = InputMode3DataForm;
    InputMode3DataForm = nullptr;
    platform::Form::Free(form);
}

void TEditorForm::pcLayerChange()
{
    if (IMainWindow* main = MainWindow())
        main->selectBarButton(ActivePage());
}

void TEditorForm::ShowPage(int k)
{
    if (k >= 1 && k <= kELPages)
        pcLayer.setActivePageIndex(k - 1);
}

void TEditorForm::pmELMemoPopup()
{
    // The menu opens over the memo that is shown: the one of the active page.
    const int page = std::max(1, ActivePage());
    // Opened from the keyboard, no click has read that memo: the reading at
    // hand may be another page's (the last one a file or New filled), whose
    // text positions would select the wrong units.
    if (ELData && ELDataPage != page)
        ELMemoMouseDown(page);
    if (!ELData)
        return;
    PopupMemo = &ELMemo(page);
    Repeat_course.setVisible(RepeatOffered(*ELData, PopupMemo->selStart()));
}

void TEditorForm::Repeat_courseClick()
{
    const platform::BusyCursor cursor(platform::Cursor::IBeam);
    if (!FloatingWindow)
        return;
    if (const std::optional<std::string> count = FloatingWindow->Ask(std::string(1, '0')))
        WrapSelection(*count);
}

void TEditorForm::LocateClick()
{
    const platform::BusyCursor cursor(platform::Cursor::IBeam);
    if (!FloatingWindow)
        return;
    if (const std::optional<std::string> course = FloatingWindow->Ask(std::string(1, '0')))
        SelectCourse(*course);
}

void TEditorForm::WrapSelection(const std::string& countText)
{
    if (!PopupMemo || !ELData)
        return;
    platform::Memo& memo = *PopupMemo;
    const std::string text = memo.text();
    const int start = memo.selStart();
    const int length = memo.selLength();
    const std::optional<std::string> wrapped = ::WrapSelection(text, static_cast<std::size_t>(start),
                                                               static_cast<std::size_t>(length), countText);
    if (!wrapped)
        return;
    memo.setText(*wrapped);
    // The caret goes after the new unit's count.
    memo.setSelStart(start + length + static_cast<int>(wrapped->size() - text.size()));
}

void TEditorForm::SelectCourse(const std::string& courseText)
{
    if (!PopupMemo || !ELData)
        return;
    const std::optional<TextSelection> selection = ::SelectCourse(*ELData, courseText);
    if (!selection)
        return;
    PopupMemo->setSelStart(selection->Start);
    PopupMemo->setSelLength(selection->Length);
}

void TEditorForm::WriteELSection(DesignChartData& data)
{
    ELLayerSet pages;
    for (int k = 1; k <= kELPages; ++k)
        pages[Slot(k)] = {ELMemo(k).text(), lb3D(k).caption(), lb3T(k).caption()};
    const ELLayerSet slots = ELPagesToSlots(pages, GbNumbering(), BarCount());
    for (std::size_t j = 0; j < slots.size(); ++j) {
        ELTexts[j] = data.ELTexts[j] = slots[j].Text;
        ELDecoded[j] = data.ELDecoded[j] = slots[j].Decoded;
        ELTotals[j] = data.ELTotals[j] = slots[j].Total;
    }
    for (int k = 1; k <= kELPages; ++k)
        data.ELApply[Slot(k)] = cbEL(k).checked() ? 1 : 0;
}

void TEditorForm::ReadELSection(const DesignChartData& data)
{
    // `data` may be the open design's own record, which clearing the page
    // changes: what is read is taken first.
    const std::uint8_t mode = data.ELMode;
    const auto flags = data.ELApply;
    ELLayerSet slots;
    for (std::size_t j = 0; j < slots.size(); ++j)
        slots[j] = {data.ELTexts[j], data.ELDecoded[j], data.ELTotals[j]};

    ClearEL();
    if (IMainWindow* main = MainWindow())
        main->document().chart.ELMode = mode;
    cbELmode.setChecked(mode != 0);
    for (std::size_t j = 0; j < slots.size(); ++j) {
        ELTexts[j] = slots[j].Text;
        ELDecoded[j] = slots[j].Decoded;
        ELTotals[j] = slots[j].Total;
    }
    // The record holds every slot; those a file lacked are cleared in it.
    const ELLayerSet pages = ELSlotsToPages(slots, DesignChartData::kSlots, GbNumbering(), BarCount());
    for (int k = 1; k <= kELPages; ++k) {
        const ELLayerTexts& page = pages[Slot(k)];
        // The memo's change recomputes the page; the stored decoded text and
        // total then stand in for the computed ones.
        ELMemo(k).setText(page.Text);
        lb3D(k).setCaption(page.Decoded);
        lb3T(k).setCaption(page.Total);
    }
    // A layer stored as applied is applied again.
    for (int k = 1; k <= kELPages; ++k)
        cbEL(k).setChecked(flags[Slot(k)] != 0);
}
