// Picture files that the user picks, of the largest sizes real programs
// write within the logo's pixels: a TIFF of many pages, a Photoshop file of
// many layers with its merged picture, a bitmap with a colour profile of
// megabytes. Each is measured, sent whole to the reader and read there
// within the reader's limits, its first page or merged picture coming back
// pixel for pixel.

#include "pictures/ImageFile.h"
#include "pictures/LargePictureFiles.h"
#include "pictures/PictureTestUtil.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace testpictures;

namespace {

constexpr std::int32_t kWidth = 4096, kHeight = 3072;

// Writes a TIFF of `pages` pages of the pattern (page i shifted by i),
// uncompressed red, green and blue of 8 bits, as libtiff writes them:
// strips of 16 rows. False when the file cannot be written.
bool writeTiffPages(const std::string& path, std::int32_t width, std::int32_t height, int pages)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff)
        return false;
    constexpr std::int32_t kRowsPerStrip = 16;
    const std::size_t rowBytes = std::size_t(width) * 3;
    std::vector<std::uint8_t> strip(rowBytes * kRowsPerStrip);
    bool written = true;
    for (int page = 0; written && page < pages; ++page) {
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(width));
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(height));
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, std::uint16_t(8));
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, std::uint16_t(3));
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, std::uint32_t(kRowsPerStrip));
        TIFFSetField(tiff, TIFFTAG_PAGENUMBER, std::uint16_t(page), std::uint16_t(pages));
        for (std::int32_t top = 0; written && top < height; top += kRowsPerStrip) {
            const std::int32_t rows = std::min(kRowsPerStrip, height - top);
            std::uint8_t* p = strip.data();
            for (std::int32_t y = top; y < top + rows; ++y)
                for (std::int32_t x = 0; x < width; ++x) {
                    *p++ = patternRed(x, page);
                    *p++ = patternGreen(y, page);
                    *p++ = patternBlue(x, y, page);
                }
            written = TIFFWriteEncodedStrip(tiff, std::uint32_t(top / kRowsPerStrip), strip.data(),
                                            tmsize_t(std::size_t(rows) * rowBytes)) >= 0;
        }
        written = written && TIFFWriteDirectory(tiff) == 1;
    }
    TIFFClose(tiff);
    return written;
}

