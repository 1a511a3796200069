/*
 * Tests for the BMP and JPEG codecs and for saving and loading a TDravinaBitmap through files.
 * Most tests build a small bitmap, fill it with a known pattern and encode it. They then either
 * check the encoded bytes at fixed header offsets through u32 and u16, or decode the bytes again
 * and compare them pixel by pixel. Malformed and run-length BMP data is built by hand and fed
 * straight to the decoders. ImageMagick serves as an outside reader for the formats it supports,
 * and libjpeg's header reader checks JPEG output.
 */
#include "pictures/BmpCodec.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/ImageFile.h"
#include "pictures/JpegCodec.h"
#include "pictures/JpegTestFiles.h"
#include "pictures/PictureTestUtil.h"
#include "platform/sys/MemoryStream.h"
#include "support/FuzzReplay.h"
#include "support/TestEnv.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>

using namespace testpictures;

namespace {

// Reads 4 bytes at `at` in host byte order. memcpy avoids a misaligned load. BMP fields are
// little-endian, so the comparisons below assume a little-endian host. The caller must keep at + 4
// within the vector.
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    std::uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Same as u32 for a 2-byte field; at + 2 must lie within the vector.
std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at)
{
    std::uint16_t v = 0;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

// A file that fails to open is not reported; a later load would just find no picture.
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Checks every field of the 54-byte header: a 14-byte file header followed by a 40-byte info
// header. Rows are padded to a multiple of 4 bytes. Width 5 at 24 bits gives 15 bytes, padded to
// 16. Width 5 at 8 bits gives 8. Width 10 at 1 bit packs into 2 bytes, padded to 4.
TEST(BmpCodec, WritesTheExactLayout)
{
    struct Case { int bits; std::int32_t width; std::uint32_t palette; std::uint32_t stride; };
    const Case cases[] = {{24, 5, 0, 16}, {8, 5, 256, 8}, {1, 10, 2, 4}};
    for (const auto& c : cases) {
        TDravinaBitmap b;
        ASSERT_TRUE(b.Create(c.width, 3, c.bits, rampPalette().data()));
        fillPattern(b);
        const std::vector<std::uint8_t> f = bmp::encode(*b.GetHandle());
        // The palette holds 4 bytes per entry. For 8 bits: 54 + 256 * 4 = 1078, and the whole file
        // is 1078 + 3 * 8 = 1102 bytes.
        const std::uint32_t offset = 54 + c.palette * 4;
        ASSERT_EQ(f.size(), offset + 3 * c.stride) << c.bits;
        EXPECT_EQ(f[0], 'B');
        EXPECT_EQ(f[1], 'M');
        // Fields in order: total size, reserved, pixel offset, info size, width, height, planes,
        // bits, compression 0 (none), pixel bytes, both resolutions 0, colours used, important
        // colours.
        EXPECT_EQ(u32(f, 2), f.size());
        EXPECT_EQ(u32(f, 6), 0u);
        EXPECT_EQ(u32(f, 10), offset);
        EXPECT_EQ(u32(f, 14), 40u);
        EXPECT_EQ(u32(f, 18), std::uint32_t(c.width));
        EXPECT_EQ(u32(f, 22), 3u);  // positive: rows bottom-up
        EXPECT_EQ(u16(f, 26), 1);
        EXPECT_EQ(u16(f, 28), c.bits);
        EXPECT_EQ(u32(f, 30), 0u);
        EXPECT_EQ(u32(f, 34), 3 * c.stride);
        EXPECT_EQ(u32(f, 38), 0u);
        EXPECT_EQ(u32(f, 42), 0u);
        EXPECT_EQ(u32(f, 46), c.palette);
        EXPECT_EQ(u32(f, 50), 0u);
        if (c.bits == 8) {
            EXPECT_EQ(u32(f, 54 + 4 * 10), 0x000AF505u);  // entry 10: blue 5, green 245, red 10
        }
        // The last row of the file is the top row of the picture.
        const std::uint8_t* top = b.GetHandle()->row(0);
        // Meaningful bytes per row, rounded up: 1 bit at width 10 gives (10 + 7) / 8 = 2. Rows are
        // stored bottom-up, so the row at 2 * stride (the third and last stored row) must hold
        // picture row 0.
        const std::size_t packed = (std::size_t(c.width) * std::size_t(c.bits) + 7) / 8;
        EXPECT_EQ(std::memcmp(f.data() + offset + 2 * c.stride, top, packed), 0) << c.bits;
        for (std::size_t i = packed; i < c.stride; ++i)
            EXPECT_EQ(f[offset + 2 * c.stride + i], 0) << "padding is zero";
    }
}

// A 4-byte sentinel follows the bitmap in the stream. Reading it back right after readStream
// proves the reader stopped exactly at the bitmap's end.
TEST(BmpCodec, StreamsRoundTripAndConsumeExactlyOneBitmap)
{
    for (int bits : {1, 8, 24}) {
        TDravinaBitmap b;
        ASSERT_TRUE(b.Create(19, 7, bits, rampPalette().data()));
        fillPattern(b);
        platform::MemoryStream s;
        ASSERT_TRUE(bmp::writeStream(s, *b.GetHandle()));
        s.write<std::uint32_t>(0xABCDEF01);
        s.seek(0);
        ImageRecord back;
        ASSERT_TRUE(bmp::readStream(s, back)) << bits;
        std::uint32_t next = 0;
        ASSERT_TRUE(s.readU32(next));
        EXPECT_EQ(next, 0xABCDEF01u);
        EXPECT_EQ(back.bitsPerPixel, bits);
        EXPECT_EQ(back.width, 19);
        EXPECT_EQ(back.height, 7);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 19; ++x)
                ASSERT_EQ(imaging::pixelValue(back, x, y), value(b, x, y)) << bits;
        // Only the 8-bit picture carries the ramp palette whole. The 1-bit picture has just two
        // entries and the 24-bit picture none.
        if (bits == 8) {
            EXPECT_EQ(back.palette, rampPalette());
        }
        // Byte-exact: writing what was read gives the same bytes.
        platform::MemoryStream again;
        ASSERT_TRUE(bmp::writeStream(again, back));
        // The three-iterator std::equal reads s only as far as again is long, so the trailing
        // sentinel in s is not compared.
        EXPECT_TRUE(std::equal(again.bytes().begin(), again.bytes().end(), s.bytes().begin()));
    }
}

