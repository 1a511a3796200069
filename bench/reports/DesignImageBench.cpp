// The design image sheet of a design of 6 bars, 600 needles and 5,000
// courses printed "All Layer Separately": six fills (tiles cut from the
// chart's print picture, needle and course numbers at X 1/2), each page
// drawn at 600 dpi, beside a plain white fill of six page pictures of the
// same size; the ratio is what filling and drawing cost over touching the
// pages' pixels once. One page at screen resolution is a preview page turn.

#include "common/StringTable.h"
#include "document/DesignDocument.h"
#include "document/NewDesign.h"
#include "platform/ui/ReportRenderer.h"
#include "reports/StandardSheets.h"

#include "ReportBench.h"

#include <benchmark/benchmark.h>

namespace {

struct ChartDesign {
    DesignDocument design;
    // The chart window's print picture at X 1/2 (cells of 10 x 10): 600
    // needles are 6,000 pixels wide, and the chart shows its first 1,000
    // rows; only the bottom-right 720 x 950 pixels print.
    TDravinaBitmap print;
    report::ReportSheets sheets;

    ChartDesign()
    {
        samples::SetNewDesign(design.header, design.layer, 6, 5000);
        print.Create(6000 + 15, 1000 + 15, 24);
        reportbench::FillPattern(print);
    }
};

ChartDesign& Design()
{
    static ChartDesign d;
    return d;
}

void BM_DesignImageAllBars600(benchmark::State& state)
{
    ChartDesign& d = Design();
    report::SheetContext context;
    context.design = &d.design;
    const TStringTable texts;
    for (auto _ : state)
        for (int bar = 1; bar <= 6; ++bar) {
            report::FillStandardDesignImage(d.sheets, context, texts, bar, {&d.print, 2, 10, 10});
            benchmark::DoNotOptimize(platform::RenderReportPicture(d.sheets.Get("qrStandardDesignImage").printed(), 600));
            d.sheets.ClearPrintObjects();
        }
}

void BM_DesignImagePlainFill600(benchmark::State& state)
{
    for (auto _ : state)
        for (int bar = 1; bar <= 6; ++bar)
            benchmark::DoNotOptimize(reportbench::PlainPage(report::kPageShort, report::kPageLong, 600));
}

void BM_DesignImagePreviewPage(benchmark::State& state)
{
    ChartDesign& d = Design();
    report::SheetContext context;
    context.design = &d.design;
    const TStringTable texts;
    report::FillStandardDesignImage(d.sheets, context, texts, 1, {&d.print, 2, 10, 10});
    const report::Page page = d.sheets.Get("qrStandardDesignImage").printed();
    d.sheets.ClearPrintObjects();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::RenderReportPicture(page, 96));
}

} // namespace

BENCHMARK(BM_DesignImageAllBars600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignImagePlainFill600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignImagePreviewPage)->Unit(benchmark::kMillisecond);
