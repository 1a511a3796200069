// The palette window's side panels opened and closed by the panel buttons,
// and the library panel's book buttons, which choose the library the panel
// serves and show its window.

#include "colour/forms/ColorChartForm.h"
#include "colour/forms/ColorLibraryForm.h"
#include "colour/forms/DTPColorLibraryForm.h"
#include "colour/forms/PFMForm.h"
#include "colour/forms/PaletteForm.h"
#include "colour/forms/UserColorLibForm.h"
#include "platform/ui/Application.h"

#include <utility>

// Gives the library panel and its controls their names, bounds, first values and click handlers.
// The panel starts hidden and disabled, and sbLibraryClick is what shows it.
void TPaletteForm::LayOutLibraryPanel()
{
    PanelLibrary.name = "PanelLibrary";
    PanelLibrary.setBounds(0, kPanelTop, 248, 309);
    const std::pair<platform::Button*, const char*> books[] = {
        {&sbColorGuide, "sbColorGuide"}, {&sbDVStandard, "sbDVStandard"}, {&sbPrinterColor, "sbPrinterColor"},
        {&sbDVTextile, "sbDVTextile"},   {&sbUserColor, "sbUserColor"},   {&sbPantoneColor, "sbPantoneColor"}};
    // The six book buttons share group index 3, and sbLibraryClick reads which of them is down to
    // choose the library kind.
    for (auto [button, buttonName] : books) {
        button->name = buttonName;
        button->setGroupIndex(3);
    }
    sbColorGuide.setBounds(4, 5, 117, 22);
    sbDVStandard.setBounds(125, 4, 117, 22);
    sbPrinterColor.setBounds(4, 30, 117, 22);
    sbDVTextile.setBounds(125, 30, 117, 22);
    sbUserColor.setBounds(4, 56, 117, 22);
    sbPantoneColor.setBounds(125, 56, 117, 22);
    sbDVStandard.setHint("DV Standard Color");
    sbDVTextile.setHint("DV Textile Color");
    // The colour guide button starts down, so the first opening of the panel reads kind 0 unless
    // another book button has been pressed.
    sbColorGuide.setDown(true);
    PageControlLibrary.name = "PageControlLibrary";
    PageControlLibrary.setBounds(7, 83, 233, 196);
    // The page control stays disabled until sbLibraryClick or a book other than the colour guide
    // enables it.
    PageControlLibrary.setEnabled(false);
    EditLibrarySearch.name = "EditLibrarySearch";
    CheckBoxLibrary.name = "CheckBoxLibrary";
    CheckBoxLibrary.setBounds(8, 287, 200, 18);
    LabelSize.setBounds(8, 12, 100, 16);
    ComboBoxSize.name = "ComboBoxSize";
    ComboBoxSize.setBounds(112, 8, 100, 22);
    // The size list starts with two items. PageControlLibraryChange swaps in three for the user
    // library and goes back to two for the books, and ButtonLibraryPrintStartClick passes the
    // chosen index on.
    ComboBoxSize.setItems({"Small", "Large"});
    ComboBoxSize.setItemIndex(0);
    LabelStart.setBounds(8, 42, 100, 16);
    EditStart.name = "EditStart";
    EditStart.setBounds(112, 38, 100, 22);
    // For the printer and DV books, Start and Number are parsed as whole numbers when printing.
    // Text that is not one ends in the conversion error message that ButtonLibraryPrintStartClick
    // shows.
    EditStart.setText("1");
    LabelNumber.setBounds(8, 72, 100, 16);
    EditNumber.name = "EditNumber";
    EditNumber.setBounds(112, 68, 100, 22);
    EditNumber.setText("1");
    ButtonLibraryPrintStart.name = "ButtonLibraryPrintStart";
    ButtonLibraryPrintStart.setBounds(112, 104, 100, 26);
    ButtonLibraryPrintStart.onClick = [this] { ButtonLibraryPrintStartClick(); };
    CheckBoxLibrary.onClick = [this] { CheckBoxLibraryClick(); };
    // Hidden and disabled, the same state ClosePanel leaves the panel in.
    PanelLibrary.hide();
    PanelLibrary.setEnabled(false);

    // Each book button chooses one library kind through ChooseLibraryKind: 0, 2, 1, 3, 4 and 6 in
    // the order of the buttons below. No button chooses kind 5.
    sbColorGuide.onClick = [this] { sbColorGuideClick(); };
    sbPrinterColor.onClick = [this] { sbPrinterColorClick(); };
    sbDVStandard.onClick = [this] { sbDVStandardClick(); };
    sbDVTextile.onClick = [this] { sbDVTextileClick(); };
    sbUserColor.onClick = [this] { sbUserColorClick(); };
    sbPantoneColor.onClick = [this] { sbPantoneColorClick(); };
}

