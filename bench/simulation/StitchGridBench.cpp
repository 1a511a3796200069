// Placement and the 32 relaxation sweeps of the largest design: 6 bars of
// 5,000 courses over a repeat of 12 and of 120 wales. The rate counter gives
// the time per cell of the grid.

#include "document/KivLayer.h"
#include "simulation/Tricot.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace {

struct Lapping {
    std::vector<ChainLink> links; // repeated over the courses
    std::uint8_t material;
};

// A tricot, a locknit, a satin with raised courses, a pillar stitch, an in-lay
// and a spandex tricot: loops, underlaps of one to three needles, floats and
// in-lay chains all take part.
const std::array<Lapping, 6> kBars = {{
    {{{1, 0, 0}, {1, 2, 0}}, 0},
    {{{1, 0, 0}, {2, 3, 0}}, 0},
    {{{1, 0, 0}, {3, 3, 0}, {3, 4, 0}, {1, 1, 0}}, 0},
    {{{0, 1, 0}, {1, 0, 0}}, 0},
    {{{0, 0, 0}, {3, 3, 0}}, 0},
    {{{1, 0, 0}, {1, 2, 0}}, 3},
}};

void FillLargestDesign(KivLayer& layer, std::int32_t wales)
{
    layer.Yarns.clear();
    layer.Bars.clear();
    for (std::size_t b = 0; b < kBars.size(); ++b) {
        auto yarn = std::make_unique<Yarn>();
        yarn->Material = kBars[b].material;
        layer.Yarns.push_back(std::move(yarn));
        Kiv& bar = *layer.AddBar();
        bar.SetCourseCount(kMaxCourseCount);
        bar.Threading.assign(1, WaleState{static_cast<std::int32_t>(b), wales, 1, 0});
        const auto& links = kBars[b].links;
        for (std::size_t c = 0; c < bar.ChainLinks.size(); ++c) {
            bar.ChainLinks[c] = links[c % links.size()];
            bar.RaiseFlags[c] = b == 2 && c % 4 == 1;
            bar.CourseStates[c].RunInRatio = c % 10 == 0 ? 95 : 100;
        }
    }
}

void BM_PlaceAndRelax(benchmark::State& state)
{
    const auto wales = static_cast<std::int32_t>(state.range(0));
    KivLayer layer;
    FillLargestDesign(layer, wales);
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
