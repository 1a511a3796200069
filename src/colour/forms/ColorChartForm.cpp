/*
 * Builds the colour chart window: a 17-column, 16-row grid whose first column labels each row's
 * range of entry numbers and whose other cells paint palette entries 1..251 from the palette
 * window's working palette. Cell drawing, the hover text and printing all read
 * PaletteForm->Palette, and each does nothing when the palette window or its palette is absent.
 * ChartHoverText builds the hover line from the colour guide's kind names and codes. Printing
 * first asks for copies and a method, then draws the whole chart as one sheet through PrintSheet.
 */
#include "colour/forms/ColorChartForm.h"

#include "colour/ColorData.h"
#include "colour/ColourBooks.h"
#include "colour/ColourPrint.h"
#include "colour/ColourSheetSources.h"
#include "colour/ColourSheets.h"
#include "colour/forms/ColorLibraryForm.h"
#include "colour/forms/CommonPrintForm.h"
#include "colour/forms/PaletteForm.h"
#include "common/Common.h"
#include "common/forms/WindowTexts.h"
#include "pictures/Canvas.h"
#include "pictures/DravinaBitmap.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerGuard.h"

#include <algorithm>

// The open chart window, or null. The destructor clears it only while it still points at the
// window being destroyed.
TColorChartForm* ColorChartForm = nullptr;

namespace {

// The last palette entry the chart shows.
constexpr int kLastEntry = 251;

} // namespace

// Example: entry 1 of kind 0 on page 0, coloured (255, 0, 0), gives " 0 : (Normal Color) :  0 -
// 255 - 255". The detail has its own leading space, so two spaces follow the last colon.
std::string ChartHoverText(const TColorData& d, int entry)
{
    // The colour guide's texts, except that every user entry is just a "User
    // Color" and a plain colour, or a textile entry the book has no code for,
    // shows its CMY values.
    const int kind = d.GetKind();
    std::string type = GuideKindName(d);
    // Kind 17's "User (PT 1000 Color)" becomes "User Color". Kind 21, or any kind GuideKindName
    // does not name, keeps its empty type.
    if (kind >= 16 && !type.empty())
        type = "User Color";
    std::string detail = GuideCode(d);
    // Kind 0 on page 0 has no code at all. Kinds 2 and 5 come from the textile book, which may
    // lack the entry.
    if ((kind == 0 && d.Page == 0) || ((kind == 2 || kind == 5) && detail.empty()))
        detail = " " + CmyText(d.Rgb);
    return " " + std::to_string(entry - 1) + " : (" + type + ") : " + detail;
}

// One fixed column holds the range labels and there are no fixed rows. Default drawing is off, so
// every cell, labels included, comes from ColorChartGridDrawCell. Hiding the window runs
// FormClose.
TColorChartForm::TColorChartForm()
    : platform::Form(platform::FormKind::ToolWindow), ColorChartGrid(this), BottomPanel(this),
      PrintButton(&BottomPanel), Label1(&BottomPanel), stText(&BottomPanel)
{
    name = "ColorChartForm";
    setStayOnTop(true);
    setClientSize(798, 480);
    ColorChartGrid.name = "ColorChartGrid";
    ColorChartGrid.setColCount(17);
    ColorChartGrid.setRowCount(16);
    ColorChartGrid.setFixedCols(1);
    ColorChartGrid.setFixedRows(0);
    ColorChartGrid.setGridLineWidth(0);
    ColorChartGrid.setScrollBars(platform::StringGrid::ScrollBars::None);
    ColorChartGrid.setDefaultDrawing(false);
    ColorChartGrid.onDrawCell = [this](int col, int row, const TRect& rect, const platform::GridDrawState&) {
        ColorChartGridDrawCell(col, row, rect);
    };
    ColorChartGrid.onMouseMove = [this](platform::ShiftState, int x, int y) { ColorChartGridMouseMove(x, y); };
    BottomPanel.name = "BottomPanel";
    PrintButton.name = "PrintButton";
    PrintButton.setBounds(0, 8, 136, 28);
    PrintButton.onClick = [this] { PrintButtonClick(); };
    Label1.name = "Label1";
    platform::Font blue = Label1.font();
    blue.color = platform::colors::Blue;
    Label1.setFont(blue);
    stText.name = "stText";
    onCreate = [this] { FormCreate(); };
    onResize = [this] { FormResize(); };
    onHide = [this] { FormClose(); };
}

