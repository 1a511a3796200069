#pragma once
// Where the report sheets send their pages: the program's printing service
// (a printer queue or a PDF file). Tests put a backend of their own in its
// place, which may render the pages into pictures or fail on purpose.

#include "reports/ReportPage.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

struct ReportJobRequest {
    std::string title;                  // the job's name
    report::PrinterChoice printer;      // the template's printer set-up
    const std::vector<report::Page>* pages = nullptr;
};

// Prints the pages; throws std::runtime_error with the reason when the job
// could not be printed.
using ReportPrintBackend = std::function<void(const ReportJobRequest&)>;

void PrintReportPages(const ReportJobRequest& request);
// Replaces the backend (tests); an empty function restores the service.
void SetReportPrintBackend(ReportPrintBackend backend);

// The name of the printer that prints when none was chosen; empty without one.
std::string CurrentReportPrinterName();
// A usable printer exists (a backend put in by a test counts as one).
bool ReportPrinterAvailable();

} // namespace platform
