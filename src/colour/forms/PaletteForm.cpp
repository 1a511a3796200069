/*
 * Builds the palette window: the constructor creates every control in place, lays out the swatch
 * column, the palette grid and the panel button row, and routes each event to a member handler.
 * FormCreate has to run before the window is used, because it loads the working palette and resets
 * the panel and undo state. FormDestroy unbinds the grid before deleting that palette. Other
 * windows bind palettes through AssignPalette, which acts only while the window is visible, and
 * pick colours modally through PickColor. Grid events refresh the swatches and any open panel, and
 * overwriting entries pushes undo records that sbUndoClick pops.
 */
#include "colour/forms/PaletteForm.h"

#include "colour/forms/ColorLibraryForm.h"
#include "colour/forms/DTPColorLibraryForm.h"
#include "common/Common.h"
#include "common/Helpers.h"
#include "common/forms/GraphicControlHost.h"
#include "common/forms/WindowTexts.h"
#include "platform/ui/Application.h"

#include <utility>

// Cleared by the destructor only while it still points at the form being destroyed.
TPaletteForm* PaletteForm = nullptr;
// While this is null, DIB256PaletteDragOver refuses every drag and DIB256PaletteDragDrop does
// nothing.
IUserColorDragSource* UserColorDragSource = nullptr;

namespace {

std::string Num(int v)
{
    return std::to_string(v);
}

} // namespace

