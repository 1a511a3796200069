// The capture window's heavy paths on 1920 x 1080 frames: a YUYV frame and
// an MJPEG frame into a 24-bit picture, each beside a plain copy of the same
// bytes, and the rubber band's redraw (restore the clean picture, draw 100
// measure objects). At 15 frames a second a conversion has 66 ms; a redraw
// should stay within a 60 Hz frame (16 ms). Then hostile frames and picture
// files, which must be refused at about the cost of that copy, and camera
// photos of 24 and 48 megapixels beside a copy of their pictures, with the
// judgement of a photo's scans beside a copy of its file.

#include "capture/CaptureDrawing.h"
#include "capture/CapturePicture.h"
#include "capture/FrameConvert.h"
#include "capture/MeasureSession.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/ImageFile.h"
#include "pictures/ImageRecord.h"
#include "pictures/Imaging.h"
#include "pictures/JpegCodec.h"
#include "../../tests/pictures/JpegTestFiles.h"
#include "../../tests/pictures/PictureTestUtil.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr std::int32_t kWidth = 1920;
constexpr std::int32_t kHeight = 1080;

// A frame like a lit fabric: smooth brightness with some grain and colour.
const std::vector<std::uint8_t>& yuyvFrame()
{
    static std::vector<std::uint8_t> f;
    if (f.empty()) {
        f.resize(std::size_t{kWidth} * kHeight * 2);
        std::uint32_t noise = 1;
        for (std::int32_t y = 0; y < kHeight; ++y)
            for (std::int32_t x = 0; x < kWidth; x += 2) {
                noise = noise * 1664525u + 1013904223u;
                std::uint8_t* p = &f[(std::size_t(y) * kWidth + x) * 2];
                p[0] = static_cast<std::uint8_t>(40 + ((x + y) >> 4) % 180 + (noise >> 29));
                p[1] = static_cast<std::uint8_t>(100 + (x >> 6));
                p[2] = static_cast<std::uint8_t>(p[0] + 3);
                p[3] = static_cast<std::uint8_t>(150 - (y >> 5));
            }
    }
    return f;
}

const std::vector<std::uint8_t>& mjpegFrame()
{
    static std::vector<std::uint8_t> f;
    if (f.empty()) {
        ImageRecord picture;
        ConvertFrame({kWidth, kHeight, platform::FramePixels::Yuyv, 0}, yuyvFrame().data(), yuyvFrame().size(), picture);
        jpeg::encode(picture, 85, f);
    }
    return f;
}

