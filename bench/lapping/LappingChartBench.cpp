// The lapping chart at its largest: 600 needles at X 1 (cells of 20 pixels),
// 5,000 courses, six bars in repeat view, a view 1,000 rows high scrolled to
// the top (the last courses) and to the bottom (course 0). Each frame renders
// the chart and copies it into the cache, as a scroll of the design chart
// does, or only copies the cache back and frames the cursor, as a mouse move
// does; a plain fill of the same picture in the same run gives the floor.
// The counter "pictures_MiB" is the size of the renderer's pictures (strip,
// tile, mask and cache), which follows the view and not the course count.

#include "lapping/ChartLayout.h"
#include "lapping/LayerChart.h"
#include "lapping/PointPaper.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/Imaging.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kNeedles = 600;
constexpr int kCell = 20;
constexpr int kViewRows = 1000;

// Tricot, locknit, satin, pillar, in-lay and a three-course atlas.
const std::vector<std::vector<ChainLink>> kLappings = {
    {{1, 0, 0}, {1, 2, 0}},
    {{1, 0, 0}, {2, 3, 0}},
    {{1, 0, 0}, {3, 4, 0}},
    {{0, 1, 0}, {1, 0, 0}},
    {{0, 0, 0}, {3, 3, 0}},
    {{1, 0, 0}, {2, 1, 0}, {3, 2, 0}, {3, 4, 0}, {2, 3, 0}, {1, 2, 0}},
};

// Threading totals 1, 1, 2, 4, 6 and 12: a complete needle repeat of 12.
const std::vector<std::vector<WaleState>> kThreadings = {
    {{0, 1, 1, 0}},
    {{1, 1, 1, 0}},
    {{2, 1, 1, 0}, {0, 1, 0, 0}},
    {{3, 2, 1, 0}, {4, 2, 0, 0}},
    {{4, 3, 1, 0}, {5, 3, 1, 0}},
    {{5, 4, 1, 0}, {1, 4, 0, 0}, {2, 4, 1, 0}},
};

std::unique_ptr<KivLayer> Design(int courses, bool blackYarn)
{
    auto layer = std::make_unique<KivLayer>();
    layer->Yarns.clear();
    for (std::int32_t colour : {0x0000FF, 0x00C000, 0xFF0000, 0x00FFFF, 0xFF00FF, 0x808000}) {
        layer->Yarns.push_back(std::make_unique<Yarn>());
        layer->Yarns.back()->Colour = colour;
    }
    if (blackYarn)
        layer->Yarns[5]->Colour = 0;
    for (std::size_t n = 0; n < kLappings.size(); ++n) {
        Kiv& bar = *layer->AddBar();
        bar.Threading = kThreadings[n];
        bar.RepeatShown = 1;
        bar.SetCourseCount(courses);
        for (int j = 0; j < courses; ++j)
            bar.ChainLinks[static_cast<std::size_t>(j)] = kLappings[n][static_cast<std::size_t>(j) % kLappings[n].size()];
    }
    return layer;
}

TDravinaBitmap& View()
{
    static TDravinaBitmap picture;
    if (!picture.GetHandle()) {
        picture.Create(kNeedles * kCell, kViewRows, 24);
        imaging::fill(*picture.GetHandle(), 0x808080);
    }
    return picture;
}

std::int64_t RendererBytes(const KivLayer& layer)
{
    std::int64_t bytes = 0;
    for (const TDravinaBitmap* p : {layer.Strip.get(), layer.RepeatTile.get(), layer.Mask.get(), layer.ChartCache.get()})
        bytes += p->BytesPerRow() * p->Height;
    return bytes;
}

// state.range(0): 1 scrolled to the top, 0 to the bottom; range(1): courses;
// range(2): 1 when one bar carries a black yarn; range(3): 1 to render, 0 to
// move the frame only (the cache is copied back).
void BM_RenderChart(benchmark::State& state)
{
    const bool top = state.range(0) != 0;
    const int courses = static_cast<int>(state.range(1));
    const std::uint8_t rebuild = state.range(3) != 0 ? 1 : 0;
    auto layer = Design(courses, state.range(2) != 0);
    const std::int32_t fullHeight = courses * kCell;
    const TRect rect{0, top ? 0 : fullHeight - kViewRows, kNeedles * kCell, fullHeight};
    TDravinaBitmap& view = View();
    DrawContext* dc = view.GetDC();
    // The first frame sizes the renderer's pictures.
    RenderLayerChart(*layer, *dc, kCell, 1, 1, kCell, rect);
    for (auto _ : state) {
        const bool drawn = RenderLayerChart(*layer, *dc, kCell, 1, rebuild, kCell, rect);
        benchmark::DoNotOptimize(drawn);
    }
    view.ReleaseDC(dc);
    state.counters["pictures_MiB"] = static_cast<double>(RendererBytes(*layer)) / (1 << 20);
}
BENCHMARK(BM_RenderChart)
    ->ArgNames({"top", "courses", "black", "rebuild"})
    ->Args({1, 5000, 0, 1})
    ->Args({0, 5000, 0, 1})
    ->Args({1, 500, 0, 1})
    ->Args({1, 5000, 1, 1})
    ->Args({1, 5000, 0, 0})
    ->Unit(benchmark::kMillisecond);

void BM_FillView(benchmark::State& state)
{
    TDravinaBitmap& view = View();
    for (auto _ : state)
        benchmark::DoNotOptimize(imaging::fill(*view.GetHandle(), 0x808080));
}
BENCHMARK(BM_FillView)->Unit(benchmark::kMillisecond);

// The design chart's point paper at each zoom (1, 2, 4: cells of 5, 10 and 20
// pixels) over 600 needles and 1,000 rows, as a change of the chart's layout
// refills it: the 20 x 20 tile stretched to one cell and laid cell by cell.
void BM_FillPointPaper(benchmark::State& state)
{
    const int cell = ChartCellSize(static_cast<int>(state.range(0)));
    TDravinaBitmap tile, chart;
    DrawPointPaperTile(tile, 1);
    chart.Create(kNeedles * cell, kViewRows, 24);
    for (auto _ : state)
        benchmark::DoNotOptimize(FillPointPaper(chart, tile, cell, cell));
}
BENCHMARK(BM_FillPointPaper)->ArgName("zoom")->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
