/*
 * Runs the colour library window in the view chosen by LibraryKind. Kind 0 is the colour guide
 * grid, one row per palette entry 1..251. Kind 1 is the printer colour pages in the same grid.
 * Kinds 2 and 3 show the DV Standard and DV Textile books five pages at a time, as columns of
 * scissors-edged chips under a scroll bar. SetLibraryKind tears down the current view before
 * OpenView builds the new one, and OpenView builds only while the window is visible.
 * ArrangeControls lays the view out and RefreshView repaints or refills it. Double clicking a
 * printer cell or a book chip pushes an undo on the palette window, writes that colour into its
 * chosen entry and hides this window.
 */
#include "colour/forms/ColorLibraryForm.h"

#include "colour/ColorConvert.h"
#include "colour/ColorData.h"
#include "colour/ColourBooks.h"
#include "colour/ColourSheetSources.h"
#include "colour/ColourSheets.h"
#include "colour/PrinterColor.h"
#include "colour/forms/PaletteForm.h"
#include "common/Common.h"
#include "common/forms/GraphicControlHost.h"
#include "common/forms/WindowTexts.h"
#include "pictures/Canvas.h"
#include "pictures/TextGlyphs.h"
#include "platform/sys/Convert.h"
#include "platform/ui/Dialogs.h"
#include "platform/sys/UserText.h"

#include <algorithm>
#include <cstdio>

TColorLibraryForm* ColorLibraryForm = nullptr;

namespace {

// Pages shown at once, which is also the step of Previous and Next in the book views.
constexpr int kGroups = 5;
constexpr int kChips = 7;
// Printer pages are indexed 0..72 and shown to the user as 1..73.
constexpr int kLastHuePage = 72;
// The one printer page that has 8 grid rows instead of 16.
constexpr int kGreyPage = 36;

std::string bookCode(const TColourBook* book, const TColorData& d) { return BookCodeText(book, d.Page, d.Number); }

std::string printerCode(const TColorData& d) { return PrinterCodeText(d.Page, d.Number); }

std::string userCode(const TColorData& d, const std::string& code)
{
    return d.LibraryFileName + " - " + d.ColorName + ":(" + code + ")";
}

// Text wider or taller than the cell starts at the cell's edge and is clipped by TextRect.
void centredText(TCanvas& canvas, const TRect& rect, const std::string& text)
{
    const int x = rect.Left + std::max(0, (rect.Right - rect.Left - canvas.TextWidth(text)) / 2);
    const int y = rect.Top + std::max(0, (rect.Bottom - rect.Top - canvas.TextHeight(text)) / 2);
    canvas.TextRect(rect, x, y, text);
}

} // namespace

// Kinds 0 and 16 are split by Page: page 0 is a plain colour, any other page a printer colour.
// Kind 21 and every kind not listed give an empty name.
std::string GuideKindName(const TColorData& d)
{
    switch (d.GetKind()) {
    case 0: return d.Page == 0 ? "Normal Color" : "Printer Color";
    case 1: return "PT 1000 Color";
    case 2: return "PT Textile Color";
    case 3: return "DV Standard Color";
    case 4: return "DV Textile Color";
    case 5: return "Pantone Color";
    case 6: return "PANTONE\xC2\xAE Color";
    case 16: return d.Page == 0 ? "User (Normal Color)" : "User (Printer Color)";
    case 17: return "User (PT 1000 Color)";
    case 18: return "User (PT Textile Color)";
    case 19: return "User (DV Standard Color)";
    case 20: return "User (DV Textile Color)";
    case 22: return "User (PANTONE\xC2\xAE Color)";
    default: return {};
    }
}

// Kinds 2 and 5 both take their code from the PantoneTextile book. A user entry's code is wrapped
// by userCode, except a plain user colour, which gets its file and name with a trailing space and
// no code.
std::string GuideCode(const TColorData& d)
{
    switch (d.GetKind()) {
    case 0: return d.Page == 0 ? std::string() : printerCode(d);
    case 1: return bookCode(Pantone1000, d);
    case 2:
    case 5: return bookCode(PantoneTextile, d);
    case 3: return bookCode(StandardColor, d);
    case 4: return bookCode(TextileColor, d);
    case 6: return d.PantoneColorName;
    case 16: return d.Page == 0 ? d.LibraryFileName + " - " + d.ColorName + " " : userCode(d, printerCode(d));
    case 17: return userCode(d, bookCode(Pantone1000, d));
    case 18: return userCode(d, bookCode(PantoneTextile, d));
    case 19: return userCode(d, bookCode(StandardColor, d));
    case 20: return userCode(d, bookCode(TextileColor, d));
    case 22: return userCode(d, d.PantoneColorName);
    default: return {};
    }
}

