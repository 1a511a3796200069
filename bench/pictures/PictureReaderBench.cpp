// Pictures read through ImageMagick in the reader process beside the same
// reads in this process: a logo of a real size (a 1,200 x 900 PNG) and a
// 12-megapixel PICT (4,000 x 3,000), with a copy of the file's bytes as the
// floor. The reader's start is the read of a 1 x 1 PNG through it less the
// same read here ("start_ms").

#include "FloorRatio.h"
#include "pictures/ImageFile.h"
#include "pictures/JpegTestFiles.h"
#include "pictures/PictureReader.h"

#include <Magick++.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes written(std::int32_t width, std::int32_t height, const char* format)
{
    const ImageRecord photo = testpictures::photoLikePicture(width, height);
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

} // namespace

BENCHMARK(BM_LogoCopy)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogoReadHere)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogoReadThroughReader)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictCopy)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictReadHere)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PictReadThroughReader)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DotReadHere)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DotReadThroughReader)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
