// The page-layout colour library window over a generated book of 2,000
// records: its nearest-colour search (every yarn colour of a project export
// asks it once) and the paint of one page of the window, each beside reading
// the same file's bytes, the floor of anything that opens the working copy.
// Both must stay under 50 ms.
//
// Then books a hostile file can make, of about 3 MB, each beside reading its
// bytes: 2 records repeating one tag 24,576 or 196,608 times (reading, the
// text search over its tag list, and the window opening it: copy-in, tag list
// and first pages), and 349,525 records of 9 bytes (reading). Each must stay
// within 1 s.

#include "../../tests/colour/PclBookSamples.h"
#include "colour/forms/DTPColorLibraryForm.h"
#include "common/Common.h"
#include "common/Helpers.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/SafeSave.h"
#include "platform/ui/Application.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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

constexpr int kSmallestRecords = 349525;
std::string gFolder;

std::string HostilePath(const std::string& name) { return gFolder + "/color/Pantone/" + name + ".pcl"; }
std::string RepeatedTagsName(std::int64_t tags) { return "repeated-" + std::to_string(tags); }
std::string HostileName(const benchmark::State& state)
{
    return state.range(0) == 0 ? "smallest" : RepeatedTagsName(state.range(0));
}

// Argument 0: the book of 349,525 records; else the repeated-tags book with
// that many tags a record.
void HostileArgs(benchmark::internal::Benchmark* b) { b->Arg(0)->Arg(24576)->Arg(196608); }

void BM_ReadHostileBytes(benchmark::State& state)
{
    std::string bytes;
    const std::string path = HostilePath(HostileName(state));
    for (auto _ : state) {
        platform::ReadWholeFile(path, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ReadHostileBytes)->Apply(HostileArgs)->Unit(benchmark::kMillisecond);

void BM_ReadHostileBook(benchmark::State& state)
{
    const std::string path = HostilePath(HostileName(state));
    for (auto _ : state) {
        TPclBook book;
        ReadPclBook(path, book);
        benchmark::DoNotOptimize(book.Records.data());
    }
}
BENCHMARK(BM_ReadHostileBook)->Apply(HostileArgs)->Unit(benchmark::kMillisecond);

// The tag list and a search that finds nothing, so every record is searched.
void BM_RepeatedTagsSearch(benchmark::State& state)
{
    TPclBook book;
    ReadPclBook(HostilePath(HostileName(state)), book);
    for (auto _ : state) {
        std::string label;
        std::vector<TUCLTagNum> tags;
        for (const TPclTagEntry& e : PclTagList(book.Records.front(), label))
            tags.push_back(e.Tag);
        benchmark::DoNotOptimize(FindPclText(book, "no such colour", tags, -1, false, false));
    }
}
BENCHMARK(BM_RepeatedTagsSearch)->Arg(24576)->Arg(196608)->Unit(benchmark::kMillisecond);

// Last: it leaves the window on the hostile book.
void BM_RepeatedTagsOpen(benchmark::State& state)
{
    TDTPColorLibraryForm* w = DTPColorLibraryForm;
    const auto items = w->LibraryNameComboBx.items();
    const std::string name = HostileName(state);
    const int index = static_cast<int>(std::find(items.begin(), items.end(), name) - items.begin());
    for (auto _ : state) {
        w->SelectLibrary(0, name, index);
        w->processPendingRepaints();
    }
}
BENCHMARK(BM_RepeatedTagsOpen)->Arg(24576)->Arg(196608)->Unit(benchmark::kMillisecond);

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
    gFolder = root.string();
    platform::WriteFileAtomically(HostilePath("smallest"),
                                  pclsamples::BookText(pclsamples::SmallestRecordsBook(kSmallestRecords)));
    for (const int tags : {24576, 196608})
        platform::WriteFileAtomically(HostilePath(RepeatedTagsName(tags)),
                                      pclsamples::BookText(pclsamples::RepeatedTagsBook(2, tags)));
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
