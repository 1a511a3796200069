// Printing the printer colour system: every sheet of its 73 pages (109
// sheets) drawn at A4 and 160 pixels per inch and sent through the tiled
// printing onto the picture printer, beside a plain white fill of the same
// pictures, the floor of any sheet. One sheet is held at a time; a sheet must
// take well under 200 ms.

#include "colour/ColourPrint.h"
#include "colour/ColourSheets.h"
#include "pictures/BoxGlyphs.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/PicturePrinter.h"

#include <benchmark/benchmark.h>

namespace {

// A4 (210 x 297 mm) at 300 per inch, less 1/4 inch margins: 2330 x 3358.
constexpr PrinterPage kA4{2330, 3358, 300, 300};

SheetSources Sources()
{
    return {[](int page, int number, int step) {
                return SheetRGB{std::uint8_t(page * 3), std::uint8_t(number * 7), std::uint8_t(step * 17)};
            },
            {}};
}

void BM_PrinterColourSheetsPrinted(benchmark::State& state)
{
    testpictures::ScopedBoxGlyphs glyphs;
    PicturePrinter printer(kA4, {"Picture printer"}, true);
    SetPrinter(&printer);
    std::int32_t w = 0, h = 0;
    SheetSize(kA4, kSheetDpi, w, h);
    const std::vector<PrinterSheetOrder> sheets = PrinterSheetRange(1, 73);
    const SheetSources sources = Sources();
    for (auto _ : state) {
        for (const PrinterSheetOrder& s : sheets) {
            auto sheet = MakeColorSheet(s.kind, s.page, s.half, w, h, sources);
            benchmark::DoNotOptimize(PrintBitmapTiled(*sheet, "Printer Color Library1", 1, 160.0, 0));
            printer.Clear();
        }
    }
    SetPrinter(nullptr);
    state.counters["sheets"] = double(sheets.size());
}
BENCHMARK(BM_PrinterColourSheetsPrinted)->Unit(benchmark::kMillisecond);

void BM_PrinterColourSheetsPlainFill(benchmark::State& state)
{
    std::int32_t w = 0, h = 0;
    SheetSize(kA4, kSheetDpi, w, h);
    const std::size_t count = PrinterSheetRange(1, 73).size();
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i) {
            TDravinaBitmap sheet;
            sheet.Create(w, h, 24);
            FillBitmapRows(sheet, 255, 255, 255, {0, 0, w, h});
            benchmark::DoNotOptimize(sheet.GetPixel(0, 0));
        }
    }
}
BENCHMARK(BM_PrinterColourSheetsPlainFill)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
