// Printing to a PDF file as the program prints: the Simple sheet of a new
// design, the course data and mm/rack listings of the largest design and the
// 73 pages (109 sheets) of the printer colour book, each drawn onto the PDF's
// pages (text, lines, fills, pictures), beside today's way of putting one
// 300-dpi picture a page into the PDF and beside drawing the same pages into
// pictures only. The listings' picture way is run on their first 20 pages
// (it takes minutes for all of them); the drawn way on the same 20 pages and
// on all of them.

#include "colour/ColourPrint.h"
#include "colour/ColourSheets.h"
#include "pictures/DravinaBitmap.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ReportPrinting.h"
#include "platform/ui/ReportRenderer.h"

#include "ReportBench.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

std::string OutputFile(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("lv-pdf-bench-" + std::to_string(::getpid()) + "-" + name))
        .string();
}

// The PDF file writer, installed as the program's printer for one run.
struct PdfPrinter {
    explicit PdfPrinter(const std::string& name) : file(OutputFile(name))
    {
        settings.printerName = kPdfPrinterName;
        settings.outputFile = file;
        settings.paper = "A4";
        printer.SetSettings(settings);
        SetPrinter(&printer);
    }
    ~PdfPrinter()
    {
        SetPrinter(nullptr);
        std::filesystem::remove(file);
    }
    double size() const { return static_cast<double>(std::filesystem::file_size(file)); }
    std::string file;
    PrinterSettings settings;
    platform::ToolkitPrinter printer;
};

struct SimpleSheet : reportbench::SheetDesign {
    SimpleSheet()
    {
        samples::SetNewDesign(design.header, design.layer, 2, 16);
        pages = reportbench::SimplePages(design, chart, sheets, 400, 300, 600, 480);
    }
};

const std::vector<report::Page>& SimplePages()
{
    static const SimpleSheet sheet;
    return sheet.pages;
}

std::vector<report::Page> ListingPages(std::size_t limit)
{
    static const std::vector<report::Page> all = reportbench::ListingDesign().pages();
    if (limit >= all.size())
        return all;
    return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(limit)};
}

// The pages drawn onto the PDF's pages.
void PrintDrawn(benchmark::State& state, const std::vector<report::Page>& pages, const std::string& name)
{
    PdfPrinter pdf(name);
    for (auto _ : state)
        platform::PrintReportPages({"Lorvane", pdf.settings, &pages});
    state.counters["pages"] = static_cast<double>(pages.size());
    state.counters["bytes"] = pdf.size();
}

// Today's way: each page drawn into a picture at the PDF's 300 dpi and the
// picture put onto the page.
void PrintPictures(benchmark::State& state, const std::vector<report::Page>& pages, const std::string& name)
{
    PdfPrinter pdf(name);
    for (auto _ : state) {
        IPrinter& p = pdf.printer;
        p.BeginDoc();
        bool first = true;
        for (const auto& page : pages) {
            if (!first)
                p.NewPage();
            first = false;
            TDravinaBitmap picture;
            platform::RenderReportBitmap(page, platform::ToolkitPrinter::kPdfResolution, picture);
            p.DrawPicture(*picture.GetHandle(), {0, 0, picture.Width, picture.Height}, PrintScaling::ByPrinter);
        }
        p.EndDoc();
    }
    state.counters["pages"] = static_cast<double>(pages.size());
    state.counters["bytes"] = pdf.size();
}

// The pages drawn into pictures at 300 dpi, nothing printed.
void DrawPictures(benchmark::State& state, const std::vector<report::Page>& pages)
{
    for (auto _ : state)
        for (const auto& page : pages)
            benchmark::DoNotOptimize(platform::RenderReportPicture(page, platform::ToolkitPrinter::kPdfResolution));
    state.counters["pages"] = static_cast<double>(pages.size());
}

void BM_SimpleSheetPdfDrawn(benchmark::State& state) { PrintDrawn(state, SimplePages(), "simple.pdf"); }
void BM_SimpleSheetPdfPictures(benchmark::State& state) { PrintPictures(state, SimplePages(), "simple-old.pdf"); }
void BM_SimpleSheetPictures(benchmark::State& state) { DrawPictures(state, SimplePages()); }
void BM_Listing20PdfDrawn(benchmark::State& state) { PrintDrawn(state, ListingPages(20), "listing20.pdf"); }
void BM_Listing20PdfPictures(benchmark::State& state) { PrintPictures(state, ListingPages(20), "listing20-old.pdf"); }
void BM_ListingsPdfDrawn(benchmark::State& state) { PrintDrawn(state, ListingPages(100000), "listings.pdf"); }

// The printer colour book: 109 sheets at 160 dpi, each a job of its own, all
// in one PDF file.
SheetSources BookSources()
{
    return {[](int page, int number, int step) {
                return SheetRGB{std::uint8_t(page * 3), std::uint8_t(number * 7), std::uint8_t(step * 17)};
            },
            {}};
}

void BM_ColourBookPdfDrawn(benchmark::State& state)
{
    PdfPrinter pdf("book.pdf");
    std::vector<SheetJob> jobs;
    for (const PrinterSheetOrder& s : PrinterSheetRange(1, 73))
        jobs.push_back({s.kind, s.page, s.half});
    for (auto _ : state)
        benchmark::DoNotOptimize(
            PrintColorSheets(jobs, "Printer Color Library1", 1, 0, BookSources(), [](const std::string&) {}));
    state.counters["sheets"] = static_cast<double>(jobs.size());
    state.counters["bytes"] = pdf.size();
}

// The sheets drawn into pictures and, when `print`, each picture printed
// onto the PDF as before.
void ColourBookPictures(benchmark::State& state, bool print)
{
    PdfPrinter pdf(print ? "book-old.pdf" : "book-none.pdf");
    std::int32_t w = 0, h = 0;
    SheetSize(pdf.printer.Page(), kSheetDpi, w, h);
    const auto sheets = PrinterSheetRange(1, 73);
    for (auto _ : state)
        for (const PrinterSheetOrder& s : sheets) {
            const auto sheet = MakeColorSheet(s.kind, s.page, s.half, w, h, BookSources());
            if (print)
                benchmark::DoNotOptimize(PrintBitmapTiled(*sheet, "Printer Color Library1", 1, kSheetDpi, 0));
        }
    state.counters["sheets"] = static_cast<double>(sheets.size());
}
void BM_ColourBookPdfPictures(benchmark::State& state) { ColourBookPictures(state, true); }
void BM_ColourBookPictures(benchmark::State& state) { ColourBookPictures(state, false); }

} // namespace

BENCHMARK(BM_SimpleSheetPdfDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimpleSheetPdfPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimpleSheetPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Listing20PdfDrawn)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Listing20PdfPictures)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ListingsPdfDrawn)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ColourBookPdfDrawn)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ColourBookPdfPictures)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ColourBookPictures)->Unit(benchmark::kMillisecond)->Iterations(1);
