// The largest design (6 bars of 5,000 courses) through the undo store and
// through the layer section routines in memory.

#include "document/LayerSection.h"
#include "document/UndoData.h"
#include "platform/sys/MemoryStream.h"
#include "support/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Clears yarns, yarn uses and bars first, so calling it again on the same layer replaces the
// design instead of adding to it; variant shifts only the first value of every chain link.
void FillLargestDesign(KivLayer& layer, int variant)
{
    layer.Yarns.clear();
    for (int i = 0; i < 8; ++i) {
        auto yarn = std::make_unique<Yarn>();
        yarn->Name = "Yarn " + std::to_string(i);
        // Colours step by 0x102030, so yarn 7 gets 0x102030 * 8 = 0x810180.
        yarn->Colour = 0x102030 * (i + 1);
        if (i == 0) { // one designed yarn with a picture 400 columns wide
            yarn->Designed = 1;
            yarn->Picture.assign(400 * Yarn::kPictureBytesPerColumn, 0x7F);
        }
        layer.Yarns.push_back(std::move(yarn));
    }
    layer.YarnUses.clear();
    for (int i = 0; i < 12; ++i)
        layer.YarnUses.push_back(std::make_unique<YarnUse>());
    layer.Bars.clear();
    for (int b = 0; b < 6; ++b) {
        Kiv& bar = *layer.AddBar();
        bar.SetCourseCount(5000);
        // Each bar gets 24 wale states; b % 8 equals b here since b stays below 6.
        bar.Threading.assign(24, WaleState {b % 8, 2, 1, 0});
        // The loop runs over ChainLinks as SetCourseCount sized it; course 12 gets {12 % 7, 12 %
        // 5, 0} = {5, 2, 0} with variant 0.
        for (std::size_t c = 0; c < bar.ChainLinks.size(); ++c)
            bar.ChainLinks[c] = {static_cast<std::int32_t>(c % 7) + variant, static_cast<std::int32_t>(c % 5), 0};
    }
}

// One edit cycle: a push before the edit and an undo after it.
void BM_PushStateThenUndo(benchmark::State& state)
{
    const testenv::ScratchFolder folder("lorvane-bench-");
    undodata store(folder.path());
    KivLayer layer;
    FillLargestDesign(layer, 0);
    for (auto _ : state) {
        // The undo right after each push takes the layer back to the pushed state, so every
        // iteration starts from the same design.
        if (!store.PushState(layer) || !store.Undo(layer))
            state.SkipWithError("undo store failed");
    }
}
BENCHMARK(BM_PushStateThenUndo)->Unit(benchmark::kMillisecond);

void BM_PushState(benchmark::State& state)
{
    const testenv::ScratchFolder folder("lorvane-bench-");
    undodata store(folder.path());
    KivLayer layer;
    FillLargestDesign(layer, 0);
    int pushes = 0;
    for (auto _ : state) {
        if (!store.PushState(layer))
            state.SkipWithError("push failed");
        // Every 64 pushes the store is reset with the clock stopped, so the reset's cost stays out
        // of the push time.
        if (++pushes == 64) { // keep the scratch file small
            state.PauseTiming();
            store.Reset();
            pushes = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_PushState)->Unit(benchmark::kMillisecond);

void BM_Undo(benchmark::State& state)
{
    const testenv::ScratchFolder folder("lorvane-bench-");
    undodata store(folder.path());
    KivLayer layer;
    FillLargestDesign(layer, 0);
    for (auto _ : state) {
        // The push is untimed; each undo then consumes exactly the state pushed just before it.
        state.PauseTiming();
        store.PushState(layer);
        state.ResumeTiming();
        if (!store.Undo(layer))
            state.SkipWithError("undo failed");
    }
}
BENCHMARK(BM_Undo)->Unit(benchmark::kMillisecond);

void BM_WriteLayerSection(benchmark::State& state)
{
    KivLayer layer;
    FillLargestDesign(layer, 0);
    platform::MemoryStream stream;
    for (auto _ : state) {
        // Rewinding makes each write land over the last one, so the stream's size after the loop
        // is that of one section and the bytes processed are iterations times that size.
        stream.seek(0);
        if (!WriteLayerSection(layer, stream))
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * stream.size());
}
BENCHMARK(BM_WriteLayerSection)->Unit(benchmark::kMillisecond);

void BM_ReadLayerSection(benchmark::State& state)
{
    KivLayer layer;
    FillLargestDesign(layer, 0);
    platform::MemoryStream stream;
    // The section is written once; every iteration reads the same bytes into one reused target
    // layer, leaving the source untouched.
    WriteLayerSection(layer, stream);
    KivLayer target;
    for (auto _ : state) {
        stream.seek(0);
        if (!ReadLayerSection(target, stream, kCurrentFileVersion))
            state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * stream.size());
}
BENCHMARK(BM_ReadLayerSection)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
