#include "platform/ui/Printing.h"

#include "pictures/ImageRecord.h"
#include "platform/sys/FileSystem.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PainterContext.h"
#include "platform/ui/QtBridge.h"

#include <algorithm>

#include <sys/stat.h>

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform {

namespace {

std::optional<std::vector<std::string>>& listOverride()
{
    static std::optional<std::vector<std::string>> list;
    return list;
}

bool isPdf(const std::string& name) { return name == kPdfPrinterName; }

// The paper whose key the settings name, or an invalid size.
QPageSize paperOf(const std::string& key)
{
    if (key.empty())
        return {};
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const auto pageId = static_cast<QPageSize::PageSizeId>(id);
        if (QPageSize::key(pageId) == qt::toQ(key))
            return QPageSize(pageId);
    }
    return {};
}

} // namespace

namespace qt {

void applyPrinterSettings(QPrinter& printer, const PrinterSettings& settings)
{
    if (isPdf(settings.printerName)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(ToolkitPrinter::kPdfResolution);
        printer.setOutputFileName(toQ(settings.outputFile));
        // Qt's PDF writer starts on the locale's paper; the program's pages are A4.
        printer.setPageSize(QPageSize(QPageSize::A4));
    } else if (!settings.printerName.empty()) {
        printer.setPrinterName(toQ(settings.printerName));
    }
    if (const QPageSize paper = paperOf(settings.paper); paper.isValid())
        printer.setPageSize(paper);
    printer.setPageOrientation(settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (isPdf(settings.printerName)) {
        // A file has no edge a printer cannot reach: the page is the whole
        // paper, from its top-left corner, as the preview shows it (Qt's
        // writer would keep margins of a printer's).
        printer.setFullPage(true);
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    }
}

void readPrinterSettings(const QPrinter& printer, PrinterSettings& settings)
{
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        settings.printerName = kPdfPrinterName;
        settings.outputFile = fromQ(printer.outputFileName());
    } else {
        settings.printerName = fromQ(printer.printerName());
        settings.outputFile.clear();
    }
    settings.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    settings.paper = fromQ(printer.pageLayout().pageSize().key());
}

} // namespace qt

std::vector<std::string> PrinterList()
{
    if (listOverride())
        return *listOverride();
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        names.push_back(qt::fromQ(name));
    names.emplace_back(kPdfPrinterName);
    return names;
}

void SetPrinterListForTests(std::optional<std::vector<std::string>> list)
{
    listOverride() = std::move(list);
}

struct ToolkitPrinter::Impl {
    std::string pdfFolder;
    PrinterSettings settings;
    std::string title;
    std::string fileName;
    int copies = 1;
    std::string error;
    // The document under way: a job's or, on the PDF file writer in a run,
    // the run's. Its printer and painter, and for a PDF file the file it
    // goes to, the name it is written under until it ends and the pages
    // written into it so far.
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPainter> painter;
    std::string pdfTarget;
    std::string pdfPartial;
    int pagesWritten = 0;
    // The job under way. Pages are recorded as they are drawn, the last one
    // through `recorder`, and written into the document when the job ends:
    // on the PDF file writer with several copies, and for every job of a run
    // there, so that a job that fails leaves the run's file whole.
    bool job = false;
    std::vector<std::unique_ptr<QPicture>> recorded;
    std::unique_ptr<QPainter> recorder;
    // The drawing context of the current page.
    std::unique_ptr<PainterContext> context;
    // The run under way; `runStopped` once the run's file was declined or
    // failed, so that its later jobs neither ask again nor report again.
    bool run = false;
    bool runStopped = false;
    // A printer made for the settings, to measure the page.
    mutable std::unique_ptr<QPrinter> measure;

    std::string name() const
    {
        if (!settings.printerName.empty())
            return settings.printerName;
        const QString system = QPrinterInfo::defaultPrinterName();
        return system.isEmpty() ? std::string(kPdfPrinterName) : qt::fromQ(system);
    }

    // The printer jobs use, with the default printer resolved to its name.
    std::unique_ptr<QPrinter> make() const
    {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        PrinterSettings resolved = settings;
        resolved.printerName = name();
        qt::applyPrinterSettings(*p, resolved);
        return p;
    }

    std::string failure() const
    {
        if (!pdfTarget.empty())
            return "Cannot write the PDF file " + pdfTarget + ".";
        return "Cannot print to " + name() + ".";
    }

    // The jobs go into the run's one document.
    bool sharesDocument() const { return run && isPdf(name()); }

    // The painter the current page is drawn with.
    QPainter* page() const { return recorder ? recorder.get() : painter.get(); }

    bool startRecording()
    {
        recorded.push_back(std::make_unique<QPicture>());
        recorder = std::make_unique<QPainter>();
        if (!recorder->begin(recorded.back().get()))
            return false;
        recorder->setRenderHint(QPainter::LosslessImageRendering, true);
        return true;
    }

