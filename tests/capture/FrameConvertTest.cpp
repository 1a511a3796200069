// Video frames into 24-bit pictures: YUYV colours worked by hand, RGB and
// BGR rows with padding, MJPEG through the JPEG decoder, and frames that do
// not fit their format; then the fuzzer's corpus.

#include "../../fuzz/CaptureFrameFuzz.h"
#include "capture/FrameConvert.h"
#include "pictures/ImageRecord.h"
#include "pictures/Imaging.h"
#include "pictures/JpegCodec.h"
#include "support/FuzzReplay.h"

#include <gtest/gtest.h>

namespace {

using platform::FramePixels;

std::vector<std::uint8_t> Pixel(const ImageRecord& r, int x, int y)
{
    const std::uint8_t* p = r.row(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

TEST(FrameConvert, YuyvColoursOfStudioRange)
{
    // Y U Y V per pair. Y 16 is black and Y 235 white with neutral chroma.
    // Y 81, U 90, V 240 is red: c = 298 x 65 = 19370, d = -38, e = 112;
    // R = (19370 + 409 x 112 + 128) >> 8 = 255, G = (19370 + 3800 - 23296 + 128) >> 8 = 0,
    // B = (19370 - 19608 + 128) >> 8 = -1 -> 0.
    const std::vector<std::uint8_t> frame = {16, 128, 235, 128, 81, 90, 81, 240};
    ImageRecord r;
    ASSERT_TRUE(ConvertFrame({4, 1, FramePixels::Yuyv, 8}, frame.data(), frame.size(), r));
    EXPECT_EQ(Pixel(r, 0, 0), (std::vector<std::uint8_t>{0, 0, 0}));
    EXPECT_EQ(Pixel(r, 1, 0), (std::vector<std::uint8_t>{255, 255, 255}));
    EXPECT_EQ(Pixel(r, 2, 0), (std::vector<std::uint8_t>{0, 0, 255})); // blue, green, red
    EXPECT_EQ(Pixel(r, 3, 0), (std::vector<std::uint8_t>{0, 0, 255}));
}

TEST(FrameConvert, RgbAndBgrRowsWithPadding)
{
    // 2 x 2 pixels, rows of 8 bytes (2 bytes of padding).
    const std::vector<std::uint8_t> frame = {1, 2, 3, 4, 5, 6, 0xEE, 0xEE, 7, 8, 9, 10, 11, 12};
    ImageRecord rgb, bgr;
    ASSERT_TRUE(ConvertFrame({2, 2, FramePixels::Rgb24, 8}, frame.data(), frame.size(), rgb));
    ASSERT_TRUE(ConvertFrame({2, 2, FramePixels::Bgr24, 8}, frame.data(), frame.size(), bgr));
    EXPECT_EQ(Pixel(rgb, 1, 1), (std::vector<std::uint8_t>{12, 11, 10}));
    EXPECT_EQ(Pixel(bgr, 1, 1), (std::vector<std::uint8_t>{10, 11, 12}));
    EXPECT_EQ(Pixel(bgr, 0, 0), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(FrameConvert, FramesThatDoNotFitTheirFormatAreRefused)
{
    const std::vector<std::uint8_t> bytes(64, 0x55);
    const struct {
        platform::VideoFormat format;
        std::size_t size;
    } cases[] = {
        {{2, 2, FramePixels::Bgr24, 6}, 11},    // one byte short of 6 + 6
        {{2, 2, FramePixels::Bgr24, 4}, 64},    // rows shorter than the width
        {{3, 1, FramePixels::Yuyv, 0}, 6},      // an odd width reads two whole pairs: 8 bytes
        {{0, 2, FramePixels::Rgb24, 0}, 64},
        {{-2, 2, FramePixels::Rgb24, 0}, 64},
        {{20000, 1, FramePixels::Rgb24, 0}, 64},
        {{2, 2, FramePixels::Mjpeg, 0}, 64},    // not a JPEG
    };
    for (const auto& c : cases) {
        ImageRecord r;
        std::string why;
        EXPECT_FALSE(ConvertFrame(c.format, bytes.data(), c.size, r, &why)) << c.format.width << " " << c.size;
        EXPECT_FALSE(why.empty());
    }
    ImageRecord r;
    EXPECT_TRUE(ConvertFrame({3, 1, FramePixels::Yuyv, 0}, bytes.data(), 8, r));
}

TEST(FrameConvert, MjpegOfTheAgreedSizeOnly)
{
    ImageRecord source;
    ASSERT_TRUE(imaging::create(source, 16, 8, 24));
    imaging::fill(source, 0x2080C0);
    std::vector<std::uint8_t> jpegBytes;
    ASSERT_TRUE(jpeg::encode(source, 90, jpegBytes));
    ImageRecord r;
    ASSERT_TRUE(ConvertFrame({16, 8, FramePixels::Mjpeg, 0}, jpegBytes.data(), jpegBytes.size(), r));
    EXPECT_EQ(r.width, 16);
    EXPECT_EQ(r.bitsPerPixel, 24);
    // 0x2080C0 is red 0xC0, green 0x80, blue 0x20; JPEG keeps a flat colour within a few steps.
    const auto p = Pixel(r, 5, 5);
    EXPECT_NEAR(p[0], 0x20, 4);
    EXPECT_NEAR(p[1], 0x80, 4);
    EXPECT_NEAR(p[2], 0xC0, 4);
    EXPECT_FALSE(ConvertFrame({8, 16, FramePixels::Mjpeg, 0}, jpegBytes.data(), jpegBytes.size(), r));
    EXPECT_FALSE(ConvertFrame({16, 8, FramePixels::Mjpeg, 0}, jpegBytes.data(), jpegBytes.size() / 2, r));
}

const std::string kFuzzFolder = LV_CAPTURE_FRAME_FUZZ_DIR;

TEST(FrameConvertCorpus, SeedsAndFoundCrashesConvertWithoutHarm)
{
    EXPECT_GE(testenv::ReplayFuzzInputs(kFuzzFolder, RunCaptureFrameInput), 6);
}

// Run by hand (--gtest_also_run_disabled_tests) to make the seed corpus anew.
TEST(FrameConvertCorpus, DISABLED_WriteSeedCorpus)
{
    auto seed = [](const std::string& name, std::vector<std::uint8_t> head, const std::vector<std::uint8_t>& body) {
        head.insert(head.end(), body.begin(), body.end());
        testenv::WriteFileBytes(kFuzzFolder + "/corpus/" + name, head);
    };
    std::vector<std::uint8_t> yuyv(4 * 4 * 2);
    for (std::size_t i = 0; i < yuyv.size(); ++i)
        yuyv[i] = static_cast<std::uint8_t>(i * 37);
    seed("seed-yuyv-4x4", CaptureFrameHeader(0, 4, 4, 8), yuyv);
    seed("seed-yuyv-odd", CaptureFrameHeader(0, 3, 2, 0), yuyv);
    seed("seed-rgb-padded", CaptureFrameHeader(2, 2, 2, 8), std::vector<std::uint8_t>(14, 9));
    seed("seed-bgr-short", CaptureFrameHeader(3, 4, 4, 12), std::vector<std::uint8_t>(40, 1));
    seed("seed-huge-claim", CaptureFrameHeader(2, 65535, 65535, 0), std::vector<std::uint8_t>(16, 7));
    ImageRecord picture;
    imaging::create(picture, 8, 8, 24);
    imaging::fill(picture, 0x336699);
    std::vector<std::uint8_t> jpegBytes;
    jpeg::encode(picture, 75, jpegBytes);
    seed("seed-mjpeg-8x8", CaptureFrameHeader(1, 8, 8, 0), jpegBytes);
    seed("seed-mjpeg-wrong-size", CaptureFrameHeader(1, 16, 8, 0), jpegBytes);
}

} // namespace
