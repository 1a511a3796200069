#pragma once
// A printer that renders each page into a 24-bit picture: the printer tests
// and headless runs print through. It has a page of a chosen size and
// resolution, keeps every job it finished (title, copies, pages) and can be
// told to fail, to show how callers handle a job that goes wrong.

#include "pictures/ImageRecord.h"
#include "pictures/Printer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class PicturePrinter : public IPrinter {
public:
    // One picture drawn onto a page, as the caller asked for it.
    struct Drawing {
        TRect target;
        PrintScaling scaling = PrintScaling::ByPrinter;
        std::int32_t pictureWidth = 0;
        std::int32_t pictureHeight = 0;
    };
    struct PrintedPage {
        std::unique_ptr<ImageRecord> picture;  // null when pages are not kept
        std::vector<Drawing> drawings;
    };
    struct Job {
        std::string printer;
        std::string title;
        int copies = 1;
        std::vector<PrintedPage> pages;
    };

    // A page of `page.width` x `page.height` device pixels. With keepPixels
    // false the pages record what was drawn without holding pictures (for
    // large pages and long runs).
    explicit PicturePrinter(PrinterPage page = {1240, 1754, 150, 150},
                            std::vector<std::string> printers = {"Picture printer", kPdfPrinterName},
                            bool keepPixels = true);

    std::vector<std::string> Printers() const override { return printers_; }
    std::string PrinterName() const override;
    PrinterSettings Settings() const override { return settings_; }
    void SetSettings(const PrinterSettings& settings) override { settings_ = settings; }
    PrinterPage Page() const override { return page_; }
    void SetTitle(const std::string& title) override { title_ = title; }
    std::string Title() const override { return title_; }
    void SetCopies(int copies) override { copies_ = copies; }
    int Copies() const override { return copies_; }
    bool BeginDoc() override;
    bool NewPage() override;
    bool EndDoc() override;
    void Abort() override;
    bool Printing() const override { return current_.has_value(); }
    bool DrawPicture(const ImageRecord& picture, const TRect& target, PrintScaling scaling) override;
    std::string LastError() const override { return error_; }

    // Test controls.
    void SetPage(const PrinterPage& page) { page_ = page; }
    void SetPrinters(std::vector<std::string> printers) { printers_ = std::move(printers); }
    // The job fails at BeginDoc, or at the n-th DrawPicture of a job (from 1).
    void FailAtBegin(bool fail) { failBegin_ = fail; }
    void FailAtDrawing(int n) { failDrawing_ = n; }
    // BeginDoc returns false without an error, as when the user cancels.
    void CancelAtBegin(bool cancel) { cancelBegin_ = cancel; }

    const std::vector<Job>& Jobs() const { return jobs_; }
    int AbortedJobs() const { return aborted_; }
    void Clear() { jobs_.clear(); aborted_ = 0; }

private:
    bool addPage();

    PrinterPage page_;
    std::vector<std::string> printers_;
    bool keepPixels_;
    PrinterSettings settings_;
    std::string title_;
    int copies_ = 1;
    std::string error_;
    std::optional<Job> current_;
    int drawingsInJob_ = 0;
    bool failBegin_ = false;
    bool cancelBegin_ = false;
    int failDrawing_ = 0;
    std::vector<Job> jobs_;
    int aborted_ = 0;
};

// Draws `picture` into `target` of `page` (24 bits), nearest pixel, clipped to
// the page: the scaling the picture printer and the pre-scaled path share.
void DrawPictureScaled(ImageRecord& page, const ImageRecord& picture, const TRect& target);
