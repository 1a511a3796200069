// Picture files made to take the machine: tiny files whose headers claim
// huge pictures, cut-short data, and formats the program does not read. Each
// must fail at once, before the memory its header claims is taken.

#include "pictures/BmpCodec.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/ImageFile.h"
#include "pictures/JpegCodec.h"
#include "pictures/PictureTestUtil.h"
#include "support/FuzzReplay.h"
#include "support/TestEnv.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <cstdint>

using namespace testpictures;

namespace {

constexpr std::size_t kWhole = SIZE_MAX;

// A real JPEG of 64 x 48 whose frame header is made to claim another size,
// with its headers and `scanBytes` bytes of its compressed data.
std::vector<std::uint8_t> jpegClaiming(std::uint16_t width, std::uint16_t height, std::size_t scanBytes)
{
    TDravinaBitmap b;
    b.Create(64, 48, 24);
    fillPattern(b);
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(jpeg::encode(*b.GetHandle(), 90, bytes));
    claimJpegSize(bytes, width, height);
    const std::size_t scan = jpegScanStart(bytes);
    if (scanBytes < bytes.size() - scan)
        bytes.resize(scan + scanBytes);
    return bytes;
}

std::vector<std::uint8_t> withEndMarker(std::vector<std::uint8_t> bytes)
{
    bytes.insert(bytes.end(), {0xFF, 0xD9});
    return bytes;
}

// Run-length codes: `rows` rows, each `runs` full runs of 255 pixels and one
// of `last`, then an end of line; then the end of the bitmap.
std::vector<std::uint8_t> runRows(int rows, int runs, int last)
{
    std::vector<std::uint8_t> codes;
    for (int y = 0; y < rows; ++y) {
        for (int i = 0; i < runs; ++i)
            codes.insert(codes.end(), {255, 1});
        if (last > 0)
            codes.insert(codes.end(), {std::uint8_t(last), 1});
        codes.insert(codes.end(), {0, 0});
    }
    codes.insert(codes.end(), {0, 1});
    return codes;
}

} // namespace

