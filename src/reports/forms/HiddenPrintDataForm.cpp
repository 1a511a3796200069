/*
 * Builds and outputs the report sheets for the print dialog. Fill takes a fresh SheetContext from
 * the open design, the main window, the design window and the editor window, and passes it to one
 * of the report fillers, which writes into Sheets. Preview or Print then turns the filled template
 * into pages for the chosen output, and ClearPrintObjects frees what the fill made, including the
 * chart picture. The caller runs these in that order, and a fill that the main window's production
 * check refuses makes nothing. The constructor loads the language tables and starts every printer
 * slot on one printer; FormCreate later sets the sheet fonts and fixed captions.
 */
#include "reports/forms/HiddenPrintDataForm.h"

#include "common/Common.h"
#include "common/Helpers.h"
#include "common/forms/MainWindow.h"
#include "common/forms/WindowTexts.h"
#include "document/DesignDocument.h"
#include "lapping/forms/DesignForm.h"
#include "lapping/forms/EditorForm.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ReportPreview.h"
#include "platform/ui/ReportPrinting.h"
#include "reports/StandardSheets.h"
#include "reports/CostSheet.h"
#include "reports/CourseListings.h"
#include "reports/ReportJob.h"
#include "reports/EditionSheet.h"
#include "reports/YarnSheet.h"

#include <ctime>

// Set by whoever creates the form; the destructor clears it only when it still points at the
// instance being destroyed.
THiddenPrintDataForm* HiddenPrintDataForm = nullptr;
// Filled by the constructor and handed to the landscape captions and the total cost fill.
TStringTable PrintLandscapeTable;
TStringTable PrintCostTable;

THiddenPrintDataForm::THiddenPrintDataForm() : platform::Form(platform::FormKind::Normal)
{
    name = "HiddenPrintDataForm";
    onCreate = [this] { FormCreate(); };
    LoadLanguageTable(Strings, "HiddenPrintData");
    LoadLanguageTable(PrintLandscapeTable, "Print_landscape");
    LoadLanguageTable(PrintCostTable, "Print_cost");
    // Every template slot starts on the report printer that is current at construction; the print
    // dialog's Setup later replaces one slot's name.
    PrinterNames.fill(platform::CurrentReportPrinterName());
}

THiddenPrintDataForm::~THiddenPrintDataForm()
{
    // Destroying some other instance leaves the registered pointer alone.
    if (HiddenPrintDataForm == this)
        HiddenPrintDataForm = nullptr;
}

void THiddenPrintDataForm::FormCreate()
{
    LoadWindowTexts(*this, Strings, "HiddenPrintData", "Report Sheets");
    platform::Font font;
    // The fonts are set up once here, so the sheets use the language font that is in force when
    // the form is created.
    ApplyLanguageFont(font);
    Sheets.SetReportFonts(font.name, font.charset);
    Sheets.SetFixedCaptions(PrintLandscapeTable, PrintCostTable);
}

// Each field stays at its default when its window is missing: layerMode without a main window,
// elMode and chartPicture without a design window, and the EL texts without an editor window.
report::SheetContext THiddenPrintDataForm::Context(int chain)
{
    report::SheetContext c;
    c.design = &CurrentDesign();
    if (IMainWindow* main = MainWindow())
        c.layerMode = main->layerMode();
    c.chainOption = chain;
    if (DesignForm) {
        c.elMode = DesignForm->Data.ELMode != 0;
        // The context points at the member sheetChart_, so the picture lasts until
        // ClearPrintObjects frees it; it is null when the design window makes no picture.
        c.chartPicture = DesignForm->MakeSheetChartPicture(sheetChart_) ? &sheetChart_ : nullptr;
    }
    // EL memos 1 to 6 land in elTexts[0] to elTexts[5].
    if (EditorForm)
        for (int k = 1; k <= 6; ++k)
            c.elTexts[static_cast<std::size_t>(k - 1)] = EditorForm->ELMemo(k).text();
    return c;
}

bool THiddenPrintDataForm::FillSimple(int chain) { return Fill(report::Sheet::Simple, chain); }

std::string THiddenPrintDataForm::Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own tm instead of a shared buffer.
    localtime_r(&now, &local);
    char text[16];
    // Four year digits, two dots and two pairs of digits make 10 characters, which fit in 16 with
    // the terminator.
    std::strftime(text, sizeof text, "%Y.%m.%d", &local);
    return text;
}

