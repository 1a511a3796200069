// Saving and opening the largest design (6 bars of 5,000 courses) with a
// 3,000 x 3,000 simulation picture, raw and compressed, each beside its floor:
// the same picture bytes compressed (or not) and written through the same
// safe save, and read back and inflated from the same file into memory that
// is not cleared first (the reader fills every byte); and opening into a
// design that is open already, as the program does. The counter "ratio" of
// a save or open is its time over the floor's, measured in the same run.

#include "pictures/CompressedBlock.h"
#include "designfile/DesignFile.h"
#include "document/DesignFileSamples.h"
#include "platform/sys/BinaryFile.h"
#include "platform/sys/SafeSave.h"
#include "support/ScratchFolder.h"

#include "FloorRatio.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

constexpr int kSide = 3000;

samples::DesignSample& Design()
{
    static const std::unique_ptr<samples::DesignSample> design = [] {
        auto d = std::make_unique<samples::DesignSample>();
        samples::FillRichDesign(*d, 6, 5000, kSide, kSide);
        return d;
    }();
    return *design;
}

std::string Folder()
{
    static const testenv::ScratchFolder folder("lorvane-design-bench-");
    return folder.path();
}

std::string DesignPath(int mode) { return Folder() + "/design" + std::to_string(mode) + ".trc"; }
std::string FloorPath(int mode) { return Folder() + "/floor" + std::to_string(mode) + ".bin"; }

using benchfloor::Ratio;
using benchfloor::Timed;

void BM_SaveFloor(benchmark::State& state)
{
    const auto mode = static_cast<std::uint8_t>(state.range(0));
    const TDravinaBitmap& picture = Design().picture;
    Timed(state, "save floor " + std::to_string(mode), [&] {
        platform::SafeSave save(FloorPath(mode));
        const bool ok = save.isOpen() && picture.WriteBlock(save.file(), mode) && save.commit();
        if (!ok)
            state.SkipWithError("floor write failed");
    });
}

void BM_SaveDesign(benchmark::State& state)
{
    const auto mode = static_cast<std::uint8_t>(state.range(0));
    samples::DesignSample& design = Design();
    Timed(state, "save " + std::to_string(mode), [&] {
        platform::SafeSave save(DesignPath(mode));
        const bool ok = save.isOpen() && WriteDesignFile(design, save.file(), mode) && save.commit();
        if (!ok)
            state.SkipWithError("save failed");
    });
    Ratio(state, "save " + std::to_string(mode), "save floor " + std::to_string(mode));
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(DesignPath(mode))) / 1e6;
}

void BM_OpenFloor(benchmark::State& state)
{
    const auto mode = static_cast<std::uint8_t>(state.range(0));
    const std::int64_t length = Design().picture.GetHandle()->byteSize();
    Timed(state, "open floor " + std::to_string(mode), [&] {
        platform::BinaryFile file(FloorPath(mode), platform::BinaryFile::Mode::Read);
        PixelBlock pixels = AllocatePixels(length, PixelFill::Uninitialised);
        if (!pixels || !ReadBlock(file, pixels.get(), static_cast<std::uint64_t>(length), mode))
            state.SkipWithError("floor read failed");
        benchmark::DoNotOptimize(pixels.get());
    });
}

void BM_OpenDesign(benchmark::State& state)
{
    const auto mode = static_cast<std::uint8_t>(state.range(0));
    Timed(state, "open " + std::to_string(mode), [&] {
        platform::BinaryFile file(DesignPath(mode), platform::BinaryFile::Mode::Read);
        samples::DesignSample scratch;
        if (ReadDesignFile(file, scratch).result != DesignReadResult::Ok)
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(scratch.picture.Width);
    });
    Ratio(state, "open " + std::to_string(mode), "open floor " + std::to_string(mode));
}

// Opening as the program does: into the open design, which holds a design
// with its picture already and gets the new one in its place.
void BM_OpenDesignOverOpenOne(benchmark::State& state)
{
    const auto mode = static_cast<std::uint8_t>(state.range(0));
    samples::DesignSample open;
    if (OpenDesign(DesignPath(mode), open).result != DesignReadResult::Ok)
        state.SkipWithError("open failed");
    Timed(state, "open over " + std::to_string(mode), [&] {
        if (OpenDesign(DesignPath(mode), open).result != DesignReadResult::Ok)
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(open.picture.Width);
    });
    Ratio(state, "open over " + std::to_string(mode), "open floor " + std::to_string(mode));
}

// Floors first, so that each ratio has its floor from the same run.
BENCHMARK(BM_SaveFloor)->Arg(0)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SaveDesign)->Arg(0)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OpenFloor)->Arg(0)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OpenDesign)->Arg(0)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OpenDesignOverOpenOne)->Arg(0)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
