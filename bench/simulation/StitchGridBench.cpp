// Placement and the 32 relaxation sweeps of the largest design: 6 bars of
// 5,000 courses over a repeat of 12 and of 120 wales. The rate counter gives
// the time per cell of the grid.

#include "LargestDesign.h"

#include "simulation/Tricot.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PlaceAndRelax(benchmark::State& state)
{
    const auto wales = static_cast<std::int32_t>(state.range(0));
    KivLayer layer;
    bench::FillLargestDesign(layer, wales);
    const BarFlags brightness{1, 0, 0, 0, 0, 0};
    const BarFlags noTension{};
    for (auto _ : state) {
        Tricot grid(wales, kMaxCourseCount, 3.6, 2.05);
        grid.PlaceYarns(layer, brightness, nullptr);
        grid.Optimize(1, 0, noTension, nullptr);
        benchmark::DoNotOptimize(grid.GetCell(0, 0).X);
    }
    state.counters["cell"] = benchmark::Counter(static_cast<double>(wales) * kMaxCourseCount,
                                                benchmark::Counter::kIsIterationInvariantRate
                                                    | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlaceAndRelax)->Arg(12)->Arg(120)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