std::string CmyText(const RGBQUAD& rgb)
{
    // Example: (255, 128, 0) gives "0 - 127 - 255".
    return std::to_string(255 - rgb.rgbRed) + " - " + std::to_string(255 - rgb.rgbGreen) + " - " +
           std::to_string(255 - rgb.rgbBlue);
}

std::string NoBookPagesText(const std::string& bookFile)
{
    TStringTable table;
    // The language table is reloaded on every call.
    LoadLanguageTable(table, "ColorLibrary");
    return StringTableText(table, 14, "The book has no pages. Its file belongs at") + " " + platform::IsolateUserText(bookFile);
}

// All three view panels start hidden and disabled; OpenView reveals the one its kind needs.
TColorLibraryForm::TColorLibraryForm()
    : platform::Form(platform::FormKind::ToolWindow), Panel(this), StringGrid(&Panel), PanelPantone(this),
      ScrollBarPantone(&PanelPantone), LabelStatus(&PanelPantone), ButtonPanel(this), ButtonFirstPage(&ButtonPanel),
      ButtonCenterPage(&ButtonPanel), ButtonEndPage(&ButtonPanel), EditPage(&ButtonPanel),
      ButtonBeforePage(&ButtonPanel), ButtonNextPage(&ButtonPanel)
{
    name = "ColorLibraryForm";
    setStayOnTop(true);
    setBounds(40, 80, 910, 765);
    Panel.name = "Panel";
    StringGrid.name = "StringGrid";
    StringGrid.setAlign(platform::Align::Client);
    StringGrid.setFixedCols(1);
    StringGrid.setFixedRows(1);
    StringGrid.setDefaultDrawing(false);
    StringGrid.onDrawCell = [this](int col, int row, const TRect& rect, const platform::GridDrawState&) {
        StringGridDrawCell(col, row, rect);
    };
    StringGrid.onDblClick = [this] { StringGridDblClick(); };
    PanelPantone.name = "PanelPantone";
    PanelPantone.setBevel(platform::Bevel::None, platform::Bevel::Lowered);
    ScrollBarPantone.name = "ScrollBarPantone";
    ScrollBarPantone.setLargeChange(5);
    ScrollBarPantone.onChange = [this] { ScrollBarPantoneChange(); };
    LabelStatus.name = "LabelStatus";
    LabelStatus.hide();
    ButtonPanel.name = "ButtonPanel";
    ButtonPanel.setAlign(platform::Align::Bottom);
    ButtonPanel.setHeight(32);
    const std::pair<platform::Button*, const char*> buttons[] = {
        {&ButtonFirstPage, "ButtonFirstPage"}, {&ButtonCenterPage, "ButtonCenterPage"},
        {&ButtonEndPage, "ButtonEndPage"}, {&ButtonBeforePage, "ButtonBeforePage"},
        {&ButtonNextPage, "ButtonNextPage"}};
    for (auto [button, buttonName] : buttons) {
        button->name = buttonName;
        button->setHeight(28);
    }
    ButtonFirstPage.onClick = [this] { ButtonFirstPageClick(); };
    ButtonCenterPage.onClick = [this] { ButtonCenterPageClick(); };
    ButtonEndPage.onClick = [this] { ButtonEndPageClick(); };
    ButtonBeforePage.onClick = [this] { ButtonBeforePageClick(); };
    ButtonNextPage.onClick = [this] { ButtonNextPageClick(); };
    EditPage.name = "EditPage";
    // Clicking the page box selects its text, so a typed page number replaces it.
    EditPage.onClick = [this] {
        EditPage.setFocus();
        EditPage.selectAll();
    };
    EditPage.onKeyDown = [this](int& key, platform::ShiftState) { EditPageKeyDown(key); };
    for (platform::Control* c : {static_cast<platform::Control*>(&Panel), static_cast<platform::Control*>(&PanelPantone),
                                 static_cast<platform::Control*>(&ButtonPanel)}) {
        c->hide();
        c->setEnabled(false);
    }
    onCreate = [this] { FormCreate(); };
    onDestroy = [this] { FormDestroy(); };
    onResize = [this] { FormResize(); };
}

