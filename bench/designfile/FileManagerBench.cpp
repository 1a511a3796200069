// Listing a folder of 2,000 design files, with their thumbnails, as the file
// manager does: the facts of each file alone, and the whole list build of the
// window (list items, thumbnails, progress) in the large view.

#include "common/Common.h"
#include "common/Helpers.h"
#include "designfile/DesignFolderReader.h"
#include "designfile/forms/FileManagerForm.h"
#include "designfile/DesignFile.h"
#include "platform/sys/BinaryFile.h"
#include "platform/sys/FileSystem.h"
#include "platform/ui/Application.h"
#include "support/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace {

// Both the number of copies written into the folder and the count that the list view and the image
// list must reach before the window benchmark runs.
constexpr int kFileCount = 2000;

// One real design file, written by the design-file writer, with a simulation
// picture of 320 x 240 pixels.
std::vector<char> OneDesign(const std::string& scratch)
{
    // A small design is written once and its bytes copied for every listed file, so each file is a
    // full design with a picture for the thumbnail reader.
    DesignDocument design;
    design.header.FirstRemark = "satin stripe, 2 bars";
    TDravinaBitmap& picture = design.picture;
    picture.Create(320, 240, 24);
    std::vector<std::uint8_t> rows(std::size_t(picture.BytesPerRow()) * 240);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<std::uint8_t>((i * 7) ^ (i / 960));
    picture.PutRows(rows.data(), picture.BytesPerRow(), false);
    const std::string path = scratch + "/one.trc";
    {
        platform::BinaryFile file(path, platform::BinaryFile::Mode::CreateAlways);
        // Any write failure throws, which aborts the setup before any benchmark runs.
        if (!WriteDesignFile(design, file, 2))
            throw std::runtime_error("the design file could not be written");
    }
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A data folder whose "tricot" folder holds the designs; removed at exit.
struct DesignFolder {
    // Declared before root, so the scratch folder exists and has its path when root is initialised
    // from it; swapping the two members would read the path too early.
    testenv::ScratchFolder scratch{"lorvane-fm-bench-"};
    std::string root = scratch.path();
    std::string tricot;
    DesignFolder()
    {
        tricot = root + "/tricot";
        std::filesystem::create_directories(tricot);
        // The single design goes into root, not tricot, so the listing of tricot holds only the
        // 2,000 copies; their names run design10000 to design11999, all of one width.
        const std::vector<char> bytes = OneDesign(root);
        for (int k = 0; k < kFileCount; ++k) {
            std::ofstream out(tricot + "/design" + std::to_string(10000 + k) + ".trc", std::ios::binary);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
    }
};

// Set by main before the benchmarks run and pointing at a folder that lives on main's stack.
DesignFolder* folder = nullptr;

void BM_DesignFileFacts(benchmark::State& state)
{
    // The folder is listed once, outside the timed loop, so only the reading of each file's facts
    // and thumbnail is timed.
    std::vector<std::string> names;
    for (const auto& e : platform::ListFolder(folder->tricot, "*.trc"))
        names.push_back(e.name);
    for (auto _ : state) {
        for (const std::string& name : names) {
            DesignFileFacts facts = ReadDesignFileFacts(folder->tricot, name, ReadDesignPreview, true);
            benchmark::DoNotOptimize(facts.thumbnail.data());
        }
    }
    state.counters["files"] = static_cast<double>(names.size());
}
BENCHMARK(BM_DesignFileFacts)->Unit(benchmark::kMillisecond);

void BM_FileManagerListsFolder(benchmark::State& state)
{
    TFileManagerForm* form = platform::CreateForm<TFileManagerForm>();
    form->ReadPreview = ReadDesignPreview;
    // Showing the form builds the list once; if either count differs from kFileCount, the run is
    // marked as failed rather than timing a partial list.
    form->FormShow();
    if (form->ListView.count() != kFileCount || form->LargeImageList.count() != kFileCount)
        state.SkipWithError("the folder was not listed whole");
    for (auto _ : state) {
        // Each iteration rebuilds the whole list with its thumbnails.
        form->RefreshList(false);
        benchmark::DoNotOptimize(form->ListView.count());
    }
    state.counters["files"] = form->ListView.count();
    state.counters["thumbnails"] = form->LargeImageList.count();
    platform::Form::Free(form);
}
BENCHMARK(BM_FileManagerListsFolder)->Unit(benchmark::kMillisecond);

} // namespace

// The application object is made before any form, setenv keeps a platform already set in the
// environment, and the design folder outlives every benchmark and is removed when main returns.
int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    DesignFolder designs;
    folder = &designs;
    DataDir = designs.root;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
