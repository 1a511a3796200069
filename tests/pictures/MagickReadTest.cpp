// What reaches ImageMagick's readers: PNG chunks that would have the PNG
// reader allocate more than the file holds, and TIFF directories written so
// that libtiff would hand a progressive JPEG strip to libjpeg.

#include "pictures/ImageFile.h"
#include "pictures/JpegCodec.h"
#include "pictures/JpegTestFiles.h"
#include "pictures/MagickCodec.h"
#include "pictures/PictureTestUtil.h"
#include "support/FuzzReplay.h"

#include "../../fuzz/TiffCheckFuzz.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace testpictures;

namespace {

// Whether the last decode handed anything to ImageMagick.
bool& magickWasHanded()
{
    static bool handed = false;
    return handed;
}

void noteHanded(const std::uint8_t*, std::size_t, const std::string&) { magickWasHanded() = true; }

std::vector<std::uint8_t> joined(std::initializer_list<std::vector<std::uint8_t>> parts)
{
    std::vector<std::uint8_t> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A chunk's length and type, then `data`, claiming `length` bytes.
std::vector<std::uint8_t> chunkClaiming(const char* type, std::uint32_t length, const std::vector<std::uint8_t>& data)
{
    // Sized first and copied into (an insert that grows the vector trips
    // the optimiser's bounds warnings).
    std::vector<std::uint8_t> f(8 + data.size());
    for (int i = 0; i < 4; ++i) {
        f[std::size_t(i)] = std::uint8_t(length >> (24 - 8 * i));
        f[std::size_t(4 + i)] = std::uint8_t(type[i]);
    }
    std::copy(data.begin(), data.end(), f.begin() + 8);
    return f;
}

// One directory entry of a TIFF file: its tag, type, count and value bytes
// (little-endian; placed after the directory when they do not fit in it).
struct TiffTag {
    std::uint16_t tag, type;
    std::uint32_t count;
    std::vector<std::uint8_t> value;
};

std::vector<std::uint8_t> le(std::uint64_t v, int bytes)
{
    std::vector<std::uint8_t> b;
    for (int i = 0; i < bytes; ++i)
        b.push_back(std::uint8_t(v >> (8 * i)));
    return b;
}

// A little-endian TIFF (BigTIFF with `big`) whose strip data come first,
// right after the header, then the directory of `tags` in the order given.
std::vector<std::uint8_t> tiffFile(const std::vector<TiffTag>& tags, const std::vector<std::uint8_t>& strip, bool big)
{
    const std::size_t header = big ? 16 : 8, padded = strip.size() + strip.size() % 2, inline_ = big ? 8 : 4;
    const std::size_t directory = header + padded;
    std::vector<std::uint8_t> f = big ? joined({{'I', 'I', 43, 0, 8, 0, 0, 0}, le(directory, 8)})
                                      : joined({{'I', 'I', 42, 0}, le(directory, 4)});
    f.insert(f.end(), strip.begin(), strip.end());
    f.resize(directory);
    std::vector<std::uint8_t> beyond;
    std::size_t beyondAt = directory + (big ? 8 : 2) + tags.size() * (big ? 20 : 12) + inline_;
    const auto append = [&f](const std::vector<std::uint8_t>& b) { f.insert(f.end(), b.begin(), b.end()); };
    append(le(tags.size(), big ? 8 : 2));
    for (const TiffTag& t : tags) {
        append(le(t.tag, 2));
        append(le(t.type, 2));
        append(le(t.count, big ? 8 : 4));
        std::vector<std::uint8_t> value = t.value;
        if (value.size() > inline_) {
            beyond.insert(beyond.end(), value.begin(), value.end());
            value = le(beyondAt, int(inline_));
            beyondAt += t.value.size();
        }
        value.resize(inline_);
        append(value);
    }
    append(std::vector<std::uint8_t>(inline_, 0));
    append(beyond);
    return f;
}

// The tags of a grey 8-bit picture of 64 x 48 in one strip of `stripBytes`
// at the start of the data, compressed as JPEG.
std::vector<TiffTag> jpegStripTags(std::size_t stripBytes, bool big)
{
    return {{256, 3, 1, le(64, 2)},        {257, 3, 1, le(48, 2)}, {258, 3, 1, le(8, 2)},
            {259, 3, 1, le(7, 2)},         {262, 3, 1, le(1, 2)},  {273, 4, 1, le(big ? 16 : 8, 4)},
            {277, 3, 1, le(1, 2)},         {278, 3, 1, le(48, 2)}, {279, 4, 1, le(stripBytes, 4)}};
}

// The tags of a grey 8-bit picture 64 wide of strips of `rowsPerStrip`
// rows, one for each span (offset, byte count) given, compressed as JPEG.
std::vector<TiffTag> jpegStripsTags(std::uint32_t rowsPerStrip,
                                    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& strips)
{
    std::vector<std::uint8_t> offsets, counts;
    for (const auto& [offset, count] : strips) {
        const std::vector<std::uint8_t> o = le(offset, 4), c = le(count, 4);
        offsets.insert(offsets.end(), o.begin(), o.end());
        counts.insert(counts.end(), c.begin(), c.end());
    }
    const auto n = std::uint32_t(strips.size());
    return {{256, 3, 1, le(64, 2)},         {257, 4, 1, le(rowsPerStrip * n, 4)}, {258, 3, 1, le(8, 2)},
            {259, 3, 1, le(7, 2)},          {262, 3, 1, le(1, 2)},                {273, 4, n, offsets},
            {277, 3, 1, le(1, 2)},          {278, 3, 1, le(rowsPerStrip, 2)},     {279, 4, n, counts}};
}

std::vector<TiffTag>::iterator tagIn(std::vector<TiffTag>& tags, std::uint16_t tag)
{
    return std::find_if(tags.begin(), tags.end(), [tag](const TiffTag& t) { return t.tag == tag; });
}

} // namespace

TEST(MagickReads, APngChunkClaimingMoreThanTheFileHoldsIsRefusedBeforeTheReaderSeesIt)
{
    const std::vector<std::uint8_t> onePixel = blackPng(1, 1);
    // The sound picture's chunks up to its end chunk, which is 12 bytes.
    const std::vector<std::uint8_t> picture(onePixel.begin(), onePixel.end() - 12);
    const std::vector<std::uint8_t> end(onePixel.end() - 12, onePixel.end());
    const std::vector<std::uint8_t> text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'a', 'b'};
    const struct {
        const char* name;
        std::vector<std::uint8_t> file;
    } hostile[] = {
        {"tEXt claiming 2 GiB", joined({picture, chunkClaiming("tEXt", 0x7FFFFFFF, text)})},
        {"tEXt claiming 100 MB", joined({picture, chunkClaiming("tEXt", 100'000'000, text)})},
        {"zTXt claiming 2 GiB", joined({picture, chunkClaiming("zTXt", 0x7FFFFFFF, text)})},
        {"iTXt claiming 100 MB", joined({picture, chunkClaiming("iTXt", 100'000'000, text)})},
        {"an unknown chunk claiming 2 GiB", joined({picture, chunkClaiming("abCd", 0x7FFFFFFF, text)})},
        {"a second IDAT claiming 100 MB", joined({picture, chunkClaiming("IDAT", 100'000'000, text)})},
        {"a length beyond 2^31", joined({picture, chunkClaiming("tEXt", 0xFFFFFFF0, text)})},
        {"only a length and type after the picture", joined({picture, chunkClaiming("tEXt", 0x7FFFFFFF, {})})},
        {"a tEXt claiming 2 GiB before the picture",
         joined({std::vector<std::uint8_t>(onePixel.begin(), onePixel.begin() + 33),
                 chunkClaiming("tEXt", 0x7FFFFFFF, text), std::vector<std::uint8_t>(onePixel.begin() + 33, onePixel.end())})},
    };
    magick::watchReads(noteHanded);
    for (const auto& c : hostile) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(magick::pngPictureChunks(c.file.data(), c.file.size()), std::nullopt);
        ImageRecord r;
        imagefile::FileFacts facts;
        magickWasHanded() = false;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(imagefile::decode(c.file.data(), c.file.size(), "claim.png", r, facts),
                  imagefile::LoadResult::Unreadable);
        // The PNG reader would allocate the claimed length before it refused
        // the chunk: ImageMagick is never handed the file.
        EXPECT_FALSE(magickWasHanded());
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5);
    }
    // Sound pictures: text chunks, the picture in several IDAT chunks, a
    // chunk after the end, no end chunk at all.
    const std::vector<std::uint8_t> big = blackPng(300, 200);
    const std::vector<std::uint8_t> header(big.begin(), big.begin() + 33);
    const std::size_t idatLength = std::size_t(big[33]) << 24 | std::size_t(big[34]) << 16
                                 | std::size_t(big[35]) << 8 | big[36];
    const std::vector<std::uint8_t> z(big.begin() + 41, big.begin() + 41 + std::ptrdiff_t(idatLength));
    const std::size_t half = z.size() / 2;
    const std::vector<std::uint8_t> split =
        joined({header, pngChunk("tEXt", text), pngChunk("IDAT", {z.begin(), z.begin() + std::ptrdiff_t(half)}),
                pngChunk("IDAT", {z.begin() + std::ptrdiff_t(half), z.end()}), pngChunk("iTXt", text),
                pngChunk("tEXt", text), end});
    const struct {
        const char* name;
        std::vector<std::uint8_t> file;
    } sound[] = {
        {"text, the picture in two IDATs, text after it", split},
        {"text, compressed text and a profile", blackPng(300, 200, joined({pngChunk("tEXt", text), zTextChunk(100)}))},
        {"ten bytes after the end chunk", joined({big, std::vector<std::uint8_t>(10, 0xFF)})},
    };
    for (const auto& c : sound) {
        SCOPED_TRACE(c.name);
        ImageRecord r;
        imagefile::FileFacts facts;
        magickWasHanded() = false;
        EXPECT_EQ(imagefile::decode(c.file.data(), c.file.size(), "sound.png", r, facts), imagefile::LoadResult::Loaded);
        EXPECT_TRUE(magickWasHanded());
        EXPECT_EQ(r.width, 300);
        EXPECT_EQ(r.height, 200);
    }
    magick::watchReads(nullptr);
}