TEST(HostileImageFiles, ACallersBoundHoldsTheSidesAndTheRunLengthContent)
{
    const imaging::FileBound bound{1024, 256};
    // 1024 x 1024 needs at least 4096 pixels put by its codes: four rows of
    // 4 x 255 + 4 put exactly that, with 3 in the last run one short.
    std::vector<std::uint8_t> oneShort = runRows(3, 4, 4);
    const std::vector<std::uint8_t> lastRow = runRows(1, 4, 3);
    oneShort.insert(oneShort.end() - 2, lastRow.begin(), lastRow.end() - 2);
    std::vector<std::uint8_t> eolOnly;
    for (int y = 0; y < 1000; ++y)
        eolOnly.insert(eolOnly.end(), {0, 0});
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool taken; // with the bound; every one is taken without it
    } cases[] = {
        {"1024 x 1024, codes put 4096 pixels", bitmapFile(1024, 1024, 8, 1, 2, runRows(4, 4, 4)), true},
        {"1024 x 1024, codes put 4095 pixels", bitmapFile(1024, 1024, 8, 1, 2, oneShort), false},
        {"1024 x 1024, only line ends", bitmapFile(1024, 1024, 8, 1, 2, eolOnly), false},
        {"256 x 256, nothing put: small enough", bitmapFile(256, 256, 8, 1, 2, {0, 1}), true},
        {"rows 1025 wide", bitmapFile(1025, 2, 8, 0, 2, std::vector<std::uint8_t>(1028 * 2)), false},
        {"rows 1024 wide", bitmapFile(1024, 2, 8, 0, 2, std::vector<std::uint8_t>(1024 * 2)), true},
        {"1025 rows", bitmapFile(4, 1025, 24, 0, 0, std::vector<std::uint8_t>(12 * 1025)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageRecord bounded, free;
        EXPECT_EQ(bmp::decode(c.bytes.data(), c.bytes.size(), bounded, bound), c.taken);
        EXPECT_TRUE(bmp::decode(c.bytes.data(), c.bytes.size(), free));
    }
    // The pixels the runs put, and index 0 beyond them.
    const std::vector<std::uint8_t> full = bitmapFile(1024, 1024, 8, 1, 2, runRows(4, 4, 4));
    ImageRecord r;
    ASSERT_TRUE(bmp::decode(full.data(), full.size(), r, bound));
    EXPECT_EQ(imaging::pixelValue(r, 1023, 1023), 1u); // the first stored row is the bottom one
    EXPECT_EQ(imaging::pixelValue(r, 0, 1020), 1u);
    EXPECT_EQ(imaging::pixelValue(r, 0, 1019), 0u);

    const std::vector<std::uint8_t> jpg = jpegClaiming(64, 48, kWhole);
    std::int32_t w = 0, h = 0;
    ASSERT_TRUE(jpeg::readSize(jpg.data(), jpg.size(), w, h));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    const std::vector<std::uint8_t> claim = jpegClaiming(16384, 8192, 0);
    ASSERT_TRUE(jpeg::readSize(claim.data(), claim.size(), w, h));
    EXPECT_EQ(w, 16384);
    EXPECT_FALSE(jpeg::readSize(full.data(), full.size(), w, h));
    EXPECT_FALSE(jpeg::decode(jpg.data(), jpg.size(), r, {63}));
    EXPECT_TRUE(jpeg::decode(jpg.data(), jpg.size(), r, {64}));
}

TEST(HostileImageFiles, BitmapsClaimingMoreThanTheyHoldFailBeforeAllocating)
{
    // 60 bytes: headers, one palette entry, end of bitmap.
    const std::vector<std::uint8_t> endOfBitmap = {0, 1};
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"run-length claiming 32,768 x 32,768", bitmapFile(32768, 32768, 8, 1, 1, endOfBitmap)},
        {"run-length just over the pixel cap", bitmapFile(16384, 8193, 8, 1, 1, endOfBitmap)},
        {"run-length without data", bitmapFile(100, 100, 8, 1, 1, {})},
        {"4-bit run-length claiming 40,000 x 40,000", bitmapFile(40000, 40000, 4, 2, 1, endOfBitmap)},
        {"54 bytes claiming 3 GB of rows", bitmapFile(32000, 32000, 24, 0, 0, {})},
        {"rows of 240 MB under the cap, none present", bitmapFile(9000, 9000, 24, 0, 0, {1, 2, 3, 4})},
        {"8-bit rows of 100 MB, one row present", bitmapFile(10000, 10000, 8, 0, 1, std::vector<std::uint8_t>(10000))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageRecord r;
        EXPECT_FALSE(bmp::decode(c.bytes.data(), c.bytes.size(), r));
        EXPECT_FALSE(r.allocated);
    }
    // Under the cap, run-length data that ends at once is a whole picture of
    // index 0.
    const std::vector<std::uint8_t> wide = bitmapFile(4000, 3000, 8, 1, 2, endOfBitmap);
    ImageRecord r;
    ASSERT_TRUE(bmp::decode(wide.data(), wide.size(), r));
    EXPECT_EQ(r.width, 4000);
    EXPECT_EQ(imaging::pixelValue(r, 3999, 0), 0u);
}

