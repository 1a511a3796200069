#include "platform/ui/ReportPrinting.h"

#include "pictures/DravinaBitmap.h"
#include "platform/sys/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/PainterContext.h"
#include "platform/ui/ReportRenderer.h"

#include <stdexcept>

namespace platform {

namespace {

// Puts the printer's own set-up back when the job is over, so that one
// template's set-up never leaks into another's or into the other windows' jobs.
// A report page keeps its own margins on the whole paper for the job.
class SettingsRestorer {
public:
    explicit SettingsRestorer(IPrinter& printer) : printer_(printer), saved_(printer.Settings())
    {
        printer_.SetWholePaper(true);
    }
    ~SettingsRestorer()
    {
        printer_.SetSettings(saved_);
        printer_.SetFileName({});
        printer_.SetWholePaper(false);
    }
    SettingsRestorer(const SettingsRestorer&) = delete;
    SettingsRestorer& operator=(const SettingsRestorer&) = delete;
    const PrinterSettings& saved() const { return saved_; }

private:
    IPrinter& printer_;
    PrinterSettings saved_;
};

[[noreturn]] void Fail(IPrinter& printer, const std::string& fallback)
{
    const std::string error = printer.LastError();
    if (printer.Printing())
        printer.Abort();
    throw std::runtime_error(error.empty() ? fallback : error);
}

} // namespace

void PrintReportPages(const ReportJobRequest& request)
{
    if (!request.pages || request.pages->empty())
        throw std::runtime_error("The report has no pages to print.");
    IPrinter* printer = Printer();
    if (!printer || printer->Printers().empty())
        throw std::runtime_error("No printer is available.");
    SettingsRestorer restore(*printer);
    PrinterSettings settings = request.printer.printerName.empty() ? restore.saved() : request.printer;
    settings.landscape = request.pages->front().landscape();
    printer->SetSettings(settings);
    printer->SetTitle(request.title);
    printer->SetFileName(ReportFileName(request.documentPath));
    if (!printer->BeginDoc()) {
        if (printer->LastError().empty())
            return; // the user cancelled
        Fail(*printer, "The print job could not be started.");
    }
    const PrinterPage device = printer->Page();
    const double dpi = device.dpiX > 0 ? device.dpiX : 96.0;
    bool first = true;
    for (const auto& page : *request.pages) {
        if (!first && !printer->NewPage())
            Fail(*printer, "The print job could not start a new page.");
        first = false;
        if (printer->DrawsPages()) {
            // The page itself, drawn as the preview draws it, one unit a
            // 96th of an inch.
            auto* context = dynamic_cast<PainterContext*>(printer->PageContext(96.0));
            if (!context)
                Fail(*printer, "The page could not be printed.");
            RenderReportPage(context->painter(), page, 1.0);
            continue;
        }
        TDravinaBitmap picture;
        if (!RenderReportBitmap(page, dpi, picture) || !picture.GetHandle())
            Fail(*printer, "There is not enough memory to print the page.");
        // one page unit is dpi / 96 device pixels; the printable area clips
        const TRect target{0, 0, picture.Width, picture.Height};
        if (!printer->DrawPicture(*picture.GetHandle(), target, PrintScaling::ByPrinter))
            Fail(*printer, "The page could not be printed.");
    }
    if (!printer->EndDoc())
        Fail(*printer, "The print job could not be finished.");
}

std::string ReportFileName(const std::string& documentPath)
{
    std::string name = FileNameOf(documentPath);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

std::string CurrentReportPrinterName()
{
    const IPrinter* printer = Printer();
    return printer ? printer->PrinterName() : std::string();
}

bool ReportPrinterAvailable() { return Application::AnyPrinterInstalled(); }

} // namespace platform