// Each control is built with its parent in the initializer list. CirclePixels holds kCircleSize x
// kCircleSize pixels of 3 bytes each (140 x 140 x 3 = 58,800 bytes), all set to 0xF0.
TPaletteForm::TPaletteForm()
    : platform::Form(platform::FormKind::ToolWindow), SwatchPanel(this), BGColorHost(&SwatchPanel),
      FGColorHost(&SwatchPanel), CursorColorHost(&SwatchPanel), DIB256PaletteHost(this), ShapeCMY(this),
      ShapeHLS(this), ShapeLibrary(this), ShapeFile(this), ShapeChart(this), ShapeUndo(this), Shape2(this),
      sbCMY(this, {}, platform::Button::Kind::Speed), sbHLS(this, {}, platform::Button::Kind::Speed),
      sbLibrary(this, {}, platform::Button::Kind::Speed), sbFile(this, {}, platform::Button::Kind::Speed),
      sbChart(this, {}, platform::Button::Kind::Speed), sbUndo(this, {}, platform::Button::Kind::Speed),
      BitBtnOK(this, "O K", platform::Button::Kind::Bitmap), SpeedButtonExit(this, {}, platform::Button::Kind::Speed),
      PanelCMY(this), VGaugeCyan(&PanelCMY), VGaugeMagenta(&PanelCMY), VGaugeYellow(&PanelCMY),
      LabelCyan(&PanelCMY, "Cyan"), LabelMagenta(&PanelCMY, "Magenta"), LabelYellow(&PanelCMY, "Yellow"),
      VSEditCyan(&PanelCMY), VSEditMagenta(&PanelCMY), VSEditYellow(&PanelCMY), ShapeCMYColor(&PanelCMY),
      ShapeCMYOriginColor(&PanelCMY), ButtonCMYToLibrary(&PanelCMY), ButtonCMYToPantone(&PanelCMY), PanelHLS(this),
      ImgCircle(&PanelHLS), LabelH(&PanelHLS, "H"), LabelL(&PanelHLS, "L"), LabelS(&PanelHLS, "S"),
      VSHlsH(&PanelHLS), VSHlsL(&PanelHLS), VSHlsS(&PanelHLS), ShapeHLSColor(&PanelHLS),
      ShapeHLSOriginColor(&PanelHLS), ButtonHLSToLibrary(&PanelHLS), ButtonHLSToPantone(&PanelHLS),
      PanelLibrary(this), sbColorGuide(&PanelLibrary, {}, platform::Button::Kind::Speed),
      sbDVStandard(&PanelLibrary, "DV Standard", platform::Button::Kind::Speed),
      sbPrinterColor(&PanelLibrary, {}, platform::Button::Kind::Speed),
      sbDVTextile(&PanelLibrary, "DV Textile", platform::Button::Kind::Speed),
      sbUserColor(&PanelLibrary, {}, platform::Button::Kind::Speed),
      sbPantoneColor(&PanelLibrary, "PANTONE\xC2\xAE Color", platform::Button::Kind::Speed),
      PageControlLibrary(&PanelLibrary), TabSearch(&PageControlLibrary, "Search"),
      TabFinder(&PageControlLibrary, "Finder"), TabPrint(&PageControlLibrary, "Print"), EditLibrarySearch(&TabSearch),
      CheckBoxLibrary(&PanelLibrary), ComboBoxSize(&TabPrint, platform::ComboBox::Style::DropDownList),
      LabelSize(&TabPrint), LabelStart(&TabPrint), LabelNumber(&TabPrint), EditStart(&TabPrint),
      EditNumber(&TabPrint), ButtonLibraryPrintStart(&TabPrint), CirclePixels(kCircleSize * kCircleSize * 3, 0xF0)
{
    name = "PaletteForm";
    setCaption("Palette");
    setStayOnTop(true);
    // The client size set here is replaced in FormCreate, which fixes the width at 248 and derives
    // the height from the exit bar.
    setBounds(720, 244, 256, 170);

    // Swatches and grid.
    SwatchPanel.setBounds(0, 0, 39, 100);
    SwatchPanel.setBevel(platform::Bevel::Lowered);
    BGColorHost.setBounds(2, 2, 35, 23);
    FGColorHost.setBounds(2, 26, 35, 47);
    CursorColorHost.setBounds(2, 74, 35, 26);
    DIB256PaletteHost.setBounds(40, 0, 208, 100);
    DIB256PaletteHost.setBevel(platform::Bevel::None);
    DIB256PaletteHost.name = "DIB256Palette";
    // The swatches and the grid are graphic controls. Each is placed in a panel host, so the drag
    // events are wired on the host and the paint and mouse events on the control.
    HostGraphicControl(BGColor, BGColorHost);
    HostGraphicControl(FGColor, FGColorHost);
    HostGraphicControl(CursorColor, CursorColorHost);
    HostGraphicControl(DIB256Palette, DIB256PaletteHost);
    // FGColor shows two numbers, the chosen entry at (25,5) and the use colour at (25,20).
    // DIB256PaletteColorChange writes both.
    FGColor.SetTextX(25);
    FGColor.SetTextY(5);
    FGColor.SetTextX1(25);
    FGColor.SetTextY1(20);
    CursorColor.SetTextX(25);
    CursorColor.SetTextY(5);
    // The grid shows 7 by 4 squares.
    DIB256Palette.SetNumXSquares(7);
    DIB256Palette.SetNumYSquares(4);
    DIB256Palette.SetTab(2);

    // Panel buttons with their frames.
    const std::pair<platform::Button*, platform::Shape*> panelButtons[] = {
        {&sbCMY, &ShapeCMY}, {&sbHLS, &ShapeHLS}, {&sbLibrary, &ShapeLibrary}, {&sbFile, &ShapeFile},
        {&sbChart, &ShapeChart}};
    const char* const buttonNames[] = {"sbCMY", "sbHLS", "sbLibrary", "sbFile", "sbChart"};
    // The five panel buttons sit 30 pixels apart, at x = 5, 35, 65, 95 and 125. Each frame lies 2
    // pixels further left and up and is 29 pixels square around its 25-pixel button. Sharing group
    // 1 with AllowAllUp lets at most one of them be down and all of them be up.
    for (int i = 0; i < 5; ++i) {
        auto [button, frame] = panelButtons[i];
        button->name = buttonNames[i];
        button->setBounds(5 + 30 * i, 104, 25, 25);
        button->setGroupIndex(1);
        button->setAllowAllUp(true);
        frame->setBounds(3 + 30 * i, 102, 29, 29);
    }
    // Group 2 keeps undo apart from the panel buttons. The button starts disabled until PushUndo
    // records an entry.
    sbUndo.name = "sbUndo";
    sbUndo.setBounds(155, 104, 25, 25);
    sbUndo.setGroupIndex(2);
    sbUndo.setAllowAllUp(true);
    sbUndo.setEnabled(false);
    ShapeUndo.setBounds(153, 102, 29, 29);
    BitBtnOK.name = "BitBtnOK";
    BitBtnOK.setBounds(203, 104, 40, 25);
    // This Ok result is what PickColor checks to return the foreground colour.
    BitBtnOK.setModalResult(platform::ModalResult::Ok);
    Shape2.setBounds(201, 102, 44, 29);
    SpeedButtonExit.name = "SpeedButtonExit";
    SpeedButtonExit.setBounds(0, 135, 245, 24);
    // Every frame starts white (kFrameClosed), the look of a closed panel.
    for (platform::Shape* s : {&ShapeCMY, &ShapeHLS, &ShapeLibrary, &ShapeFile, &ShapeChart, &ShapeUndo, &Shape2}) {
        s->setPen({clWhite, 0});
        s->setBrushColor(kFrameClosed);
    }
    const char* const glyphs[] = {"palette-cmy.png", "palette-hls.png", "palette-library.png", "palette-file.png",
                                  "palette-chart.png", "palette-undo.png", "palette-exit.png"};
    platform::Button* glyphButtons[] = {&sbCMY, &sbHLS, &sbLibrary, &sbFile, &sbChart, &sbUndo, &SpeedButtonExit};
    // glyphs and glyphButtons are parallel arrays of seven, matched by position.
    for (int i = 0; i < 7; ++i)
        glyphButtons[i]->setGlyphFile(DataFile(std::string("glyphs/") + glyphs[i]));

    // The panel controls are laid out here, before any event is wired.
    LayOutColourPanels();
    LayOutLibraryPanel();

    // Events.
    onCreate = [this] { FormCreate(); };
    onDestroy = [this] { FormDestroy(); };
    // The handler leaves the close action unchanged.
    onClose = [](platform::CloseAction&) {};
    DIB256Palette.OnChoiceIndexChange = [this](TGraphicControl*) { DIB256PaletteChoiceIndexChange(); };
    DIB256Palette.OnColorChange = [this](TGraphicControl*) { DIB256PaletteColorChange(); };
    DIB256Palette.OnCursorIndexChange = [this](TGraphicControl*) { DIB256PaletteCursorIndexChange(); };
    DIB256Palette.OnUseColorChange = [this](TGraphicControl*) { DIB256PaletteUseColorChange(); };
    DIB256Palette.OnDblClick = [this](TGraphicControl*) { DIB256PaletteDblClick(); };
    // A drag is accepted only from the control that the registered library source reports.
    DIB256PaletteHost.onDragOver = [this](platform::Control* source, int, int, bool& accept) {
        accept = DIB256PaletteDragOver(source);
    };
    DIB256PaletteHost.onDragDrop = [this](platform::Control*, int x, int y) { DIB256PaletteDragDrop(x, y); };
    BGColorHost.onClick = [this] { BGColorClick(); };
    // Hovering over the background swatch moves the grid cursor to entry 1.
    BGColor.OnMouseMove = [this](TGraphicControl*, TShiftState, int, int) { BGColorMouseMove(); };
    sbCMY.onClick = [this] { sbCMYClick(); };
    sbHLS.onClick = [this] { sbHLSClick(); };
    sbLibrary.onClick = [this] { sbLibraryClick(); };
    sbFile.onClick = [this] { sbFileClick(); };
    sbChart.onClick = [this] { sbChartClick(); };
    sbUndo.onClick = [this] { sbUndoClick(); };
    SpeedButtonExit.onClick = [this] { SpeedButtonExitClick(); };
}