TColorChartForm::~TColorChartForm()
{
    if (ColorChartForm == this)
        ColorChartForm = nullptr;
}

void TColorChartForm::FormCreate()
{
    // Texts load first. The palette window's chosen entry then becomes the current cell, and only
    // after that are the final bounds set and laid out.
    LoadWindowTexts(*this, Strings, "ColorChart", "Color Chart");
    PrintButton.setCaption(StringTableText(CommonStrings, 27, "Print"));
    Label1.setCaption(StringTableText(Strings, 1, "Color") + " : ");
    platform::Font f = font();
    f.color = platform::colors::Blue;
    Label1.setFont(f);
    f.color = platform::colors::Red;
    f.bold = true;
    stText.setFont(f);
    if (PaletteForm)
        SelectPaletteCell(PaletteForm->DIB256Palette.ChoiceIndex);
    setBounds(40, 80, 900, 765);
    // Lays out the grid and the bar for the new bounds at once.
    FormResize();
}

void TColorChartForm::SelectPaletteCell(int index)
{
    // An index outside 1..251 leaves the current cell as it is. Index 17 gives column 1, row 1.
    // Index 251 gives column 11, row 15, since 16 * 15 + 11 = 251.
    if (index < 1 || index > kLastEntry)
        return;
    ColorChartGrid.setCol((index - 1) % 16 + 1);
    ColorChartGrid.setRow((index - 1) / 16);
}

void TColorChartForm::FormResize()
{
    // Height of the bottom panel holding the print button and the hover text; the grid takes
    // everything above it.
    const int bar = 45;
    ColorChartGrid.setBounds(0, 0, clientWidth(), std::max(0, clientHeight() - bar));
    BottomPanel.setBounds(0, std::max(0, clientHeight() - bar), clientWidth(), bar);
    // The 17 columns share the client width less 10. At the constructor's 798 by 480 client that
    // is 788 / 17 = 46 pixels per column, and (480 - 50) / 16 = 26 pixels per row. Both are kept
    // at least 1.
    ColorChartGrid.setDefaultColWidth(std::max(1, (clientWidth() - 10) / 17));
    ColorChartGrid.setDefaultRowHeight(std::max(1, (clientHeight() - 50) / 16));
    // Centres the 136-pixel button on the outer window width, not the client width. A
    // 900-pixel-wide window puts it at 382.
    const int left = std::max(0, (width() - 136) / 2);
    PrintButton.setLeft(left);
    // Label1 sits 30 pixels right of the button. stText starts right after Label1's 45 pixels and
    // takes the rest of the client width.
    Label1.setBounds(left + PrintButton.width() + 30, 14, 45, 18);
    stText.setBounds(Label1.left() + 45, 14, std::max(0, clientWidth() - Label1.left() - 45), 18);
}

void TColorChartForm::FormClose()
{
    // Runs when the window hides. It pops up the palette window's chart button and whitens its
    // chart shape, so the palette window no longer shows the chart as open.
    if (PaletteForm) {
        PaletteForm->sbChart.setDown(false);
        PaletteForm->ShapeChart.setBrushColor(platform::colors::White);
    }
}

