// The heavy paths of the layered view on the yarn designer's stack (an 800 x
// 600 picture): a live paint of three layers at 1:1 and magnified 4:1, the
// rebuild of the composites over ten layers, and a flood fill of the whole
// current layer.

#include "kit/VLayerImage.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::int32_t kW = 800, kH = 600;

// A view of `layers` layers, each covering a band of its own, and a screen.
struct Stack {
    explicit Stack(int layers)
    {
        screen.Create(kW, kH, 24);
        view.Width = kW;
        view.Height = kH;
        view.Bitmap->Create(kW, kH, 24);
        view.Bitmap->FillRect(0xFFFFFF, {0, 0, kW, kH});
        for (int i = 1; i < layers; ++i) {
            view.AddLayer("Layer", kW, kH, 24, RGBColor(std::uint8_t(i * 20), 90, 200), nullptr);
            view.CurrentMask->FillRect(0, {0, i * 20, kW, i * 20 + 40});
        }
        dc = screen.GetDC();
        view.SetPaintContext(dc);
    }
    ~Stack() { screen.ReleaseDC(dc); }
    TVLayerImage view;
    TDravinaBitmap screen;
    DrawContext* dc = nullptr;
};

void BM_PaintThreeLayers(benchmark::State& state)
{
    Stack s(3);
    s.view.SetIndex(1);
    s.view.SetZoom(static_cast<std::int32_t>(state.range(0)), 1, nullptr);
    s.view.Grid = true;
    s.view.GridGapX = s.view.GridGapY = 2.0;
    for (auto _ : state)
        s.view.Paint();
}
BENCHMARK(BM_PaintThreeLayers)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_RebuildTenLayers(benchmark::State& state)
{
    Stack s(10);
    s.view.SetIndex(5);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.view.MakeBeforeBitmap());
}
BENCHMARK(BM_RebuildTenLayers)->Unit(benchmark::kMillisecond);

void BM_FloodFillWholeLayer(benchmark::State& state)
{
    Stack s(2);
    TRect bounds;
    std::uint8_t target = 0;
    for (auto _ : state) {
        ++target;
        s.view.FloodFill(
            {kW / 2, kH / 2}, [&](std::uint8_t* row, std::uint8_t*, int x) { return row[x * 3] != target; },
            [&](std::uint8_t* row, int x) { row[x * 3] = target; }, bounds, nullptr);
    }
}
BENCHMARK(BM_FloodFillWholeLayer)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