TEST(BmpCodec, MalformedInputFailsCleanly)
{
    TDravinaBitmap b;
    ASSERT_TRUE(b.Create(9, 9, 24));
    const std::vector<std::uint8_t> good = bmp::encode(*b.GetHandle());
    // Copies the good file and overwrites 4 bytes at `at` with v in host order. For example,
    // with(18, 0xFFFFFFF0) sets the width to -16 when read as a signed field.
    auto with = [&](std::size_t at, std::uint32_t v) {
        std::vector<std::uint8_t> f = good;
        std::memcpy(f.data() + at, &v, 4);
        return f;
    };
    struct Case { const char* name; std::vector<std::uint8_t> bytes; bool streamOnly = false; };
    const Case cases[] = {
        {"empty", {}},
        {"not BM", with(0, 0x12345678)},
        {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 20)},
        {"rows cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
        {"huge width", with(18, 0x7FFFFFFF)},
        {"negative width", with(18, 0xFFFFFFF0)},
        {"zero height", with(22, 0)},
        {"pixels beyond the file", with(10, 0x7FFFFFF0)},
        {"unknown compression", with(30, 9)},
        {"unknown header size", with(14, 77)},
        // Files often carry a wrong total size; only the stream reader relies on it.
        {"total size beyond the stream", with(2, 0x7FFFFFF0), true},
    };
    for (const auto& c : cases) {
        ImageRecord r;
        // Stream-only cases are skipped for decode: as the case comment notes, it does not rely on
        // the total-size field.
        if (!c.streamOnly) {
            EXPECT_FALSE(bmp::decode(c.bytes.data(), c.bytes.size(), r)) << c.name;
            // A failed decode must leave the record unallocated.
            EXPECT_FALSE(r.allocated) << c.name;
        }
        // The same record r is reused for the stream read of each case.
        platform::MemoryStream s(c.bytes);
        EXPECT_FALSE(bmp::readStream(s, r)) << c.name;
    }
}

