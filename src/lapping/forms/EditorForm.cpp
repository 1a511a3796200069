/*
 * Runs the lapping editor, a window with three pages. Mode 1 edits the main window's current bar
 * as lines in one memo. Mode 2 gives each of the kELPages pages a single-line edit and a memo for
 * its bar, and Mode 3 has one layer page per k plus hidden edits. Edits made here find the bar in
 * the main window's document, push an undo state, apply the text, update the chain links and then
 * call LappingChanged, which tells the other windows and refills every box from the document.
 * Without a main window or the bar, nothing is written. Page k maps to a bar through PageBarIndex,
 * which follows the main window's layer mode. The Mode 3 input window is made when the form shows
 * and destroyed when it closes.
 */
#include "lapping/forms/EditorForm.h"

#include "common/Common.h"
#include "common/Helpers.h"
#include "common/forms/MainWindow.h"
#include "document/DesignDocument.h"
#include "document/UndoData.h"
#include "lapping/ChainLinks.h"
#include "lapping/ELPage.h"
#include "lapping/LappingText.h"
#include "lapping/forms/DesignForm.h"
#include "lapping/forms/InputMode3DataForm.h"
#include "platform/sys/UserText.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>

// The one editor window; the destructor clears this pointer only when it still names the instance
// being destroyed.
TEditorForm* EditorForm = nullptr;

namespace {

// The number of hidden single-line edits on the Mode 3 page, named edELdata1 to edELdata5.
constexpr int kHiddenEdits = 5;
// Mode 2 rows stack kRowHeight apart from kRowTop: row 3's edit tops at 8 + 2 * 98 = 204, and its
// memo sits 24 pixels lower.
constexpr int kRowTop = 8;
constexpr int kRowHeight = 98;
constexpr int kRowLeft = 64;
constexpr int kMemoLeft = 8;
// The single-line edits hold what the memo under them holds in a line: the
// pair text of a bar of 5,000 courses of two-digit pairs (about 30,000
// characters) and no more, since the toolkit takes seconds to lay out a
// line much longer, at every key. The toolkit's default (32,767) would be
// about the same, but says nothing of where the number comes from.
constexpr int kHorzTextLength = platform::Memo::kMaxLineLength;

// A nonzero layer mode gives GB numbering: k 3 reads "GB 3", otherwise "Layer 3".
std::string LayerCaption(bool gbNumbering, int k)
{
    return (gbNumbering ? "GB " : "Layer ") + std::to_string(k);
}

} // namespace

void MessageBoxRepeatNotice::ShowNotice(const std::string& text, const std::string& caption)
{
    platform::Dialogs::Message(platform::MessageKind::Information, text, platform::Buttons::Ok, caption);
}

TEditorForm::HorzRow::HorzRow(platform::Control* page) : lbL(page), edHorzData(page), memoHorzData(page) {}

TEditorForm::ELLayerPage::ELLayerPage(platform::PageControl* pages)
    : tsL(pages), ELMemo(&tsL), lb3Total(&tsL, "Total"), lb3T(&tsL, "0"), lb3C(&tsL, "Courses"), lb3TT(&tsL),
      sbEL(&tsL, "Apply", platform::Button::Kind::Speed), cbEL(&tsL), lb3D(&tsL), ELButton(&tsL)
{
}

