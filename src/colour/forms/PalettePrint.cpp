// The Start button of the palette window's Print page: the pages of the
// current library printed after the print options window.

#include "colour/ColourBooks.h"
#include "colour/ColourSheetSources.h"
#include "colour/ColourSheets.h"
#include "colour/forms/ColorLibraryForm.h"
#include "colour/forms/CommonPrintForm.h"
#include "colour/forms/DTPColorLibraryForm.h"
#include "colour/forms/PaletteForm.h"
#include "colour/forms/UserColorLibForm.h"
#include "platform/sys/Convert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerGuard.h"

#include <algorithm>

// ---- print page --------------------------------------------------------------------------------

void TPaletteForm::ButtonLibraryPrintStartClick()
{
    // The options window comes first, and any result other than Ok frees it and prints nothing.
    // Copies and method are read before the window is freed.
    auto* options = platform::CreateForm<TCommonPrintForm>();
    if (options->showModal() != platform::ModalResult::Ok) {
        platform::Form::Free(options);
        return;
    }
    const int copies = options->Copies();
    const int method = options->MethodFlag();
    platform::Form::Free(options);
    // The busy cursor lasts to the end of the handler, across every page and message.
    platform::BusyCursor wait;
    try {
        // The colour guide (kind 0) has no print branch.
        switch (LibraryKind) {
        case 1: PrintPrinterPages(EditStart.text(), EditNumber.text(), copies, method); break;
        case 2: PrintStandardPages(ComboBoxSize.itemIndex(), EditStart.text(), EditNumber.text(), copies, method); break;
        case 3: PrintTextilePages(ComboBoxSize.itemIndex(), EditStart.text(), EditNumber.text(), copies, method); break;
        case 4:
            if (UserColorLibForm)
                UserColorLibForm->PrintLibrary(ComboBoxSize.itemIndex(), copies, method);
            break;
        case 6:
            if (DTPColorLibraryForm)
                DTPColorLibraryForm->ExportLibraryPages(ComboBoxSize.itemIndex(), EditStart.text(), EditNumber.text(),
                                                        copies, method);
            break;
        default: break;
        }
    } catch (const platform::EConvertError& e) {
        // A page field that is no whole number prints nothing of the range.
        platform::Dialogs::Message(platform::MessageKind::Error, e.what());
    }
}

// Collects what the sheets are drawn from: the printer chips always, book pages only for the DV
// standard (2) and textile (3) books, and a title built from the kind and the start text. A sheet
// that fails is reported, and the rest are still printed.
void TPaletteForm::PrintSheets(const std::vector<SheetJob>& sheets, int copies, int method)
{
    SheetSources sources;
    sources.printer = PrinterSystemChips();
    const TColourBook* book = LibraryKind == 2 ? static_cast<const TColourBook*>(StandardColor)
                              : LibraryKind == 3 ? static_cast<const TColourBook*>(TextileColor)
                                                 : nullptr;
    if (book)
        sources.book = BookPages(*book);
    const std::string title = SheetJobTitle(LibraryKind, EditStart.text());
    PrintColorSheets(sheets, title, copies, method, sources, [this](const std::string& error) {
        // A sheet that could not be made or printed: the next one is still tried.
        if (error.empty())
            platform::ShowUnknownError(name, "a colour sheet could not be drawn or printed");
        else
            platform::Dialogs::Message(platform::MessageKind::Error, error);
    });
}

// Both fields go through StrToInt, whose conversion error reaches ButtonLibraryPrintStartClick's
// message. PrinterSheetRange turns the first page and the count into sheet orders.
void TPaletteForm::PrintPrinterPages(const std::string& start, const std::string& number, int copies, int method)
{
    const int first = platform::StrToInt(start);
    const int count = platform::StrToInt(number);
    std::vector<SheetJob> sheets;
    for (const PrinterSheetOrder& order : PrinterSheetRange(first, count))
        sheets.push_back({order.kind, order.page, order.half});
    PrintSheets(sheets, copies, method);
}

void TPaletteForm::PrintBookPages(const TColourBook* book, int size, const std::string& start,
                                  const std::string& number, int copies, int method)
{
    // Both fields are parsed before the book check, so a field that is not a number is reported
    // even for a book with no pages.
    const int startNumber = platform::StrToInt(start);
    const int count = platform::StrToInt(number);
    if (!book || book->PageCount() == 0) {
        // A book without pages (its file missing or empty) prints nothing.
        platform::Dialogs::Message(platform::MessageKind::Warning,
                                   NoBookPagesText(book ? book->FileName() : std::string()));
        return;
    }
    // The typed page number is clamped to fit the 16-bit search: 70000 searches 65535 and -3
    // searches 0. SearchPage gives the page index to start from.
    const int first = book->SearchPage(static_cast<std::uint16_t>(std::clamp(startNumber, 0, 65535)));
    // Any book other than the standard one prints as textile sheets.
    const SheetKind kind = book == StandardColor ? SheetKind::DVStandard : SheetKind::DVTextile;
    std::vector<SheetJob> sheets;
    // Size index 1 (Large) asks for large sheets, and the range stops at the book's page count.
    for (const int page : BookSheetRange(first, count, size != 0, book->PageCount()))
        sheets.push_back({kind, page, size});
    PrintSheets(sheets, copies, method);
}

void TPaletteForm::PrintStandardPages(int size, const std::string& start, const std::string& number, int copies,
                                      int method)
{
    PrintBookPages(StandardColor, size, start, number, copies, method);
}

void TPaletteForm::PrintTextilePages(int size, const std::string& start, const std::string& number, int copies,
                                     int method)
{
    PrintBookPages(TextileColor, size, start, number, copies, method);
}
