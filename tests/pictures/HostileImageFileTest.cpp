// Picture files made to take the machine: tiny files whose headers claim
// huge pictures, cut-short data, and formats the program does not read. Each
// must fail at once, before the memory its header claims is taken.

#include "pictures/BmpCodec.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/ImageFile.h"
#include "pictures/JpegCodec.h"
#include "pictures/JpegScans.h"
#include "pictures/JpegTestFiles.h"
#include "pictures/MagickCodec.h"
#include "pictures/PictureReader.h"
#include "pictures/PictureTestUtil.h"
#include "support/FuzzReplay.h"
#include "support/TestEnv.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <optional>
#include <set>
#include <string>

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

// The chunk types of a PNG file in order (none for data that are not one).
std::vector<std::string> pngChunkTypes(const std::vector<std::uint8_t>& png)
{
    std::vector<std::string> types;
    for (std::size_t at = 8; png.size() >= 12 && at <= png.size() - 12;) {
        const std::size_t length = std::size_t(png[at]) << 24 | std::size_t(png[at + 1]) << 16
                                 | std::size_t(png[at + 2]) << 8 | png[at + 3];
        types.emplace_back(png.begin() + std::ptrdiff_t(at + 4), png.begin() + std::ptrdiff_t(at + 8));
        if (length > png.size() - at - 12)
            break;
        at += 12 + length;
    }
    return types;
}

// The data the last decode handed to ImageMagick.
std::vector<std::uint8_t>& handedToMagick()
{
    static std::vector<std::uint8_t> bytes;
    return bytes;
}

void keepHanded(const std::uint8_t* data, std::size_t size, const std::string&)
{
    handedToMagick().assign(data, data + size);
}

