// Pictures read through ImageMagick in the reader process beside the same
// reads in this process: a logo of a real size (a 1,200 x 900 PNG) and a
// 12-megapixel PICT (4,000 x 3,000), with a copy of the file's bytes as the
// floor. The reader's start is the read of a 1 x 1 PNG through it less the
// same read here ("start_ms").
//
// A logo file of each format the user may pick (1,200 x 900, on the disk)
// is read whole and decoded in this process ("before", as the program once
// read it), and as it reads it now, opened, measured and read by the reader
// itself ("after"), beside the read of the same bytes from the disk.
//
// The largest JPEG a logo is read from as its decode holds most: a
// photo-like progressive picture of inks at full resolution, 16,384 x
// 8,192, whose decode at 1/8 keeps 1 GiB of coefficients. It is read as the
// logo in this process ("here") and as the program reads it, by the reader
// ("reader"), beside the read of its bytes from the disk, and beside
// djpeg's decode of it at 1/8 where djpeg is installed. Counters: the
// reader's and djpeg's peak memory (their largest resident set, in MiB) and
// processor time a read. The file is made at the first of them (about 20
// s, and 1.5 GiB of this process's memory).
//
// The densest JPEG of each coding a logo takes (BM_DenseJpeg/<coding>), a
// file of 0.5 to 0.7 GB that the benchmark writes, reads once as the
// program reads a picked logo, and removes: arithmetic coding costs a
// decoder several times as much a byte as Huffman coding. Beside them
// (BM_DenseJpeg/<coding>_chosen), files of the same size written from
// chosen coefficients, each costing the decoder the most its coding
// allows: arithmetic-coded ones cost it far more for their bytes (73 MB
// for the sequential one).

#include "FloorRatio.h"
#include "pictures/BmpCodec.h"
#include "pictures/ImageFile.h"
#include "pictures/JpegTestFiles.h"
#include "pictures/PictureReader.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/SafeSave.h"
#include "support/ScratchFolder.h"

#include <Magick++.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes written(std::int32_t width, std::int32_t height, const char* format)
{
    const ImageRecord photo = testpictures::photoLikePicture(width, height);
    if (std::strcmp(format, "BMP") == 0)
        return bmp::encode(photo);
    if (std::strcmp(format, "JPEG") == 0)
        return testpictures::encodedJpeg(photo, {});
    std::vector<std::uint8_t> bgr;
    for (std::int32_t y = 0; y < photo.height; ++y)
        bgr.insert(bgr.end(), photo.row(y), photo.row(y) + 3 * photo.width);
    Magick::Image image(std::size_t(width), std::size_t(height), "BGR", MagickCore::CharPixel, bgr.data());
    image.magick(format);
    image.depth(8);
    Magick::Blob blob;
    image.write(&blob);
    const auto* p = static_cast<const std::uint8_t*>(blob.data());
    return Bytes(p, p + blob.length());
}

const Bytes& file(const std::string& which)
{
    static const Bytes logo = written(1200, 900, "PNG");
    static const Bytes pict = written(4000, 3000, "PICT");
    static const Bytes dot = written(1, 1, "PNG");
    return which == "logo" ? logo : which == "pict" ? pict : dot;
}

const char* nameOf(const std::string& which) { return which == "pict" ? "photo.pct" : "photo.png"; }

void copyFloor(benchmark::State& state, const std::string& which)
{
    const Bytes& bytes = file(which);
    Bytes copy(bytes.size());
    benchfloor::Timed(state, which + " copy", [&] {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
    });
}

void read(benchmark::State& state, const std::string& which, bool here)
{
    const Bytes& bytes = file(which);
    magick::readInThisProcess(here);
    const std::string key = which + (here ? " here" : " reader");
    benchfloor::Timed(state, key, [&] {
        ImageRecord record;
        imagefile::FileFacts facts;
        if (imagefile::decode(bytes.data(), bytes.size(), nameOf(which), record, facts)
            != imagefile::LoadResult::Loaded)
            state.SkipWithError("the picture was not read");
    });
    magick::readInThisProcess(false);
    benchfloor::Ratio(state, key, which + " copy");
    if (!here)
        benchfloor::Ratio(state, key, which + " here");
}