TColorLibraryForm::~TColorLibraryForm()
{
    if (ColorLibraryForm == this)
        ColorLibraryForm = nullptr;
}

void TColorLibraryForm::ApplyFonts()
{
    platform::Font f = font();
    f.size = 8;
    StringGrid.setFont(f);
    PanelPantone.setFont(f);
}

void TColorLibraryForm::FormCreate()
{
    LoadWindowTexts(*this, Strings, "ColorLibrary", "Color Library");
    ApplyFonts();
    ButtonFirstPage.setCaption(StringTableText(Strings, 0, "First"));
    ButtonCenterPage.setCaption(StringTableText(Strings, 1, "Center"));
    ButtonEndPage.setCaption(StringTableText(Strings, 2, "End"));
    ButtonNextPage.setCaption(StringTableText(Strings, 3, "Next"));
    ButtonBeforePage.setCaption(StringTableText(Strings, 4, "Previous"));
    // Starts in the guide view with no book groups. ShownPrinterPage at -1 makes the next
    // ShowPrinterPage redraw whatever page it is asked for.
    LibraryKind = 0;
    PageGroups.clear();
    Arranged = ViewBuilt = false;
    ShownPrinterPage = -1;
    PrinterPage = 0;
    Panel.setAlign(platform::Align::Client);
    PanelPantone.setAlign(platform::Align::Client);
}

void TColorLibraryForm::FormDestroy()
{
    CloseView();
    PageGroups.clear();
}

void TColorLibraryForm::FormResize() { ArrangeControls(); }

const TColourBook* TColorLibraryForm::Book() const
{
    // Only kinds 2 and 3 have a book; every other kind gives null, which callers check.
    return LibraryKind == 2 ? static_cast<const TColourBook*>(StandardColor)
           : LibraryKind == 3 ? static_cast<const TColourBook*>(TextileColor)
                              : nullptr;
}

int TColorLibraryForm::ScrollMax() const
{
    const TColourBook* book = Book();
    // The last position that still fills all five groups. A 10-page book gives 5, so the view can
    // show pages 5..9.
    return book ? std::max(0, book->PageCount() - kGroups) : 0;
}

std::string TColorLibraryForm::PageNumberText(int index) const
{
    const TColourBook* book = Book();
    // The book's own number for the page at `index`. Empty without a book or outside its pages.
    return book && index >= 0 && index < book->PageCount() ? std::to_string(book->PageNumberAt(index))
                                                           : std::string();
}

void TColorLibraryForm::SetLibraryKind(int kind)
{
    // Closing first matters: CloseView reads the old kind to know which controls to tear down.
    CloseView();
    LibraryKind = kind;
    OpenView();
}