// A hand-built file uses a negative height, which marks top-down row order. It also uses 32 bits
// per pixel, a depth the writer never produces. The 2 x 2 rows are 8 bytes each, already a
// multiple of 4, and all fields left zero mean no compression.
TEST(BmpCodec, ReadsOtherDepthsAndTopDownFiles)
{
    // A 2 x 2, 32-bit, top-down file.
    std::vector<std::uint8_t> f(54 + 16, 0);
    f[0] = 'B';
    f[1] = 'M';
    const std::uint32_t size = std::uint32_t(f.size()), offset = 54, info = 40, w = 2;
    const std::int32_t h = -2;
    const std::uint16_t planes = 1, bits = 32;
    std::memcpy(&f[2], &size, 4);
    std::memcpy(&f[10], &offset, 4);
    std::memcpy(&f[14], &info, 4);
    std::memcpy(&f[18], &w, 4);
    std::memcpy(&f[22], &h, 4);
    std::memcpy(&f[26], &planes, 2);
    std::memcpy(&f[28], &bits, 2);
    const std::uint8_t pixels[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0};
    std::memcpy(&f[54], pixels, 16);
    ImageRecord r;
    ASSERT_TRUE(bmp::decode(f.data(), f.size(), r));
    // The unused fourth byte of each pixel is dropped, so the 32-bit file loads as 24 bits.
    EXPECT_EQ(r.bitsPerPixel, 24);
    // Bytes 1, 2, 3 of the first pixel become 0x030201: the first stored byte is the lowest of the
    // value.
    EXPECT_EQ(imaging::pixelValue(r, 0, 0), 0x030201u);
    // Pixel (1, 1) is the last 4 stored bytes. Because the file is top-down, the second stored row
    // is picture row 1.
    EXPECT_EQ(imaging::pixelValue(r, 1, 1), 0x0C0B0Au);
}