TPaletteForm::~TPaletteForm()
{
    if (PaletteForm == this)
        PaletteForm = nullptr;
}

// ---- creation and destruction ------------------------------------------------------------------

void TPaletteForm::FormCreate()
{
    // The working palette; without its file the system palette
    // would stand in, and this system has none, so every entry it would
    // give counts as black.
    Palette = new TPalette();
    // Fallback when the palette file cannot be loaded: every entry is black except entries 1 and
    // 255, which are white.
    if (!Palette->LoadFromFile(DataFile("color/Textile.fcr"))) {
        for (int i = 0; i < TPalette::kEntries; ++i)
            Palette->SetNormal(i, 0, 0, 0);
        Palette->SetNormal(1, 255, 255, 255);
        Palette->SetNormal(255, 255, 255, 255);
    }
    LoadWindowTexts(*this, Strings, "Palette", "Palette");
    CreateSearchPages();
    ApplyFonts();
    SetTexts();
    setClientWidth(248);
    // The exit bar is 24 high (set in the constructor), so the client height starts at kBaseHeight
    // 158 - 24 = 134 with every panel closed.
    setClientHeight(kBaseHeight - SpeedButtonExit.height());
    UndoList.clear();
    PanelMode = NoPanel;
    // No panel is open, so nothing has been taken for undo and no undo is running.
    UndoTaken = PanelArmed = Undoing = false;
    EditedSinceMatch = WriteThrough = true;
    PageControlLibrary.setActivePageIndex(0);
    SearchColorData = std::make_unique<TColorData>();
    LabelLibrarySearch.setCaption(StringTableText(Strings, 9, "Not Found"));
    EditLocateSearch.setText(JoinPath(DataDir, "color"));
}

