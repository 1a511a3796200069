/*
 * Lays out, draws and prints the pages of a user colour library. UserLibraryLayoutOf picks the
 * grid for a size index, UserLibraryPageCount turns an entry count into pages, and
 * DrawUserLibraryPage draws one page on a canvas. MakeUserLibraryPage draws that page onto a
 * picture and PrintUserLibrary sends each page to the printer in turn, both through
 * DrawUserLibraryPage, so a shown picture and a printed page are drawn the same way.
 */
#include "colour/UserColorPrint.h"

#include "colour/ColourPrint.h"
#include "colour/ColourSheets.h"
#include "pictures/Canvas.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/Printer.h"

namespace {

// TColor keeps red in the low byte, so 0xFF0000 is blue.
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kBlack = 0x000000;

} // namespace

TRect UserLibraryLayout::Swatch(int c, int r, int y0) const
{
    // Example with the Small layout: column 2, row 1 gives left 2*115+24 = 254, top 65+114 = 179,
    // right 354, bottom 263.
    return {c * columnPitch + swatchLeft, y0 + swatchTop + r * rowPitch, c * columnPitch + swatchRight,
            y0 + swatchBottom + r * rowPitch};
}

UserLibraryLayout UserLibraryLayoutOf(int sizeIndex)
{
    switch (sizeIndex) {
    // Values in field order: 10 columns, 10 rows, 100 per page, column and row pitch 120 and 168,
    // then the swatch's left, top, right and bottom.
    case 1: return {10, 10, 100, 120, 168, 24, 50, 124, 180};
    case 2: return {5, 7, 35, 231, 241, 24, 50, 235, 261};
    default: return {};
    }
}

int UserLibraryPageCount(int entries, int sizeIndex)
{
    // Example with Small (140 per page): 140 entries give 139/140+1 = 1 page, 141 give 2.
    return entries <= 0 ? 1 : (entries - 1) / UserLibraryLayoutOf(sizeIndex).perPage + 1;
}

bool DrawUserLibraryPage(TCanvas& canvas, const std::vector<TUserColorEntry>& entries, const std::string& path,
                         int sizeIndex, int page, int width, int height)
{
    const UserLibraryLayout g = UserLibraryLayoutOf(sizeIndex);
    // A page past the last entry draws no swatches or names, only the title and footer.
    const int first = (page - 1) * g.perPage;
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.columns; ++c) {
            const int i = first + r * g.columns + c;
            // The break leaves only the current row; every later row breaks at once too, as its
            // indexes are larger.
            if (i < 0 || i >= static_cast<int>(entries.size()))
                break;
            const RGBQUAD& colour = entries[static_cast<std::size_t>(i)].Color;
            // The first chip that cannot be filled ends the page with false, and nothing after it
            // is drawn.
            if (!FillChip(canvas, colour.rgbRed, colour.rgbGreen, colour.rgbBlue, g.Swatch(c, r)))
                return false;
        }
    canvas.Font.size = 15;
    canvas.Font.color = kBlue;
    CentredLine(canvas, width, 15, "<< USER  COLOR  LIBRARY >>");
    canvas.Font.size = 12;
    canvas.Font.color = kBlack;
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.columns; ++c) {
            const int i = first + r * g.columns + c;
            if (i < 0 || i >= static_cast<int>(entries.size()))
                break;
            const TRect s = g.Swatch(c, r);
            // The name box sits right under its swatch, as wide as it and 35 pixels high.
            const TRect box{s.Left, s.Bottom, s.Right, s.Bottom + UserLibraryLayout::kNameHeight};
            const std::string& name = entries[static_cast<std::size_t>(i)].Name;
            canvas.Brush.Style = BrushStyle::Solid;
            canvas.Brush.Color = clWhite;
            DrawFittedText(canvas, box, name, kSmallestLabelSize);
        }
    canvas.Font.size = 15;
    canvas.Font.color = kBlue;
    // The footer takes the bottom 20 pixels of the page.
    DrawLibraryPageFooter(canvas, width, height - 20, height, path, page, kSmallestLabelSize);
    return true;
}

std::unique_ptr<TDravinaBitmap> MakeUserLibraryPage(const std::vector<TUserColorEntry>& entries,
                                                    const std::string& path, int sizeIndex, int page, int width,
                                                    int height)
{
    return DrawSheetPicture(width, height, [&](TCanvas& canvas) {
        return DrawUserLibraryPage(canvas, entries, path, sizeIndex, page, width, height);
    });
}

bool PrintUserLibrary(const std::vector<TUserColorEntry>& entries, const std::string& path, int sizeIndex,
                      int copies, int method)
{
    IPrinter* printer = Printer();
    std::int32_t w = 0, h = 0;
    if (printer)
        SheetSize(printer->Page(), kSheetDpi, w, h);
    // Without a printer, or with a page size that yields no pixels, nothing is printed.
    if (w <= 0 || h <= 0)
        return false;
    const int pages = UserLibraryPageCount(static_cast<int>(entries.size()), sizeIndex);
    // The run is opened before the first page; an early return below never reaches Finish.
    PrintRun run(printer);
    for (int k = 1; k <= pages; ++k) {
        const SheetDrawing draw = [&](TCanvas& canvas) {
            return DrawUserLibraryPage(canvas, entries, path, sizeIndex, k, w, h);
        };
        if (!PrintSheet(w, h, "User Color Library - " + path, copies, kSheetDpi, method, draw))
            return false;
    }
    return run.Finish();
}
