#pragma once
// The printing service: the printer behind the pictures' printer interface,
// over the toolkit's print support.
//
// Its printer list holds the system's print queues and, last, the PDF file
// writer (kPdfPrinterName), so that printing works on a machine without
// printers. A job for a queue goes to it through the toolkit; a job for the
// PDF file writer goes to the file the set-up dialog chose or, when it chose
// none, to a file a save dialog asks for (in the default folder, named after
// the document's name, else the job title). The PDF is saved as every file
// of the program is (SafeSave): written beside its name and renamed into
// place when the job ends, so an aborted job leaves no file behind, and a
// document that could not be written whole (a full disk, a file-size limit)
// leaves the earlier file as it was and is reported with the status texts
// of every refused save. The jobs of a run are drawn one after the other
// into one PDF document, asked for once and put in place when the run ends
// with at least one page; a write of it that fails ends the run. A job's
// first page is begun only when something is drawn on it, so a job that
// fails before it drew leaves the document as it was; one that fails after
// would leave part of itself in the document, so the run's file is then
// given up and the earlier file stays. A job fails once it drew only when
// the toolkit cannot begin a page, a later picture of it cannot be drawn or
// its caller gives it up (a failure of its own, or out of memory).
//
// A PDF page's printable area keeps the margins a printer would, unless the
// pages take the whole paper (SetWholePaper, as report pages do).
//
// Pages are drawn, not pictured: PageContext paints on the page with the
// toolkit's painter, so a PDF holds text, lines and exact colours, and
// pictures are stored without lossy compression. The PDF writer knows no
// copy count, so with several copies each page is recorded as it is drawn
// and the whole job written that many times when it ends, collated as a
// printer collates.
//
// Start-up installs one instance with SetPrinter.

#include "pictures/Printer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The printers that can be chosen: the system's print queues, then the PDF
// file writer.
std::vector<std::string> PrinterList();
// Replaces the list for tests (an empty list: no printer at all); nothing
// restores the system's.
void SetPrinterListForTests(std::optional<std::vector<std::string>> list);

class ToolkitPrinter : public IPrinter {
public:
    // `pdfFolder`: where the save dialog for a PDF file opens.
    explicit ToolkitPrinter(std::string pdfFolder = {});
    ~ToolkitPrinter() override;
    ToolkitPrinter(const ToolkitPrinter&) = delete;
    ToolkitPrinter& operator=(const ToolkitPrinter&) = delete;

    void SetPdfFolder(const std::string& folder);
    void SetWholePaper(bool whole) override;

    std::vector<std::string> Printers() const override;
    std::string PrinterName() const override;
    PrinterSettings Settings() const override;
    void SetSettings(const PrinterSettings& settings) override;
    PrinterPage Page() const override;
    void SetTitle(const std::string& title) override;
    std::string Title() const override;
    void SetCopies(int copies) override;
    int Copies() const override;
    void SetFileName(const std::string& name) override;
    bool BeginDoc() override;
    bool NewPage() override;
    bool EndDoc() override;
    void Abort() override;
    bool Printing() const override;
    bool DrawPicture(const ImageRecord& picture, const TRect& target, PrintScaling scaling) override;
    std::string LastError() const override;
    void BeginRun() override;
    bool EndRun(bool keepFile) override;
    bool DrawsPages() const override { return true; }
    DrawContext* PageContext(double unitsPerInch) override;

    // The resolution of PDF files, in pixels per inch.
    static constexpr int kPdfResolution = 300;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace platform