void BM_LogoCopy(benchmark::State& state) { copyFloor(state, "logo"); }
void BM_LogoReadHere(benchmark::State& state) { read(state, "logo", true); }
void BM_LogoReadThroughReader(benchmark::State& state) { read(state, "logo", false); }
void BM_PictCopy(benchmark::State& state) { copyFloor(state, "pict"); }
void BM_PictReadHere(benchmark::State& state) { read(state, "pict", true); }
void BM_PictReadThroughReader(benchmark::State& state) { read(state, "pict", false); }
void BM_DotReadHere(benchmark::State& state) { read(state, "dot", true); }
void BM_DotReadThroughReader(benchmark::State& state)
{
    read(state, "dot", false);
    state.counters["start_ms"] = 1000 * (benchfloor::Seconds()["dot reader"] - benchfloor::Seconds()["dot here"]);
}

// The logo's bound.
const imaging::FileBound kLogoBound{20000, imaging::kPhotoRunLengthSparsest, std::int64_t(12) << 20, 200, 0,
                                    std::int64_t(1) << 24};

const char* const kLogoFormats[][2] = {{"BMP", "logo.bmp"}, {"JPEG", "logo.jpg"}, {"PNG", "logo.png"},
                                       {"TIFF", "logo.tif"}, {"PICT", "logo.pct"}, {"PSD", "logo.psd"},
                                       {"PCX", "logo.pcx"}, {"TGA", "logo.tga"},  {"SUN", "logo.ras"}};

// The path of a logo file, every one written at the first call.
std::string logoFile(const std::string& name)
{
    static const testenv::ScratchFolder folder("lorvane-bench-");
    static const bool madeOnce = [] {
        for (const auto& [format, fileName] : kLogoFormats) {
            const Bytes bytes = written(1200, 900, format);
            platform::WriteFileAtomically(folder.file(fileName), bytes.data(), bytes.size());
        }
        return true;
    }();
    (void)madeOnce;
    return folder.file(name);
}

void logoFloor(benchmark::State& state, const std::string& name)
{
    const std::string path = logoFile(name);
    benchfloor::Timed(state, name + " read of its bytes", [&] {
        std::string bytes;
        if (!platform::ReadWholeFile(path, bytes))
            state.SkipWithError("the file was not read");
        benchmark::DoNotOptimize(bytes.data());
    });
}

// A file read as the logo, in the program or picked (through the reader),
// timed under `key`.
void timedLogoLoad(benchmark::State& state, const std::string& key, const std::string& path, bool picked)
{
    benchfloor::Timed(state, key, [&] {
        ImageRecord record;
        imagefile::FileFacts facts;
        const imagefile::LoadResult read = picked ? imagefile::loadPicked(path, record, facts, kLogoBound)
                                                  : imagefile::load(path, record, facts, kLogoBound);
        if (read != imagefile::LoadResult::Loaded)
            state.SkipWithError("the file was not read as the logo");
    });
}

void logoLoad(benchmark::State& state, const std::string& name, bool picked)
{
    const std::string path = logoFile(name);
    const std::string key = name + (picked ? " after" : " before");
    timedLogoLoad(state, key, path, picked);
    benchfloor::Ratio(state, key, name + " read of its bytes");
    if (picked && benchfloor::Seconds().count(name + " before"))
        state.counters["after_over_before"] = benchfloor::Seconds()[key] / benchfloor::Seconds()[name + " before"];
}