// Hand-written run-length codes, wrapped by bitmapFile into a file with compression 1 for 8-bit
// codes and 2 for 4-bit codes (the BMP numbers for RLE8 and RLE4), each with a full palette. Both
// depths decode to 8 bits per pixel.
TEST(BmpCodec, RunLengthCodesFillTheRowsBottomUp)
{
    struct Case {
        const char* name;
        int width, height, bits;
        std::vector<std::uint8_t> codes;
        std::vector<std::vector<std::uint8_t>> rows; // from the top
    };
    // Trace of the first case: after the middle row's absolute run the position is x = 3. The
    // delta 0, 2, 1, 1 moves right 1 and up 1, to x = 4 on the top row, where 1, 5 writes one 5.
    // In the 4-bit case, 4, 0xAB alternates nibbles A and B into 10, 11, 10, 11. Then 0, 3 takes
    // three nibbles from 0x12, 0x30, giving 1, 2, 3. In the last case, data that simply ends
    // leaves the untouched top row at 0.
    const Case cases[] = {
        {"8 bits: runs, absolute, delta, end", 5, 3, 8,
         {3, 7, 2, 9, 0, 0,          // bottom row: 7 7 7 9 9, end of line
          0, 3, 1, 2, 3, 0,          // middle row: 1 2 3 absolute (padded)
          0, 2, 1, 1, 1, 5, 0, 1},   // one right and one up, a 5, end of bitmap
         {{0, 0, 0, 0, 5}, {1, 2, 3, 0, 0}, {7, 7, 7, 9, 9}}},
        {"8 bits: a run past the row's end is cut", 3, 1, 8, {5, 4, 0, 1}, {{4, 4, 4}}},
        {"4 bits: nibble runs and absolute nibbles", 4, 2, 4, {4, 0xAB, 0, 0, 0, 3, 0x12, 0x30, 0, 1},
         {{1, 2, 3, 0}, {10, 11, 10, 11}}},
        {"data ending without an end code", 2, 2, 8, {2, 6}, {{0, 0}, {6, 6}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> file =
            bitmapFile(c.width, c.height, c.bits, c.bits == 8 ? 1 : 2, 1 << c.bits, c.codes);
        ImageRecord r;
        ASSERT_TRUE(bmp::decode(file.data(), file.size(), r));
        ASSERT_EQ(r.bitsPerPixel, 8);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(imaging::pixelValue(r, x, y), c.rows[std::size_t(y)][std::size_t(x)]) << x << "," << y;
    }
    // An absolute run longer than the data left is corrupt.
    const std::vector<std::uint8_t> cut = bitmapFile(8, 1, 8, 1, 256, {0, 6, 1, 2});
    ImageRecord r;
    EXPECT_FALSE(bmp::decode(cut.data(), cut.size(), r));
}

TEST(JpegCodec, QualityFactorAndRoundTripWithinATolerance)
{
    // Factors 0 and 2 both map to quality 98 and 255 maps to 1; a larger factor gives a lower
    // quality.
    EXPECT_EQ(jpeg::qualityForFactor(2), 98);
    EXPECT_EQ(jpeg::qualityForFactor(0), 98);
    EXPECT_EQ(jpeg::qualityForFactor(255), 1);
    EXPECT_GT(jpeg::qualityForFactor(50), jpeg::qualityForFactor(100));

    testenv::ScratchFolder folder;
    TDravinaBitmap b;
    ASSERT_TRUE(b.Create(64, 48, 24));
    // Each channel stays within a byte: x * 4 reaches at most 252, y * 5 at most 235, and the top
    // channel is 128.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            setValue(b, x, y, std::uint32_t(x * 4) | (std::uint32_t(y * 5) << 8) | (std::uint32_t(128) << 16));
    const std::string path = folder.file("a.jpg");
    ASSERT_TRUE(b.SaveToFile(path, imagefile::kJpeg, 2));
    TDravinaBitmap back;
    back.LoadFromFile(path);
    ASSERT_EQ(back.Width, 64);
    ASSERT_EQ(back.Height, 48);
    ASSERT_EQ(back.BitsPerPixel, 24);
    int worst = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            for (int k = 0; k < 3; ++k)
                worst = std::max(worst, std::abs(int((value(back, x, y) >> (8 * k)) & 0xFF) - int((value(b, x, y) >> (8 * k)) & 0xFF)));
    EXPECT_LE(worst, 6);

    // The default quality gives a baseline file too.
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(jpeg::encode(*b.GetHandle(), jpeg::kDefaultJpegQuality, bytes));
    ImageRecord decoded;
    ASSERT_TRUE(jpeg::decode(bytes.data(), bytes.size(), decoded));
    // A corrupt file fails without a crash.
    bytes.resize(bytes.size() / 3);
    std::fill(bytes.begin() + 20, bytes.end(), 0xFF);
    ImageRecord broken;
    EXPECT_FALSE(jpeg::decode(bytes.data(), bytes.size(), broken));
}

TEST(JpegCodec, InksAreReadAsTheColoursTheyLeave)
{
    // The same patches of colour as light (RGB) and as inks: stored inverted
    // under Adobe's marker, as ImageMagick and Adobe's programs write them,
    // coded as YCCK, or as they are without the marker. Each decodes to 24
    // bits near the colours the RGB file gives, at the full size and at the
    // reduced sizes a logo is read at.
    using Inks = testpictures::JpegCoding::Inks;
    const ImageRecord patches = testpictures::colourPatchPicture(128, 96);
    const auto coded = [&patches](Inks inks, bool progressive) {
        testpictures::JpegCoding coding;
        coding.inks = inks;
        coding.progressive = progressive;
        return testpictures::encodedJpeg(patches, coding);
    };
    const std::vector<std::uint8_t> light = coded(Inks::None, false);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"CMYK", coded(Inks::Cmyk, false)},
        {"CMYK, progressive", coded(Inks::Cmyk, true)},
        {"YCCK", coded(Inks::Ycck, false)},
        {"YCCK, progressive", coded(Inks::Ycck, true)},
        {"CMYK without Adobe's marker", coded(Inks::PlainCmyk, false)},
    };
    // The RGB reference is decoded with the same bound, so widths and heights compare at each
    // reduced size.
    for (const std::int32_t rows : {0, 24}) {
        imaging::FileBound bound;
        bound.reducedRows = rows;
        ImageRecord expected;
        ASSERT_TRUE(jpeg::decode(light.data(), light.size(), expected, bound));
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << rows << " rows kept");
            ImageRecord r;
            ASSERT_TRUE(jpeg::decode(c.bytes.data(), c.bytes.size(), r, bound));
            EXPECT_EQ(r.bitsPerPixel, 24);
            ASSERT_EQ(r.width, expected.width);
            ASSERT_EQ(r.height, expected.height);
            EXPECT_LE(testpictures::worstPatchDifference(r, expected), 10);
        }
    }
}

