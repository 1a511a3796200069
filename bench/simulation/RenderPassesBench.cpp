// The passes after the yarn drawing on a fabric of 24 wales and 400 courses
// at 12 x 10 pixels per stitch (a tile of 288 x 4,000 pixels), shown two
// repeats across: spandex shading (solid and wave), run-in shading, shearing
// and loop raising. Each works out one tile and applies it to the picture.

#include "pictures/DravinaBitmap.h"
#include "document/KivLayer.h"
#include "simulation/TreatmentEffect.h"
#include "simulation/Tricot.h"
#include "simulation/Yarnmap.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr std::int32_t kWales = 24;
constexpr std::int32_t kCourses = 400;
constexpr double kPixelsPerWale = 12;
constexpr double kPixelsPerCourse = 10;
constexpr std::int32_t kTileWidth = static_cast<std::int32_t>(kWales * kPixelsPerWale);
constexpr std::int32_t kTileHeight = static_cast<std::int32_t>(kCourses * kPixelsPerCourse);

// A plain tricot over a spandex tricot, a locknit on top; every course of
// the locknit is treated and every tenth course runs in 5 % short.
struct Fabric {
    KivLayer layer;
    std::unique_ptr<Tricot> grid;
    TreatmentData treatment;
    TreatmentEffect effect;
    TDravinaBitmap picture;
    Yarnmap map{kTileWidth, kTileHeight, 1.0, false, false, 0, 0};

    explicit Fabric(std::int32_t method)
    {
        layer.Yarns[0]->Material = 3;
        const ChainLink laps[3][2] = {{{1, 0, 0}, {1, 2, 0}}, {{1, 0, 0}, {1, 2, 0}}, {{1, 0, 0}, {2, 3, 0}}};
        for (std::int32_t b = 0; b < 3; ++b) {
            Kiv& bar = *layer.AddBar();
            bar.SetCourseCount(kCourses);
            bar.Threading.assign(1, WaleState{b == 0 ? 0 : 1, kWales, 1, 0});
            for (std::size_t c = 0; c < bar.ChainLinks.size(); ++c) {
                bar.ChainLinks[c] = laps[b][c % 2];
                bar.CourseStates[c].RunInRatio = c % 10 == 0 ? 95 : 100;
            }
        }
        layer.Yarns.push_back(std::make_unique<Yarn>());
        grid = std::make_unique<Tricot>(kWales, kCourses, kPixelsPerWale, kPixelsPerCourse);
        grid->PlaceYarns(layer, BarFlags{0, 0, 1}, nullptr);
        treatment.Method = method;
        treatment.Courses.assign(kCourses, {0, 0, 1, 0, 0, 0});
        effect.PrepareTricot(treatment, kCourses, *grid, 0);
        grid->Optimize(1, 1, BarFlags{}, nullptr);
        picture.Create(2 * kTileWidth, kTileHeight, 24);
        map.Grid = grid.get();
    }
};

void BM_ShadeSpandex(benchmark::State& state)
{
    Fabric fabric(0);
    const auto effect = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(fabric.map.ShadeSpandex(fabric.picture, effect, 4, 0, nullptr));
}
BENCHMARK(BM_ShadeSpandex)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ShadeRunIn(benchmark::State& state)
{
    Fabric fabric(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(fabric.map.ShadeRunIn(fabric.picture, BarFlags{0, 0, 1}, nullptr));
}
BENCHMARK(BM_ShadeRunIn)->Unit(benchmark::kMillisecond);

// 1 shearing, 2 loop raising.
void BM_RenderEffect(benchmark::State& state)
{
    Fabric fabric(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            fabric.effect.RenderEffect(fabric.treatment, fabric.picture, kTileWidth, kTileHeight, nullptr));
}
BENCHMARK(BM_RenderEffect)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
