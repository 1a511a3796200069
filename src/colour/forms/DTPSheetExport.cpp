// The page-layout library's sheet export: printed sheet by sheet, or saved
// as one picture of all sheets in one of nine image formats.

#include "colour/ColourPrint.h"
#include "colour/forms/CommonPrintForm.h"
#include "colour/PageLayoutSheets.h"
#include "colour/forms/DTPColorLibraryForm.h"
#include "common/Common.h"
#include "pictures/Canvas.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/Printer.h"
#include "platform/sys/Convert.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>

namespace {

// The largest picture saved: 200 sheets.
constexpr int kMaxSavedSheets = 200;

// Each entry pairs the extension appended to the save name with the format and quality numbers
// passed unchanged to SaveToFile.
struct SaveFormat {
    const char* extension;
    int format;
    int quality;
};
// By the save dialog's filter index 1..9.
constexpr SaveFormat kFormats[] = {{".bmp", 6, 0},  {".jpg", 10, 2}, {".pct", 56, 0}, {".pcx", 1, 0}, {".png", 75, 0},
                                   {".psd", 76, 0}, {".ras", 55, 0}, {".tga", 4, 0},  {".tif", 3, 0}};

void Refuse(const std::string& text)
{
    platform::Dialogs::Message(platform::MessageKind::Warning, text);
}

} // namespace

bool TDTPColorLibraryForm::ExportLibraryPages(int size, const std::string& startPage, const std::string& sheetCount,
                                              int copies, int mode, const std::string& saveName, int filterIndex)
{
    int start = 0, wanted = 0;
    try {
        start = platform::StrToInt(startPage);
        wanted = platform::StrToInt(sheetCount);
    } catch (const platform::EConvertError& e) {
        // The conversion's own message names the text that is no number.
        platform::Dialogs::Message(platform::MessageKind::Error, e.what());
        return false;
    }
    // A zero or negative start page or sheet count is refused before any printer or book is
    // touched.
    if (start < 1 || wanted < 1) {
        Refuse(StringTableText(MessageStrings, 12, "The value is out of range."));
        return false;
    }
    PclSheetOptions o;
    o.large = size != 0;
    o.selectedTag = SelectedTag();
    o.title = "DTP  COLOR  LIBRARY - " + PclTagName(o.selectedTag);
    o.bookName = lbBookName.caption();
    o.tags = TagMap;
    o.lineHeight = PclChipLineHeight();

    IPrinter* printer = Printer();
    std::int32_t W = 0, H = 0;
    if (printer)
        SheetSize(printer->Page(), kSheetDpi, W, H);
    // The printer's page fixes the sheet size for saving as well as for printing, so with no
    // printer W and H stay 0 and the export returns false without a message.
    if (W <= 0 || H <= 0)
        return false;
    TPclBook book;
    if (!ReadPclBook(WorkingCopyPath, book))
        return false;
    const int count = static_cast<int>(book.Records.size());
    // Pages hold 7 records, so start page 3 begins at record 14; the product is taken in long long
    // so that a huge page number cannot overflow int.
    const long long firstRecord = (static_cast<long long>(start) - 1) * 7;
    // A start less than a sheet past the book's end still gives one sheet
    // (title and footer only); further past, there is nothing to print.
    if (firstRecord - count >= PclColoursPerSheet(o.large) - 1) {
        Refuse(StringTableText(MessageStrings, 12, "The value is out of range."));
        return false;
    }
    const int F = static_cast<int>(firstRecord);
    // A request for more sheets than the book fills from record F is cut to the sheets available.
    const int n = std::min(wanted, PclSheetsAvailable(count, F, o.large));

    if (mode == 0 || mode == 1) {
        // One run spans all the sheets, and its Finish is checked separately, so a failure at the
        // end is reported just like a failed sheet.
        PrintRun run(printer);
        for (int s = 1; s <= n; ++s) {
            const SheetDrawing draw = [&](TCanvas& canvas) { return DrawPclSheet(canvas, 0, W, H, book, F, s, o); };
            if (!PrintSheet(W, H, "DTP Color Library - " + o.bookName, copies, kSheetDpi, mode, draw)) {
                ShowPrinterFailure();
                return false;
            }
        }
        if (!run.Finish()) {
            ShowPrinterFailure();
            return false;
        }
        return true;
    }
    // Any other mode, a filter index outside 1..9 or an empty save name returns true without
    // writing anything.
    if (mode != 2)
        return true;
    if (filterIndex < 1 || filterIndex > 9 || saveName.empty())
        return true;
    if (n > kMaxSavedSheets) {
        Refuse(StringTableText(MessageStrings, 72, "The picture is too large."));
        return false;
    }
    TDravinaBitmap picture;
    // One 24-bit bitmap holds all the sheets stacked, and it is filled white before any sheet is
    // drawn.
    if (!picture.Create(W, H * n, 24))
        return false;
    FillBitmapRows(picture, 255, 255, 255, {0, 0, W, H * n});
    // Sheets are drawn bottom-up: with n 3, t 3 draws sheet 1 at offset 2H and t 1 draws sheet 3
    // at offset 0.
    for (int t = n; t >= 1; --t)
        if (!DrawPclSheet(picture, (t - 1) * H, W, H, book, F, n - t + 1, o))
            return false;
    // filterIndex 1 picks the first entry, so the table order must match the save dialog's filter
    // order.
    const SaveFormat& f = kFormats[filterIndex - 1];
    return picture.SaveToFile(saveName + f.extension, f.format, f.quality);
}