void TColorLibraryForm::OpenView()
{
    // A hidden window builds nothing, and ViewBuilt stays false.
    if (!visible())
        return;
    setLeft(40);
    setTop(80);
    if (LibraryKind == 0) {
        Panel.setEnabled(true);
        Panel.show();
        StringGrid.setColCount(8);
        // A header row plus entries 1..251, so each grid row number is the palette entry number.
        StringGrid.setRowCount(252);
        StringGrid.setDefaultRowHeight(24);
        // Number, chip, kind, code, CMY, HLS, share and protect.
        const int widths[] = {40, 60, 140, 315, 88, 88, 80, 60};
        for (int c = 0; c < 8; ++c)
            StringGrid.setColWidth(c, widths[c]);
        platform::GridOptions options = StringGrid.options();
        options.rowSelect = true;
        options.colSizing = true;
        StringGrid.setOptions(options);
        const int chosen = PaletteForm ? PaletteForm->DIB256Palette.ChoiceIndex : 0;
        if (chosen >= 1 && chosen <= 251)
            StringGrid.setRow(chosen);
        StringGrid.setCol(0);
        // The share column shows nothing for zero, so it starts blank.
        Shares.fill(0.0);
        setCaption(StringTableText(Strings, 5, "Color Guide"));
        ButtonPanel.hide();
        // Height 0 lets the grid take the whole client area.
        ButtonPanel.setHeight(0);
    } else if (LibraryKind == 1) {
        Panel.setEnabled(true);
        Panel.show();
        StringGrid.setDefaultColWidth(70);
        StringGrid.setDefaultRowHeight(60);
        platform::GridOptions options = StringGrid.options();
        options.rowSelect = false;
        options.colSizing = false;
        StringGrid.setOptions(options);
        // Reset so that ShowPrinterPage resizes the grid even when asked for the page it showed
        // last.
        ShownPrinterPage = -1;
        ShowPrinterPage(PrinterPage);
        // Done after ShowPrinterPage has set the column and row counts.
        StringGrid.setColWidth(0, 40);
        StringGrid.setRowHeight(0, 24);
        setCaption(StringTableText(Strings, 6, "Printer Color"));
        ButtonPanel.setEnabled(true);
        ButtonPanel.setHeight(32);
        ButtonPanel.show();
    } else if (LibraryKind == 2 || LibraryKind == 3) {
        PanelPantone.setEnabled(true);
        PanelPantone.show();
        // Five groups of seven chips. Each chip is a scissors TVShape hosted in its own panel, and
        // its double click passes its group and chip index to ChipDblClick.
        for (int i = 0; i < kGroups; ++i) {
            auto group = std::make_unique<PageGroup>();
            group->caption = std::make_unique<platform::Label>(&PanelPantone);
            group->caption->setAutoSize(false);
            group->caption->setAlignment(platform::TextAlign::Center);
            group->panel = std::make_unique<platform::Panel>(&PanelPantone);
            for (int j = 0; j < kChips; ++j) {
                auto pair = std::make_unique<ChipPair>();
                pair->host = std::make_unique<platform::Panel>(group->panel.get());
                pair->host->setBevel(platform::Bevel::None);
                pair->chip.SetShape(tvstScissors);
                HostGraphicControl(pair->chip, *pair->host);
                pair->host->setShowHint(true);
                pair->host->hide();
                pair->host->onDblClick = [this, i, j] { ChipDblClick(i, j); };
                pair->label = std::make_unique<platform::Label>(group->panel.get());
                pair->label->setAutoSize(false);
                pair->label->setAlignment(platform::TextAlign::Center);
                pair->label->setShowHint(true);
                group->chips.push_back(std::move(pair));
            }
            PageGroups.push_back(std::move(group));
        }
        // A book of five pages or fewer, or none, keeps the range at 0.
        ScrollBarPantone.setRange(0, ScrollMax());
        setCaption(LibraryKind == 2 ? "DV Standard Color" : "DV Textile Color");
        ButtonPanel.setEnabled(true);
        ButtonPanel.setHeight(32);
        ButtonPanel.show();
        EditPage.setText(LibraryKind == 2 ? "1" : "1001");
        // ViewBuilt is still false here, so if this fires ScrollBarPantoneChange it returns at
        // once. RefreshView below fills the pages.
        ScrollBarPantone.setPosition(0);
        const TColourBook* book = Book();
        // A missing or pageless book disables all navigation and shows the status line instead.
        const bool empty = !book || book->PageCount() == 0;
        for (platform::Button* b :
             {&ButtonFirstPage, &ButtonCenterPage, &ButtonEndPage, &ButtonBeforePage, &ButtonNextPage})
            b->setEnabled(!empty);
        EditPage.setEnabled(!empty);
        LabelStatus.setCaption(empty ? NoBookPagesText(book ? book->FileName() : std::string()) : std::string());
        LabelStatus.setVisible(empty);
    }
    // Set before arranging and refreshing, since both return early without these flags.
    Arranged = ViewBuilt = true;
    ArrangeControls();
    RefreshView();
    showForm();
}

void TColorLibraryForm::CloseView()
{
    // Does nothing when no view was built, for example when OpenView ran while the window was
    // hidden.
    if (!ViewBuilt)
        return;
    if (LibraryKind == 0) {
        Panel.setEnabled(false);
        Panel.hide();
    } else if (LibraryKind == 1) {
        ButtonPanel.setEnabled(false);
        ButtonPanel.hide();
        Panel.setEnabled(false);
        Panel.hide();
        ShownPrinterPage = -1;
    } else {
        ButtonPanel.setEnabled(false);
        ButtonPanel.hide();
        PanelPantone.setEnabled(false);
        PanelPantone.hide();
        LabelStatus.hide();
        // Chips first: each is hosted in a panel of its group.
        PageGroups.clear();
    }
    Arranged = ViewBuilt = false;
}