void TPaletteForm::FormDestroy()
{
    // The grid is unbound first so it never holds the deleted palette.
    DIB256Palette.SetPalette(nullptr);
    delete Palette;
    Palette = nullptr;
    ClearUndo();
    SearchColorData.reset();
    // Any exception from freeing the library window is swallowed, and the global is cleared either
    // way.
    if (DTPColorLibraryForm) {
        try {
            platform::Form::Free(DTPColorLibraryForm);
        } catch (...) {
            // Going down anyway: a failure of the library window changes nothing.
        }
        DTPColorLibraryForm = nullptr;
    }
}

void TPaletteForm::ApplyFonts()
{
    // Only these four controls take the language font; the others keep their own.
    for (platform::Control* c : std::initializer_list<platform::Control*>{&VGaugeCyan, &VGaugeMagenta,
                                                                          &VGaugeYellow, &BitBtnOK}) {
        platform::Font f = c->font();
        ApplyLanguageFont(f);
        c->setFont(f);
    }
}

void TPaletteForm::SetTexts()
{
    // Indices refer to this window's string table, while a few captions come from CommonStrings.
    auto text = [this](int i) { return StringTableText(Strings, i); };
    sbColorGuide.setCaption(text(1));
    sbPrinterColor.setCaption(text(2));
    sbUserColor.setCaption(text(3));
    TabSearch.setCaption(text(4));
    TabFinder.setCaption(text(5));
    TabPrint.setCaption(StringTableText(CommonStrings, 27));
    LabelSearchCode.setCaption(text(6));
    LabelFinderCode.setCaption(text(6));
    // All three location labels share string 7.
    for (platform::Label* l : {&LabelLocateSearch, &LabelLocateFinder, &LabelLocatePrint})
        l->setCaption(text(7));
    CheckBoxSearch.setCaption(text(8));
    CheckBoxFinder.setCaption(text(8));
    ButtonLibrarySearchOK.setCaption(StringTableText(CommonStrings, 7));
    CheckBoxLibrary.setCaption(text(11));
    LabelSize.setCaption(text(12));
    LabelStart.setCaption(text(15));
    LabelNumber.setCaption(text(16));
    ButtonLibraryPrintStart.setCaption(text(17));
    ButtonCMYToLibrary.setCaption(text(18));
    ButtonHLSToLibrary.setCaption(text(18));
    ButtonCMYToPantone.setCaption(text(26));
    ButtonHLSToPantone.setCaption(text(26));
    sbCMY.setHint(text(19));
    sbHLS.setHint(text(20));
    sbLibrary.setHint(text(21));
    sbChart.setHint(text(22));
    sbUndo.setHint(text(24));
    sbFile.setHint(StringTableText(CommonStrings, 36));
    // Hints show only on these eight buttons.
    for (platform::Control* c : std::initializer_list<platform::Control*>{&sbCMY, &sbHLS, &sbLibrary, &sbChart,
                                                                          &sbUndo, &sbFile, &sbDVStandard,
                                                                          &sbDVTextile})
        c->setShowHint(true);
}

// ---- what other windows call -------------------------------------------------------------------

void TPaletteForm::BindOwnPalette()
{
    // The binding acts only while the window is visible: visible to the
    // program, not put on the screen for a moment.
    runShownOffScreen([this] { AssignPalette(Palette); });
    // AssignPalette returns at once while the window is hidden. The binding therefore runs while
    // the window is shown off screen, and the window is hidden again afterwards.
    hideForm();
}

