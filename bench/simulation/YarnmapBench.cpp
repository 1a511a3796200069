// The yarn map of the largest design at the default zoom: 6 bars of 5,000
// courses over a repeat of 12 wales, 28 wales per inch and 20 courses per cm
// at zoom 4, a tile of 178 x 41,000 pixels. Building the segments, drawing
// them into the tile and copying it to the picture, and, for scale, a plain
// fill of a picture of the same size.

#include "LargestDesign.h"

#include "pictures/DravinaBitmap.h"
#include "simulation/Yarnmap.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr std::int32_t kWales = 12;
constexpr double kZoom = 4.0;
constexpr double kPixelsPerWale = kZoom * 104.14 / 28.0;
constexpr double kPixelsPerCourse = kZoom * 41 / 20.0;
const auto kTileWidth = static_cast<std::int32_t>(kWales * kPixelsPerWale);
const auto kTileHeight = static_cast<std::int32_t>(kMaxCourseCount * kPixelsPerCourse);

// The placed and relaxed grid, made once for every benchmark.
struct SolvedDesign {
    SolvedDesign() : grid(kWales, kMaxCourseCount, kPixelsPerWale, kPixelsPerCourse)
    {
        bench::FillLargestDesign(layer, kWales);
        grid.PlaceYarns(layer, BarFlags{}, nullptr);
        grid.Optimize(1, 0, BarFlags{}, nullptr);
    }
    KivLayer layer;
    Tricot grid;
};

SolvedDesign& Solved()
{
    static SolvedDesign design;
    return design;
}

std::unique_ptr<Yarnmap> NewMap()
{
    return std::make_unique<Yarnmap>(kTileWidth, kTileHeight, kZoom, false, false, 0, 0x808080);
}

void BM_BuildYarnMap(benchmark::State& state)
{
    SolvedDesign& design = Solved();
    for (auto _ : state) {
        auto map = NewMap();
        map->Build(design.grid);
        benchmark::DoNotOptimize(map->List2.data());
    }
}
BENCHMARK(BM_BuildYarnMap)->Unit(benchmark::kMillisecond);

void BM_DrawYarnMap(benchmark::State& state)
{
    auto map = NewMap();
    map->Build(Solved().grid);
    map->Workers = static_cast<unsigned>(state.range(0));
    TDravinaBitmap picture;
    picture.Create(kTileWidth, kTileHeight, 24);
    for (auto _ : state)
        benchmark::DoNotOptimize(map->Draw(picture, nullptr, false));
    state.counters["segments"] = static_cast<double>(map->SegmentCount());
}
// On 1 and 8 threads.
BENCHMARK(BM_DrawYarnMap)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainFillOfTheTile(benchmark::State& state)
{
    TDravinaBitmap picture;
    picture.Create(kTileWidth, kTileHeight, 24);
    for (auto _ : state) {
        picture.FillRect(0x808080, {0, 0, kTileWidth, kTileHeight});
        benchmark::DoNotOptimize(picture.GetHandle()->row(0));
    }
}
BENCHMARK(BM_PlainFillOfTheTile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