void TColorLibraryForm::ArrangeControls()
{
    // The guide view has no buttons to place.
    if (!Arranged || LibraryKind < 1 || LibraryKind > 3)
        return;
    // The panel width less 10 is split into sixths: five buttons and the page box. An 886-pixel
    // panel gives 146 each. The box and Previous each start 4 pixels further right.
    const int b = (ButtonPanel.width() - 10) / 6;
    for (platform::Control* c : {static_cast<platform::Control*>(&ButtonFirstPage),
                                 static_cast<platform::Control*>(&ButtonCenterPage),
                                 static_cast<platform::Control*>(&ButtonEndPage), static_cast<platform::Control*>(&EditPage),
                                 static_cast<platform::Control*>(&ButtonBeforePage),
                                 static_cast<platform::Control*>(&ButtonNextPage)})
        c->setWidth(std::max(0, b));
    ButtonFirstPage.setBounds(0, 2, b, 28);
    ButtonCenterPage.setBounds(b, 2, b, 28);
    ButtonEndPage.setBounds(2 * b, 2, b, 28);
    EditPage.setBounds(ButtonEndPage.left() + b + 4, 5, b, 22);
    ButtonBeforePage.setBounds(EditPage.left() + b + 4, 2, b, 28);
    ButtonNextPage.setBounds(ButtonBeforePage.left() + b, 2, b, 28);
    // The printer view has no book groups or scroll bar.
    if (LibraryKind == 1)
        return;
    const int sbHeight = ScrollBarPantone.height();
    ScrollBarPantone.setBounds(4, PanelPantone.height() - sbHeight - 4, PanelPantone.width() - 8, sbHeight);
    LabelStatus.setBounds(16, 16, std::max(0, PanelPantone.width() - 32), 18);
    // Five groups with 16 pixels before each and 16 after the last: 16 + 5 * (d + 16) = 5d + 96 is
    // the panel width.
    const int d = (PanelPantone.width() - 96) / 5;
    int x = 16;
    for (auto& group : PageGroups) {
        group->caption->setBounds(x, 16, d, 12);
        const int gh = PanelPantone.height() - sbHeight - 52;
        group->panel->setBounds(x, 36, d, gh);
        // Each chip has 28 pixels below it for its label and gaps, and the column starts 8 down: 7
        // * 28 + 8 = 204. A 600-pixel group gives chips (600 - 204) / 7 = 56 high.
        const int h = (gh - 204) / 7;
        int y = 8;
        for (auto& pair : group->chips) {
            pair->host->setBounds(8, y, std::max(0, d - 16), std::max(0, h));
            pair->label->setBounds(8, y + h + 8, std::max(0, d - 16), 12);
            y += h + 28;
        }
        x += d + 16;
    }
}

void TColorLibraryForm::RefreshView()
{
    // Grid views only repaint, since the grid draws straight from the palette. Book views rebuild
    // their chips.
    if (!visible() || !ViewBuilt)
        return;
    if (LibraryKind <= 1)
        StringGrid.repaint();
    else
        ShowBookPages();
}

void TColorLibraryForm::ShowBookPages()
{
    if (!visible())
        return;
    const TColourBook* book = Book();
    // The first shown page's index; group i shows page p + i.
    const int p = ScrollBarPantone.position();
    for (int i = 0; i < static_cast<int>(PageGroups.size()); ++i) {
        PageGroup& group = *PageGroups[static_cast<std::size_t>(i)];
        const int index = p + i;
        // Groups past the book's end (a short or empty book) stay hidden.
        const bool present = book && index < book->PageCount();
        group.caption->setVisible(present);
        group.panel->setVisible(present);
        if (!present)
            continue;
        group.caption->setCaption("< " + std::to_string(book->PageNumberAt(index)) + " >");
        for (int j = 0; j < kChips; ++j) {
            ChipPair& pair = *group.chips[static_cast<std::size_t>(j)];
            std::uint16_t pageNumber = 0, number = 0;
            TBookColour colour;
            // A page slot with no colour hides its chip and blanks its label.
            if (!book->EntryAt(index, j, pageNumber, number, colour)) {
                pair.host->hide();
                pair.label->setCaption({});
                continue;
            }
            const TColor c = RGBColor(colour.Red, colour.Green, colour.Blue);
            // The chip matching the palette window's last book hit gets a pen from TColorToBW and
            // a red label. Every other chip is outlined in its own fill colour.
            const bool hit = PaletteForm && PaletteForm->BookHitPage == index && PaletteForm->BookHitEntry == j;
            TBrush brush = pair.chip.Brush();
            brush.Color = c;
            pair.chip.SetBrush(brush);
            TPen pen = pair.chip.Pen();
            pen.Color = hit ? TColorToBW(c) : c;
            pen.Width = 1;
            pair.chip.SetPen(pen);
            const std::string code = book->CodeAt(index, j);
            pair.host->setHint(code);
            pair.host->show();
            pair.label->setCaption(code);
            pair.label->setHint(code);
            platform::Font f = pair.label->font();
            f.color = hit ? platform::colors::Red : platform::colors::WindowText;
            pair.label->setFont(f);
        }
    }
}