// Order: bind the own palette, run `before`, then show modally. On OK, the result is the grid's
// foreground colour. Any other modal result gives nullopt, and edits made in the meantime stay in
// the palette.
std::optional<TColor> TPaletteForm::PickColor(const std::function<void()>& before)
{
    BindOwnPalette();
    if (before)
        before();
    if (showModal() != platform::ModalResult::Ok)
        return std::nullopt;
    return DIB256Palette.GetFGColor();
}

void TPaletteForm::AssignPalette(TPalette* palette, int)
{
    // While the window is hidden, the binding is dropped rather than deferred.
    if (!visible())
        return;
    OriginCyan = OriginMagenta = OriginYellow = 0;
    ClosePanel();
    // A null palette binds the window's own working palette.
    DIB256Palette.SetPalette(palette ? palette : Palette);
    HueMarkerShown = TriangleMarkerShown = DraggingRing = DraggingTriangle = false;
}

void TPaletteForm::PushUndo() { PushUndo(DIB256Palette.ChoiceIndex); }

void TPaletteForm::PushUndo(int index)
{
    // Records are refused while sbUndoClick is restoring, so that restoring an entry does not
    // record itself. Indices outside the palette are refused too.
    if (Undoing || index < 0 || index >= TPalette::kEntries)
        return;
    // The record copies the entry from the palette the grid shows, or from the own palette when
    // the grid has none.
    TPalette* shown = DIB256Palette.Palette() ? DIB256Palette.Palette() : Palette;
    if (!shown)
        return;
    UndoRecord record;
    record.Index = index;
    record.Entry.Copy(shown->GetColorData(record.Index));
    UndoList.push_back(std::move(record));
    sbUndo.setEnabled(true);
}

// ---- grid and swatches -------------------------------------------------------------------------

void TPaletteForm::BGColorClick()
{
    // Clicking the background swatch chooses entry 1. Entries 0 and 1 show the background colour
    // in the FGColor swatch.
    DIB256Palette.SetChoiceIndex(1);
}

void TPaletteForm::BGColorMouseMove()
{
    DIB256Palette.SetCursorIndex(1);
}

void TPaletteForm::DIB256PaletteChoiceIndexChange()
{
    // The new entry is recorded before a CMY or HLS panel can edit it, so undo returns it to its
    // state at the moment it was chosen.
    if (PanelMode == CMYPanel || PanelMode == HLSPanel)
        PushUndo();
    if (PanelMode == CMYPanel)
        RefreshCMYPanel();
    else if (PanelMode == HLSPanel)
        RefreshHLSPanel();
    // This only happens when the palette window and the library window both show the colour guide
    // (kind 0). The guide's row number equals the palette index.
    if (PanelMode == LibraryPanelMode && LibraryKind == 0 && ColorLibraryForm
        && ColorLibraryForm->LibraryKind == 0) {
        // The colour guide follows the chosen entry: its row is the entry.
        ColorLibraryForm->StringGrid.setRow(DIB256Palette.ChoiceIndex);
        ColorLibraryForm->RefreshView();
    }
    DIB256PaletteColorChange();
    // With the Finder page active, every new choice runs the finder on that entry.
    if (PanelMode == LibraryPanelMode && PageControlLibrary.activePage() == &TabFinder)
        RunFinder(DIB256Palette.ChoiceIndex);
}

void TPaletteForm::DIB256PaletteColorChange()
{
    BGColor.SetBrush({DIB256Palette.GetBGColor(), BrushStyle::Solid, nullptr});
    const int chosen = DIB256Palette.ChoiceIndex;
    // For entries 0 and 1 the foreground swatch shows the background colour.
    FGColor.SetBrush({chosen < 2 ? DIB256Palette.GetBGColor() : DIB256Palette.GetFGColor(), BrushStyle::Solid,
                      nullptr});
    // Displayed numbers are the entry index minus one, so entry 1 shows "0" and entry 0 shows
    // "-1".
    FGColor.SetText(Num(chosen - 1));
    FGColor.SetText1(Num(DIB256Palette.GetUseColor() - 1));
    if (ColorLibraryForm)
        ColorLibraryForm->RefreshView();
}

void TPaletteForm::DIB256PaletteCursorIndexChange()
{
    CursorColor.SetBrush({DIB256Palette.GetCursorColor(), BrushStyle::Solid, nullptr});
    // The cursor number is offset by one the same way as the chosen entry.
    CursorColor.SetText(Num(DIB256Palette.CursorIndex - 1));
}