TEST(MagickReads, ATiffIsReadOnlyWhereEveryStripLibtiffWouldDecodeIsSequentialJpeg)
{
    // libtiff hands a TIFF's JPEG strips to libjpeg with no limit but its
    // own 100 scans: a strip of 99 scans over 4,096 x 3,072 takes seconds.
    // libtiff (4.5) reads Compression as one value of any integer type, keeps
    // the first of two entries of a tag, and works a strip's byte count out
    // from the file where it is 0 or missing.
    const std::vector<std::uint8_t> scans = greyProgressiveJpeg(4096, 3072, dcHeavyGreyScans(5, 7, 9));
    TDravinaBitmap small;
    small.Create(64, 48, 24);
    fillPattern(small);
    JpegCoding grey;
    grey.grey = true;
    const std::vector<std::uint8_t> sequential = encodedJpeg(*small.GetHandle(), grey);
    using Edit = std::function<void(std::vector<TiffTag>&, bool big)>;
    const auto compressionAs = [](std::uint16_t type, std::uint32_t count, std::vector<std::uint8_t> value) {
        return Edit([=](std::vector<TiffTag>& tags, bool) { *tagIn(tags, 259) = {259, type, count, value}; });
    };
    const auto twice = [](std::uint16_t tag, std::vector<std::uint8_t> first, std::vector<std::uint8_t> second) {
        return Edit([=](std::vector<TiffTag>& tags, bool) {
            auto at = tagIn(tags, tag);
            const TiffTag again{tag, at->type, 1, second};
            at->value = first;
            tags.insert(at + 1, again);
        });
    };
    const struct {
        const char* name;
        Edit edit;
        bool big;
        bool sequentialLoads; // the same directory over a sequential JPEG strip
    } cases[] = {
        {"Compression as SHORT", [](std::vector<TiffTag>&, bool) {}, false, true},
        {"BigTIFF", [](std::vector<TiffTag>&, bool) {}, true, true},
        {"Compression as BYTE", compressionAs(1, 1, {7}), false, true},
        {"Compression as SBYTE", compressionAs(6, 1, {7}), false, true},
        {"Compression as SSHORT", compressionAs(8, 1, le(7, 2)), false, true},
        {"Compression as LONG", compressionAs(4, 1, le(7, 4)), false, true},
        {"Compression as SLONG", compressionAs(9, 1, le(7, 4)), false, true},
        {"Compression as LONG8, beyond the directory", compressionAs(16, 1, le(7, 8)), false, true},
        {"Compression as LONG8 in a BigTIFF", compressionAs(16, 1, le(7, 8)), true, true},
        // libtiff fails the directory on these; a check reading them as no
        // compression would let the file through to whatever it does.
        {"Compression as ASCII", compressionAs(2, 1, {'7', 0}), false, false},
        {"Compression of 65,543 as LONG", compressionAs(4, 1, le(65543, 4)), false, false},
        // libtiff takes the first of two values; nothing writes two.
        {"Compression of two values, none then JPEG", compressionAs(3, 2, joined({le(1, 2), le(7, 2)})), false, false},
        {"Compression twice, none then JPEG", twice(259, le(1, 2), le(7, 2)), false, false},
        {"Compression twice, JPEG then none", twice(259, le(7, 2), le(1, 2)), false, false},
        {"StripOffsets twice", twice(273, le(8, 4), le(8, 4)), false, false},
        {"StripByteCounts twice, 0 then the strip's", Edit([](std::vector<TiffTag>& tags, bool) {
             auto at = tagIn(tags, 279);
             const TiffTag again = *at;
             at->value = le(0, 4);
             tags.insert(at + 1, again);
         }),
         false, false},
        {"the strip's byte count 0", Edit([](std::vector<TiffTag>& tags, bool) { tagIn(tags, 279)->value = le(0, 4); }),
         false, false},
        {"no StripByteCounts", Edit([](std::vector<TiffTag>& tags, bool) { tags.erase(tagIn(tags, 279)); }), false,
         false},
        {"TileOffsets beside StripOffsets", Edit([](std::vector<TiffTag>& tags, bool big) {
             tags.push_back({324, 4, 1, le(big ? 16 : 8, 4)});
         }),
         false, false},
        {"the strip's byte count past the end", Edit([](std::vector<TiffTag>& tags, bool) {
             tagIn(tags, 279)->value = le(0x7FFFFFFF, 4);
         }),
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool progressive : {true, false}) {
            SCOPED_TRACE(progressive ? "99 scans" : "sequential");
            const std::vector<std::uint8_t>& strip = progressive ? scans : sequential;
            std::vector<TiffTag> tags = jpegStripTags(strip.size(), c.big);
            c.edit(tags, c.big);
            const std::vector<std::uint8_t> file = tiffFile(tags, strip, c.big);
            const bool loads = !progressive && c.sequentialLoads;
            EXPECT_EQ(magick::checkTiff(file.data(), file.size()),
                      loads ? magick::TiffCheck::SequentialJpeg : magick::TiffCheck::Refused);
            ImageRecord r;
            imagefile::FileFacts facts;
            EXPECT_EQ(imagefile::decode(file.data(), file.size(), "strip.tif", r, facts),
                      loads ? imagefile::LoadResult::Loaded : imagefile::LoadResult::Unreadable);
        }
    }
}

