#pragma once
// Printing the pages of a report sheet through the program's printing
// service (pictures/Printer.h): on a printer that draws pages each page is
// drawn as the preview draws it (text, lines, fills and pictures); on one
// that takes pictures it is drawn into a picture at the printer's resolution
// and put onto its own printed page.

#include "reports/ReportPage.h"

#include <string>
#include <vector>

namespace platform {

struct ReportJobRequest {
    std::string title;                  // the job's name
    PrinterSettings printer;            // the template's printer set-up
    const std::vector<report::Page>* pages = nullptr;
    // The file of the document printed (the design's); a PDF file is offered
    // under its name.
    std::string documentPath;
};

// The name a PDF file of the document is offered under: its file name
// without folder and extension (empty without a document).
std::string ReportFileName(const std::string& documentPath);

// Prints the pages; throws std::runtime_error naming the printer or file when
// the job fails. A job the user cancelled (no PDF file name given) prints
// nothing and throws nothing.
void PrintReportPages(const ReportJobRequest& request);

// The name of the printer that prints when none was chosen; empty without one.
std::string CurrentReportPrinterName();
// A printer is listed (the PDF file writer counts as one).
bool ReportPrinterAvailable();

} // namespace platform