// ---- panels ------------------------------------------------------------------------------------

platform::Shape* TPaletteForm::FrameOf(int mode)
{
    // Null for NoPanel and for any mode without a frame. ClosePanel checks for null, while
    // OpenColourPanel passes only CMYPanel or HLSPanel from its two buttons.
    switch (mode) {
    case CMYPanel: return &ShapeCMY;
    case HLSPanel: return &ShapeHLS;
    case LibraryPanelMode: return &ShapeLibrary;
    case ChartPanel: return &ShapeChart;
    default: return nullptr;
    }
}

// Closes whatever panel PanelMode names, then sets PanelMode to NoPanel and clears PanelArmed.
// With no panel open, only the height and these two fields change. Each panel button here calls it
// first, so opening one panel closes the one before it.
void TPaletteForm::ClosePanel()
{
    // The window shrinks to the base height minus the exit button's height, whatever the mode,
    // before the panel itself is hidden.
    setClientHeight(kBaseHeight - SpeedButtonExit.height());
    if (platform::Shape* frame = FrameOf(PanelMode))
        frame->setBrushColor(kFrameClosed);
    switch (PanelMode) {
    case CMYPanel:
    case HLSPanel: {
        platform::Panel& panel = PanelMode == CMYPanel ? PanelCMY : PanelHLS;
        panel.setEnabled(false);
        panel.hide();
        (PanelMode == CMYPanel ? sbCMY : sbHLS).setDown(false);
        break;
    }
    case LibraryPanelMode:
        // Closing the library panel hides all three library windows; the browser closes its view
        // first.
        HideLibraryWindows(true, true, true);
        PanelLibrary.setEnabled(false);
        PanelLibrary.hide();
        sbLibrary.setDown(false);
        break;
    case ChartPanel:
        // The chart is a separate window that may not exist; only its button and frame belong to
        // this form.
        if (ColorChartForm)
            ColorChartForm->hideForm();
        sbChart.setDown(false);
        break;
    default:
        break;
    }
    PanelMode = NoPanel;
    PanelArmed = false;
}

// Puts the library panel back to its laid-out height of 309 and the client height to 467.
// ChooseLibraryKind calls it each time a book is chosen.
void TPaletteForm::ResetLibraryPanel()
{
    PanelLibrary.setHeight(309);
    setClientHeight(467);
}

// Toggles the CMY or HLS panel: the open panel is closed first, and the requested one opens only
// if it was not the one open. Example: with CMY open, sbHLS closes CMY and opens HLS, while sbCMY
// closes CMY and leaves nothing open. Any mode other than CMYPanel picks the HLS panel and button.
void TPaletteForm::OpenColourPanel(int mode)
{
    // Read before ClosePanel resets PanelMode to NoPanel, because the toggle test needs the mode
    // as it was.
    const int was = PanelMode;
    ClosePanel();
    // Both flags end false even when the click only closes a panel; opening a panel sets
    // PanelArmed again.
    UndoTaken = PanelArmed = false;
    if (was != mode) {
        platform::Panel& panel = mode == CMYPanel ? PanelCMY : PanelHLS;
        PanelArmed = true;
        FrameOf(mode)->setBrushColor(kFrameOpen);
        // The window grows by the panel's height over kBaseHeight, and the panel moves to
        // kPanelTop keeping its size.
        setClientHeight(panel.height() + kBaseHeight);
        panel.setBounds(0, kPanelTop, panel.width(), panel.height());
        panel.setEnabled(true);
        panel.show();
        (mode == CMYPanel ? sbCMY : sbHLS).setDown(true);
        PanelMode = mode;
        if (mode == CMYPanel)
            RefreshCMYPanel();
        else
            RefreshHLSPanel();
    }
    // The palette window is shown whether the click opened a panel or only closed one.
    showForm();
}

void TPaletteForm::sbCMYClick()
{
    OpenColourPanel(CMYPanel);
}

void TPaletteForm::sbHLSClick()
{
    OpenColourPanel(HLSPanel);
}