void copyBytes(benchmark::State& state, const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::uint8_t> to(bytes.size());
    for (auto _ : state) {
        std::memcpy(to.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_YuyvCopy(benchmark::State& state) { copyBytes(state, yuyvFrame()); }

void convertFrames(benchmark::State& state, platform::FramePixels pixels, const std::vector<std::uint8_t>& f)
{
    ImageRecord picture;
    for (auto _ : state) {
        ConvertFrame({kWidth, kHeight, pixels, 0}, f.data(), f.size(), picture);
        benchmark::DoNotOptimize(picture.pixels.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.size()));
}

void BM_YuyvConvert(benchmark::State& state) { convertFrames(state, platform::FramePixels::Yuyv, yuyvFrame()); }

void BM_MjpegCopy(benchmark::State& state) { copyBytes(state, mjpegFrame()); }

void BM_MjpegDecode(benchmark::State& state) { convertFrames(state, platform::FramePixels::Mjpeg, mjpegFrame()); }

// Hostile inputs of a kilobyte or less that claim huge pictures: an MJPEG
// frame agreed as 8 x 8 whose header says 16,384 x 8,192, a run-length bitmap
// of line ends claiming 16,384 x 8,192 and a JPEG with no scan data claiming
// 11,585 x 11,585. Each must be refused in about the time of the copy above.
std::vector<std::uint8_t> jpegClaiming(std::uint16_t width, std::uint16_t height, bool dropScan)
{
    ImageRecord r;
    imaging::create(r, 8, 8, 24);
    imaging::fill(r, 0x336699);
    std::vector<std::uint8_t> bytes;
    jpeg::encode(r, 75, bytes);
    testpictures::claimJpegSize(bytes, width, height);
    if (dropScan) {
        bytes.resize(testpictures::jpegScanStart(bytes));
        bytes.insert(bytes.end(), {0xFF, 0xD9});
    }
    return bytes;
}

void BM_HostileMjpegFrame(benchmark::State& state)
{
    const std::vector<std::uint8_t> frame = jpegClaiming(16384, 8192, false);
    ImageRecord picture;
    for (auto _ : state)
        benchmark::DoNotOptimize(ConvertFrame({8, 8, platform::FramePixels::Mjpeg, 0}, frame.data(), frame.size(), picture));
}

void BM_HostileRunLengthPicture(benchmark::State& state)
{
    const std::vector<std::uint8_t> file = testpictures::bitmapFile(16384, 8192, 8, 1, 2, testpictures::lineEnds(480));
    for (auto _ : state) {
        ImageRecord picture;
        benchmark::DoNotOptimize(ReadCapturePicture(file.data(), file.size(), CapturePictureKind::Bitmap, picture));
    }
}

void BM_HostileJpegPicture(benchmark::State& state)
{
    const std::vector<std::uint8_t> file = jpegClaiming(11585, 11585, true);
    for (auto _ : state) {
        ImageRecord picture;
        benchmark::DoNotOptimize(ReadCapturePicture(file.data(), file.size(), CapturePictureKind::Jpeg, picture));
    }
}

// Two more that cost hundreds of megabytes while they were taken: 4.3 KB of
// runs putting one pixel in 256 of 16,384 x 8,192, and 303 bytes of
// end-of-band runs reaching every block of a progressive picture that size.
void BM_HostileRunsPicture(benchmark::State& state)
{
    const std::vector<std::uint8_t> file =
        testpictures::bitmapFile(16384, 8192, 8, 1, 2, testpictures::runLengthRows(16384, 32));
    for (auto _ : state) {
        ImageRecord picture;
        benchmark::DoNotOptimize(ReadCapturePicture(file.data(), file.size(), CapturePictureKind::Bitmap, picture));
    }
}

void BM_HostileProgressiveJpegPicture(benchmark::State& state)
{
    const std::vector<std::uint8_t> file = testpictures::endOfBandRunJpeg(16384, 8192);
    for (auto _ : state) {
        ImageRecord picture;
        benchmark::DoNotOptimize(ReadCapturePicture(file.data(), file.size(), CapturePictureKind::Jpeg, picture));
    }
}

// The largest capture picture a progressive JPEG may hold from any file,
// 4,096 x 4,096 at full colour resolution, from 98 KB (a DC scan of one bit
// a block, then end-of-band runs): what such a file costs at most.
void BM_LargestProgressiveJpegPicture(benchmark::State& state)
{
    const std::vector<std::uint8_t> file = testpictures::endOfBandRunJpeg(4096, 4096, true);
    for (auto _ : state) {
        ImageRecord picture;
        benchmark::DoNotOptimize(ReadCapturePicture(file.data(), file.size(), CapturePictureKind::Jpeg, picture));
    }
}

// Files that cost seconds or a gigabyte before their reads were bounded: a
// greyscale progressive JPEG of 4,096 x 4,096 with every scan a progression
// may have (883, 56 KB) and one of 101 scans, an arithmetic-coded JPEG
// claiming 4,096 x 4,096 with no data, and a PNG whose compressed text
// inflates to 256 MB (read as a logo or a tile would be). Each must be
// refused, or read without its text, in a fraction of a second.
void readCaptureJpeg(benchmark::State& state, const std::vector<std::uint8_t>& file)
{
    for (auto _ : state) {
        ImageRecord picture;
        benchmark::DoNotOptimize(ReadCapturePicture(file.data(), file.size(), CapturePictureKind::Jpeg, picture));
    }
}

void BM_HostileEveryScanPicture(benchmark::State& state)
{
    readCaptureJpeg(state, testpictures::greyProgressiveJpeg(4096, 4096, testpictures::scanByScanGreyScans(63)));
}

void BM_Hostile101ScansPicture(benchmark::State& state)
{
    std::vector<testpictures::JpegScan> scans = testpictures::scanByScanGreyScans(7);
    scans.insert(scans.end(), {{8, 8, 0, 13}, {8, 8, 13, 12}});
    readCaptureJpeg(state, testpictures::greyProgressiveJpeg(4096, 4096, scans));
}

void BM_HostileArithmeticPicture(benchmark::State& state)
{
    readCaptureJpeg(state, testpictures::jpegWithoutData(4096, 4096, testpictures::arithmeticCoding()));
}

void BM_HostilePngTextPicture(benchmark::State& state)
{
    const std::vector<std::uint8_t> file = testpictures::blackPng(300, 200, testpictures::zTextChunk(std::size_t(256) << 20));
    for (auto _ : state) {
        ImageRecord picture;
        imagefile::FileFacts facts;
        benchmark::DoNotOptimize(imagefile::decode(file.data(), file.size(), "text.png", picture, facts));
    }
}

// Files whose scans carry far less than they claim, read as the production
// logo reads them (decoded at 1/8, 16 Mi pixels in the file unless carried):
// a PICT holding a JPEG of 883 scans over 4,096 x 3,072, which ImageMagick
// decoded for seconds; 797 KB of zero bytes in 43 scans over 11,585 x
// 11,585; 68 KB of zero bytes an arithmetic decoder reads as 8,192 x 8,192.
// Each beside a copy of its bytes: refused, a file costs about that.
const imaging::FileBound kLogoLike{20000, imaging::kPhotoRunLengthSparsest, std::int64_t(12) << 20, 200, 0,
                                   std::int64_t(1) << 24};

void readAsLogo(benchmark::State& state, const std::vector<std::uint8_t>& file, const char* name)
{
    for (auto _ : state) {
        ImageRecord picture;
        imagefile::FileFacts facts;
        benchmark::DoNotOptimize(imagefile::decode(file.data(), file.size(), name, picture, facts, kLogoLike));
    }
    state.counters["file KB"] = double(file.size()) / 1e3;
}

const std::vector<std::uint8_t>& hostileFile(int which)
{
    static std::vector<std::uint8_t> files[3];
    std::vector<std::uint8_t>& f = files[which];
    if (f.empty()) {
        if (which == 0)
            f = testpictures::pictCarryingJpeg(
                testpictures::greyProgressiveJpeg(4096, 3072, testpictures::scanByScanGreyScans(63)), 4096, 3072);
        else if (which == 1)
            f = testpictures::greyProgressiveJpeg(11585, 11585, testpictures::dcHeavyGreyScans(3, 3, 11));
        else
            f = testpictures::jpegWithScanBytes(8192, 8192, testpictures::arithmeticCoding(), 68'000, false);
    }
    return f;
}

void BM_HostilePictJpegCopy(benchmark::State& state) { copyBytes(state, hostileFile(0)); }
void BM_HostilePictJpegLogo(benchmark::State& state) { readAsLogo(state, hostileFile(0), "scans.pct"); }
void BM_Hostile43ScansCopy(benchmark::State& state) { copyBytes(state, hostileFile(1)); }
void BM_Hostile43ScansLogo(benchmark::State& state) { readAsLogo(state, hostileFile(1), "scans.jpg"); }
void BM_HostileZeroBytesCopy(benchmark::State& state) { copyBytes(state, hostileFile(2)); }
void BM_HostileZeroBytesLogo(benchmark::State& state) { readAsLogo(state, hostileFile(2), "zeros.jpg"); }

// Camera photos as the window takes them: a 24-megapixel progressive JPEG
// at full colour resolution and a 48-megapixel baseline one, each beside a
// plain copy of the picture it decodes to.
const std::vector<std::uint8_t>& photoFile(bool large)
{
    static std::vector<std::uint8_t> files[2];
    std::vector<std::uint8_t>& f = files[large ? 1 : 0];
    if (f.empty()) {
        testpictures::JpegCoding coding;
        coding.progressive = !large;
        coding.fullColour = !large;
        f = testpictures::encodedJpeg(testpictures::photoLikePicture(large ? 8000 : 6000, large ? 6000 : 4000), coding);
    }
    return f;
}

void BM_Photo24Copy(benchmark::State& state) { copyBytes(state, std::vector<std::uint8_t>(std::size_t(6000) * 4000 * 3)); }

void BM_Photo24ProgressiveRead(benchmark::State& state)
{
    readCaptureJpeg(state, photoFile(false));
    state.counters["file MB"] = double(photoFile(false).size()) / 1e6;
}

// What judging a photo's scans before decoding it costs (following its
// markers, deflating as much of its data as any limit asks), beside a copy
// of the same bytes.
void BM_Photo24FileCopy(benchmark::State& state) { copyBytes(state, photoFile(false)); }

void BM_Photo24ScansJudged(benchmark::State& state)
{
    const std::vector<std::uint8_t>& file = photoFile(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(jpeg::carriedByScans(file.data(), file.size()));
}

void BM_Photo48Copy(benchmark::State& state) { copyBytes(state, std::vector<std::uint8_t>(std::size_t(8000) * 6000 * 3)); }

void BM_Photo48BaselineRead(benchmark::State& state)
{
    readCaptureJpeg(state, photoFile(true));
    state.counters["file MB"] = double(photoFile(true).size()) / 1e6;
}

// Restore and 100 objects of every kind spread over the picture.
void BM_RubberBand100(benchmark::State& state)
{
    TDravinaBitmap clean, shown;
    clean.Create(kWidth, kHeight, 24);
    shown.Create(kWidth, kHeight, 24);
    imaging::fill(*clean.GetHandle(), 0x608090);
    MeasureSession s;
    constexpr double kUm = 9.375;
    for (int i = 0; i < 100; ++i) {
        const int x = 40 + (i * 173) % 1800, y = 40 + (i * 97) % 1000;
        switch (i % 5) {
        case 0:
            s.Press(MeasureChoice::Point, x, y, false, kUm);
            break;
        case 1:
            s.Press(MeasureChoice::Line, x, y, false, kUm);
            s.Press(MeasureChoice::Line, x + 80, y + 30, false, kUm);
            break;
        case 2:
            s.Press(MeasureChoice::Triangle, x, y, false, kUm);
            s.Press(MeasureChoice::Triangle, x + 60, y + 50, false, kUm);
            s.Press(MeasureChoice::Triangle, x - 40, y + 60, false, kUm);
            break;
        case 3:
            s.Press(MeasureChoice::Polygon, x, y, false, kUm);
            s.Press(MeasureChoice::Polygon, x + 50, y, false, kUm);
            s.Press(MeasureChoice::Polygon, x + 50, y + 50, false, kUm);
            s.Press(MeasureChoice::Polygon, x, y + 50, true, kUm);
            break;
        default:
            s.Press(MeasureChoice::Circle, x, y, false, kUm);
            s.Press(MeasureChoice::Circle, x + 40, y + 20, false, kUm);
            break;
        }
    }
    const CaptureInk ink{clWhite, 5, 10};
    for (auto _ : state) {
        RestorePicture(shown, clean);
        DrawMeasureObjects(shown, s.Objects, ink);
        benchmark::DoNotOptimize(shown.GetHandle()->pixels.get());
    }
}

} // namespace

BENCHMARK(BM_YuyvCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YuyvConvert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MjpegCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MjpegDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RubberBand100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostileMjpegFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostileRunLengthPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostileJpegPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostileRunsPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostileProgressiveJpegPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargestProgressiveJpegPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostileEveryScanPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hostile101ScansPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostileArithmeticPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostilePngTextPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostilePictJpegCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostilePictJpegLogo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hostile43ScansCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hostile43ScansLogo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostileZeroBytesCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostileZeroBytesLogo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Photo24Copy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Photo24ProgressiveRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Photo24FileCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Photo24ScansJudged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Photo48Copy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Photo48BaselineRead)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
