#pragma once
// The printer as domain code prints through it: the choice of printer, the
// printable area of its page, and jobs of pages. A printer that draws pages
// takes each page's text, lines and fills as they are, through a drawing
// context on the page (text stays text, a fill keeps its exact colour); one
// that does not takes pictures drawn at a position and size. The jobs of one
// print command may form a run, which a printer that writes files writes into
// one file.
//
// The user-interface part of the platform layer implements it over the
// toolkit (the system's print queues and a PDF file writer) and installs it at
// start-up; tests install a PicturePrinter, which renders each page into a
// picture. Without an instance nothing can be printed (Printer() is null).

#include "pictures/GdiTypes.h"

#include <cstdint>

#include <string>
#include <utility>
#include <vector>

class DrawContext;
struct ImageRecord;

// The name under which the PDF file writer appears in the printer list, so
// that printing works on a machine without print queues.
inline constexpr const char* kPdfPrinterName = "PDF file";

// What the printer set-up dialog chooses and the jobs print with.
struct PrinterSettings {
    std::string printerName;  // empty: the system's default printer
    bool landscape = false;
    // For the PDF file writer: the file to write; empty asks for one when a
    // job begins.
    std::string outputFile;
    // The paper's key as the toolkit names it ("A4", "Letter", "A3"); empty:
    // the printer's default.
    std::string paper;
    bool operator==(const PrinterSettings&) const = default;
};

// The printable area of the current printer's page: its size in device pixels
// (left to right, top to bottom) and the device's resolution in pixels per
// inch across and down.
struct PrinterPage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t dpiX = 0;
    std::int32_t dpiY = 0;
    bool operator==(const PrinterPage&) const = default;
};

// How a picture reaches the page when its size differs from the target's:
// the printer scales it, or the picture is first scaled to device pixels and
// drawn 1:1. Both put it in the same place.
enum class PrintScaling { ByPrinter = 0, PreScaled = 1 };

class IPrinter {
public:
    virtual ~IPrinter() = default;

    // The printers that can be chosen, the PDF file writer among them.
    virtual std::vector<std::string> Printers() const = 0;
    // The printer jobs go to (the default one resolved to its name).
    virtual std::string PrinterName() const = 0;
    virtual PrinterSettings Settings() const = 0;
    // Takes new settings for the jobs that begin after it (not during a job
    // or a run).
    virtual void SetSettings(const PrinterSettings& settings) = 0;
    // The printable area of the current printer's page.
    virtual PrinterPage Page() const = 0;

    virtual void SetTitle(const std::string& title) = 0;
    virtual std::string Title() const = 0;
    virtual void SetCopies(int copies) = 0;
    virtual int Copies() const = 0;
    // The name (without ".pdf") a PDF file is offered under when a job asks
    // for one: the document's, such as the design's; empty offers the job
    // title. Printers without files ignore it.
    virtual void SetFileName(const std::string& name) { (void)name; }

    // A job: BeginDoc, pictures drawn onto the first page, NewPage before each
    // further page, EndDoc. Any false result leaves the job aborted (nothing
    // reaches the printer, no file is left) and LastError naming the printer
    // or file, or for a file the system refused (its folder, its links, a
    // write that failed) saying why as a refused save does; a job the user
    // cancelled (the PDF file's name not given) returns false with an empty
    // LastError.
    virtual bool BeginDoc() = 0;
    virtual bool NewPage() = 0;
    virtual bool EndDoc() = 0;
    virtual void Abort() = 0;
    virtual bool Printing() const = 0;
    // Draws a picture (1, 8 or 24 bits) into `target`, in device pixels of the
    // printable area, on the current page.
    virtual bool DrawPicture(const ImageRecord& picture, const TRect& target, PrintScaling scaling) = 0;
    virtual std::string LastError() const = 0;

    // A run: the jobs of one print command, one after the other, from
    // BeginRun to EndRun. A print queue takes each job as it comes. A printer
    // that writes files writes every job of the run into one file, on the
    // paper of the run's first job: it asks for the file's name once, at the
    // first job, and puts the file in place at EndRun (keepFile true; false
    // throws it away). A run that wrote no page leaves the file as it was. A
    // job that fails or is aborted before it drew anything leaves the file
    // without it; one that fails or is aborted once it has drawn takes the
    // run's file with it, since a page cannot be taken back out of the file.
    // When the file cannot be written, or the user declines to name it, the
    // run's later jobs return false from BeginDoc with an empty LastError
    // (the cause was reported once) and nothing is left in place of the
    // file. EndRun returns false with LastError when the finished file cannot
    // be put in place.
    virtual void BeginRun() {}
    virtual bool EndRun(bool keepFile)
    {
        (void)keepFile;
        return true;
    }

    // Pages laid out on the whole paper, keeping their own margins (the
    // report pages): on a printer that writes files, the printable area of
    // the jobs that begin after it is then the whole paper; otherwise, and on
    // a print queue always, it keeps the margins a printer leaves free, so
    // that a sheet sized to the printable area prints whole on paper.
    virtual void SetWholePaper(bool whole) { (void)whole; }

    // A printer that draws pages takes text, lines and fills as they are
    // (text stays text, a fill keeps its exact colour) through PageContext;
    // one that does not takes pictures only, and callers draw their page into
    // a picture and print that.
    virtual bool DrawsPages() const { return false; }
    // During a job on a printer that draws pages: a context that draws on the
    // current page in units of `unitsPerInch` from the printable area's
    // top-left corner; null otherwise. It stays valid until the next NewPage,
    // EndDoc or Abort.
    virtual DrawContext* PageContext(double unitsPerInch)
    {
        (void)unitsPerInch;
        return nullptr;
    }
};

// A run on a printer for the life of the object: Finish ends it keeping its
// file; a run left without Finish (a failure on the way out) throws the file
// away.
class PrintRun {
public:
    explicit PrintRun(IPrinter* printer) : printer_(printer)
    {
        if (printer_)
            printer_->BeginRun();
    }
    ~PrintRun()
    {
        if (printer_)
            printer_->EndRun(false);
    }
    PrintRun(const PrintRun&) = delete;
    PrintRun& operator=(const PrintRun&) = delete;
    // True when the run's file (if any) is in place.
    bool Finish()
    {
        IPrinter* printer = std::exchange(printer_, nullptr);
        return !printer || printer->EndRun(true);
    }

private:
    IPrinter* printer_;
};

// The program-wide printer (null until one is set). The caller keeps ownership.
IPrinter* Printer();
void SetPrinter(IPrinter* printer);