// Builds all three pages and names each control after its page number. Each handler captures k by
// value, so every control acts on its own page. It then installs the repeat notice, clears Mode 3
// and does a first layout before any show.
TEditorForm::TEditorForm()
    : platform::Form(platform::FormKind::ToolWindow), pcEditor(this), tsVert(&pcEditor, "Mode 1"),
      tsHorz(&pcEditor, "Mode 2"), tsEL(&pcEditor, "Mode 3"), mmData(&tsVert), sbOK(&tsVert, "OK.", platform::Button::Kind::Speed),
      StatusBar(&tsVert), pcLayer(&tsEL), cbELmode(&tsEL, "EL Mode"), CheckBox1(&tsEL, "RawDataMode"),
      pmMemo(this), pmCut(&pmMemo, "Cu&t"), pmCopy(&pmMemo, "&Copy"), pmPaste(&pmMemo, "&Paste"),
      pmSeparator(&pmMemo, "-"), pmSave(&pmMemo, "&Save"), pmLoad(&pmMemo, "&Load"), pmELMemo(this),
      Repeat_course(&pmELMemo, "Repeat"), Locate(&pmELMemo, "Search")
{
    name = "EditorForm";
    setCaption("Editor");
    setBounds(148, 89, 488, 671);
    pcEditor.name = "pcEditor";
    tsVert.name = "tsVert";
    tsHorz.name = "tsHorz";
    tsEL.name = "tsEL";

    // Mode 1.
    mmData.name = "mmData";
    mmData.setScrollBars(platform::Memo::ScrollBars::Vertical);
    mmData.setWordWrap(false);
    mmData.setPopupMenu(&pmMemo);
    sbOK.name = "sbOK";
    sbOK.setHeight(25);
    StatusBar.name = "StatusBar";
    StatusBar.setAlign(platform::Align::Bottom);
    StatusBar.setPanels({50});
    StatusBar.setPanelAlignment(0, platform::TextAlign::Center);
    pmCut.setShortcut("Ctrl+X");
    pmCopy.setShortcut("Ctrl+C");
    pmPaste.setShortcut("Ctrl+V");
    sbOK.onClick = [this] { sbOKClick(); };
    mmData.onKeyDown = [this](int&, platform::ShiftState) { ShowCaretLine(); };
    mmData.onKeyUp = [this](int&, platform::ShiftState) { ShowCaretLine(); };
    mmData.onMouseUp = [this](platform::MouseButton, platform::ShiftState, int, int) { ShowCaretLine(); };
    pmCut.onClick = [this] { pmCutClick(); };
    pmCopy.onClick = [this] { pmCopyClick(); };
    pmPaste.onClick = [this] { pmPasteClick(); };
    pmSave.onClick = [this] { pmSaveClick(); };
    pmLoad.onClick = [this] { pmLoadClick(); };

    // Mode 2.
    for (int k = 1; k <= kELPages; ++k) {
        HorzRows[Slot(k)] = std::make_unique<HorzRow>(&tsHorz);
        HorzRow& row = *HorzRows[Slot(k)];
        const int top = kRowTop + (k - 1) * kRowHeight;
        row.lbL.name = "lbL" + std::to_string(k);
        row.lbL.setCaption(LayerCaption(false, k));
        row.lbL.setBounds(8, top + 4, kRowLeft - 12, 13);
        row.edHorzData.name = "edHorzData" + std::to_string(k);
        row.edHorzData.setBounds(kRowLeft, top, 400, 21);
        row.edHorzData.setMaxLength(kHorzTextLength);
        row.memoHorzData.name = "memoHorzData" + std::to_string(k);
        row.memoHorzData.setBounds(kRowLeft, top + 24, 400, kRowHeight - 30);
        row.memoHorzData.setScrollBars(platform::Memo::ScrollBars::Vertical);
        // k is captured by value, so Enter in row k applies to page k's bar.
        row.edHorzData.onKeyPress = [this, k](char& key) { edHorzDataKeyPress(k, key); };
        row.memoHorzData.onKeyPress = [this, k](char& key) { memoHorzDataKeyPress(k, key); };
    }

    // Mode 3.
    pcLayer.name = "pcLayer";
    pcLayer.onChange = [this] { pcLayerChange(); };
    for (int k = 1; k <= kELPages; ++k) {
        LayerPages[Slot(k)] = std::make_unique<ELLayerPage>(&pcLayer);
        ELLayerPage& page = *LayerPages[Slot(k)];
        const std::string n = std::to_string(k);
        page.tsL.name = "tsL" + n;
        page.tsL.setCaption(LayerCaption(false, k));
        page.ELMemo.name = "ELMemo" + n;
        page.ELMemo.setScrollBars(platform::Memo::ScrollBars::Vertical);
        page.ELMemo.setPopupMenu(&pmELMemo);
        page.lb3Total.name = "lb3Total" + n;
        page.lb3T.name = "lb3T" + n;
        page.lb3C.name = "lb3C" + n;
        page.lb3TT.name = "lb3TT" + n;
        page.sbEL.name = "sbEL" + n;
        // The Apply buttons of all pages share group 1, and all of them may be up at once.
        page.sbEL.setGroupIndex(1);
        page.sbEL.setAllowAllUp(true);
        page.cbEL.name = "cbEL" + n;
        // Hidden controls still take part: lb3D keeps decoded text, and the check boxes and
        // buttons keep their click handlers.
        page.cbEL.hide();
        page.lb3D.name = "lb3D" + n;
        // The decoded text can be long; it is kept, never measured or shown.
        page.lb3D.setAutoSize(false);
        page.lb3D.hide();
        page.ELButton.name = "ELButton" + n;
        page.ELButton.hide();
        page.ELMemo.onChange = [this, k] { ELMemoChange(k); };
        page.ELMemo.onMouseDown = [this, k](platform::MouseButton, platform::ShiftState, int, int) {
            ELMemoMouseDown(k);
        };
        page.sbEL.onClick = [this, k] { sbELClick(k); };
        page.cbEL.onClick = [this, k] { cbELClick(k); };
    }
    cbELmode.name = "cbELmode";
    cbELmode.onClick = [this] { cbELmodeClick(); };
    CheckBox1.name = "CheckBox1";
    CheckBox1.hide();
    tsEL.onShow = [this] { tsELShow(); };
    for (int k = 1; k <= kHiddenEdits; ++k) {
        auto edit = std::make_unique<platform::Edit>(&tsEL);
        edit->name = "edELdata" + std::to_string(k);
        edit->setMaxLength(kHorzTextLength);
        edit->hide();
        edit->onKeyPress = [this, k](char& key) { edELdataKeyPress(k, key); };
        ELDataEdits[Slot(k)] = std::move(edit);
    }
    ELDataEdits[0]->setEnabled(false);
    pmELMemo.onPopup = [this] { pmELMemoPopup(); };
    Repeat_course.onClick = [this] { Repeat_courseClick(); };
    Locate.onClick = [this] { LocateClick(); };

    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onResize = [this] { FormResize(); };
    onClose = [this](platform::CloseAction& action) { FormClose(action); };
    onDestroy = [this] { FormDestroy(); };

    // Installs this form's message-box notice as the global repeat notice. The destructor removes
    // it only while it is still the one installed.
    SetRepeatNotice(&notice_);
    ClearEL();
    FormResize();
}

