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
    // The job under way: its printer and painter, and for a PDF file the
    // file it goes to and the name it is written under until it ends.
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPainter> painter;
    std::string pdfTarget;
    std::string pdfPartial;
    // Several copies of a PDF file: the pages recorded as they are drawn,
    // the last one through `recorder`, written out at the end.
    std::vector<std::unique_ptr<QPicture>> recorded;
    std::unique_ptr<QPainter> recorder;
    // The drawing context of the current page.
    std::unique_ptr<PainterContext> context;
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

    // Writes the recorded pages `copies` times, the whole document each time.
    bool writeCopies()
    {
        if (!recorder)
            return true;
        recorder->end();
        recorder.reset();
        bool first = true;
        for (int c = 0; c < copies; ++c)
            for (const auto& picture : recorded) {
                if (!first && !printer->newPage())
                    return false;
                first = false;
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

    void drop()
    {
        context.reset();
        recorder.reset();
        recorded.clear();
        painter.reset();
        printer.reset();
        if (!pdfPartial.empty())
            QFile::remove(qt::toQ(pdfPartial));
        pdfTarget.clear();
        pdfPartial.clear();
    }
};

ToolkitPrinter::ToolkitPrinter(std::string pdfFolder) : d_(std::make_unique<Impl>())
{
    d_->pdfFolder = std::move(pdfFolder);
}

ToolkitPrinter::~ToolkitPrinter()
{
    Abort();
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
bool ToolkitPrinter::Printing() const { return d_->painter != nullptr; }
std::string ToolkitPrinter::LastError() const { return d_->error; }

bool ToolkitPrinter::BeginDoc()
{
    Abort();
    d_->error.clear();
    const std::string name = d_->name();
    const std::vector<std::string> list = PrinterList();
    if (std::find(list.begin(), list.end(), name) == list.end()) {
        d_->error = "The printer " + name + " is not available.";
        return false;
    }
    d_->printer = d_->make();
    d_->printer->setDocName(qt::toQ(d_->title));
    d_->printer->setCopyCount(d_->copies);
    if (isPdf(name)) {
        std::string target = d_->settings.outputFile;
        if (target.empty()) {
            FileDialogOptions o;
            o.initialDir = d_->pdfFolder;
            const std::string& offered = d_->fileName.empty() ? d_->title : d_->fileName;
            o.fileName = (offered.empty() ? std::string("Print") : offered) + ".pdf";
            o.defaultExt = "pdf";
            o.filter = "PDF files (*.pdf)|*.pdf";
            if (!Dialogs::SaveFile(o)) {
                d_->drop();
                return false;
            }
            target = o.fileName;
        }
        d_->pdfTarget = target;
        if (FolderExists(FolderOf(target))) {
            // Built up step by step: GCC 12 at -O3 misreads "." + name + "."
            // as an impossible copy.
            std::string prefix(1, '.');
            prefix += FileNameOf(target);
            prefix += '.';
            d_->pdfPartial = CreateUniqueFile(FolderOf(target), prefix);
        }
        if (d_->pdfPartial.empty()) {
            d_->error = d_->failure();
            d_->drop();
            return false;
        }
        d_->printer->setOutputFileName(qt::toQ(d_->pdfPartial));
    }
    d_->painter = std::make_unique<QPainter>();
    if (!d_->painter->begin(d_->printer.get())) {
        d_->error = d_->failure();
        d_->drop();
        return false;
    }
    // Pictures keep their pixels: no JPEG in a PDF file.
    d_->painter->setRenderHint(QPainter::LosslessImageRendering, true);
    if (isPdf(name) && d_->copies > 1 && !d_->startRecording()) {
        d_->error = d_->failure();
        Abort();
        return false;
    }
    return true;
}

DrawContext* ToolkitPrinter::PageContext(double unitsPerInch)
{
    if (!d_->painter || unitsPerInch <= 0)
        return nullptr;
    d_->context.reset();
    d_->context = std::make_unique<PainterContext>(*d_->page(), d_->printer->resolution() / unitsPerInch);
    return d_->context.get();
}

bool ToolkitPrinter::NewPage()
{
    if (!d_->painter)
        return false;
    d_->context.reset();
    if (d_->recorder) {
        d_->recorder->end();
        if (d_->startRecording())
            return true;
        d_->error = d_->failure();
        Abort();
        return false;
    }
    if (!d_->printer->newPage()) {
        d_->error = d_->failure();
        Abort();
        return false;
    }
    return true;
}

bool ToolkitPrinter::DrawPicture(const ImageRecord& picture, const TRect& target, PrintScaling scaling)
{
    if (!d_->painter)
        return false;
    const QImage image = picture.allocated ? qt::wrapRecord(picture) : QImage();
    const QRect rect(target.Left, target.Top, target.Width(), target.Height());
    if (image.isNull() || rect.isEmpty()) {
        d_->error = d_->failure();
        Abort();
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
            Abort();
            return false;
        }
        page.drawImage(rect.topLeft(), scaled);
    }
    return true;
}

bool ToolkitPrinter::EndDoc()
{
    if (!d_->painter)
        return false;
    d_->context.reset();
    if (!d_->writeCopies()) {
        d_->error = d_->failure();
        Abort();
        return false;
    }
    const bool ended = d_->painter->end();
    d_->painter.reset();
    if (!ended) {
        d_->error = d_->failure();
        d_->drop();
        return false;
    }
    if (!d_->pdfPartial.empty()) {
        if (!RenameFile(d_->pdfPartial, d_->pdfTarget)) {
            d_->error = d_->failure();
            d_->drop();
            return false;
        }
        d_->pdfPartial.clear();
        // The name was reserved private to the owner; the finished file gets
        // the permissions a new file of the user has.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(d_->pdfTarget.c_str(), 0666 & ~mask);
    }
    d_->drop();
    return true;
}

void ToolkitPrinter::Abort()
{
    if (!d_->printer)
        return;
    d_->context.reset();
    d_->recorder.reset();
    if (d_->painter && d_->pdfPartial.empty())
        d_->printer->abort();
    if (d_->painter && d_->painter->isActive())
        d_->painter->end();
    d_->drop();
}

} // namespace platform