    // Begins the document on the printer `printerName`: for a PDF file, asks
    // for the file unless the settings name it. False with an empty error
    // when the user declined.
    bool openDocument(const std::string& printerName)
    {
        printer = make();
        printer->setDocName(qt::toQ(title));
        printer->setCopyCount(copies);
        pagesWritten = 0;
        if (isPdf(printerName)) {
            std::string target = settings.outputFile;
            if (target.empty()) {
                FileDialogOptions o;
                o.initialDir = pdfFolder;
                const std::string& offered = fileName.empty() ? title : fileName;
                o.fileName = (offered.empty() ? std::string("Print") : offered) + ".pdf";
                o.defaultExt = "pdf";
                o.filter = "PDF files (*.pdf)|*.pdf";
                if (!Dialogs::SaveFile(o)) {
                    dropDocument();
                    return false;
                }
                target = o.fileName;
            }
            pdfTarget = target;
            if (FolderExists(FolderOf(target))) {
                // Built up step by step: GCC 12 at -O3 misreads "." + name + "."
                // as an impossible copy.
                std::string prefix(1, '.');
                prefix += FileNameOf(target);
                prefix += '.';
                pdfPartial = CreateUniqueFile(FolderOf(target), prefix);
            }
            if (pdfPartial.empty()) {
                error = failure();
                dropDocument();
                return false;
            }
            printer->setOutputFileName(qt::toQ(pdfPartial));
        }
        painter = std::make_unique<QPainter>();
        if (!painter->begin(printer.get())) {
            error = failure();
            dropDocument();
            return false;
        }
        // Pictures keep their pixels: no JPEG in a PDF file.
        painter->setRenderHint(QPainter::LosslessImageRendering, true);
        return true;
    }

    // Writes the job's recorded pages `copies` times, the whole job each
    // time, after the pages the document has.
    bool writeRecorded()
    {
        if (!recorder)
            return true;
        recorder->end();
        recorder.reset();
        for (int c = 0; c < copies; ++c)
            for (const auto& picture : recorded) {
                if (pagesWritten > 0 && !printer->newPage())
                    return false;
                ++pagesWritten;
                // Playing a recording scales it from the recording's
                // resolution to the device's; the pages were drawn in the
                // device's own pixels, so that scaling is undone.
                painter->save();
                painter->scale(double(picture->logicalDpiX()) / printer->logicalDpiX(),
                               double(picture->logicalDpiY()) / printer->logicalDpiY());
                painter->drawPicture(0, 0, *picture);
                painter->restore();
            }
        recorded.clear();
        return true;
    }

    // Ends the document and puts a PDF file in place.
    bool finishDocument()
    {
        const bool ended = painter->end();
        painter.reset();
        if (!ended) {
            error = failure();
            dropDocument();
            return false;
        }
        if (!pdfPartial.empty()) {
            if (!RenameFile(pdfPartial, pdfTarget)) {
                error = failure();
                dropDocument();
                return false;
            }
            pdfPartial.clear();
            // The name was reserved private to the owner; the finished file
            // gets the permissions a new file of the user has.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::chmod(pdfTarget.c_str(), 0666 & ~mask);
        }
        dropDocument();
        return true;
    }

    void dropJob()
    {
        context.reset();
        recorder.reset();
        recorded.clear();
        job = false;
    }

    // Gives the document up: nothing reaches the printer, no file is left.
    void dropDocument()
    {
        dropJob();
        if (painter && pdfPartial.empty() && printer)
            printer->abort();
        if (painter && painter->isActive())
            painter->end();
        painter.reset();
        printer.reset();
        if (!pdfPartial.empty())
            QFile::remove(qt::toQ(pdfPartial));
        pdfTarget.clear();
        pdfPartial.clear();
        pagesWritten = 0;
    }

    // A job that cannot go on: a job of its own takes its document with it;
    // a job of a run leaves the run's document as it was, or when the
    // document itself failed (`documentFailed`) gives the run's file up.
    void failJob(bool documentFailed)
    {
        if (!sharesDocument()) {
            dropDocument();
            return;
        }
        dropJob();
        if (documentFailed) {
            dropDocument();
            runStopped = true;
        }
    }
};

ToolkitPrinter::ToolkitPrinter(std::string pdfFolder) : d_(std::make_unique<Impl>())
{
    d_->pdfFolder = std::move(pdfFolder);
}

ToolkitPrinter::~ToolkitPrinter()
{
    d_->dropDocument();
}

void ToolkitPrinter::SetPdfFolder(const std::string& folder) { d_->pdfFolder = folder; }

std::vector<std::string> ToolkitPrinter::Printers() const { return PrinterList(); }