TEditorForm::~TEditorForm()
{
    // A notice set by someone else since then is left in place.
    if (RepeatNotice() == &notice_)
        SetRepeatNotice(nullptr);
    if (EditorForm == this)
        EditorForm = nullptr;
}

// ----- The open design -----------------------------------------------------------------------------

bool TEditorForm::GbNumbering() const
{
    // False without a main window, which gives Layer numbering.
    const IMainWindow* main = MainWindow();
    return main && main->layerMode() != 0;
}

// These accessors give 0 or null without a main window, and callers treat a null bar as no bar to
// write.
std::int32_t TEditorForm::BarCount() const
{
    IMainWindow* main = MainWindow();
    return main ? main->document().BarCount() : 0;
}

std::int32_t TEditorForm::CourseCount() const
{
    IMainWindow* main = MainWindow();
    return main ? main->document().header.Course : 0;
}

Kiv* TEditorForm::BarAt(std::int32_t index) const
{
    IMainWindow* main = MainWindow();
    return main ? main->document().BarAt(index) : nullptr;
}

// Callers treat a negative result as a page with no bar.
std::int32_t TEditorForm::PageBar(int k) const
{
    return PageBarIndex(k, GbNumbering(), BarCount());
}

// Saves the document's layer before a change, so undo brings back the lapping as it was before
// this edit. Nothing is saved without a main window or an undo store.
void TEditorForm::PushUndo()
{
    IMainWindow* main = MainWindow();
    if (!main)
        return;
    if (undodata* undo = main->undoStore())
        undo->PushState(main->document().layer);
}