void TColorLibraryForm::ShowPrinterPage(int index)
{
    // Asking for the page already shown, or for one outside 0..72, changes nothing.
    if (index == ShownPrinterPage || index < 0 || index > kLastHuePage)
        return;
    // Pages below the grey page have 36 colour columns by 15 rows, the grey page 36 by 7, and the
    // pages after it 12 by 15, each with one header row and one header column.
    if (index < kGreyPage) {
        StringGrid.setColCount(37);
        StringGrid.setRowCount(16);
    } else if (index == kGreyPage) {
        StringGrid.setColCount(37);
        StringGrid.setRowCount(8);
    } else {
        StringGrid.setColCount(13);
        StringGrid.setRowCount(16);
    }
    PrinterPage = ShownPrinterPage = index;
    StringGrid.repaint();
    // The page box shows the page numbered from 1.
    EditPage.setText(std::to_string(index + 1));
}

int TColorLibraryForm::PrinterLabelSize(TCanvas& canvas, int width)
{
    // The fitted size is cached per glyph set, label width and font. FittingFontSize runs again
    // only when one of them changes, not for each cell.
    LabelFit& fit = printerLabelFit_;
    if (fit.glyphs != TextGlyphs() || fit.width != width || !(fit.font == canvas.Font)) {
        fit.glyphs = TextGlyphs();
        fit.font = canvas.Font;
        fit.width = width;
        fit.size = FittingFontSize(canvas, WidestCmyText(canvas, "%d-%d-%d"), canvas.Font.size, width);
    }
    return fit.size;
}