// Toggles the library panel the way OpenColourPanel toggles the colour panels. It then takes the
// library kind from the book button that is down and, with the library checkbox checked, shows
// that kind's window.
void TPaletteForm::sbLibraryClick()
{
    const int was = PanelMode;
    ClosePanel();
    if (was != LibraryPanelMode) {
        ShapeLibrary.setBrushColor(kFrameOpen);
        setClientHeight(PanelLibrary.height() + kBaseHeight);
        PanelLibrary.setBounds(0, kPanelTop, PanelLibrary.width(), PanelLibrary.height());
        PanelLibrary.setEnabled(true);
        PanelLibrary.show();
        PageControlLibrary.setEnabled(true);
        sbLibrary.setDown(true);
        PanelMode = LibraryPanelMode;
        // Buttons are checked in this order and the first one down gives the kind; with none down,
        // LibraryKind keeps its value. The numbers match the kinds ChooseLibraryKind receives from
        // each button.
        const std::pair<platform::Button*, int> kinds[] = {{&sbColorGuide, 0}, {&sbPrinterColor, 1},
                                                           {&sbDVStandard, 2}, {&sbDVTextile, 3},
                                                           {&sbUserColor, 4},  {&sbPantoneColor, 6}};
        for (auto [button, kind] : kinds)
            if (button->down()) {
                LibraryKind = kind;
                break;
            }
        // For the printer, DV and page-layout books, the Search page comes up with the cursor in
        // the search field. The colour guide and the user library keep the page that was showing.
        if (LibraryKind != 0 && LibraryKind != 4) {
            PageControlLibrary.setActivePage(&TabSearch);
            EditLibrarySearch.setFocus();
        }
        // The size choice goes back to its first item each time the panel opens.
        ComboBoxSize.setItemIndex(0);
        // Windows are shown only when the library checkbox is checked. For kind 4 the browser is
        // hidden first, for kinds 0 to 3 the user library window is hidden first, and kind 6 hides
        // none.
        if (CheckBoxLibrary.checked()) {
            if (LibraryKind == 6) {
                if (DTPColorLibraryForm)
                    DTPColorLibraryForm->showForm();
            } else if (LibraryKind == 4) {
                HideLibraryWindows(true, false, false);
                if (UserColorLibForm)
                    UserColorLibForm->showForm();
            } else {
                HideLibraryWindows(false, true, false);
                if (ColorLibraryForm) {
                    ColorLibraryForm->showForm();
                    ColorLibraryForm->SetLibraryKind(LibraryKind);
                }
            }
        }
    }
    showForm();
}

// Toggles the chart like the other panels, but the chart lives in its own window. The palette
// window keeps the height ClosePanel gave it and is not shown again here.
void TPaletteForm::sbChartClick()
{
    const int was = PanelMode;
    ClosePanel();
    if (was != ChartPanel) {
        ShapeChart.setBrushColor(kFrameOpen);
        sbChart.setDown(true);
        PanelMode = ChartPanel;
        if (ColorChartForm)
            ColorChartForm->showForm();
    }
}

// Closes any open panel, runs a TPFMForm modally, frees it, and then releases the file button.
void TPaletteForm::sbFileClick()
{
    ClosePanel();
    auto* manager = platform::CreateForm<TPFMForm>();
    manager->showModal();
    platform::Form::Free(manager);
    sbFile.setDown(false);
}

void TPaletteForm::SpeedButtonExitClick()
{
    ClosePanel();
    // ClosePanel has already cleared PanelArmed; UndoTaken is cleared here, as OpenColourPanel
    // does.
    UndoTaken = PanelArmed = false;
}

// ---- library kinds -----------------------------------------------------------------------------

void TPaletteForm::HideLibraryWindows(bool browser, bool user, bool pantone)
{
    // Each flag hides one window, if that window exists.
    if (browser && ColorLibraryForm) {
        ColorLibraryForm->CloseView();
        ColorLibraryForm->hideForm();
    }
    if (user && UserColorLibForm)
        UserColorLibForm->hideForm();
    if (pantone && DTPColorLibraryForm)
        DTPColorLibraryForm->hideForm();
}

// The first flag covers the location field, browse button and subfolder box of both the Search and
// Finder pages. The second covers the Print page's location field and its button.
void TPaletteForm::EnableLocations(bool searchAndFinder, bool print)
{
    for (platform::Control* c : std::initializer_list<platform::Control*>{
             &EditLocateSearch, &spLocateSearch, &CheckBoxSearch, &EditLocateFinder, &spLocateFinder, &CheckBoxFinder})
        c->setEnabled(searchAndFinder);
    EditLocatePrint.setEnabled(print);
    spLocatePrint.setEnabled(print);
}

// The look of a failed search: string 9 of Strings in the label and a white swatch.
void TPaletteForm::ShowNotFound()
{
    LabelLibrarySearch.setCaption(StringTableText(Strings, 9, "Not Found"));
    ShapeLibrarySearch.setBrushColor(clWhite);
}