void TEditorForm::LappingChanged(std::int32_t bar)
{
    // The other windows follow; the boxes here show what is now in force, so
    // no box keeps text that would write the old lapping back.
    RaiseDesignChange(DesignChange::Lapping, bar, this);
    RefreshLapping();
}

// ----- Mode 1 and Mode 2 ---------------------------------------------------------------------------

void TEditorForm::ShowLapping()
{
    IMainWindow* main = MainWindow();
    if (!main)
        return;
    // Follows the main window's current bar, then refills the boxes.
    CurrentKivIndex = main->currentBar();
    RefreshLapping();
}

void TEditorForm::RefreshLapping()
{
    if (!MainWindow())
        return;
    // Mode 1 shows the current bar and each Mode 2 row shows its page's bar, with empty text where
    // there is no bar. The edit and the memo of a row get the same text.
    const Kiv* current = BarAt(CurrentKivIndex);
    mmData.setLines(current ? FormatVertLines(*current) : std::vector<std::string>{});
    for (int k = 1; k <= kELPages; ++k) {
        const Kiv* bar = BarAt(PageBar(k));
        const std::string text = bar ? FormatHorzText(*bar) : std::string();
        edHorzData(k).setText(text);
        memoHorzData(k).setText(text);
    }
}

// Writes the memo's lines into the current bar and updates its chain links. It pushes no undo, so
// a caller that wants one pushes it first. Returns false, writing nothing, when the bar is gone.
bool TEditorForm::ApplyVertText()
{
    Kiv* bar = BarAt(CurrentKivIndex);
    if (!bar)
        return false;
    ApplyVertTextToBar(mmData.lines(), *bar);
    UpdateChainLinks(*bar);
    return true;
}

void TEditorForm::sbOKClick()
{
    // The page belongs to a bar that undo, New, Open or a smaller bar count
    // may have taken away since it was filled: nothing is written then.
    if (!BarAt(CurrentKivIndex)) {
        platform::Dialogs::Beep();
        return;
    }
    // Undo is pushed before the write so that it holds the old lapping.
    PushUndo();
    ApplyVertText();
    LappingChanged(CurrentKivIndex);
}

// Shared by Mode 2 and the hidden Mode 3 edits; memo chooses the memo parser. Undo is pushed
// whenever the bar exists, even for text that does not apply, and the chain links update only when
// it applies. The return says only that the bar existed, so the caller refreshes even after
// rejected text, which puts the boxes back to the bar's lapping.
bool TEditorForm::WriteHorzText(const std::string& text, std::int32_t barIndex, bool memo)
{
    Kiv* bar = BarAt(barIndex);
    if (!bar)
        return false;
    PushUndo();
    if (memo ? ApplyHorzMemoTextToBar(text, *bar) : ApplyHorzTextToBar(text, *bar))
        UpdateChainLinks(*bar);
    return true;
}

void TEditorForm::ApplyHorzText(const platform::Edit& control, std::int32_t barIndex)
{
    if (WriteHorzText(control.text(), barIndex, false))
        LappingChanged(barIndex);
}

void TEditorForm::ApplyHorzMemoText(const platform::Memo& control, std::int32_t barIndex)
{
    if (WriteHorzText(control.text(), barIndex, true))
        LappingChanged(barIndex);
}

// Only Enter applies; any other key edits as usual.
void TEditorForm::edHorzDataKeyPress(int k, char& key)
{
    if (key != platform::keys::Enter)
        return;
    const std::int32_t bar = PageBar(k);
    if (bar >= 0)
        ApplyHorzText(edHorzData(k), bar);
}

void TEditorForm::memoHorzDataKeyPress(int k, char& key)
{
    if (key != platform::keys::Enter)
        return;
    const std::int32_t bar = PageBar(k);
    if (bar >= 0)
        ApplyHorzMemoText(memoHorzData(k), bar);
}