void TColorLibraryForm::StringGridDrawCell(int col, int row, const TRect& rect)
{
    TCanvas* canvas = StringGrid.canvas();
    if (!canvas || LibraryKind > 1)
        return;
    const bool fixed = col == 0 || row == 0;
    canvas->Brush.Color = fixed ? 0xC0C0C0 : clWhite;
    canvas->FillRect(rect);
    canvas->Font.color = clBlack;
    if (LibraryKind == 1) {
        if (row == 0 && col == 0) {
            centredText(*canvas, rect, std::to_string(PrinterPage + 1));
            return;
        }
        if (fixed) {
            centredText(*canvas, rect, std::to_string(row == 0 ? col : row));
            return;
        }
        // One code object is reused for every cell; SetCode overwrites it each time.
        static TPrinterColor codes;
        // Page, column - 1 and row - 1 give the printer colour. Its HLS becomes RGB for the chip,
        // and the label shows that RGB as CMY.
        codes.SetCode(static_cast<std::uint16_t>(PrinterPage), static_cast<std::uint16_t>(col - 1),
                      static_cast<std::uint16_t>(row - 1));
        std::uint8_t r = 0, g = 0, b = 0;
        HLS2RGB(codes.Hue, codes.Lightness, codes.Saturation, r, g, b);
        char text[32];
        std::snprintf(text, sizeof text, "%d-%d-%d", 255 - r, 255 - g, 255 - b);
        const int cw = rect.Right - rect.Left, ch = rect.Bottom - rect.Top;
        // Whole within the chip's width: a font wider than the cells were
        // made for takes a smaller size, the same for every cell.
        const int size = canvas->Font.size;
        canvas->Font.size = PrinterLabelSize(*canvas, cw - 5);
        const int tw = canvas->TextWidth(text), th = canvas->TextHeight(text);
        // Kept to its own cell all the same.
        canvas->TextRect(rect, rect.Left + (cw - tw - 5) / 2 + 2, rect.Top + ch - th - 4 + 2, text);
        // Restored so the next cell, and the cached fit's font key, see the grid's own size.
        canvas->Font.size = size;
        canvas->Brush.Color = RGBColor(r, g, b);
        canvas->Rectangle(rect.Left + 2, rect.Top + 2, rect.Right - 3, rect.Top + ch - th - 4);
        return;
    }
    // Colour guide.
    if (row == 0) {
        // CMY and HLS heads are fixed English texts; the other heads come from the table entries
        // in textIndex.
        const char* const fixedHeads[] = {nullptr, nullptr, nullptr, nullptr, "CMY", "HLS", nullptr, nullptr};
        const int textIndex[] = {7, 8, 9, 10, -1, -1, 11, 13};
        centredText(*canvas, rect,
                    fixedHeads[col] ? std::string(fixedHeads[col]) : StringTableText(Strings, textIndex[col]));
        return;
    }
    // Rows past 251 or a missing palette leave just the white cell.
    if (!PaletteForm || !PaletteForm->Palette || row > 251)
        return;
    const TPalette& palette = *PaletteForm->Palette;
    const TColorData& d = palette.GetColorData(row);
    switch (col) {
    // Entries are numbered from 0 here, as on the chart.
    case 0: centredText(*canvas, rect, std::to_string(row - 1)); break;
    case 1: {
        // The chosen entry's chip is drawn 2 pixels larger on each side than the others.
        const int inset = PaletteForm->DIB256Palette.ChoiceIndex == row ? 1 : 3;
        canvas->Brush.Color = d.GetColor();
        canvas->Rectangle(rect.Left + inset, rect.Top + inset, rect.Right - inset, rect.Bottom - inset);
        break;
    }
    case 2: centredText(*canvas, rect, GuideKindName(d)); break;
    case 3: centredText(*canvas, rect, GuideCode(d)); break;
    case 4:
        centredText(*canvas, rect, CmyText(d.Rgb));
        break;
    case 5: {
        double h = 0, l = 0, s = 0;
        palette.RGB2HLS(row, h, l, s);
        // Hue over 360 is shown as 0.
        if (h > 360)
            h = 0;
        char text[64];
        // Lightness and saturation are shown as percentages.
        std::snprintf(text, sizeof text, "%.0f / %.0f / %.0f", h, l * 100, s * 100);
        centredText(*canvas, rect, text);
        break;
    }
    case 6:
        // A zero share leaves the cell empty.
        if (Shares[static_cast<std::size_t>(row)] > 0) {
            char text[32];
            std::snprintf(text, sizeof text, "%.3f %%", Shares[static_cast<std::size_t>(row)]);
            centredText(*canvas, rect, text);
        }
        break;
    case 7: centredText(*canvas, rect, d.GetProtect() ? "Yes" : "No"); break;
    default: break;
    }
}

void TColorLibraryForm::StringGridDblClick()
{
    // Only the printer view takes a double click, and only on a colour cell, not a header.
    if (LibraryKind != 1 || !PaletteForm || StringGrid.col() < 1 || StringGrid.row() < 1)
        return;
    const int entry = PaletteForm->DIB256Palette.ChoiceIndex;
    // The undo is pushed before the chosen entry is overwritten.
    PaletteForm->PushUndo();
    TPrinterColor code;
    code.SetCode(static_cast<std::uint16_t>(PrinterPage), static_cast<std::uint16_t>(StringGrid.col() - 1),
                 static_cast<std::uint16_t>(StringGrid.row() - 1));
    std::uint8_t r = 0, g = 0, b = 0;
    HLS2RGB(code.Hue, code.Lightness, code.Saturation, r, g, b);
    PaletteForm->DIB256Palette.SetPrinterColor(entry, code.GetPage(), code.GetNumber(), r, g, b);
    hideForm();
}

void TColorLibraryForm::ChipDblClick(int group, int chip)
{
    const TColourBook* book = Book();
    if (!book || !PaletteForm)
        return;
    std::uint16_t pageNumber = 0, number = 0;
    TBookColour colour;
    // The page is the scroll position plus the group index. A slot with no colour does nothing.
    if (!book->EntryAt(ScrollBarPantone.position() + group, chip, pageNumber, number, colour))
        return;
    const int entry = PaletteForm->DIB256Palette.ChoiceIndex;
    PaletteForm->PushUndo();
    // Only the low byte of the entry's number is passed on.
    const auto low = static_cast<std::uint8_t>(number & 0xFF);
    if (LibraryKind == 2)
        PaletteForm->DIB256Palette.SetDVStandardColor(entry, pageNumber, low, colour.Red, colour.Green, colour.Blue);
    else
        PaletteForm->DIB256Palette.SetDVTextileColor(entry, pageNumber, low, colour.Red, colour.Green, colour.Blue);
    hideForm();
}