// The large JPEG of inks, written at the first call.
const std::string& largeInksFile()
{
    static const testenv::ScratchFolder folder("lorvane-bench-");
    static const std::string path = [] {
        testpictures::JpegCoding coding;
        coding.progressive = true;
        coding.fullColour = true;
        coding.inks = testpictures::JpegCoding::Inks::Cmyk;
        const Bytes bytes = testpictures::encodedJpeg(testpictures::photoLikePicture(16384, 8192), coding);
        platform::WriteFileAtomically(folder.file("inks.jpg"), bytes.data(), bytes.size());
        return folder.file("inks.jpg");
    }();
    return path;
}

// The peak memory (VmHWM) of this process's children of one name, sampled
// every 10 ms on a thread of its own while it lives. A high-water mark
// holds once reached, so a sample taken any time after the peak gives it.
// The system's own figure for a child that has ended (its rusage) is no
// use here: a child spawned from this process starts with this process's
// peak, which the picture the benchmark makes has raised past the
// reader's.
class ChildPeak {
public:
    explicit ChildPeak(std::string name) : name_(std::move(name)), thread_([this] {
        while (!stop_) {
            sample();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    })
    {
    }
    ~ChildPeak()
    {
        stop_ = true;
        thread_.join();
    }
    ChildPeak(const ChildPeak&) = delete;
    ChildPeak& operator=(const ChildPeak&) = delete;
    double mib() const { return double(peakKb_) / 1024; }

private:
    void sample()
    {
        DIR* proc = opendir("/proc");
        if (!proc)
            return;
        while (const dirent* entry = readdir(proc)) {
            if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
                continue;
            const std::string dir = std::string("/proc/") + entry->d_name;
            // "pid (name) state ppid ...": the name may hold spaces.
            if (!platform::ReadWholeFile(dir + "/stat", text_))
                continue;
            const std::size_t open = text_.find('('), close = text_.rfind(')');
            int parent = 0;
            if (open == std::string::npos || close == std::string::npos || close + 2 >= text_.size()
                || text_.compare(open + 1, close - open - 1, name_) != 0
                || std::sscanf(text_.c_str() + close + 2, "%*c %d", &parent) != 1 || parent != getpid())
                continue;
            if (!platform::ReadWholeFile(dir + "/status", text_))
                continue;
            const std::size_t at = text_.find("VmHWM:");
            if (at != std::string::npos)
                peakKb_ = std::max(peakKb_.load(), std::atol(text_.c_str() + at + 6));
        }
        closedir(proc);
    }

    const std::string name_;
    std::string text_;
    std::atomic<bool> stop_{false};
    std::atomic<long> peakKb_{0};
    std::thread thread_;
};

double childrensProcessorSeconds()
{
    rusage use{};
    getrusage(RUSAGE_CHILDREN, &use);
    return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) + 1e-6 * double(use.ru_utime.tv_usec + use.ru_stime.tv_usec);
}

void BM_LargeInksJpeg_ReadOfBytes(benchmark::State& state)
{
    const std::string& path = largeInksFile();
    benchfloor::Timed(state, "inks read of its bytes", [&] {
        std::string bytes;
        if (!platform::ReadWholeFile(path, bytes))
            state.SkipWithError("the file was not read");
        benchmark::DoNotOptimize(bytes.data());
    });
}

void largeInksLoad(benchmark::State& state, bool picked)
{
    const std::string& path = largeInksFile();
    const std::string key = picked ? "inks reader" : "inks here";
    const double processorBefore = childrensProcessorSeconds();
    // The reader's name as the system keeps it: its first 15 characters.
    const ChildPeak peak("lorvane-picture");
    timedLogoLoad(state, key, path, picked);
    benchfloor::Ratio(state, key, "inks read of its bytes");
    if (picked) {
        state.counters["peak_MiB"] = peak.mib();
        state.counters["processor_s"] =
            (childrensProcessorSeconds() - processorBefore) / double(state.iterations());
    }
}