TEST(MagickReads, TiffsOfTheOtherCompressionsStillLoad)
{
    const ImageRecord photo = photoLikePicture(320, 240);
    std::vector<std::uint8_t> bgr;
    for (std::int32_t y = 0; y < photo.height; ++y)
        bgr.insert(bgr.end(), photo.row(y), photo.row(y) + 3 * photo.width);
    const struct {
        const char* name;
        MagickCore::CompressionType compression;
        bool palette;
    } cases[] = {
        {"LZW", MagickCore::LZWCompression, false},
        {"ZIP", MagickCore::ZipCompression, false},
        {"palette, PackBits", MagickCore::RLECompression, true},
        {"uncompressed", MagickCore::NoCompression, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Magick::Image image(320, 240, "BGR", MagickCore::CharPixel, bgr.data());
        image.magick("TIFF");
        image.compressType(c.compression);
        if (c.palette)
            image.type(MagickCore::PaletteType);
        Magick::Blob blob;
        image.write(&blob);
        const auto* bytes = static_cast<const std::uint8_t*>(blob.data());
        EXPECT_EQ(magick::checkTiff(bytes, blob.length()), magick::TiffCheck::NotJpeg);
        ImageRecord r;
        imagefile::FileFacts facts;
        EXPECT_EQ(imagefile::decode(bytes, blob.length(), "other.tif", r, facts), imagefile::LoadResult::Loaded);
        EXPECT_EQ(r.width, 320);
        EXPECT_EQ(facts.bits, c.palette ? 8 : 24);
    }
}

TEST(MagickReads, AJpegTiffWhoseStripsShareBytesIsRefusedBeforeAnyIsWalked)
{
    // Two sequential JPEGs of 64 x 24, one after the other right after the
    // header: strips that hold one each abut; strips that share bytes each
    // still hold a sequential JPEG (whatever follows its end marker).
    JpegCoding grey;
    grey.grey = true;
    const std::vector<std::uint8_t> a = encodedJpeg(photoLikePicture(64, 24), grey);
    grey.quality = 75;
    const std::vector<std::uint8_t> b = encodedJpeg(photoLikePicture(64, 24), grey);
    const std::vector<std::uint8_t> both = joined({a, b});
    const std::uint32_t at = 8, aBytes = std::uint32_t(a.size()), bBytes = std::uint32_t(b.size());
    const struct {
        const char* name;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> strips;
        bool reads;
    } cases[] = {
        {"two strips that abut", {{at, aBytes}, {at + aBytes, bBytes}}, true},
        {"two strips that abut, named last first", {{at + aBytes, bBytes}, {at, aBytes}}, true},
        {"two strips naming the same JPEG", {{at, aBytes}, {at, aBytes}}, false},
        {"a strip taking in the first byte of the next", {{at, aBytes + 1}, {at + aBytes, bBytes}}, false},
        {"a strip within another", {{at, aBytes + bBytes}, {at + aBytes, bBytes}}, false},
        {"two strips from the same offset, one longer", {{at, aBytes}, {at, aBytes + bBytes}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> file = tiffFile(jpegStripsTags(24, c.strips), both, false);
        EXPECT_EQ(magick::checkTiff(file.data(), file.size()),
                  c.reads ? magick::TiffCheck::SequentialJpeg : magick::TiffCheck::Refused);
        ImageRecord r;
        imagefile::FileFacts facts;
        EXPECT_EQ(imagefile::decode(file.data(), file.size(), "strips.tif", r, facts),
                  c.reads ? imagefile::LoadResult::Loaded : imagefile::LoadResult::Unreadable);
    }

    // Thousands of strips of 4 rows (a picture of 64 x 16,000) naming one
    // JPEG of 200 KB whose data are stuffed bytes, each a step of the walk:
    // walking it for each strip would take seconds.
    std::vector<std::uint8_t> large = jpegWithoutData(64, 4, grey);
    for (int i = 0; i < 100'000; ++i)
        large.insert(large.end() - 2, {0xFF, 0x00});
    for (const std::size_t strips : {std::size_t(2), std::size_t(4000)}) {
        SCOPED_TRACE(strips);
        const std::vector<std::uint8_t> file = tiffFile(
            jpegStripsTags(4, std::vector<std::pair<std::uint32_t, std::uint32_t>>(
                                  strips, {at, std::uint32_t(large.size())})),
            large, false);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(magick::checkTiff(file.data(), file.size()), magick::TiffCheck::Refused);
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5);
        ImageRecord r;
        imagefile::FileFacts facts;
        EXPECT_EQ(imagefile::decode(file.data(), file.size(), "shared.tif", r, facts), imagefile::LoadResult::Unreadable);
    }

    // A real file of many strips, as ImageMagick writes it through libtiff.
    const ImageRecord patches = colourPatchPicture(320, 240);
    std::vector<std::uint8_t> bgr;
    for (std::int32_t y = 0; y < patches.height; ++y)
        bgr.insert(bgr.end(), patches.row(y), patches.row(y) + 3 * patches.width);
    Magick::Image image(320, 240, "BGR", MagickCore::CharPixel, bgr.data());
    image.magick("TIFF");
    image.compressType(MagickCore::JPEGCompression);
    image.defineValue("tiff", "rows-per-strip", "16");
    Magick::Blob blob;
    image.write(&blob);
    const auto* bytes = static_cast<const std::uint8_t*>(blob.data());
    Magick::Image back;
    back.read(blob);
    EXPECT_EQ(back.attribute("tiff:rows-per-strip"), "16");
    EXPECT_EQ(magick::checkTiff(bytes, blob.length()), magick::TiffCheck::SequentialJpeg);
    ImageRecord r;
    imagefile::FileFacts facts;
    ASSERT_EQ(imagefile::decode(bytes, blob.length(), "real.tif", r, facts), imagefile::LoadResult::Loaded);
    ASSERT_EQ(r.width, 320);
    ASSERT_EQ(r.height, 240);
    EXPECT_LT(worstPatchDifference(r, patches), 16);
}

TEST(TiffCheckCorpus, SeedsAndFoundCrashesAreReadByLibtiffAsTheCheckJudgedThem)
{
    EXPECT_GE(testenv::ReplayFuzzInputs(LV_TIFF_CHECK_FUZZ_DIR, RunTiffCheckInput), 20);
}
