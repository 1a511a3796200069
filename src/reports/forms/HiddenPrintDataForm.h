#pragma once
// The report sheets: made at the first print and kept until the program
// ends, never shown. It holds the templates, the sheets' language texts and
// the printer chosen for each template (report::ReportSheets), gathers what a
// fill reads from the open design and the windows, and previews or prints
// the pages of a job. The print dialog runs every job through it.

#include "common/StringTable.h"
#include "pictures/DravinaBitmap.h"
#include "platform/ui/Form.h"
#include "reports/PrintDispatch.h"
#include "reports/ReportSheets.h"

#include <array>
#include <string>

class THiddenPrintDataForm : public platform::Form {
public:
    THiddenPrintDataForm();
    ~THiddenPrintDataForm() override;

    void FormCreate();

    TStringTable Strings; // section "HiddenPrintData"
    report::ReportSheets Sheets;
    std::array<std::string, report::kPrinterSlots>& PrinterNames = Sheets.PrinterNames;

    // The fill of a sheet; `option` is the design-image choice (0 the design
    // window, 1 to 6 one bar) and `chain` the chain display (0 "2 Step",
    // 1 "3 Step"). Every fill brings the production figures up to date first;
    // when the production window refuses one of its numbers (and has said
    // so) the fill makes nothing and returns false, so the job ends there.
    bool Fill(report::Sheet sheet, int chain, int option = 0);
    bool FillSimple(int chain);
    // The design image of the design window (n = 0) or of bar n alone: the
    // chart's bar check boxes are set for it and always put back.
    bool FillStandardDesignImage(int chain, int n);
    // Today's date as the sheets print it, "yyyy.mm.dd".
    static std::string Today();
    // The preview and print calls of the dispatch table.
    void Preview(report::Output output, report::Sheet sheet);
    void Print(report::Output output, report::Sheet sheet);
    // Frees everything the last fill made.
    void ClearPrintObjects();

    // What a fill reads besides the design, taken from the windows now.
    report::SheetContext Context(int chain);

private:
    // The design chart as the sheets print it, without its editing marks.
    TDravinaBitmap sheetChart_;
};

extern THiddenPrintDataForm* HiddenPrintDataForm;
// The texts of the landscape and cost sheets (sections "Print_landscape" and
// "Print_cost"), loaded when the report sheets are made.
extern TStringTable PrintLandscapeTable;
extern TStringTable PrintCostTable;