void TPaletteForm::DIB256PaletteUseColorChange()
{
    FGColor.SetText1(Num(DIB256Palette.GetUseColor() - 1));
}

bool TPaletteForm::DIB256PaletteDragOver(const platform::Control* source) const
{
    return source && UserColorDragSource && source == UserColorDragSource->DragControl();
}

void TPaletteForm::DIB256PaletteDragDrop(int x, int y)
{
    // Nothing happens without a registered source or without a palette bound to the grid.
    IUserColorDragSource* library = UserColorDragSource;
    if (!library || !DIB256Palette.Palette())
        return;
    library->ClearDragArmed();
    const std::string fileName = library->LibraryFileName();
    const int target = DIB256Palette.MouseCoord(x, y);
    // A negative target means the drop fell outside the grid's squares.
    if (target < 0)
        return;
    // Starting bottom and right below top and left means no cell is copied unless Selection fills
    // them in.
    int top = 0, left = 0, bottom = -1, right = -1;
    library->Selection(top, left, bottom, right);
    const int count = library->ColorCount();
    int n = 0;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) {
            // The library grid holds 7 colours per row. For example, a selection of rows 1..2 and
            // columns 0..1 takes library colours 7, 8, 14 and 15 into entries target, target+1,
            // target+2 and target+3.
            const int index = row * 7 + column;
            // The first cell past the library's colours, or the first entry past kLastUsable, ends
            // the whole drop. Entries already written stay written.
            if (count <= 0 || index >= count || target + n > TPalette::kLastUsable)
                return;
            // One undo record for each entry the drop overwrites.
            const std::uint8_t chosen = DIB256Palette.ChoiceIndex;
            // PushUndo() records the grid's chosen entry, so the target is chosen for a moment and
            // the user's choice is put back afterwards.
            DIB256Palette.ChoiceIndex = static_cast<std::uint8_t>(target + n);
            PushUndo();
            DIB256Palette.ChoiceIndex = chosen;
            const TDroppedColor c = library->LibraryColor(index);
            // Only kinds 6 and 22 pass their PANTONE name and book name; every other kind passes
            // empty strings.
            const bool pantone = c.Kind == 6 || c.Kind == 22;
            DIB256Palette.SetUserColor(target + n, c.Kind, c.Page, c.Number, c.Red, c.Green, c.Blue, fileName,
                                       c.Name, pantone ? c.PantoneColorName : std::string(),
                                       pantone ? c.BookName : std::string());
            ++n;
        }
}

void TPaletteForm::DIB256PaletteDblClick()
{
    // Ends a modal pick with the entry; a tool window just closes.
    setModalResult(platform::ModalResult::Ok);
    // Inside PickColor's modal loop, the Ok result ends the loop; outside it, the window is hidden
    // instead.
    if (!inModalLoop())
        hideForm();
}

// ---- undo --------------------------------------------------------------------------------------

void TPaletteForm::sbUndoClick()
{
    // SetChoiceIndex below fires DIB256PaletteChoiceIndexChange, which would push a new record.
    // The flag makes PushUndo refuse it.
    Undoing = true;
    if (!UndoList.empty()) {
        UndoRecord record = std::move(UndoList.back());
        UndoList.pop_back();
        DIB256Palette.Copy(record.Index, record.Entry);
        DIB256Palette.SetChoiceIndex(static_cast<std::uint8_t>(record.Index));
        // The edited swatch of the visible colour panel returns to its origin colour.
        if (PanelCMY.visible())
            ShapeCMYColor.setBrushColor(ShapeCMYOriginColor.brush().Color);
        else if (PanelHLS.visible())
            ShapeHLSColor.setBrushColor(ShapeHLSOriginColor.brush().Color);
        // Once the last record is popped, the undo button is disabled again.
        if (UndoList.empty()) {
            sbUndo.setEnabled(false);
            UndoTaken = false;
        }
        DIB256Palette.Invalidate();
    }
    // An open colour panel is refreshed even when the list was already empty.
    if (PanelMode == CMYPanel)
        RefreshCMYPanel();
    else if (PanelMode == HLSPanel)
        RefreshHLSPanel();
    Undoing = false;
}

void TPaletteForm::ClearUndo()
{
    // Records are popped one by one until the list is empty.
    while (!UndoList.empty())
        UndoList.pop_back();
}
