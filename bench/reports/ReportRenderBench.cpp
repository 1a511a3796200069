// The Simple sheet of a large design (6 bars, 20 yarn uses, a 200-line memo,
// both pictures) drawn page by page at 600 dpi and at screen resolution,
// beside a plain white fill of pictures of the same sizes: the ratio of the
// two is what drawing the cells costs over touching the page's pixels once.
// One page at screen resolution is what turning a preview page costs.

#include "common/StringTable.h"
#include "document/DesignDocument.h"
#include "document/NewDesign.h"
#include "platform/ui/ReportRenderer.h"
#include "reports/ReportSheets.h"

#include "ReportBench.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

struct LargeDesign : reportbench::SheetDesign {
    LargeDesign()
    {
        samples::SetNewDesign(design.header, design.layer, 6, 480);
        for (int y = 1; y < 4; ++y)
            design.layer.Yarns.push_back(std::make_unique<Yarn>());
        for (int u = 0; u < 20; ++u) {
            auto use = std::make_unique<YarnUse>();
            use->BarIndex = u % 6;
            use->YarnIndex = u % 4;
            use->GramsPerYard = 12.5;
            design.layer.YarnUses.push_back(std::move(use));
        }
        for (int i = 0; i < 200; ++i)
            design.metaData.Remarks.push_back("Remark line " + std::to_string(i) + " of the production memo");
        pages = reportbench::SimplePages(design, chart, sheets, 1200, 900, 2000, 1600);
    }
};

LargeDesign& Design()
{
    static LargeDesign d;
    return d;
}

void RenderAll(benchmark::State& state, double dpi)
{
    const auto& pages = Design().pages;
    for (auto _ : state)
        for (const auto& page : pages)
            benchmark::DoNotOptimize(platform::RenderReportPicture(page, dpi));
    state.counters["pages"] = static_cast<double>(pages.size());
}

// The same number of page pictures of the same size, only filled white.
void PlainFillAll(benchmark::State& state, double dpi)
{
    const auto& pages = Design().pages;
    for (auto _ : state)
        for (const auto& page : pages)
            benchmark::DoNotOptimize(reportbench::PlainPage(page.width, page.height, dpi));
}

void BM_SimpleSheetRender600(benchmark::State& state) { RenderAll(state, 600); }
void BM_SimpleSheetPlainFill600(benchmark::State& state) { PlainFillAll(state, 600); }
void BM_SimpleSheetRender96(benchmark::State& state) { RenderAll(state, 96); }
void BM_SimpleSheetPlainFill96(benchmark::State& state) { PlainFillAll(state, 96); }

// One preview page turn: the first page (header, yarn table, memo start).
void BM_PreviewPageTurn(benchmark::State& state)
{
    const auto& page = Design().pages.front();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::RenderReportPicture(page, 96));
}

// The fill itself: cells cloned, lines wrapped and counted, pictures copied.
void BM_SimpleSheetFill(benchmark::State& state)
{
    LargeDesign& d = Design();
    report::SheetContext context;
    context.design = &d.design;
    context.chartPicture = &d.chart;
    const TStringTable texts;
    for (auto _ : state) {
        report::FillSimple(d.sheets, context, texts);
        d.sheets.ClearPrintObjects();
    }
}

} // namespace

BENCHMARK(BM_SimpleSheetRender600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimpleSheetPlainFill600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimpleSheetRender96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimpleSheetPlainFill96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewPageTurn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimpleSheetFill)->Unit(benchmark::kMillisecond);