// Hidden edits map to bars as k - 1 with no PageBar: edELdata3 writes bar 2. When that bar is
// missing, nothing is written or refreshed.
void TEditorForm::edELdataKeyPress(int k, char& key)
{
    if (key == platform::keys::Enter)
        ApplyHorzText(*ELDataEdits.at(Slot(k)), k - 1);
}

// caretPos counts lines from 0; the panel counts from 1.
void TEditorForm::ShowCaretLine()
{
    StatusBar.setPanelText(0, "Line : " + std::to_string(mmData.caretPos().y + 1));
}

void TEditorForm::pmCutClick() { mmData.cutToClipboard(); }
void TEditorForm::pmCopyClick() { mmData.copyToClipboard(); }
void TEditorForm::pmPasteClick() { mmData.pasteFromClipboard(); }

namespace {

// Dialog options for layer files, opening in the layer folder under the data directory.
platform::FileDialogOptions LayerFileDialog()
{
    platform::FileDialogOptions options;
    options.initialDir = JoinPath(DataDir, kLayerFolder);
    options.defaultExt = kLayerExtension;
    options.filter = kLayerFilter;
    return options;
}

} // namespace

// Saves only Mode 1's memo lines, not the document; a file that cannot be written is reported by
// name.
void TEditorForm::pmSaveClick()
{
    platform::FileDialogOptions options = LayerFileDialog();
    if (!platform::Dialogs::SaveFile(options))
        return;
    if (!WriteLayFile(options.fileName, mmData.lines()))
        platform::Dialogs::Message(platform::MessageKind::Error, "Cannot create file \"" + platform::IsolateUserText(options.fileName) + "\".");
}

// A loaded file only fills the Mode 1 memo, and the bar changes only on OK. A read failure leaves
// the memo as it was.
void TEditorForm::pmLoadClick()
{
    platform::FileDialogOptions options = LayerFileDialog();
    if (!platform::Dialogs::OpenFile(options))
        return;
    std::vector<std::string> lines;
    if (!ReadLayFile(options.fileName, lines)) {
        platform::Dialogs::Message(platform::MessageKind::Error,
                                   "Cannot read file \"" + platform::IsolateUserText(options.fileName) + "\" as a layer file.");
        return;
    }
    mmData.setLines(lines);
}

// ----- The window ----------------------------------------------------------------------------------

void TEditorForm::FormCreate()
{
    // Mode 2 is the page shown first.
    pcEditor.setActivePage(&tsHorz);
    LoadLanguageTable(PathStrings, "PathData");
    // Each caption comes from the PathData table, with the text after the index used when the
    // table has no such entry.
    setCaption(StringTableText(PathStrings, 0, "Editor"));
    pmLoad.setCaption(StringTableText(PathStrings, 1, "&Load"));
    pmSave.setCaption(StringTableText(PathStrings, 2, "&Save"));
    pmCut.setCaption(StringTableText(PathStrings, 3, "Cu&t"));
    pmCopy.setCaption(StringTableText(PathStrings, 4, "&Copy"));
    pmPaste.setCaption(StringTableText(PathStrings, 5, "&Paste"));
    platform::Font font = this->font();
    ApplyLanguageFont(font);
    setFont(font);
    // The Mode 1 memo uses the language font at size 12.
    platform::Font memoFont = font;
    memoFont.size = 12;
    mmData.setFont(memoFont);
    LoadLanguageTable(Strings, "Editor");
    for (int k = 1; k <= kELPages; ++k) {
        ELLayerPage& page = *LayerPages[Slot(k)];
        page.sbEL.setCaption(StringTableText(Strings, 0, "Apply"));
        page.lb3Total.setCaption(StringTableText(Strings, 1, "Total"));
        page.lb3C.setCaption(StringTableText(Strings, 2, "Courses"));
        // The captions and the two counts read alike.
        platform::Font labelFont = font;
        labelFont.size = 10;
        for (platform::Label* label : {&page.lb3Total, &page.lb3T, &page.lb3C, &page.lb3TT})
            label->setFont(labelFont);
    }
    // Laid out again after the font change, because the label rows take each label's own width and
    // height.
    FormResize();
}