void BM_LargeInksJpeg_Here(benchmark::State& state) { largeInksLoad(state, false); }
void BM_LargeInksJpeg_Reader(benchmark::State& state) { largeInksLoad(state, true); }

// Decodes `path` at 1/8 with djpeg, its processor time added to
// `processor`. False where it does not start or fails.
bool djpegAtAnEighth(const std::string& path, double& processor)
{
    const char* const djpeg = "/usr/bin/djpeg";
    const char* argv[] = {djpeg, "-scale", "1/8", "-outfile", "/dev/null", path.c_str(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, djpeg, nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return false;
    int status = 0;
    rusage use{};
    const bool decoded = wait4(pid, &status, 0, &use) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    processor += double(use.ru_utime.tv_sec + use.ru_stime.tv_sec)
               + 1e-6 * double(use.ru_utime.tv_usec + use.ru_stime.tv_usec);
    return decoded;
}

bool djpegInstalled() { return access("/usr/bin/djpeg", X_OK) == 0; }

void BM_LargeInksJpeg_Djpeg(benchmark::State& state)
{
    const std::string& path = largeInksFile();
    if (!djpegInstalled()) {
        state.SkipWithError("djpeg is not installed");
        return;
    }
    double processor = 0;
    const ChildPeak peak("djpeg");
    benchfloor::Timed(state, "inks djpeg", [&] {
        if (!djpegAtAnEighth(path, processor))
            state.SkipWithError("djpeg failed");
    });
    benchfloor::Ratio(state, "inks djpeg", "inks read of its bytes");
    state.counters["peak_MiB"] = peak.mib();
    state.counters["processor_s"] = processor / double(state.iterations());
    if (benchfloor::Seconds().count("inks reader"))
        state.counters["reader_over_djpeg"] = benchfloor::Seconds()["inks reader"] / benchfloor::Seconds()["inks djpeg"];
}

// The densest JPEG of each coding a logo takes: noise in four inks at
// quality 100, at full resolution, 16,384 x 8,192 (the most pixels a file
// may give). Pure noise, but for sequential Huffman coding, whose pure noise
// (6.3 bytes a pixel) is beyond the bytes a logo's JPEG may have (5 a
// pixel and 16 MiB): noise of 56 either way of the middle, where pure noise
// is of 128 (4.9 a pixel). A file of chosen coefficients has every AC
// coefficient of `chosen`, its sign at random (chosenCoefficientsInksJpeg):
// 16,384 coded arithmetically, as many decisions as any magnitude takes, and
// 255 coded with Huffman codes (127 progressive), the largest whose file
// (9.5 and 10 bits a coefficient) stays within the logo's bytes.
struct DenseCoding {
    const char* name;
    bool progressive;
    bool arithmetic;
    int amplitude;
    int chosen = 0;
};
constexpr DenseCoding kDenseCodings[] = {{"arithmetic_progressive", true, true, 128},
                                         {"arithmetic_sequential", false, true, 128},
                                         {"huffman_progressive", true, false, 128},
                                         {"huffman_sequential", false, false, 56},
                                         {"arithmetic_progressive_chosen", true, true, 0, 16384},
                                         {"arithmetic_sequential_chosen", false, true, 0, 16384},
                                         {"huffman_progressive_chosen", true, false, 0, 127},
                                         {"huffman_sequential_chosen", false, false, 0, 255}};

// Writes the dense file of `coding` to `path`.
bool writeDenseJpeg(const std::string& path, const DenseCoding& coding)
{
    if (coding.chosen == 0)
        return testpictures::writeNoiseInksJpeg(path.c_str(), 16384, 8192, coding.progressive, coding.arithmetic,
                                                coding.amplitude);
    testpictures::JpegCoding chosen;
    chosen.progressive = coding.progressive;
    chosen.arithmetic = coding.arithmetic;
    const Bytes bytes = testpictures::chosenCoefficientsInksJpeg(16384, 8192, chosen, coding.chosen);
    return platform::WriteFileAtomically(path, bytes.data(), bytes.size());
}

// The dense file of one coding, read as the program reads a picked logo,
// once: the time in all is the reader's read; beside it the read of its
// bytes from the disk (the floor) and djpeg's decode at 1/8 where djpeg is
// installed. Counters: the file's size, the processor time of the reader
// and its limit for the file (and the limit over the processor time), its
// peak memory, and djpeg's time and processor time. The file is written
// first (1 to 2 minutes, 1 GiB of this process's memory for a progressive
// one or one of chosen coefficients) and removed at the end.
void denseJpegRead(benchmark::State& state, const DenseCoding& coding)
{
    const testenv::ScratchFolder folder("lorvane-bench-");
    const std::string path = folder.file("dense.jpg");
    if (!writeDenseJpeg(path, coding)) {
        state.SkipWithError("the file was not written");
        return;
    }
    const std::string key = std::string("dense ") + coding.name;
    std::string bytes;
    const auto floorStart = std::chrono::steady_clock::now();
    if (!platform::ReadWholeFile(path, bytes)) {
        state.SkipWithError("the file was not read");
        return;
    }
    const double floor = std::chrono::duration<double>(std::chrono::steady_clock::now() - floorStart).count();
    const std::uint64_t fileBytes = bytes.size();
    const imagefile::DecodeCost cost =
        imagefile::decodeCost(reinterpret_cast<const std::uint8_t*>(bytes.data()), imagefile::kHeadBytes, fileBytes,
                              kLogoBound);
    bytes = std::string();
    const double processorBefore = childrensProcessorSeconds();
    {
        const ChildPeak peak("lorvane-picture");
        timedLogoLoad(state, key, path, true);
        state.counters["peak_MiB"] = peak.mib();
    }
    state.counters["file_MB"] = double(fileBytes) / 1e6;
    state.counters["floor_s"] = floor;
    const double processor = (childrensProcessorSeconds() - processorBefore) / double(state.iterations());
    const int limit = magick::pickedFileLimits(kLogoBound, fileBytes, cost).processorSeconds;
    state.counters["processor_s"] = processor;
    state.counters["limit_s"] = limit;
    state.counters["limit_over_processor"] = processor > 0 ? limit / processor : 0;
    if (!djpegInstalled())
        return;
    double djpegProcessor = 0;
    const auto djpegStart = std::chrono::steady_clock::now();
    if (!djpegAtAnEighth(path, djpegProcessor))
        return;
    state.counters["djpeg_s"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - djpegStart).count();
    state.counters["djpeg_processor_s"] = djpegProcessor;
}

void registerLogoReads()
{
    for (const DenseCoding& coding : kDenseCodings)
        benchmark::RegisterBenchmark((std::string("BM_DenseJpeg/") + coding.name).c_str(),
                                     [&coding](benchmark::State& s) { denseJpegRead(s, coding); })
            ->UseManualTime()
            ->Unit(benchmark::kSecond)
            ->Iterations(1);
    for (const auto& [format, fileName] : kLogoFormats) {
        const std::string name = fileName;
        benchmark::RegisterBenchmark(("BM_LogoFile/" + name + "/read_of_bytes").c_str(),
                                     [name](benchmark::State& s) { logoFloor(s, name); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_LogoFile/" + name + "/before").c_str(),
                                     [name](benchmark::State& s) { logoLoad(s, name, false); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_LogoFile/" + name + "/after").c_str(),
                                     [name](benchmark::State& s) { logoLoad(s, name, true); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

BENCHMARK(BM_LogoCopy)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogoReadHere)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogoReadThroughReader)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictCopy)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictReadHere)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PictReadThroughReader)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DotReadHere)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DotReadThroughReader)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeInksJpeg_ReadOfBytes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LargeInksJpeg_Here)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LargeInksJpeg_Reader)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LargeInksJpeg_Djpeg)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerLogoReads();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