TEST(ImageFile, EveryFormatIsWrittenAndReadableBack)
{
    testenv::ScratchFolder folder;
    struct Case { int format; const char* name; const char* magick; };
    const Case cases[] = {
        {imagefile::kPcx, "a.pcx", "PCX"},   {imagefile::kTiff, "a.tif", "TIFF"},
        {imagefile::kTarga, "a.tga", "TGA"}, {imagefile::kBitmap, "a.bmp", "BMP"},
        {imagefile::kJpeg, "a.jpg", "JPEG"}, {imagefile::kSunRaster, "a.ras", "SUN"},
        {imagefile::kPict, "a.pct", "PICT"}, {imagefile::kPng, "a.png", "PNG"},
        {imagefile::kPhotoshop, "a.psd", "PSD"},
    };
    for (int bits : {8, 24}) {
        TDravinaBitmap b;
        ASSERT_TRUE(b.Create(21, 13, bits, rampPalette().data()));
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 21; ++x)
                setValue(b, x, y, bits == 8 ? std::uint32_t((x * 13 + y) % 40) : std::uint32_t(x * 10 + y * 2560 + 0x400000));
        for (const auto& c : cases) {
            const std::string path = folder.file(std::to_string(bits) + c.name);
            // The JPEG case saves with factor 2 (quality 98); the lossless formats pass 0.
            ASSERT_TRUE(b.SaveToFile(path, c.format, c.format == imagefile::kJpeg ? 2 : 0)) << c.magick << " " << bits;
            // JPEG is lossy, so only its size is checked; the exact colour loop below is for the
            // lossless formats.
            if (c.format == imagefile::kJpeg) {
                // ImageMagick reads no JPEG in this program: libjpeg's header.
                const std::vector<std::uint8_t> jpg = testenv::ReadFileBytes(path);
                std::int32_t w = 0, h = 0;
                EXPECT_TRUE(jpeg::readSize(jpg.data(), jpg.size(), w, h));
                EXPECT_EQ(w, 21);
                EXPECT_EQ(h, 13);
                continue;
            }
            Magick::Image image;
            image.quiet(true);
            ASSERT_NO_THROW(image.read(path)) << c.magick;
            // rfind with position 0 succeeds only if the reported format name starts with the
            // expected prefix.
            EXPECT_EQ(image.magick().rfind(c.magick, 0), 0u) << image.magick();  // BMP is read as BMP3
            EXPECT_EQ(image.columns(), 21u) << c.magick;
            EXPECT_EQ(image.rows(), 13u) << c.magick;
            // Lossless formats give the same colours back through our loader.
            TDravinaBitmap back;
            back.LoadFromFile(path);
            ASSERT_EQ(back.Width, 21) << c.magick;
            for (int y = 0; y < 13; ++y)
                for (int x = 0; x < 21; ++x)
                    ASSERT_EQ(imaging::pixelColor(*back.GetHandle(), x, y), imaging::pixelColor(*b.GetHandle(), x, y))
                        << c.magick << " " << bits << " bits at " << x << "," << y;
        }
    }
    // An unknown format number and a bitmap with no picture both make SaveToFile return false.
    TDravinaBitmap b;
    ASSERT_TRUE(b.Create(2, 2, 24));
    EXPECT_FALSE(b.SaveToFile(folder.file("x.xyz"), 99));
    TDravinaBitmap empty;
    EXPECT_FALSE(empty.SaveToFile(folder.file("e.bmp"), imagefile::kBitmap));
}