// Captions follow the current numbering at every show. With EL mode checked, the window switches
// to Mode 3 and shows the input window, making it first when it does not exist.
void TEditorForm::FormShow()
{
    const bool gb = GbNumbering();
    for (int k = 1; k <= kELPages; ++k) {
        lbL(k).setCaption(LayerCaption(gb, k));
        tsL(k).setCaption(LayerCaption(gb, k));
    }
    if (!cbELmode.checked())
        return;
    if (pcEditor.activePage() != &tsEL)
        pcEditor.setActivePage(&tsEL);
    if (InputMode3DataForm)
        InputMode3DataForm->showForm();
    else
        CreateInputWindow();
}

// Every size is clamped at 0, so a very small window gives empty controls rather than negative
// sizes. For Mode 1, a page 570 high with a 19-pixel status bar gives a memo 570 - 19 - 25 - 6 =
// 520 high, and OK sits 2 pixels below it.
void TEditorForm::FormResize()
{
    pcEditor.setBounds(0, 0, clientWidth(), clientHeight());
    // The pages lie inside the page control's frame and below its tabs.
    const int pageWidth = std::max(0, pcEditor.width() - 8);
    const int pageHeight = std::max(0, pcEditor.height() - 30);
    const int pagesHeight = std::max(0, pcEditor.height() - 4);

    const int memoHeight = pageHeight - StatusBar.height() - sbOK.height() - 6;
    mmData.setBounds(2, 2, std::max(0, pageWidth - 4), std::max(0, memoHeight));
    sbOK.setBounds(2, mmData.top() + mmData.height() + 2, std::max(0, pageWidth - 4), sbOK.height());

    // All Mode 2 rows share row 1's left edge, so one width fits every row.
    const int editWidth = std::max(0, pageWidth - edHorzData(1).left() - 5);
    const int memoWidth = std::max(0, pageWidth - memoHorzData(1).left() - 5);
    for (int k = 1; k <= kELPages; ++k) {
        edHorzData(k).setWidth(editWidth);
        memoHorzData(k).setWidth(memoWidth);
    }

    // The layer pages stop 80 pixels above the page control's bottom, which leaves room below them
    // for the EL mode box.
    pcLayer.setBounds(0, 0, clientWidth(), std::max(0, pcEditor.height() - 80));
    const int layerWidth = std::max(0, pcLayer.width() - 8);
    // The EL memo leaves 160 pixels for the counts row and Apply. A pcEditor 600 high gives
    // pagesHeight 596, a memo 436 high and the row at 8 + 436 + 12 = 456.
    const int elMemoHeight = std::max(0, pagesHeight - 160);
    for (int k = 1; k <= kELPages; ++k) {
        ELLayerPage& page = *LayerPages[Slot(k)];
        page.ELMemo.setBounds(kMemoLeft, 8, std::max(0, layerWidth - kMemoLeft - 5), elMemoHeight);
        const int row = 8 + elMemoHeight + 12;
        page.lb3Total.setBounds(kMemoLeft, row + 4, page.lb3Total.width(), page.lb3Total.height());
        page.lb3T.setBounds(kMemoLeft + 56, row + 4, page.lb3T.width(), page.lb3T.height());
        page.lb3C.setBounds(kMemoLeft + 130, row + 4, page.lb3C.width(), page.lb3C.height());
        page.lb3TT.setBounds(kMemoLeft + 200, row + 4, page.lb3TT.width(), page.lb3TT.height());
        // Apply is kept at the right, but never left of the memo's left edge.
        page.sbEL.setBounds(std::max(kMemoLeft, layerWidth - 5 - 90), row, 90, 25);
    }
    cbELmode.setBounds(8, std::max(0, pageHeight - 20), 120, 17);
}

// Closing the editor also destroys the Mode 3 input window, so it does not stay open on its own.
void TEditorForm::FormClose(platform::CloseAction&)
{
    DestroyInputWindow();
}

void TEditorForm::FormDestroy()
{
    // The decoded EL data is dropped before the input window goes.
    ELData.reset();
    DestroyInputWindow();
}