void putBig(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

// Writes a Photoshop file of `layers` layers of `width` x `height`, 8 bits
// a sample, as Photoshop saves one with its merged picture kept: the
// version resource saying it is there, each layer's red, green and blue
// uncompressed (layer i all of one colour), then the merged picture, the
// pattern, uncompressed by planes. Written a plane at a time. False when
// the file cannot be written.
bool writeLayeredPsd(const std::string& path, std::int32_t width, std::int32_t height, int layers)
{
    const std::uint64_t plane = std::uint64_t(width) * std::uint64_t(height);
    std::vector<std::uint8_t> head = {'8', 'B', 'P', 'S'};
    putBig(head, 1, 2);
    head.resize(head.size() + 6, 0);
    putBig(head, 3, 2); // channels
    putBig(head, std::uint32_t(height), 4);
    putBig(head, std::uint32_t(width), 4);
    putBig(head, 8, 2);
    putBig(head, 3, 2); // RGB
    putBig(head, 0, 4); // no colour mode data
    // Image resources: the version information, whose fifth byte says the
    // file holds its merged picture (then a writer's and a reader's name,
    // here empty, and the file's version).
    const std::vector<std::uint8_t> version = {0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    putBig(head, 4 + 2 + 2 + 4 + version.size(), 4);
    head.insert(head.end(), {'8', 'B', 'I', 'M'});
    putBig(head, 0x0421, 2);
    putBig(head, 0, 2); // no name, padded
    putBig(head, 17, 4);
    head.insert(head.end(), version.begin(), version.end());
    // The layers: their records, then each one's channels.
    std::vector<std::uint8_t> records;
    putBig(records, std::uint64_t(layers), 2);
    for (int layer = 0; layer < layers; ++layer) {
        putBig(records, 0, 4);
        putBig(records, 0, 4);
        putBig(records, std::uint32_t(height), 4);
        putBig(records, std::uint32_t(width), 4);
        putBig(records, 3, 2);
        for (int channel = 0; channel < 3; ++channel) {
            putBig(records, std::uint64_t(channel), 2);
            putBig(records, 2 + plane, 4);
        }
        records.insert(records.end(), {'8', 'B', 'I', 'M', 'n', 'o', 'r', 'm', 255, 0, 0, 0});
        putBig(records, 4 + 4 + 8, 4);
        putBig(records, 0, 4); // no mask
        putBig(records, 0, 4); // no blending ranges
        const char name[8] = {7, 'L', 'a', 'y', 'e', 'r', ' ', char('1' + layer % 9)};
        records.insert(records.end(), name, name + 8);
    }
    // The layer information is padded to an even length.
    const std::uint64_t layerData = records.size() + std::uint64_t(layers) * 3 * (2 + plane);
    const std::uint64_t layerInfo = layerData + layerData % 2;
    putBig(head, 4 + layerInfo + 4, 4);
    putBig(head, layerInfo, 4);
    head.insert(head.end(), records.begin(), records.end());

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const auto put = [f](const void* bytes, std::size_t n) { return std::fwrite(bytes, 1, n, f) == n; };
    const std::uint8_t raw[2] = {0, 0};
    bool written = put(head.data(), head.size());
    std::vector<std::uint8_t> samples(plane);
    for (int layer = 0; written && layer < layers; ++layer)
        for (int channel = 0; written && channel < 3; ++channel) {
            std::memset(samples.data(), 40 * layer + 10 * channel, samples.size());
            written = put(raw, 2) && put(samples.data(), samples.size());
        }
    if (layerData % 2 != 0)
        written = written && put(raw, 1);
    const std::uint8_t noGlobalMask[4] = {0, 0, 0, 0};
    written = written && put(noGlobalMask, 4) && put(raw, 2);
    for (int channel = 0; written && channel < 3; ++channel) {
        std::uint8_t* p = samples.data();
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < width; ++x)
                *p++ = channel == 0 ? patternRed(x, 0) : channel == 1 ? patternGreen(y, 0) : patternBlue(x, y, 0);
        written = put(samples.data(), samples.size());
    }
    return std::fclose(f) == 0 && written;
}

std::uint64_t fileBytes(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return 0;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    return size < 0 ? 0 : std::uint64_t(size);
}

} // namespace

TEST(PickedFileSizes, RealFilesOfPagesLayersOrAProfileWithinTheLogosPixelsAreRead)
{
    testenv::ScratchFolder dir;
    const struct {
        const char* name;
        std::function<bool(const std::string&)> write;
        std::uint64_t atLeast; // the file's size, past what one picture of it holds
    } cases[] = {
        // 226 MB
        {"six pages.tif", [](const std::string& path) { return writeTiffPages(path, kWidth, kHeight, 6); },
         std::uint64_t(6) * kWidth * kHeight * 3},
        // 340 MB
        {"eight layers.psd", [](const std::string& path) { return writeLayeredPsd(path, kWidth, kHeight, 8); },
         std::uint64_t(9) * kWidth * kHeight * 3},
        // 56 MB
        {"profile.bmp",
         [](const std::string& path) { return writeProfiledBitmap(path, kWidth, kHeight, 5500 * 1000); },
         std::uint64_t(kWidth) * kHeight * 4 + 5500 * 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        ASSERT_TRUE(c.write(path));
        EXPECT_GE(fileBytes(path), c.atLeast);
        ImageRecord record;
        imagefile::FileFacts facts;
        const imagefile::LoadResult read = imagefile::loadPicked(path, record, facts, kLogoLikeBound);
        EXPECT_EQ(read, imagefile::LoadResult::Loaded);
        if (read == imagefile::LoadResult::Loaded)
            expectPattern(record, kWidth, kHeight, 0);
        std::remove(path.c_str());
    }
}
