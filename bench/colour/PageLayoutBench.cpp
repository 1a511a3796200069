// The page-layout colour library window over a generated book of 2,000
// records: its nearest-colour search (every yarn colour of a project export
// asks it once) and the paint of one page of the window, each beside reading
// the same file's bytes, the floor of anything that opens the working copy.
// Both must stay under 50 ms.

#include "../../tests/colour/PclBookSamples.h"
#include "colour/forms/DTPColorLibraryForm.h"
#include "common/Common.h"
#include "common/Helpers.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/SafeSave.h"
#include "platform/ui/Application.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <string>

namespace {

constexpr int kRecords = 2000;

void BM_ReadWorkingCopyBytes(benchmark::State& state)
{
    std::string bytes;
    for (auto _ : state) {
        platform::ReadWholeFile(DTPColorLibraryForm->WorkingCopyPath, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ReadWorkingCopyBytes)->Unit(benchmark::kMillisecond);

void BM_FindNearestColor(benchmark::State& state)
{
    std::string name;
    std::uint8_t v = 0;
    for (auto _ : state) {
        DTPColorLibraryForm->FindNearestColor(v, static_cast<std::uint8_t>(255 - v), 128, name);
        ++v;
        benchmark::DoNotOptimize(name.data());
    }
}
BENCHMARK(BM_FindNearestColor)->Unit(benchmark::kMillisecond);

void BM_ShowPages(benchmark::State& state)
{
    int position = 0;
    for (auto _ : state) {
        DTPColorLibraryForm->ScrollBarPantone.setPosition(position);
        DTPColorLibraryForm->ShowPages();
        DTPColorLibraryForm->processPendingRepaints();
        position = (position + 5) % (kRecords / 7 - 5);
    }
}
BENCHMARK(BM_ShowPages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("lorvane-pcl-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "color" / "Pantone");
    DataDir = root.string();
    platform::WriteFileAtomically((root / "color" / "Pantone" / "bench.pcl").string(),
                                  pclsamples::BookText(pclsamples::Book(kRecords, true)));
    int result = 0;
    {
        platform::Application app(argc, argv);
        TDTPColorLibraryForm* w = EnsureDTPColorLibraryForm();
        w->SelectLibrary(0, "bench", 0);
        w->showForm();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        FreeDTPColorLibraryForm();
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return result;
}
