#include "platform/ui/ReportPrinting.h"

#include "platform/ui/Application.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/ReportRenderer.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <stdexcept>

namespace platform {

namespace {

ReportPrintBackend& Backend()
{
    static ReportPrintBackend backend;
    return backend;
}

// Prints through the toolkit's printer: each page scaled onto the paper from
// its top-left corner at the printer's resolution.
void PrintWithPrinter(const ReportJobRequest& request)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!request.printer.printerName.empty())
        printer.setPrinterName(qt::toQ(request.printer.printerName));
    if (!printer.isValid())
        throw std::runtime_error("The printer \"" + request.printer.printerName + "\" cannot be used.");
    printer.setDocName(qt::toQ(request.title));
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    const bool landscape = !request.pages->empty() && request.pages->front().landscape();
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("The print job could not be started.");
    const double scale = printer.resolution() / 96.0;
    bool first = true;
    for (const auto& page : *request.pages) {
        if (!first && !printer.newPage())
            throw std::runtime_error("The print job could not start a new page.");
        first = false;
        RenderReportPage(painter, page, scale);
    }
    if (!painter.end())
        throw std::runtime_error("The print job could not be finished.");
}

} // namespace

void PrintReportPages(const ReportJobRequest& request)
{
    if (!request.pages || request.pages->empty())
        throw std::runtime_error("The report has no pages to print.");
    if (Backend())
        Backend()(request);
    else
        PrintWithPrinter(request);
}

void SetReportPrintBackend(ReportPrintBackend backend) { Backend() = std::move(backend); }

std::string CurrentReportPrinterName()
{
    return qt::fromQ(QPrinterInfo::defaultPrinter().printerName());
}

bool ReportPrinterAvailable() { return static_cast<bool>(Backend()) || Application::AnyPrinterInstalled(); }

} // namespace platform