void TColorChartForm::ColorChartGridDrawCell(int col, int row, const TRect& rect)
{
    TCanvas* canvas = ColorChartGrid.canvas();
    if (!canvas)
        return;
    if (col == 0) {
        // Labels count from 0, as the hover text does: row 0 reads "0-15" for entries 1..16. Row
        // 15 stops at 250 because entry 251 is the last.
        const std::string text = row == 15 ? std::string("240-250")
                                           : std::to_string(16 * row) + "-" + std::to_string(16 * row + 15);
        canvas->Brush.Color = 0xC0C0C0;
        canvas->FillRect(rect);
        const int x = rect.Left + std::max(0, (rect.Right - rect.Left - canvas->TextWidth(text)) / 2);
        const int y = rect.Top + std::max(0, (rect.Bottom - rect.Top - canvas->TextHeight(text)) / 2);
        canvas->TextOut(x, y, text);
        return;
    }
    // Every colour cell is whitened first, so row 15, columns 12..16 (entries 252..256) stay
    // blank.
    canvas->Brush.Color = clWhite;
    canvas->FillRect(rect);
    const int entry = 16 * row + col;
    if (entry > kLastEntry || !PaletteForm || !PaletteForm->Palette)
        return;
    canvas->Brush.Color = PaletteForm->Palette->GetColorData(entry).GetColor();
    // The 2-pixel inset leaves a white border around each chip.
    canvas->Rectangle(rect.Left + 2, rect.Top + 2, rect.Right - 2, rect.Bottom - 2);
}

void TColorChartForm::ColorChartGridMouseMove(int x, int y)
{
    int col = 0, row = 0;
    const bool inCell = ColorChartGrid.mouseToCell(x, y, col, row);
    const int entry = 16 * row + col;
    // Outside any cell, on the label column, past entry 251 or without a palette, the text is
    // cleared rather than left stale.
    if (!inCell || col == 0 || entry > kLastEntry || !PaletteForm || !PaletteForm->Palette) {
        stText.setCaption({});
        return;
    }
    stText.setCaption(ChartHoverText(PaletteForm->Palette->GetColorData(entry), entry));
}

void TColorChartForm::PrintButtonClick()
{
    // The options form is freed on both paths. Copies and method are read before it is freed.
    auto* options = platform::CreateForm<TCommonPrintForm>();
    if (options->showModal() != platform::ModalResult::Ok) {
        platform::Form::Free(options);
        return;
    }
    const int copies = options->Copies();
    const int method = options->MethodIndex();
    platform::Form::Free(options);
    // Shows the busy cursor until the method returns, on every path.
    platform::BusyCursor wait;
    bool printed = false;
    std::string error;
    if (IPrinter* printer = Printer(); printer && PaletteForm && PaletteForm->Palette) {
        std::int32_t w = 0, h = 0;
        // Sheet width and height in pixels for the printer's page at kSheetDpi.
        SheetSize(printer->Page(), kSheetDpi, w, h);
        const TPalette& palette = *PaletteForm->Palette;
        // Maps an entry number to its sheet colour, whether kind 6 prints a PANTONE name, and its
        // description. It holds the palette by reference and is used only inside PrintSheet.
        const ChartEntrySource entries = [&palette](int entry) {
            const TColorData& d = palette.GetColorData(entry);
            ChartSheetEntry e;
            e.color = {d.Rgb.rgbRed, d.Rgb.rgbGreen, d.Rgb.rgbBlue};
            e.pantoneName = d.GetKind() == 6;
            e.description = DescribeColorData(d);
            return e;
        };
        bool cancelled = false;
        printed = PrintSheet(w, h, "Color Chart Library", copies, kSheetDpi, method,
                             [&](TCanvas& canvas) { return DrawChartSheet(canvas, w, h, entries); }, &cancelled);
        // A job the user cancelled (no PDF file chosen) is no failure.
        if (cancelled)
            return;
        // The printer's own error text is taken after any job that was not cancelled, printed or
        // not.
        error = printer->LastError();
    }
    if (!printed) {
        // Also reached with no printer or no palette. In that case the error is still empty, so
        // the generic message is shown.
        if (error.empty())
            platform::ShowUnknownError(name, "the colour chart could not be drawn or printed");
        else
            platform::Dialogs::Message(platform::MessageKind::Error, error);
    }
}