bool THiddenPrintDataForm::Fill(report::Sheet sheet, int chain, int option)
{
    // The design image path neither updates the production data nor builds a context here;
    // FillStandardDesignImage does its own work.
    if (sheet == report::Sheet::StandardDesignImage) {
        // the chart window draws the picture of the chosen bar first
        return FillStandardDesignImage(chain, option);
    }
    // With no main window there is no check, and the fill goes ahead.
    if (IMainWindow* main = MainWindow(); main && !main->updateProductionData())
        return false;
    const report::SheetContext c = Context(chain);
    switch (sheet) {
    case report::Sheet::Simple: report::FillSimple(Sheets, c, Strings); break;
    case report::Sheet::SimpleLandscape: report::FillSimpleLandscape(Sheets, c); break;
    case report::Sheet::StandardSimulation: report::FillStandardSimulation(Sheets, c, Strings); break;
    case report::Sheet::StandardDesign: report::FillStandardDesign(Sheets, c, Strings); break;
    case report::Sheet::StandardYarn: report::FillStandardYarn(Sheets, c, Strings); break;
    case report::Sheet::StandardYarnZorvik: {
        // the plant's name for the signature caption, empty unless set
        const platform::IniFile ini(JoinPath(DataDir, "Environment.ini"));
        // The file is read on every fill, so a changed plant name reaches the next sheet; a
        // missing key gives an empty caption.
        report::FillStandardYarnZorvik(Sheets, c, ini.readString("Printer", "PlantName", ""));
        break;
    }
    case report::Sheet::TotalCost: report::FillTotalCost(Sheets, c, PrintCostTable, Today()); break;
    case report::Sheet::CourseData:
    case report::Sheet::MmRackData:
        // the listings: option 1 outlines the number runs of the course data
        Sheets.ClearPrintObjects();
        Sheets.PrintPages.emplace();
        Sheets.PrintPages->pages = sheet == report::Sheet::CourseData
                                       ? report::CourseListingPages(c.elTexts, c.design->BarCount(), c.layerMode, option == 1)
                                       : report::MmRackListingPages(*c.design, c.layerMode);
        break;
    case report::Sheet::StandardDesignImage: break; // filled above
    }
    return true;
}

void THiddenPrintDataForm::Preview(report::Output output, report::Sheet sheet)
{
    // t refers into Sheets; only copies of its printer and title go into the callback below.
    const report::Template& t = Sheets.Of(sheet);
    // the preview's buttons speak the print dialog's language
    TStringTable print;
    LoadLanguageTable(print, "Print");
    platform::ReportPreviewTexts texts;
    // A language text replaces the preview's built-in caption only when it is not empty.
    const auto take = [](std::string& into, const std::string& text) {
        if (!text.empty())
            into = text;
    };
    take(texts.print, StringTableText(CommonStrings, 86));
    take(texts.close, StringTableText(print, 17));
    take(texts.page, StringTableText(print, 24));
    const PrinterSettings printer = t.printer;
    const std::string title = t.title;
    const std::string document = CurrentDesign().header.FilePath;
    // The preview's Print is a job of its own: a failure says what failed in
    // the words the print dialog's OK shows for the same failure, never the
    // preview window's "Unknown Error".
    platform::PreviewReport(Sheets.PagesOf(output, sheet), title,
                            [printer, title, document](const std::vector<report::Page>& pages) {
                                // Only the output step is given; RunJob's fill and clear steps are
                                // empty because the pages already exist.
                                const report::JobOutcome outcome = report::RunJob(
                                    {{}, [&] { platform::PrintReportPages({title, printer, &pages, document}); }, {}});
                                if (outcome.failure)
                                    platform::Dialogs::Message(platform::MessageKind::Error, *outcome.failure);
                            },
                            texts);
}

void THiddenPrintDataForm::Print(report::Output output, report::Sheet sheet)
{
    const report::Template& t = Sheets.Of(sheet);
    // The pages live only for this call, and PrintReportPages receives a pointer to them.
    const std::vector<report::Page> pages = Sheets.PagesOf(output, sheet);
    platform::PrintReportPages({t.title, t.printer, &pages, CurrentDesign().header.FilePath});
}

void THiddenPrintDataForm::ClearPrintObjects()
{
    // Both the template's print objects and the chart picture that Context pointed at are freed.
    Sheets.ClearPrintObjects();
    sheetChart_.Free();
}