// Resets the panel to its laid-out size and to the Search page, and records the kind. It then sets
// up the search field and locations for that kind, hides the other library windows, and shows this
// kind's window if the library checkbox is checked. Example: kind 1 sets PrinterHitPage to -1,
// turns off all locations and masks the field for a printer code.
void TPaletteForm::ChooseLibraryKind(int kind)
{
    // Kept so the page-layout window is reloaded only when kind 6 is entered from another kind.
    // Pressing its button again leaves the window as it is.
    const int was = LibraryKind;
    ResetLibraryPanel();
    PageControlLibrary.setActivePage(&TabSearch);
    LibraryKind = kind;
    const bool show = CheckBoxLibrary.checked();
    switch (kind) {
    // The colour guide has no search: the page control and field are disabled, the field is
    // emptied, and every location is turned off.
    case 0:
        PageControlLibrary.setEnabled(false);
        EditLibrarySearch.setText({});
        EditLibrarySearch.setEnabled(false);
        ShowNotFound();
        EnableLocations(false, false);
        SearchMask.clear();
        break;
    case 1:
    case 2:
    case 3:
    case 6:
        // A cleared hit page makes OK put nothing until the next search hits. OK needs
        // PrinterHitPage above 0 for printer colours and BookHitPage of 0 or more for the books.
        if (kind == 1)
            PrinterHitPage = -1;
        else
            BookHitPage = -1;
        PageControlLibrary.setEnabled(true);
        // The page-layout book prints, or exports its sheets, to the print
        // location; the books and the printer colours need no location.
        EnableLocations(false, kind == 6);
        EditLibrarySearch.setEnabled(true);
        EditLibrarySearch.setText({});
        EditLibrarySearch.setFocus();
        // Printer and textile codes are typed through a fixed edit mask; DV standard and
        // page-layout searches take free text.
        SearchMask = kind == 1 ? "00-00:00;1" : kind == 3 ? "00-0000;1" : "";
        EditLibrarySearch.setEditMask(SearchMask);
        EditLibrarySearch.setText({});
        break;
    // The user library searches files, so every location is on and the field has no mask.
    case 4:
        PageControlLibrary.setEnabled(true);
        EnableLocations(true, true);
        EditLibrarySearch.setEnabled(true);
        SearchMask.clear();
        EditLibrarySearch.setEditMask({});
        EditLibrarySearch.setText({});
        ShowNotFound();
        break;
    default:
        break;
    }
    // Kinds 0 to 3 share the browser window, which is told the kind even while it stays hidden.
    if (kind <= 3) {
        HideLibraryWindows(false, true, true);
        if (ColorLibraryForm) {
            if (show)
                ColorLibraryForm->showForm();
            ColorLibraryForm->SetLibraryKind(kind);
        }
    } else if (kind == 4) {
        HideLibraryWindows(true, false, true);
        if (show && UserColorLibForm)
            UserColorLibForm->showForm();
    } else if (kind == 6) {
        HideLibraryWindows(true, true, false);
        if (was != 6) {
            TDTPColorLibraryForm* library = EnsureDTPColorLibraryForm();
            // The window shows the book its list names (the one the
            // settings chose) before anything searches it. Showing it
            // chooses nothing: the folder it remembers stays.
            library->ShowListedBook();
            if (show)
                library->showForm();
            else
                library->hideForm();
        }
    }
}

// Hides all library windows, then, if the box is checked, shows only the current kind's window;
// the page-layout window is also raised. Focus returns to the search field when the Search page is
// showing, except for the colour guide and the user library.
void TPaletteForm::CheckBoxLibraryClick()
{
    if (CheckBoxLibrary.checked()) {
        HideLibraryWindows(true, true, true);
        if (LibraryKind == 6) {
            if (DTPColorLibraryForm) {
                DTPColorLibraryForm->showForm();
                DTPColorLibraryForm->bringToFront();
            }
        } else if (LibraryKind == 4) {
            if (UserColorLibForm)
                UserColorLibForm->showForm();
        } else if (ColorLibraryForm) {
            ColorLibraryForm->showForm();
            ColorLibraryForm->SetLibraryKind(LibraryKind);
        }
    } else {
        HideLibraryWindows(true, true, true);
    }
    if (LibraryKind != 0 && LibraryKind != 4 && PageControlLibrary.activePage() == &TabSearch)
        EditLibrarySearch.setFocus();
}

void TPaletteForm::sbColorGuideClick()
{
    ChooseLibraryKind(0);
}

void TPaletteForm::sbPrinterColorClick()
{
    ChooseLibraryKind(1);
}

void TPaletteForm::sbDVStandardClick()
{
    ChooseLibraryKind(2);
}

void TPaletteForm::sbDVTextileClick()
{
    ChooseLibraryKind(3);
}

void TPaletteForm::sbUserColorClick()
{
    ChooseLibraryKind(4);
}

void TPaletteForm::sbPantoneColorClick()
{
    ChooseLibraryKind(6);
}
