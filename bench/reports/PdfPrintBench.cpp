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
#include "common/StringTable.h"
#include "document/DesignDocument.h"
#include "document/NewDesign.h"
#include "pictures/DravinaBitmap.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ReportPrinting.h"
#include "platform/ui/ReportRenderer.h"
#include "reports/CourseListings.h"
#include "reports/ReportSheets.h"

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

struct SimpleSheet {
    DesignDocument design;
    TDravinaBitmap chart;
    report::ReportSheets sheets;
    std::vector<report::Page> pages;
    SimpleSheet()
    {
        samples::SetNewDesign(design.header, design.layer, 2, 16);
        chart.Create(400, 300, 24);
        design.picture.Create(600, 480, 24);
        reportbench::FillPattern(chart);
        reportbench::FillPattern(design.picture);
        report::SheetContext context;
        context.design = &design;
        context.chartPicture = &chart;
        const TStringTable texts;
        report::FillSimple(sheets, context, texts);
        pages = sheets.PrintPages->pages;
    }
};

const std::vector<report::Page>& SimplePages()
{
    static const SimpleSheet sheet;
    return sheet.pages;
}

std::vector<report::Page> ListingPages(std::size_t limit)
{
    static const std::vector<report::Page> all = [] {
        DesignDocument design;
        samples::SetNewDesign(design.header, design.layer, 6, 5000);
        std::array<std::string, 6> el;
        for (int b = 0; b < 6; ++b) {
            Kiv& bar = *design.BarAt(b);
            for (std::size_t i = 0; i < bar.CourseStates.size(); ++i)
                bar.CourseStates[i].MmPerRack = 1700 + static_cast<std::int32_t>(i % 2);
            for (int c = 0; c < 5000; ++c)
                el[static_cast<std::size_t>(b)] += "(1,0 1,2 2,3 2,1) x " + std::to_string(c % 7 + 1) + "\n";
        }
        auto pages = report::CourseListingPages(el, 6, 0, true);
        auto mm = report::MmRackListingPages(design, 0);
        pages.insert(pages.end(), mm.begin(), mm.end());
        return pages;
    }();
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

// The printer colour book: 109 sheets at 160 dpi, each a job of its own.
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
    state.counters["lastSheetBytes"] = pdf.size();
}

void BM_ColourBookPdfPictures(benchmark::State& state)
{
    PdfPrinter pdf("book-old.pdf");
    std::int32_t w = 0, h = 0;
    SheetSize(pdf.printer.Page(), kSheetDpi, w, h);
    const auto sheets = PrinterSheetRange(1, 73);
    for (auto _ : state)
        for (const PrinterSheetOrder& s : sheets) {
            const auto sheet = MakeColorSheet(s.kind, s.page, s.half, w, h, BookSources());
            benchmark::DoNotOptimize(PrintBitmapTiled(*sheet, "Printer Color Library1", 1, kSheetDpi, 0));
        }
    state.counters["sheets"] = static_cast<double>(sheets.size());
    state.counters["lastSheetBytes"] = pdf.size();
}

void BM_ColourBookPictures(benchmark::State& state)
{
    PdfPrinter pdf("book-none.pdf");
    std::int32_t w = 0, h = 0;
    SheetSize(pdf.printer.Page(), kSheetDpi, w, h);
    const auto sheets = PrinterSheetRange(1, 73);
    for (auto _ : state)
        for (const PrinterSheetOrder& s : sheets)
            benchmark::DoNotOptimize(MakeColorSheet(s.kind, s.page, s.half, w, h, BookSources()));
    state.counters["sheets"] = static_cast<double>(sheets.size());
}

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
