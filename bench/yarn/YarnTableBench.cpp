// A folder of 1,000 designed-yarn files read into the yarn table's model
// (every record with its thumbnail block), beside reading the same files'
// bytes and nothing more, in the same run. The ratio of the two is the cost
// of the reader over the disk.

#include "common/Helpers.h"
#include "platform/sys/FileSystem.h"
#include "yarn/YarnTable.h"
#include "YanSamples.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kFiles = 1000;

// The folder, made once: a mix of generated yarns (100 x 100 thumbnail) and
// dyed ones (their whole 400-pixel picture).
const std::string& Folder()
{
    static const std::string folder = [] {
        const std::string path = (std::filesystem::temp_directory_path() / "lorvane-yarn-table-bench").string();
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        for (int i = 0; i < kFiles; ++i) {
            yansamples::YanSpec spec;
            if (i % 4 == 0) {
                spec.dyed = 1;
                spec.length = 400;
                spec.pictureWidth = 400;
                spec.pictureSize = 400 * 300;
                spec.plies = {yansamples::PlySpec{}};
            }
            const auto bytes = yansamples::YanBytes(spec);
            std::ofstream out(JoinPath(path, "yarn" + std::to_string(i) + ".yan"), std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        return path;
    }();
    return folder;
}

void BM_ReadFolderIntoTable(benchmark::State& state)
{
    const std::string& folder = Folder();
    for (auto _ : state) {
        YarnTableModel model;
        model.ReadFolder(folder);
        benchmark::DoNotOptimize(model.Yarns().data());
        if (model.Yarns().size() != kFiles)
            state.SkipWithError("a yarn was not read");
    }
}
BENCHMARK(BM_ReadFolderIntoTable)->Unit(benchmark::kMillisecond);

void BM_ReadFolderBytes(benchmark::State& state)
{
    const std::string& folder = Folder();
    for (auto _ : state) {
        std::size_t total = 0;
        for (const platform::FolderEntry& e : platform::ListFolder(folder, "*.yan")) {
            std::string bytes;
            platform::ReadWholeFile(JoinPath(folder, e.name), bytes);
            total += bytes.size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadFolderBytes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
