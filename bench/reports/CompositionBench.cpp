// The refresh of the yarn composition window after a chart edit: the uses of
// the largest design (6 bars, 20 yarns, 5,000 courses) rebuilt and both grids
// filled; it should stay well under 20 ms. The plain copy of the design's
// yarn list, run beside it, gives the scale of the machine.

#include "document/KivLayer.h"
#include "document/DesignDocument.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/StringGrid.h"
#include "reports/YarnUses.h"
#include "reports/forms/YarnCompositionForm.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kBars = 6;
constexpr int kYarns = 20;
constexpr int kCourses = 5000;

// Each bar threads every yarn in runs of 2 needles, half of them In.
void MakeLargestDesign(DesignDocument& design)
{
    design.header.Bar = kBars;
    design.header.Course = kCourses;
    while (design.layer.Bars.size() < static_cast<std::size_t>(kBars))
        design.layer.AddBar();
    design.layer.SetCourseCount(kCourses);
    design.layer.Yarns.clear();
    for (int y = 0; y < kYarns; ++y) {
        auto yarn = std::make_unique<Yarn>();
        yarn->Count = 20 + 5 * y;
        yarn->Filaments = 12 + y;
        yarn->Name = "yarn " + std::to_string(y);
        design.layer.Yarns.push_back(std::move(yarn));
    }
    for (auto& bar : design.layer.Bars) {
        bar->Threading.clear();
        for (int y = 0; y < kYarns; ++y)
            bar->Threading.push_back(WaleState{y, 2, static_cast<std::uint8_t>(y % 2 == 0 ? 1 : 0), 0});
    }
}

void BM_CompositionRefresh(benchmark::State& state)
{
    DesignDocument design;
    MakeLargestDesign(design);
    platform::Form form;
    platform::StringGrid yarns(&form);
    platform::StringGrid totals(&form);
    yarns.setColCount(10);
    totals.setColCount(5);
    totals.setRowCount(3);
    for (auto _ : state) {
        RebuildYarnUses(design.layer, design.header, design.guideBar);
        FillYarnCompositionGrids(yarns, totals, design);
        benchmark::DoNotOptimize(yarns.rowCount());
    }
    state.counters["uses"] = static_cast<double>(design.layer.YarnUses.size());
}
BENCHMARK(BM_CompositionRefresh)->Unit(benchmark::kMillisecond);

void BM_YarnListCopy(benchmark::State& state)
{
    DesignDocument design;
    MakeLargestDesign(design);
    for (auto _ : state) {
        YarnList copy;
        copy.reserve(design.layer.Yarns.size());
        for (const auto& yarn : design.layer.Yarns)
            copy.push_back(std::make_unique<Yarn>(*yarn));
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_YarnListCopy)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
