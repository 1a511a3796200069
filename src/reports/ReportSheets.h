#pragma once
// The report sheets without their window: the ten templates built in code,
// the printer name chosen for each, and the run-time objects of the current
// job (the pages of a sheet built block by block and the cells a job added to
// a template). A job is fill, then preview or print, then ClearPrintObjects;
// between jobs there are no run-time objects.

#include "reports/PageStack.h"
#include "reports/PrintDispatch.h"
#include "reports/ReportPage.h"
#include "reports/TemplateCells.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class DesignDocument;
class TDravinaBitmap;
class TStringTable;

namespace report {

// What a fill reads besides the open design: the windows' state at the time
// of the job.
struct SheetContext {
    const DesignDocument* design = nullptr;
    std::int32_t layerMode = 0;       // the bar numbering
    int chainOption = 0;              // the dialog's chain display: 0 "2 Step", 1 "3 Step"
    bool elMode = false;              // the design chart shows EL lapping
    std::array<std::string, 6> elTexts; // the lapping editor's EL memo of each bar
    const TDravinaBitmap* chartPicture = nullptr; // the design chart's picture
};

class ReportSheets {
public:
    ReportSheets();

    std::vector<Template> templates; // the ten, in the order of TemplateNames()
    Template& Get(const std::string& name);
    const Template& Get(const std::string& name) const;
    Template& Of(Sheet sheet) { return Get(TemplateName(sheet)); }

    // The printer last chosen with Setup per slot (Sheet's first eight).
    std::array<std::string, kPrinterSlots> PrinterNames;

    // The run-time pages of the current job; none between jobs.
    std::optional<PageStack> PrintPages;

    // The language font's face on the templates and their text cells.
    void SetReportFonts(const std::string& face, std::int32_t charset);
    // The fixed captions of the landscape and cost sheets from their tables.
    void SetFixedCaptions(const TStringTable& landscape, const TStringTable& cost);
    // Frees every run-time object of the last job: the pages and every cell a
    // job added to a template.
    void ClearPrintObjects();
    // Begins the run-time pages of a job with its first page; the previous
    // job's are gone first.
    PageStack& StartPages();
    // True when no run-time object exists.
    bool Clear() const;

    // The pages a preview or print of this sheet shows: the composite's are
    // exactly the current job's run-time pages; a template prints itself.
    std::vector<Page> PagesOf(Output output, Sheet sheet) const;

    static const std::vector<std::string>& TemplateNames();
};

// An image cell as designed, without a picture (labels and rich texts:
// reports/TemplateCells.h).
Element Image(const std::string& name, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

// Copies of a template cell: place, size and font (and a label's caption); a
// rich text's lines start empty; an image gets a blank picture of its size.
Element ClonePrintLabel(const Element& cell);
Element ClonePrintRichText(const Element& cell);
Element ClonePrintImage(const Element& cell);

// The part of `source` an image cell shows: a source larger than the cell
// shows its bottom-right part, a smaller one sits top-left; only pixels
// inside the source are copied and the rest stays white. A source that is
// not a 24-bit picture leaves the cell blank.
Picture CopyPicturePart(const TDravinaBitmap* source, std::int32_t width, std::int32_t height);

// A 24-bit picture scaled to width x height (nearest pixel); blank for a
// source that is not a 24-bit picture.
Picture ScaledPicture(const TDravinaBitmap* source, std::int32_t width, std::int32_t height);

// The Simple sheet: the run-time pages of the design sheet.
void FillSimple(ReportSheets& sheets, const SheetContext& context, const TStringTable& texts);

} // namespace report
