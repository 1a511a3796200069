// A folder of 1,000 designed-yarn files read into the yarn table's model
// (every record with its thumbnail block), beside reading the same files'
// bytes and nothing more, in the same run. The ratio of the two is the cost
// of the reader over the disk.
//
// The table is measured read the first time (a fresh model, its pictures in
// fresh memory) and read again (the model of the read before). The plain
// floor reads each file into memory freed before the next, so its memory is
// used over and over; the lean floor reads each file in one read into one
// buffer; the kept floor keeps every file's bytes until all are read, as a
// first read of the table has to. "faults" counts the page faults
// of an iteration: the first touches of fresh memory, which cost far more on
// some machines than the writes themselves. The plain floor's buffers come
// from the C library's allocator, whose thresholds move with what the
// process freed before (run alone, it meets fresh memory on every file):
// compare the figures of one whole run.

#include "common/Helpers.h"
#include "platform/sys/BinaryFile.h"
#include "platform/sys/FileSystem.h"
#include "yarn/YarnTable.h"
#include "YanSamples.h"
#include "support/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>

namespace {

constexpr int kFiles = 1000;

// The folder, made once: a mix of generated yarns (100 x 100 thumbnail) and
// dyed ones (their whole 400-pixel picture).
const std::string& Folder()
{
    static const testenv::ScratchFolder scratch("lorvane-yarn-table-bench-");
    static const std::string folder = [] {
        const std::string& path = scratch.path();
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

// Page faults of the process so far: the first touch of fresh memory, which
// is what separates a read into fresh memory from one into memory used before.
long PageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

class FaultCounter {
public:
    explicit FaultCounter(benchmark::State& state) : state_(state), start_(PageFaults()) {}
    ~FaultCounter()
    {
        state_.counters["faults"] = benchmark::Counter(double(PageFaults() - start_), benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& state_;
    long start_;
};

void CheckRead(benchmark::State& state, const YarnTableModel& model)
{
    benchmark::DoNotOptimize(model.Yarns().data());
    if (model.Yarns().size() != kFiles)
        state.SkipWithError("a yarn was not read");
}

// The first read of the table: a fresh model each time.
void BM_ReadFolderIntoTable(benchmark::State& state)
{
    const std::string& folder = Folder();
    FaultCounter faults(state);
    for (auto _ : state) {
        YarnTableModel model;
        model.ReadFolder(folder);
        CheckRead(state, model);
    }
}
BENCHMARK(BM_ReadFolderIntoTable)->Unit(benchmark::kMillisecond);

// The table read again, as the yarn table does after every change to its
// folder: the model keeps the yarns of the read before until the new read.
void BM_ReadFolderAgain(benchmark::State& state)
{
    const std::string& folder = Folder();
    YarnTableModel model;
    model.ReadFolder(folder);
    FaultCounter faults(state);
    for (auto _ : state) {
        model.ReadFolder(folder);
        CheckRead(state, model);
    }
}
BENCHMARK(BM_ReadFolderAgain)->Unit(benchmark::kMillisecond);

void BM_ReadFolderBytes(benchmark::State& state)
{
    const std::string& folder = Folder();
    FaultCounter faults(state);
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

// The least a read of the bytes does: each file in one read into a buffer
// used for all of them.
void BM_ReadFolderBytesLean(benchmark::State& state)
{
    const std::string& folder = Folder();
    std::vector<std::uint8_t> buffer;
    FaultCounter faults(state);
    for (auto _ : state) {
        std::size_t total = 0;
        for (const platform::FolderEntry& e : platform::ListFolder(folder, "*.yan")) {
            platform::BinaryFile file;
            if (!file.open(JoinPath(folder, e.name), platform::BinaryFile::Mode::Read))
                state.SkipWithError("a file did not open");
            const auto size = static_cast<std::size_t>(file.size());
            if (buffer.size() < size)
                buffer.resize(size);
            if (!file.readBytes(buffer.data(), size))
                state.SkipWithError("a file was not read");
            total += size;
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadFolderBytesLean)->Unit(benchmark::kMillisecond);

// The same bytes kept until all are read, as the table keeps its pictures:
// the floor of a first read, whose memory is fresh. The memory the process
// freed before is handed back to the system first, untimed, so that what
// ran before does not decide whether it is.
void BM_ReadFolderBytesKept(benchmark::State& state)
{
    const std::string& folder = Folder();
    FaultCounter faults(state);
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        state.ResumeTiming();
        std::vector<std::string> files;
        for (const platform::FolderEntry& e : platform::ListFolder(folder, "*.yan")) {
            std::string bytes;
            platform::ReadWholeFile(JoinPath(folder, e.name), bytes);
            files.push_back(std::move(bytes));
        }
        benchmark::DoNotOptimize(files.data());
    }
}
BENCHMARK(BM_ReadFolderBytesKept)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