std::string ToolkitPrinter::PrinterName() const { return d_->name(); }

PrinterSettings ToolkitPrinter::Settings() const { return d_->settings; }

void ToolkitPrinter::SetSettings(const PrinterSettings& settings)
{
    d_->settings = settings;
    d_->measure.reset();
}

PrinterPage ToolkitPrinter::Page() const
{
    if (!d_->measure)
        d_->measure = d_->make();
    const QPrinter& p = *d_->measure;
    const QRect area = p.pageLayout().paintRectPixels(p.resolution());
    return {area.width(), area.height(), p.resolution(), p.resolution()};
}

void ToolkitPrinter::SetTitle(const std::string& title) { d_->title = title; }
std::string ToolkitPrinter::Title() const { return d_->title; }
void ToolkitPrinter::SetCopies(int copies) { d_->copies = copies < 1 ? 1 : copies; }
void ToolkitPrinter::SetFileName(const std::string& name) { d_->fileName = name; }
int ToolkitPrinter::Copies() const { return d_->copies; }
bool ToolkitPrinter::Printing() const { return d_->job; }
std::string ToolkitPrinter::LastError() const { return d_->error; }

bool ToolkitPrinter::BeginDoc()
{
    Abort();
    d_->error.clear();
    const std::string name = d_->name();
    const bool shared = d_->sharesDocument();
    if (shared && d_->runStopped)
        return false;
    const std::vector<std::string> list = PrinterList();
    if (std::find(list.begin(), list.end(), name) == list.end()) {
        d_->error = "The printer " + name + " is not available.";
        d_->runStopped = shared;
        return false;
    }
    if (!shared || !d_->painter) {
        if (!d_->openDocument(name)) {
            // Declined or failed once: the run's other jobs stay quiet.
            d_->runStopped = shared;
            return false;
        }
    }
    d_->job = true;
    if ((shared || (isPdf(name) && d_->copies > 1)) && !d_->startRecording()) {
        d_->error = d_->failure();
        d_->failJob(false);
        return false;
    }
    return true;
}

DrawContext* ToolkitPrinter::PageContext(double unitsPerInch)
{
    if (!d_->job || unitsPerInch <= 0)
        return nullptr;
    d_->context.reset();
    d_->context = std::make_unique<PainterContext>(*d_->page(), d_->printer->resolution() / unitsPerInch);
    return d_->context.get();
}

bool ToolkitPrinter::NewPage()
{
    if (!d_->job)
        return false;
    d_->context.reset();
    if (d_->recorder) {
        d_->recorder->end();
        if (d_->startRecording())
            return true;
        d_->error = d_->failure();
        d_->failJob(false);
        return false;
    }
    if (!d_->printer->newPage()) {
        d_->error = d_->failure();
        d_->failJob(true);
        return false;
    }
    return true;
}

bool ToolkitPrinter::DrawPicture(const ImageRecord& picture, const TRect& target, PrintScaling scaling)
{
    if (!d_->job)
        return false;
    const QImage image = picture.allocated ? qt::wrapRecord(picture) : QImage();
    const QRect rect(target.Left, target.Top, target.Width(), target.Height());
    if (image.isNull() || rect.isEmpty()) {
        d_->error = d_->failure();
        d_->failJob(false);
        return false;
    }
    QPainter& page = *d_->page();
    if (scaling == PrintScaling::ByPrinter) {
        page.drawImage(rect, image);
    } else {
        const QImage scaled = image.convertToFormat(QImage::Format_RGB32)
                                  .scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (scaled.isNull()) {
            d_->error = "Not enough memory to print to " + d_->name() + ".";
            d_->failJob(false);
            return false;
        }
        page.drawImage(rect.topLeft(), scaled);
    }
    return true;
}

bool ToolkitPrinter::EndDoc()
{
    if (!d_->job)
        return false;
    d_->context.reset();
    if (!d_->writeRecorded()) {
        d_->error = d_->failure();
        d_->failJob(true);
        return false;
    }
    d_->job = false;
    if (d_->sharesDocument())
        return true; // the run's document goes on
    return d_->finishDocument();
}

void ToolkitPrinter::Abort()
{
    if (d_->job)
        d_->failJob(false);
    else if (!d_->sharesDocument())
        d_->dropDocument();
}

void ToolkitPrinter::BeginRun()
{
    EndRun(true);
    d_->run = true;
    d_->runStopped = false;
}

bool ToolkitPrinter::EndRun(bool keepFile)
{
    if (!d_->run)
        return true;
    Abort();
    const bool open = d_->painter != nullptr;
    d_->run = false;
    d_->runStopped = false;
    if (!open)
        return true;
    if (!keepFile) {
        d_->dropDocument();
        return true;
    }
    d_->error.clear();
    return d_->finishDocument();
}

} // namespace platform