void TColorLibraryForm::WriteBookFields()
{
    // The palette window's start box gets the first shown page number and the page box gets the
    // middle (third) one. Each is empty past the book's end.
    const int p = ScrollBarPantone.position();
    if (PaletteForm)
        PaletteForm->EditStart.setText(PageNumberText(p));
    EditPage.setText(PageNumberText(p + 2));
}

void TColorLibraryForm::ScrollBarPantoneChange()
{
    // Book views only, and only once built.
    if (LibraryKind < 2 || !ViewBuilt)
        return;
    ShowBookPages();
    WriteBookFields();
}

void TColorLibraryForm::ShowPrinterHit(int index, int col, int row)
{
    ShowPrinterPage(index);
    // The cell is selected only if it is a colour cell of the page just shown.
    if (col > 0 && col < StringGrid.colCount() && row > 0 && row < StringGrid.rowCount()) {
        StringGrid.setCol(col);
        StringGrid.setRow(row);
    }
}

void TColorLibraryForm::ShowBookHit(int page)
{
    // Aims the hit page at the middle of five groups. SetScroll clamps, so a hit in the first or
    // last two pages lands off-centre.
    SetScroll(page - 2);
}

void TColorLibraryForm::SetScroll(int position)
{
    // A position equal to the current one skips the change, so the pages are not rebuilt.
    position = std::clamp(position, 0, ScrollMax());
    if (position != ScrollBarPantone.position())
        ScrollBarPantone.setPosition(position); // runs ScrollBarPantoneChange
}

void TColorLibraryForm::ButtonFirstPageClick()
{
    if (LibraryKind == 1) {
        ShowPrinterPage(0);
        return;
    }
    SetScroll(0);
    // Assumed to be the first page numbers of each book.
    const std::string first = LibraryKind == 2 ? "1" : "1001";
    if (PaletteForm)
        PaletteForm->EditStart.setText(first);
    EditPage.setText(first);
}

void TColorLibraryForm::ButtonCenterPageClick()
{
    if (LibraryKind == 1) {
        ShowPrinterPage(kGreyPage);
        return;
    }
    // Half of ScrollMax, rounded down.
    SetScroll(ScrollMax() / 2);
    WriteBookFields();
}

void TColorLibraryForm::ButtonEndPageClick()
{
    if (LibraryKind == 1) {
        ShowPrinterPage(kLastHuePage);
        return;
    }
    SetScroll(ScrollMax());
    // The numbers of a full book's last five pages.
    if (PaletteForm)
        PaletteForm->EditStart.setText(LibraryKind == 2 ? "164" : "2234");
    EditPage.setText(LibraryKind == 2 ? "168" : "2238");
}

void TColorLibraryForm::ButtonBeforePageClick()
{
    if (LibraryKind == 1) {
        // At page 0 the page stays put. The start box still gets the 1-based page number either
        // way.
        if (PrinterPage > 0)
            ShowPrinterPage(PrinterPage - 1);
        if (PaletteForm)
            PaletteForm->EditStart.setText(std::to_string(PrinterPage + 1));
        return;
    }
    // Moves one screenful; SetScroll clamps at both ends.
    SetScroll(ScrollBarPantone.position() - 5);
    WriteBookFields();
}

void TColorLibraryForm::ButtonNextPageClick()
{
    if (LibraryKind == 1) {
        if (PrinterPage < kLastHuePage)
            ShowPrinterPage(PrinterPage + 1);
        if (PaletteForm)
            PaletteForm->EditStart.setText(std::to_string(PrinterPage + 1));
        return;
    }
    SetScroll(ScrollBarPantone.position() + 5);
    WriteBookFields();
}

void TColorLibraryForm::EditPageKeyDown(int& key)
{
    // Acts only on Enter with something typed.
    if (key != platform::vk::Return || EditPage.text().empty())
        return;
    const TColourBook* book = Book();
    try {
        // Text that is not a number throws EConvertError, which is shown as an error message.
        const int number = platform::StrToInt(EditPage.text());
        if (LibraryKind == 1)
            // A page outside 1..73 shows nothing new.
            ShowPrinterPage(number - 1);
        else if (book && book->PageCount() > 0)
            SetScroll(book->SearchPage(static_cast<std::uint16_t>(std::clamp(number, 0, 65535))) - 2);
    } catch (const platform::EConvertError& e) {
        platform::Dialogs::Message(platform::MessageKind::Error, e.what());
    }
}