std::vector<std::uint8_t> joined(std::initializer_list<std::vector<std::uint8_t>> parts)
{
    std::vector<std::uint8_t> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// `chunk` `times` over.
std::vector<std::uint8_t> repeated(const std::vector<std::uint8_t>& chunk, std::size_t times)
{
    std::vector<std::uint8_t> all;
    all.reserve(chunk.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        all.insert(all.end(), chunk.begin(), chunk.end());
    return all;
}

// A tEXt chunk holding a raw profile of `kind` as ImageMagick writes one:
// the length it declares, then the profile in hex, here `bytes` bytes of it.
std::vector<std::uint8_t> rawProfileText(const std::string& kind, const std::string& declared, std::size_t bytes)
{
    std::string text = "Raw profile type " + kind;
    text += '\0';
    text += "\n" + kind + "\n" + std::string(8, ' ') + declared + "\n";
    for (std::size_t i = 0; i < bytes; ++i)
        text += i % 36 == 35 ? "41\n" : "41";
    return pngChunk("tEXt", {text.begin(), text.end()});
}

std::vector<std::uint8_t> bigEndianBytes(std::initializer_list<std::uint32_t> values)
{
    std::vector<std::uint8_t> b;
    for (const std::uint32_t v : values)
        for (int i = 3; i >= 0; --i)
            b.push_back(std::uint8_t(v >> (8 * i)));
    return b;
}

// A PNG of 40 x 30 of the colour type and depth given whose samples are a
// pattern (palette indices below 16), `chunks` between its header and its
// picture, its compressed rows split over `idats` IDAT chunks.
std::vector<std::uint8_t> patternPng(std::uint8_t colourType, std::uint8_t depth, const std::vector<std::uint8_t>& chunks,
                                     std::size_t idats = 1)
{
    constexpr std::uint32_t kWidth = 40, kHeight = 30;
    const std::size_t samples = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    const std::size_t rowBytes = (kWidth * samples * depth + 7) / 8;
    std::vector<std::uint8_t> rows;
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        rows.push_back(0);
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const std::uint8_t v = std::uint8_t(i * 7 + y * 13 + (i * y) % 5);
            rows.push_back(colourType == 3 ? v & 15 : v);
        }
    }
    uLongf packed = compressBound(uLong(rows.size()));
    std::vector<std::uint8_t> z(packed);
    compress2(z.data(), &packed, rows.data(), uLong(rows.size()), 9);
    z.resize(packed);
    std::vector<std::uint8_t> header = bigEndianBytes({kWidth, kHeight});
    header.insert(header.end(), {depth, colourType, 0, 0, 0});
    std::vector<std::uint8_t> f = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto append = [&f](const std::vector<std::uint8_t>& b) { f.insert(f.end(), b.begin(), b.end()); };
    append(pngChunk("IHDR", header));
    append(chunks);
    for (std::size_t i = 0; i < idats; ++i)
        append(pngChunk("IDAT", {z.begin() + std::ptrdiff_t(z.size() * i / idats),
                                 z.begin() + std::ptrdiff_t(z.size() * (i + 1) / idats)}));
    append(pngChunk("IEND", {}));
    return f;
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

// The depth a load reports for what ImageMagick made of a picture: 8 for a
// palette, grey or two-colour picture, 24 for any other.
int loadedBits(const Magick::Image& image)
{
    const MagickCore::ImageType type = image.type();
    return image.classType() == MagickCore::PseudoClass || type == MagickCore::GrayscaleType
                   || type == MagickCore::BilevelType || type == MagickCore::PaletteType
               ? 8
               : 24;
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

TEST(HostileImageFiles, ProgressiveCoefficientsAreHeldToLibjpegsLimit)
{
    // A few hundred bytes of end-of-band runs reach every block: the
    // coefficients would take 768 MiB and 192 MiB. libjpeg refuses them
    // before it allocates them, within the pixels any file may hold.
    for (const auto& [w, h] : {std::pair{16384, 8192}, std::pair{8192, 4096}}) {
        SCOPED_TRACE(w);
        const std::vector<std::uint8_t> runs = endOfBandRunJpeg(std::uint16_t(w), std::uint16_t(h));
        EXPECT_LT(runs.size(), 400u);
        std::int32_t rw = 0, rh = 0;
        EXPECT_TRUE(jpeg::readSize(runs.data(), runs.size(), rw, rh));
        EXPECT_EQ(rw, w);
        ImageRecord r;
        EXPECT_FALSE(jpeg::decode(runs.data(), runs.size(), r));
        EXPECT_FALSE(r.allocated);
    }
    // Within the limit the same data after a DC scan decode; every
    // coefficient is zero, so every pixel is mid-grey.
    const std::vector<std::uint8_t> small = endOfBandRunJpeg(64, 48, true);
    ImageRecord r;
    ASSERT_TRUE(jpeg::decode(small.data(), small.size(), r));
    EXPECT_EQ(r.width, 64);
    EXPECT_EQ(imaging::pixelColor(r, 63, 47), RGBColor(128, 128, 128));
    // Beyond the first 128 MiB libjpeg may take the coefficients of a
    // thousand pixels at full colour resolution (6,000 bytes) for each byte
    // the scans carry: 8,192 x 4,096 needs 192 MiB, which 303 bytes do not
    // carry, nor the 196 KB of zero bits of a flat DC scan over every
    // block, while the half megabyte of a DC scan of detail do (11,185
    // bytes would).
    const std::vector<std::uint8_t> flat = endOfBandRunJpeg(8192, 4096, true);
    ASSERT_GT(flat.size(), 64u * 1024 * 1024 / 6000);
    EXPECT_FALSE(jpeg::decode(flat.data(), flat.size(), r));
    EXPECT_EQ(r.width, 64);
    const std::vector<std::uint8_t> wide = endOfBandRunJpeg(8192, 4096, true, true);
    ASSERT_TRUE(jpeg::decode(wide.data(), wide.size(), r));
    EXPECT_EQ(r.width, 8192);
    // libjpeg keeps the coefficients of a progressive picture of one scan as
    // well: the DC scan of detail alone is held to the same limit, and
    // carries it.
    // (The file up to the AC scan's table, the last table marker: coded
    // data hold no marker.)
    std::size_t acTable = wide.size() - 2;
    while (acTable > 0 && !(wide[acTable] == 0xFF && wide[acTable + 1] == 0xC4))
        --acTable;
    std::vector<std::uint8_t> dcAlone(wide.begin(), wide.begin() + std::ptrdiff_t(acTable));
    dcAlone.insert(dcAlone.end(), {0xFF, 0xD9});
    jpeg::ScanLayout layout;
    ASSERT_TRUE(jpeg::readScanLayout(dcAlone.data(), dcAlone.size(), layout));
    ASSERT_EQ(layout.scans, 1);
    ImageRecord one;
    ASSERT_TRUE(jpeg::decode(dcAlone.data(), dcAlone.size(), one));
    EXPECT_EQ(one.width, 8192);
}

TEST(HostileImageFiles, ProgressiveScansAreBoundedAndEachMustGiveSomethingNew)
{
    // 4,096 x 4,096 in grey: 262,144 blocks. Its scans may walk 4,718,592
    // blocks (six walks over a 16-megapixel picture at full colour
    // resolution) and 16 more for each byte of the file; a DC scan takes
    // 32 KB, an AC scan 27 bytes.
    const std::vector<JpegScan> hundred = hundredGreyScans(), hundredAndOne = hundredGreyScans(true);
    std::vector<JpegScan> refinedTwice = standardGreyScans();
    refinedTwice.push_back({1, 63, 1, 0});
    std::vector<JpegScan> dcRefinedTwice = standardGreyScans();
    dcRefinedTwice.push_back({0, 0, 1, 0});
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool read;
    } cases[] = {
        {"the standard six scans", greyProgressiveJpeg(64, 64, standardGreyScans()), true},
        {"100 scans, each giving new bits", greyProgressiveJpeg(64, 64, hundred), true},
        {"101 scans, each giving new bits", greyProgressiveJpeg(64, 64, hundredAndOne), false},
        {"the last AC refinement given again", greyProgressiveJpeg(64, 64, refinedTwice), false},
        {"the DC refinement given again", greyProgressiveJpeg(64, 64, dcRefinedTwice), false},
        {"an AC scan before any DC scan", endOfBandRunJpeg(64, 48), false},
        // Six walks of 262,144 blocks.
        {"the standard six scans of 4,096 x 4,096", greyProgressiveJpeg(4096, 4096, standardGreyScans()), true},
        // Walks of 7.6 M blocks from 33 KB, and the two of a few hundred
        // and a few thousand scans that kept the program busy for seconds.
        {"29 scans of 4,096 x 4,096", greyProgressiveJpeg(4096, 4096, scanByScanGreyScans(2)), false},
        {"101 scans of 4,096 x 4,096", greyProgressiveJpeg(4096, 4096, hundredAndOne), false},
        {"883 scans of 4,096 x 4,096", greyProgressiveJpeg(4096, 4096, scanByScanGreyScans(63)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageRecord r;
        EXPECT_EQ(jpeg::decode(c.bytes.data(), c.bytes.size(), r), c.read);
        EXPECT_EQ(r.allocated, c.read);
        if (c.read && r.allocated) {
            EXPECT_EQ(imaging::pixelColor(r, r.width - 1, r.height - 1), RGBColor(128, 128, 128));
        }
    }
}

TEST(HostileImageFiles, ArithmeticCodedJpegsAreReadOnlyWhileTheirDataLast)
{
    // A picture whose every block holds detail to the last row decodes to
    // the same pixels whether its codes are arithmetic or Huffman ones.
    TDravinaBitmap b;
    ASSERT_TRUE(b.Create(64, 48, 24));
    fillPattern(b);
    const std::vector<std::uint8_t> huffman = encodedJpeg(*b.GetHandle(), {});
    ImageRecord expected;
    ASSERT_TRUE(jpeg::decode(huffman.data(), huffman.size(), expected));
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive);
        JpegCoding coding;
        coding.progressive = progressive;
        coding.arithmetic = true;
        const std::vector<std::uint8_t> arithmetic = encodedJpeg(*b.GetHandle(), coding);
        ImageRecord r;
        EXPECT_TRUE(jpeg::decode(arithmetic.data(), arithmetic.size(), r));
        EXPECT_EQ(r.byteSize(), expected.byteSize());
        if (r.allocated && r.byteSize() == expected.byteSize()) {
            EXPECT_EQ(std::memcmp(r.pixels.get(), expected.pixels.get(), std::size_t(r.byteSize())), 0);
        }
    }

    const std::vector<std::uint8_t> whole = encodedJpeg(*b.GetHandle(), arithmeticCoding());
    const std::size_t scan = jpegScanStart(whole);
    std::vector<std::uint8_t> half(whole.begin(), whole.begin() + std::ptrdiff_t(scan + (whole.size() - scan) / 2));
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        // Headers and the end marker: an arithmetic decoder takes zeros
        // after the marker, which made a grey picture of any size.
        {"no data claiming 4,096 x 4,096", jpegWithoutData(4096, 4096, arithmeticCoding())},
        {"no data claiming 11,585 x 11,585", jpegWithoutData(11585, 11585, arithmeticCoding())},
        {"cut in half", half},
        {"cut in half, then the end marker", withEndMarker(half)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageRecord r;
        EXPECT_FALSE(jpeg::decode(c.bytes.data(), c.bytes.size(), r));
        EXPECT_FALSE(r.allocated);
    }
}

TEST(HostileImageFiles, AJpegIsDecodedReducedWhereTheBoundKeepsItsRows)
{
    // 64 x 48 of blue: kept rows 6, 12, 24 and 48 give 1/8, 1/4, 1/2 and
    // the whole, and the bound holds the reduced size.
    ImageRecord blue;
    ASSERT_TRUE(imaging::create(blue, 64, 48, 24));
    imaging::fill(blue, RGBColor(0, 0, 255));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(jpeg::encode(blue, 95, bytes));
    const struct {
        std::int32_t rows, w, h;
    } cases[] = {{0, 64, 48}, {6, 8, 6}, {7, 16, 12}, {12, 16, 12}, {24, 32, 24}, {25, 64, 48}, {48, 64, 48}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        imaging::FileBound bound;
        bound.reducedRows = c.rows;
        std::int32_t w = 0, h = 0;
        EXPECT_TRUE(jpeg::readSize(bytes.data(), bytes.size(), w, h, bound));
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        ImageRecord r;
        EXPECT_TRUE(jpeg::decode(bytes.data(), bytes.size(), r, bound));
        EXPECT_EQ(r.width, c.w);
        EXPECT_EQ(r.height, c.h);
        if (r.width != c.w || r.height != c.h)
            continue;
        const TColor c0 = imaging::pixelColor(r, c.w / 2, c.h / 2);
        EXPECT_LE(GetRValue(c0), 8);
        EXPECT_GE(GetBValue(c0), 247);
        // The bound holds the size decoded, not the size in the file.
        bound.maxSide = c.w;
        EXPECT_TRUE(jpeg::decode(bytes.data(), bytes.size(), r, bound));
        bound.maxSide = c.w - 1;
        EXPECT_FALSE(jpeg::decode(bytes.data(), bytes.size(), r, bound));
    }
}

TEST(HostileImageFiles, ImageMagickRefusesAPictureBeyondTheBoundFromItsHeader)
{
    testenv::ScratchFolder folder;
    // 4.4 KB claiming 6,000 x 6,000: the pixel cache alone would take 360 MB.
    const std::string big = folder.file("big.png");
    testenv::WriteFileBytes(big, blackPng(6000, 6000));
    const std::string small = folder.file("small.png");
    testenv::WriteFileBytes(small, blackPng(1000, 800));
    imaging::FileBound bound;
    bound.maxSide = 20000;
    bound.maxPixels = std::int64_t(12) << 20;
    ImageRecord r;
    imagefile::FileFacts facts;
    EXPECT_EQ(imagefile::load(big, r, facts, bound), imagefile::LoadResult::TooLarge);
    EXPECT_FALSE(r.allocated);
    // Its size as its header gives it, nothing decoded.
    EXPECT_EQ(facts.width, 6000);
    EXPECT_EQ(facts.height, 6000);
    bound.maxPixels = 800'000;
    ASSERT_EQ(imagefile::load(small, r, facts, bound), imagefile::LoadResult::Loaded);
    EXPECT_EQ(r.width, 1000);
    EXPECT_EQ(imaging::pixelColor(r, 999, 799), clBlack);
    bound.maxPixels = 799'999;
    EXPECT_EQ(imagefile::load(small, r, facts, bound), imagefile::LoadResult::TooLarge);
    bound.maxPixels = imaging::kMaxFilePixels;
    bound.maxSide = 999;
    EXPECT_EQ(imagefile::load(small, r, facts, bound), imagefile::LoadResult::TooLarge);
    // The pixel cache never goes to the disk for a picture read.
    EXPECT_EQ(Magick::ResourceLimits::disk(), 0u);
    EXPECT_EQ(Magick::ResourceLimits::map(), 0u);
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
    // The limits are those the reader process sets for its read: read here
    // as it reads.
    magick::readInThisProcess(true);
    TDravinaBitmap b;
    b.LoadFromFile(targa);
    magick::readInThisProcess(false);
    EXPECT_EQ(b.Width, 6);
    EXPECT_LE(Magick::ResourceLimits::width(), 65535u);
    EXPECT_LE(Magick::ResourceLimits::height(), 65535u);
    // ImageMagick takes an area below its limit; its cache is 10 bytes a
    // pixel at most (colour and index at 16 bits a sample).
    EXPECT_LE(Magick::ResourceLimits::area(), static_cast<MagickCore::MagickSizeType>(imaging::kMaxFilePixels) + 1);
    EXPECT_LE(Magick::ResourceLimits::memory(),
              static_cast<MagickCore::MagickSizeType>(imaging::kMaxFilePixels) * 10 + 1);
    EXPECT_EQ(Magick::ResourceLimits::disk(), 0u);
}

TEST(HostileImageFiles, APngIsReadWithoutItsCompressedTextAndProfile)
{
    const std::vector<std::uint8_t> text = pngChunk("tEXt", {'A', 0, 'b'});
    const std::vector<std::uint8_t> gamma = pngChunk("gAMA", bigEndianBytes({45455}));
    // Compressed text and a colour profile: what they hold is never looked at.
    std::vector<std::uint8_t> inflated = zTextChunk(1000);
    for (const char* type : {"iTXt", "iCCP"}) {
        const std::vector<std::uint8_t> chunk = pngChunk(type, {'P', 0, 0, 0x78, 0x9C, 3, 0, 0, 0, 0, 1});
        inflated.insert(inflated.end(), chunk.begin(), chunk.end());
    }
    std::vector<std::uint8_t> both = text;
    both.insert(both.end(), inflated.begin(), inflated.end());
    const std::vector<std::uint8_t> plain = blackPng(8, 8);
    std::vector<std::uint8_t> afterEnd = plain;
    afterEnd.insert(afterEnd.end(), inflated.begin(), inflated.end());
    // The header chunk, then a chunk whose length runs past the data.
    std::vector<std::uint8_t> cut(plain.begin(), plain.begin() + 33);
    cut.insert(cut.end(), {0xFF, 0xFF, 0xFF, 0xF0, 'z', 'T', 'X', 't', 1, 2, 3, 4, 5, 6});
    const std::vector<std::uint8_t> signatureOnly(plain.begin(), plain.begin() + 10);
    const struct {
        const char* name;
        std::vector<std::uint8_t> file;
        std::optional<std::vector<std::uint8_t>> read;
    } cases[] = {
        {"text, compressed text and profile left out", blackPng(8, 8, both), plain},
        {"only compressed chunks", blackPng(8, 8, inflated), plain},
        {"gamma kept, unknown chunks left out", blackPng(8, 8, joined({pngChunk("abCd", {1}), gamma, pngChunk("prVt", {})})),
         blackPng(8, 8, gamma)},
        {"an unknown critical chunk: refused", blackPng(8, 8, pngChunk("ABCD", {1})), std::nullopt},
        {"nothing after the end chunk", afterEnd, plain},
        {"a length past the end: refused", cut, std::nullopt},
        {"the signature and two bytes: a cut chunk", signatureOnly, std::nullopt},
        {"three bytes", {0x89, 'P', 'N'}, std::vector<std::uint8_t>{0x89, 'P', 'N'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(magick::pngPictureChunks(c.file.data(), c.file.size()), c.read);
    }
    // A picture whose text inflates to 64 MB is read as its picture alone:
    // ImageMagick is handed its header, picture and end chunks, never the
    // text.
    const std::vector<std::uint8_t> bomb = blackPng(300, 200, zTextChunk(std::size_t(64) << 20));
    EXPECT_LT(bomb.size(), 100'000u);
    ImageRecord r;
    imagefile::FileFacts facts;
    handedToMagick().clear();
    magick::watchReads(keepHanded);
    EXPECT_EQ(imagefile::decode(bomb.data(), bomb.size(), "bomb.png", r, facts), imagefile::LoadResult::Loaded);
    magick::watchReads(nullptr);
    EXPECT_EQ(pngChunkTypes(handedToMagick()), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    EXPECT_EQ(r.width, 300);
    EXPECT_EQ(imaging::pixelColor(r, 299, 199), clBlack);
}

TEST(HostileImageFiles, APngCostsNoMoreThanItsPictureWhateverElseItHolds)
{
    // Text holding a raw profile has ImageMagick allocate and fill the
    // length it declares (321 bytes declaring 300 MB take seconds, 2 KB
    // declaring 4 GB most of a minute); each unknown chunk or suggested
    // palette copies the PNG reader's list of them (32,000 unknown chunks
    // take a minute, 38,000 palettes seconds).
    std::vector<std::uint8_t> fiveProfiles;
    for (const char* kind : {"exif", "icc", "8bim", "iptc", "xmp"}) {
        const std::vector<std::uint8_t> chunk = rawProfileText(kind, "300000000", 100);
        fiveProfiles.insert(fiveProfiles.end(), chunk.begin(), chunk.end());
    }
    const std::vector<std::uint8_t> profile = rawProfileText("exif", "300000000", 100);
    const std::vector<std::uint8_t> unknown = repeated(pngChunk("abCd", {1}), 32000);
    const std::vector<std::uint8_t> palettes =
        repeated(pngChunk("sPLT", {'p', 0, 8, 10, 20, 30, 255, 0, 1}), 38000);
    const std::vector<std::uint8_t> big = blackPng(300, 200);
    // The picture's chunks, then `chunks` between its picture and its end.
    const auto afterPicture = [&big](const std::vector<std::uint8_t>& chunks) {
        std::vector<std::uint8_t> f(big.begin(), big.end() - 12);
        f.insert(f.end(), chunks.begin(), chunks.end());
        f.insert(f.end(), big.end() - 12, big.end());
        return f;
    };
    const struct {
        const char* name;
        std::vector<std::uint8_t> file;
    } cases[] = {
        {"a raw profile declaring 300 MB", blackPng(300, 200, profile)},
        {"a raw profile declaring 4294967295 bytes", blackPng(300, 200, rawProfileText("icc", "4294967295", 1000))},
        {"five raw profiles declaring 300 MB", blackPng(300, 200, fiveProfiles)},
        {"a raw profile after the picture", afterPicture(profile)},
        {"32,000 unknown chunks", blackPng(300, 200, unknown)},
        {"32,000 unknown chunks after the picture", afterPicture(unknown)},
        {"38,000 suggested palettes", blackPng(300, 200, palettes)},
    };
    magick::watchReads(keepHanded);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageRecord r;
        imagefile::FileFacts facts;
        handedToMagick().clear();
        const std::clock_t start = std::clock();
        EXPECT_EQ(imagefile::decode(c.file.data(), c.file.size(), "x.png", r, facts), imagefile::LoadResult::Loaded);
        EXPECT_LT(double(std::clock() - start) / CLOCKS_PER_SEC, 1.0);
        EXPECT_EQ(pngChunkTypes(handedToMagick()), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
        EXPECT_EQ(r.width, 300);
        EXPECT_EQ(imaging::pixelColor(r, 299, 199), clBlack);
    }
    magick::watchReads(nullptr);
}

TEST(HostileImageFiles, APngLoadsAsImageMagickReadsTheWholeFile)
{
    // What ImageMagick makes of the pictures, read from every chunk of the
    // file: the chunks left out change none of the pixels, nor the depth
    // ImageMagick gives. That depth is the build's own: an earlier build of
    // Debian 12 calls the grey picture of 16 bits true colour, a later grey.
    std::vector<std::uint8_t> palette;
    for (std::uint8_t i = 0; i < 16; ++i)
        palette.insert(palette.end(), {std::uint8_t(i * 16), std::uint8_t(255 - i * 9), std::uint8_t(i * i)});
    const std::vector<std::uint8_t> plte = pngChunk("PLTE", palette);
    const std::vector<std::uint8_t> text = joined({pngChunk("tEXt", {'A', 0, 'b'}), zTextChunk(1000)});
    const std::vector<std::uint8_t> srgb = pngChunk("sRGB", {0});
    const std::vector<std::uint8_t> chrm =
        pngChunk("cHRM", bigEndianBytes({31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000}));
    const std::vector<std::uint8_t> physical = pngChunk("pHYs", {0, 0, 0x0B, 0x13, 0, 0, 0x0B, 0x13, 1});
    const std::vector<std::uint8_t> profile = pngChunk("iCCP", {'P', 0, 0, 0x78, 0x9C, 3, 0, 0, 0, 0, 1});
    const auto gamma = [](std::uint32_t g) { return pngChunk("gAMA", bigEndianBytes({g})); };
    using Types = std::vector<std::string>;
    const struct {
        const char* name;
        std::vector<std::uint8_t> file;
        Types handed;
    } cases[] = {
        {"palette with transparency",
         patternPng(3, 8, joined({plte, pngChunk("tRNS", {0, 128, 255}), pngChunk("bKGD", {3}), physical, text})),
         {"IHDR", "PLTE", "tRNS", "IDAT", "IEND"}},
        {"palette of 4 bits", patternPng(3, 4, joined({text, plte})), {"IHDR", "PLTE", "IDAT", "IEND"}},
        {"grey", patternPng(0, 8, joined({text, physical})), {"IHDR", "IDAT", "IEND"}},
        {"grey of 16 bits, 12 significant", patternPng(0, 16, joined({pngChunk("sBIT", {12}), text})),
         {"IHDR", "sBIT", "IDAT", "IEND"}},
        {"RGB with gamma and sRGB", patternPng(2, 8, joined({gamma(45455), srgb, profile, text, chrm})),
         {"IHDR", "gAMA", "sRGB", "cHRM", "IDAT", "IEND"}},
        {"RGB with a gamma of 1", patternPng(2, 8, joined({gamma(100000), text})), {"IHDR", "gAMA", "IDAT", "IEND"}},
        {"RGBA in five IDAT chunks", patternPng(6, 8, text, 5),
         {"IHDR", "IDAT", "IDAT", "IDAT", "IDAT", "IDAT", "IEND"}},
    };
    std::set<int> depths;
    magick::watchReads(keepHanded);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Magick::Image whole;
        whole.quiet(true);
        whole.read(Magick::Blob(c.file.data(), c.file.size()));
        ASSERT_EQ(whole.columns(), 40u);
        std::vector<std::uint8_t> expected(40 * 30 * 3);
        whole.write(0, 0, 40, 30, "BGR", MagickCore::CharPixel, expected.data());
        const int bits = loadedBits(whole);
        depths.insert(bits);
        ImageRecord r;
        imagefile::FileFacts facts;
        handedToMagick().clear();
        ASSERT_EQ(imagefile::decode(c.file.data(), c.file.size(), "x.png", r, facts), imagefile::LoadResult::Loaded);
        EXPECT_EQ(pngChunkTypes(handedToMagick()), c.handed);
        EXPECT_EQ(facts.bits, bits);
        ASSERT_EQ(r.width, 40);
        ASSERT_EQ(r.height, 30);
        std::vector<std::uint8_t> loaded;
        for (std::int32_t y = 0; y < 30; ++y)
            loaded.insert(loaded.end(), r.row(y), r.row(y) + 40 * 3);
        EXPECT_EQ(loaded, expected);
    }
    magick::watchReads(nullptr);
    // The palettes are palettes and the colours colours on any build: both
    // depths are taken as ImageMagick gives them.
    EXPECT_EQ(depths, (std::set<int>{8, 24}));
}

TEST(HostileImageFiles, APngWiderThanImageMagicksPolicyIsTooLargeForItsSize)
{
    // The system's policy may hold ImageMagick's sides below what a caller
    // takes (Debian's to 16,000); its header still gives the size, and the
    // picture is too large, not unreadable.
    const std::int32_t side = magick::sideLimit();
    EXPECT_GE(side, 1);
    EXPECT_LE(side, 65535);
    for (const std::int32_t w : {side, side + 1}) {
        SCOPED_TRACE(w);
        const std::vector<std::uint8_t> png = blackPng(std::uint32_t(w), 600);
        ImageRecord r;
        imagefile::FileFacts facts;
        const imagefile::LoadResult result = imagefile::decode(png.data(), png.size(), "wide.png", r, facts);
        EXPECT_EQ(result, w <= side ? imagefile::LoadResult::Loaded : imagefile::LoadResult::TooLarge);
        EXPECT_EQ(facts.width, w);
        EXPECT_EQ(facts.height, 600);
    }
}

TEST(HostileImageFiles, AFileIsJudgedByWhatItsScansCarryBeforeItCosts)
{
    // The bounds of the production logo (decoded at 1/8 where that keeps
    // 200 rows; beyond 16 Mi pixels in the file, one byte carried for every
    // thousand) and of the capture window (64 Mi pixels from a file that
    // carries them).
    const imaging::FileBound logo{20000, imaging::kPhotoRunLengthSparsest, std::int64_t(12) << 20, 200, 0,
                                  std::int64_t(1) << 24};
    const imaging::FileBound capture{16384, imaging::kPhotoRunLengthSparsest, std::int64_t(1) << 24, 0,
                                     std::int64_t(1) << 26};
    const imaging::FileBound any;
    using R = imagefile::LoadResult;
    JpegCoding arithmetic = arithmeticCoding();
    std::vector<std::uint8_t> flatArithmetic = jpegWithScanBytes(8192, 8192, arithmetic, 68'000, false);
    TDravinaBitmap small;
    small.Create(64, 48, 24);
    fillPattern(small);
    std::vector<std::uint8_t> smallJpeg;
    jpeg::encode(*small.GetHandle(), 90, smallJpeg);
    JpegCoding greyCoding;
    greyCoding.grey = true;
    const std::vector<std::uint8_t> greyJpeg = encodedJpeg(*small.GetHandle(), greyCoding);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* file;
        imaging::FileBound bound;
        R expected;
    } cases[] = {
        // ImageMagick would decode the JPEG a PICT carries with none of the
        // program's limits: 883 scans take seconds. A PICT may carry no JPEG.
        {"a PICT of 2,048 x 1,536 carrying a JPEG of 883 scans",
         pictCarryingJpeg(greyProgressiveJpeg(2048, 1536, scanByScanGreyScans(63)), 2048, 1536), "scans.pct", logo,
         R::Unreadable},
        {"a PICT carrying a sound JPEG", pictCarryingJpeg(smallJpeg, 64, 48), "small.pct", logo, R::Unreadable},
        // libtiff decodes a TIFF's JPEG strips with none of the limits but
        // its own 100 scans: 99 scans take seconds. A strip may only be
        // sequential, walking its blocks once.
        {"a TIFF of 4,096 x 3,072 whose strip is a JPEG of 99 scans",
         tiffCarryingJpeg(greyProgressiveJpeg(4096, 3072, dcHeavyGreyScans(5, 7, 9)), 4096, 3072), "scans.tif", logo,
         R::Unreadable},
        {"a TIFF whose strip is a sequential JPEG", tiffCarryingJpeg(greyJpeg, 64, 48), "grey.tif", logo, R::Loaded},
        // Zero bytes: a DC scan of 11,585 x 11,585 in three scans of 262 KB
        // and 40 AC scans walking it again and again (797 KB), 100 scans
        // over 8,192 x 8,192 (799 KB); the scans walk blocks far beyond
        // what they carry, which is known before the first is decoded.
        {"797 KB of 43 scans over 11,585 x 11,585", greyProgressiveJpeg(11585, 11585, dcHeavyGreyScans(3, 3, 11)),
         "43.jpg", any, R::Unreadable},
        {"799 KB of 100 scans over 8,192 x 8,192", greyProgressiveJpeg(8192, 8192, dcHeavyGreyScans(6, 7, 9)),
         "100.jpg", any, R::Unreadable},
        // A DC scan of zero bits over 8,192 x 8,192 in colour (393 KB), 68
        // KB of zero bytes an arithmetic decoder reads as a flat picture,
        // the same with comments after its start, and with 3 MB after its
        // end: none carries the picture it claims.
        {"393 KB of a flat DC scan over 8,192 x 8,192", endOfBandRunJpeg(8192, 8192, true), "dc.jpg", capture,
         R::TooLarge},
        {"68 KB of zero bytes coded arithmetically over 8,192 x 8,192", flatArithmetic, "zeros.jpg", logo,
         R::TooLarge},
        {"the same, in the capture window", flatArithmetic, "zeros.jpg", capture, R::TooLarge},
        {"the same headers padded with comments to 200 KB",
         jpegPaddedTo(jpegWithScanBytes(8192, 8192, arithmetic, 0, false), 200'000), "comments.jpg", capture,
         R::TooLarge},
        // Half a megabyte of DC detail carries the 192 MiB of coefficients
        // of 8,192 x 4,096 at full colour resolution.
        {"a DC scan of detail over 8,192 x 4,096", endOfBandRunJpeg(8192, 4096, true, true), "detail.jpg", any,
         R::Loaded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageRecord r;
        imagefile::FileFacts facts;
        const std::clock_t start = std::clock();
        EXPECT_EQ(imagefile::decode(c.bytes.data(), c.bytes.size(), c.file, r, facts, c.bound), c.expected);
        const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
        EXPECT_EQ(r.allocated, c.expected == R::Loaded);
        // The JPEG files each cost seconds of work before, some only to be
        // refused at last; judged from their markers, they cost a few
        // milliseconds of the processor. The bound is an order of magnitude
        // above that. (ImageMagick's threads spin on the processor, so the
        // PICT files are judged by their result alone.)
        if (c.expected != R::Loaded && jpeg::isJpeg(c.bytes.data(), c.bytes.size())) {
            EXPECT_LT(seconds, 0.5);
        }
    }
}

TEST(HostileImageFiles, RealPhotosStillLoadWhateverTheirCoding)
{
    // A photo-like picture in each coding a camera or an editor writes,
    // under the logo's and the capture window's bounds; one with 3 MB of
    // something else after its end.
    const ImageRecord photo = photoLikePicture(1536, 1024);
    const auto coded = [&photo](bool progressive, bool fullColour, bool arithmetic, int restartRows) {
        JpegCoding coding;
        coding.progressive = progressive;
        coding.fullColour = fullColour;
        coding.arithmetic = arithmetic;
        coding.restartRows = restartRows;
        return encodedJpeg(photo, coding);
    };
    JpegCoding grey;
    grey.grey = true;
    std::vector<std::uint8_t> appended = coded(true, false, false, 0);
    appended.resize(appended.size() + (std::size_t(3) << 20), 0);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"baseline 4:2:0", coded(false, false, false, 0)},
        {"progressive 4:2:0", coded(true, false, false, 0)},
        {"baseline 4:4:4", coded(false, true, false, 0)},
        {"progressive 4:4:4", coded(true, true, false, 0)},
        {"restart markers every row", coded(false, false, false, 1)},
        {"progressive with restart markers", coded(true, false, false, 2)},
        {"arithmetic-coded", coded(false, false, true, 0)},
        {"arithmetic-coded progressive", coded(true, false, true, 0)},
        {"grey", encodedJpeg(photo, grey)},
        {"3 MB after the end", appended},
    };
    const imaging::FileBound logo{20000, imaging::kPhotoRunLengthSparsest, std::int64_t(12) << 20, 200, 0,
                                  std::int64_t(1) << 24};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const imaging::FileBound& bound : {imaging::FileBound{}, logo}) {
            ImageRecord r;
            imagefile::FileFacts facts;
            EXPECT_EQ(imagefile::decode(c.bytes.data(), c.bytes.size(), "photo.jpg", r, facts, bound),
                      imagefile::LoadResult::Loaded);
            EXPECT_EQ(facts.width, 1536);
        }
        // What the scans carry is about what the file holds.
        EXPECT_GE(jpeg::carriedByScans(c.bytes.data(), c.bytes.size()), 180'000);
    }
}