TEST(HostileImageFiles, JpegsCutShortOrClaimingTooMuchFail)
{
    const std::size_t scan = jpegClaiming(64, 48, kWhole).size() - jpegClaiming(64, 48, 0).size();
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"headers and 40 data bytes claiming 65,500 x 65,500", jpegClaiming(65500, 65500, 40)},
        {"whole data claiming 65,500 x 65,500", jpegClaiming(65500, 65500, kWhole)},
        {"headers and 40 data bytes claiming 8,000 x 8,000", jpegClaiming(8000, 8000, 40)},
        {"a real picture cut in half", jpegClaiming(64, 48, scan / 2)},
        {"a real picture without its end marker", jpegClaiming(64, 48, scan - 2)},
        {"a real picture whose data stop at an end marker halfway", withEndMarker(jpegClaiming(64, 48, scan / 2))},
        {"no data before the end marker, claiming 11,585 x 11,585", withEndMarker(jpegClaiming(11585, 11585, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageRecord r;
        EXPECT_FALSE(jpeg::decode(c.bytes.data(), c.bytes.size(), r));
        EXPECT_FALSE(r.allocated);
    }
    const std::vector<std::uint8_t> good = jpegClaiming(64, 48, kWhole);
    ImageRecord r;
    EXPECT_TRUE(jpeg::decode(good.data(), good.size(), r));
}

TEST(HostileImageFiles, ImageMagickReadsOnlyTheListedFormatsWithinItsLimits)
{
    testenv::ScratchFolder folder;
    TDravinaBitmap small;
    ASSERT_TRUE(small.Create(6, 4, 24));
    fillPattern(small);
    const std::string targa = folder.file("a.tga");
    ASSERT_TRUE(small.SaveToFile(targa, imagefile::kTarga));

    // Formats ImageMagick knows and the program does not list: a GIF, the
    // same GIF under a listed extension, a portable pixmap, a vector drawing.
    Magick::Image gif(Magick::Geometry(6, 4), Magick::Color("red"));
    gif.magick("GIF");
    gif.write(folder.file("a.gif"));
    const std::vector<std::uint8_t> gifBytes = testenv::ReadFileBytes(folder.file("a.gif"));
    testenv::WriteFileBytes(folder.file("gif.png"), gifBytes);
    testenv::WriteFileBytes(folder.file("gif.tga.dat"), gifBytes);
    const std::string ppm = "P6\n2 1\n255\n\x01\x02\x03\x04\x05\x06";
    testenv::WriteFileBytes(folder.file("a.ppm"), {ppm.begin(), ppm.end()});
    const std::string mvg = "viewbox 0 0 10 10 fill red rectangle 0 0 5 5\n";
    testenv::WriteFileBytes(folder.file("a.mvg"), {mvg.begin(), mvg.end()});
    // A Targa file without its extension has no signature to be told by.
    testenv::WriteFileBytes(folder.file("targa.dat"), testenv::ReadFileBytes(targa));

    // Listed formats whose headers claim sides beyond the limits: a PCX
    // header of 65,535 x 65,535 and a Sun raster of 60,000 x 60,000.
    std::vector<std::uint8_t> pcx(128 + 16, 0);
    pcx[0] = 0x0A;
    pcx[1] = 5;
    pcx[2] = 1;
    pcx[3] = 8;
    pcx[8] = pcx[9] = pcx[10] = pcx[11] = 0xFE;
    pcx[65] = 3;
    pcx[66] = pcx[67] = 0xFF;
    testenv::WriteFileBytes(folder.file("huge.pcx"), pcx);
    std::vector<std::uint8_t> sun = {0x59, 0xA6, 0x6A, 0x95, 0, 0, 0xEA, 0x60, 0, 0, 0xEA, 0x60, 0, 0, 0, 24,
                                     0,    0,    0,    0,    0, 0, 0,    1,    0, 0, 0,    0,    0, 0, 0, 0};
    sun.resize(sun.size() + 64, 0x7F);
    testenv::WriteFileBytes(folder.file("huge.ras"), sun);

    for (const char* name : {"a.gif", "gif.png", "gif.tga.dat", "a.ppm", "a.mvg", "targa.dat", "huge.pcx", "huge.ras"}) {
        SCOPED_TRACE(name);
        TDravinaBitmap b;
        b.LoadFromFile(folder.file(name));
        EXPECT_EQ(b.GetHandle(), nullptr);
    }
    TDravinaBitmap b;
    b.LoadFromFile(targa);
    EXPECT_EQ(b.Width, 6);
    EXPECT_LE(Magick::ResourceLimits::width(), 65535u);
    EXPECT_LE(Magick::ResourceLimits::height(), 65535u);
    EXPECT_LE(Magick::ResourceLimits::area(), static_cast<MagickCore::MagickSizeType>(imaging::kMaxFilePixels));
    EXPECT_LE(Magick::ResourceLimits::memory(), static_cast<MagickCore::MagickSizeType>(imaging::kMaxFilePixels) * 8);
}
