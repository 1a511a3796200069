#include "platform/ui/Printing.h"

#include "common/StatusCode.h"
#include "pictures/ImageRecord.h"
#include "platform/sys/SafeSave.h"
#include "platform/sys/UserText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PainterContext.h"
#include "platform/ui/QtBridge.h"

#include <algorithm>

#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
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

// A PDF document's way into its safe save's temporary file. The toolkit's
// PDF writer goes on whatever its writes return, so the file keeps every
// failure (a full disk, the file-size limit, an I/O error) and the save is
// not put in place; `failed` tells it while the document is still drawn.
class SaveDevice final : public QIODevice {
public:
    explicit SaveDevice(BinaryFile& file) : file_(file) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool failed() const { return failed_; }
    bool seek(qint64 position) override
    {
        if (!file_.seek(position)) {
            failed_ = true;
            return false;
        }
        return QIODevice::seek(position);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (failed_ || size < 0 || !file_.writeBytes(data, static_cast<std::size_t>(size))) {
            failed_ = true;
            return -1;
        }
        return size;
    }

private:
    BinaryFile& file_;
    bool failed_ = false;
};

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

void applyPrinterSettings(QPrinter& printer, const PrinterSettings& settings, bool wholePaper)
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
        // A file has no edge a printer cannot reach. Pages that keep their
        // own margins take the whole paper, from its top-left corner, as the
        // preview shows them; a sheet sized to the printable area gets the
        // margins Qt's writer has always given (10 points), about what a
        // print queue keeps free, so that it prints whole on paper too.
        constexpr double kPrinterMargin = 10.0; // points
        const double margin = wholePaper ? 0.0 : kPrinterMargin;
        printer.setFullPage(wholePaper);
        printer.setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Point);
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
    bool wholePaper = false;
    std::string title;
    std::string fileName;
    int copies = 1;
    std::string error;
    // The document under way: a job's or, on the PDF file writer in a run
    // (`runDocument`), the run's, which its jobs draw into one after the
    // other. Its printer and painter, and for a PDF file the file it goes
    // to, written under a temporary name beside it until the document ends
    // with a page, through the toolkit's PDF writer (on the printer's paper)
    // and the save's device, and the pages begun in it so far.
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPainter> painter;
    std::string pdfTarget;
    std::unique_ptr<SafeSave> pdfFile;
    std::unique_ptr<SaveDevice> pdfDevice;
    std::unique_ptr<QPdfWriter> pdfWriter;
    int pagesWritten = 0;
    bool runDocument = false;
    // The job under way and the pages it has begun in the document: its
    // first page is begun when something is drawn on it (or at its end), so
    // that a job given up before it drew leaves the document as it was.
    // Several copies on the PDF file writer, which knows no copy count, are
    // recorded as they are drawn, the last page through `recorder`, and
    // written into the document that many times when the job ends.
    bool job = false;
    int jobPages = 0;
    std::vector<std::unique_ptr<QPicture>> recorded;
    std::unique_ptr<QPainter> recorder;
    // The drawing context of the current page.
    std::unique_ptr<PainterContext> context;
    // The run under way; `runStopped` once the run's file was declined or
    // given up, so that its later jobs neither ask again nor report again.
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
        qt::applyPrinterSettings(*p, resolved, wholePaper);
        return p;
    }

    // What the document is drawn on: the PDF writer, else the printer.
    QPagedPaintDevice* device() const
    {
        if (pdfWriter)
            return pdfWriter.get();
        return printer.get();
    }

    // A PDF file the system refused (its folder, its links, a write of it)
    // is reported as every refused save is.
    std::string failure() const
    {
        if (pdfTarget.empty())
            return "Cannot print to " + IsolateUserText(name()) + ".";
        SaveError refusal = pdfFile ? pdfFile->error() : SaveError::None;
        if (refusal == SaveError::None && pdfDevice && pdfDevice->failed())
            refusal = SaveError::WriteFailed;
        if (refusal != SaveError::None) {
            const std::string text = StatusCodeText(SaveErrorStatus(refusal));
            if (!text.empty())
                return text;
        }
        return "Cannot write the PDF file " + IsolateUserText(pdfTarget) + ".";
    }

    // The painter the current page is drawn with: the recorder's, else the
    // document's, the job's first page begun in it first. Null when that
    // page cannot be begun.
    QPainter* page()
    {
        if (recorder)
            return recorder.get();
        if (jobPages == 0 && !beginPage())
            return nullptr;
        return painter.get();
    }

    // Begins the job's next page in the document: the document's first page
    // is there from its start, every later one follows a new page.
    // A PDF file that has already failed a write takes no further page.
    bool beginPage()
    {
        if (pagesWritten > 0 && !device()->newPage())
            return false;
        if (pdfDevice && pdfDevice->failed())
            return false;
        ++pagesWritten;
        ++jobPages;
        return true;
    }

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
            // Saved as every file is: written beside the target and put in
            // its place only when the document ends.
            pdfFile = std::make_unique<SafeSave>(target);
            if (!pdfFile->isOpen()) {
                error = failure();
                dropDocument();
                return false;
            }
            pdfDevice = std::make_unique<SaveDevice>(pdfFile->file());
            pdfWriter = std::make_unique<QPdfWriter>(pdfDevice.get());
            pdfWriter->setResolution(printer->resolution());
            pdfWriter->setPageLayout(printer->pageLayout());
            pdfWriter->setTitle(printer->docName());
            pdfWriter->setCreator(printer->creator());
        }
        painter = std::make_unique<QPainter>();
        if (!painter->begin(device())) {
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
        recorder->end();
        recorder.reset();
        for (int c = 0; c < copies; ++c)
            for (const auto& picture : recorded) {
                if (!beginPage())
                    return false;
                // Playing a recording scales it from the recording's
                // resolution to the device's; the pages were drawn in the
                // device's own pixels, so that scaling is undone.
                painter->save();
                painter->scale(double(picture->logicalDpiX()) / device()->logicalDpiX(),
                               double(picture->logicalDpiY()) / device()->logicalDpiY());
                painter->drawPicture(0, 0, *picture);
                painter->restore();
            }
        recorded.clear();
        return true;
    }

    // Ends the document and puts a PDF file in place, only when every byte
    // of it reached the file.
    bool finishDocument()
    {
        const bool ended = painter->end();
        painter.reset();
        pdfWriter.reset();
        if (!ended || (pdfDevice && pdfDevice->failed()) || (pdfFile && !pdfFile->commit())) {
            error = failure();
            dropDocument();
            return false;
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
        jobPages = 0;
    }

    // Gives the document up: nothing reaches the printer, no file is left.
    void dropDocument()
    {
        dropJob();
        if (painter && !pdfFile && printer)
            printer->abort();
        if (painter && painter->isActive())
            painter->end();
        painter.reset();
        pdfWriter.reset();
        printer.reset();
        pdfDevice.reset();
        pdfFile.reset(); // removes the unfinished file
        pdfTarget.clear();
        pagesWritten = 0;
        runDocument = false;
    }

    // A job that cannot go on: a job of its own takes its document with it.
    // A job of a run that drew nothing into the run's document leaves it as
    // it was; one that did (or whose writing failed, `documentFailed`)
    // leaves pages in it that cannot be taken back out, so the run's file
    // is given up, said once in the error, and the run's later jobs stay
    // quiet.
    void failJob(bool documentFailed)
    {
        if (!runDocument) {
            dropDocument();
            return;
        }
        const bool drawn = documentFailed || jobPages > 0;
        dropJob();
        if (!drawn)
            return;
        const std::string lost = failure();
        if (error.empty() || error == lost)
            error = lost;
        else
            error += " " + lost;
        dropDocument();
        runStopped = true;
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

void ToolkitPrinter::SetWholePaper(bool whole)
{
    d_->wholePaper = whole;
    d_->measure.reset();
}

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
    const bool shared = d_->run && isPdf(name);
    if (shared && d_->runStopped)
        return false;
    const std::vector<std::string> list = PrinterList();
    if (std::find(list.begin(), list.end(), name) == list.end()) {
        d_->error = "The printer " + IsolateUserText(name) + " is not available.";
        d_->runStopped = shared;
        return false;
    }
    if (d_->runDocument && !shared) {
        // Another printer while the run's file is open: its jobs keep to it.
        d_->error = "Cannot print to " + IsolateUserText(name) + ".";
        return false;
    }
    if (!d_->runDocument) {
        if (!d_->openDocument(name)) {
            // Declined or failed once: the run's other jobs stay quiet.
            d_->runStopped = shared;
            return false;
        }
        d_->runDocument = shared;
    }
    d_->job = true;
    d_->jobPages = 0;
    if (isPdf(name) && d_->copies > 1 && !d_->startRecording()) {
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
    QPainter* page = d_->page();
    if (!page) {
        d_->error = d_->failure();
        d_->failJob(true);
        return nullptr;
    }
    d_->context = std::make_unique<PainterContext>(*page, d_->device()->logicalDpiX() / unitsPerInch);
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
    // The job's first page is there, blank if nothing was drawn on it.
    if (!d_->page() || !d_->beginPage()) {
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
    // Everything that can fail is done before the page is touched.
    const QImage image = picture.allocated ? qt::wrapRecord(picture) : QImage();
    const QRect rect(target.Left, target.Top, target.Width(), target.Height());
    if (image.isNull() || rect.isEmpty()) {
        d_->error = d_->failure();
        d_->failJob(false);
        return false;
    }
    QImage scaled;
    if (scaling == PrintScaling::PreScaled) {
        scaled = image.convertToFormat(QImage::Format_RGB32)
                     .scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (scaled.isNull()) {
            d_->error = "Not enough memory to print to " + IsolateUserText(d_->name()) + ".";
            d_->failJob(false);
            return false;
        }
    }
    QPainter* page = d_->page();
    if (!page) {
        d_->error = d_->failure();
        d_->failJob(true);
        return false;
    }
    if (scaling == PrintScaling::ByPrinter)
        page->drawImage(rect, image);
    else
        page->drawImage(rect.topLeft(), scaled);
    return true;
}

bool ToolkitPrinter::EndDoc()
{
    if (!d_->job)
        return false;
    d_->context.reset();
    // A job ends with its pages in the document: recorded ones written now,
    // and a job that drew nothing with its one blank page.
    if (d_->recorder ? !d_->writeRecorded() : !d_->page()) {
        d_->error = d_->failure();
        d_->failJob(true);
        return false;
    }
    d_->job = false;
    d_->jobPages = 0;
    if (d_->runDocument)
        return true; // the run's document goes on
    return d_->finishDocument();
}

void ToolkitPrinter::Abort()
{
    if (d_->job)
        d_->failJob(false);
    else if (!d_->runDocument)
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
    d_->run = false;
    d_->runStopped = false;
    if (!d_->runDocument)
        return true;
    // A run that wrote no page leaves the file as it was.
    if (!keepFile || d_->pagesWritten == 0) {
        d_->dropDocument();
        return true;
    }
    d_->error.clear();
    return d_->finishDocument();
}

} // namespace platform