TEST(ImageFile, LoadingConvertsToEightOrTwentyFourBits)
{
    testenv::ScratchFolder folder;
    // loadedBits is the depth expected after loading. bottomUp sets the loading bitmap's BottomUp
    // flag.
    struct Case { const char* name; int bits; int colours; int loadedBits; bool bottomUp; };
    const Case cases[] = {
        {"1-bit file", 1, 2, 8, false},
        {"8-bit file with few colours", 8, 40, 8, false},
        {"8-bit file with 256 colours", 8, 256, 8, false},
        {"24-bit file", 24, 0, 24, false},
        {"24-bit file turned over", 24, 0, 24, true},
    };
    for (const auto& c : cases) {
        TDravinaBitmap b;
        ASSERT_TRUE(b.Create(32, 16, c.bits, rampPalette().data()));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
                setValue(b, x, y, c.bits == 24 ? std::uint32_t(x * 3 + y * 1000) : std::uint32_t((x + 32 * y) % c.colours));
        const std::string path = folder.file("in.bmp");
        ASSERT_TRUE(b.SaveToFile(path, imagefile::kBitmap));
        TDravinaBitmap back;
        // Set before loading, so the rows land in reverse order; row y then matches source row 15
        // - y.
        back.BottomUp = c.bottomUp ? 1 : 0;
        int changes = 0;
        // Counts change notifications; loading must fire none.
        back.OnChange = [&] { ++changes; };
        back.LoadFromFile(path);
        EXPECT_EQ(changes, 0) << c.name;
        ASSERT_EQ(back.BitsPerPixel, c.loadedBits) << c.name;
        EXPECT_EQ(back.Width, 32);
        EXPECT_EQ(back.Height, 16);
        std::set<TColor> used;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
                used.insert(imaging::pixelColor(*back.GetHandle(), x, y));
        // At most 250 colours after an 8-bit load. With 32 * 16 = 512 pixels, the 24-bit bound
        // holds for any picture.
        EXPECT_LE(used.size(), c.loadedBits == 8 ? 250u : 512u) << c.name;
        // The 256-colour file is checked only against the colour-count limit; exact colours are
        // compared only when the file uses at most 250.
        if (c.colours <= 250) {
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 32; ++x) {
                    const int sy = c.bottomUp ? 15 - y : y;
                    ASSERT_EQ(imaging::pixelColor(*back.GetHandle(), x, y), imaging::pixelColor(*b.GetHandle(), x, sy)) << c.name;
                }
        }
    }
    // A file that is no picture leaves an empty picture and reports nothing.
    const std::string junk = folder.file("junk.bmp");
    // Five bytes with the BMP signature but no header.
    writeFile(junk, {'B', 'M', 1, 2, 3});
    TDravinaBitmap none;
    none.LoadFromFile(junk);
    EXPECT_EQ(none.GetHandle(), nullptr);
    // A missing file likewise leaves the bitmap without a handle.
    none.LoadFromFile(folder.file("missing.png"));
    EXPECT_EQ(none.GetHandle(), nullptr);
}

} // namespace
