#pragma once
// Picture files of the largest sizes the program reads from outside, as real
// programs write them, made quickly: the picture is a pattern that tells
// every pixel's place (a row, a column or a page read for another, or colours
// swapped, show), written a block of rows at a time.

#include "pictures/ImageRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace testpictures {

// Pixel (x, y) of the pattern: red the column, green the row, blue the
// block of 256 x 256 that holds it; each page or layer `page` of a file
// is shifted in all three.
inline std::uint8_t patternRed(std::int32_t x, int page) { return std::uint8_t(x + 3 * page); }
inline std::uint8_t patternGreen(std::int32_t y, int page) { return std::uint8_t(y + 5 * page); }
inline std::uint8_t patternBlue(std::int32_t x, std::int32_t y, int page)
{
    return std::uint8_t((x >> 8) + 32 * (y >> 8) + 7 * page);
}

// Row y of the pattern in blue, green, red order, `alpha` after each pixel
// where it is 0 or more.
inline void patternRow(std::vector<std::uint8_t>& row, std::int32_t width, std::int32_t y, int page, int alpha = -1)
{
    const std::size_t step = alpha >= 0 ? 4 : 3;
    row.resize(std::size_t(width) * step);
    for (std::int32_t x = 0; x < width; ++x) {
        std::uint8_t* p = row.data() + std::size_t(x) * step;
        p[0] = patternBlue(x, y, page);
        p[1] = patternGreen(y, page);
        p[2] = patternRed(x, page);
        if (alpha >= 0)
            p[3] = std::uint8_t(alpha);
    }
}

// Whether a 24-bit picture is the pattern of page `page`, `width` x `height`.
inline void expectPattern(const ImageRecord& picture, std::int32_t width, std::int32_t height, int page)
{
    ASSERT_EQ(picture.width, width);
    ASSERT_EQ(picture.height, height);
    ASSERT_EQ(picture.bitsPerPixel, 24);
    std::vector<std::uint8_t> expected;
    for (std::int32_t y = 0; y < height; ++y) {
        patternRow(expected, width, y, page);
        const std::uint8_t* row = picture.row(y);
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), row)) << "row " << y;
    }
}

// Bytes in little-endian order.
inline void putLittle(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

// Writes at `path` a 32-bit bitmap of the pattern with a version 5 header
// (bit fields blue, green, red and alpha) and an embedded colour profile of
// `profileBytes` bytes after the pixels, as an editor saves a photo with
// its profile: rows bottom-up, written 64 at a time. False when the file
// cannot be written.
inline bool writeProfiledBitmap(const std::string& path, std::int32_t width, std::int32_t height,
                                std::uint32_t profileBytes)
{
    constexpr std::uint32_t kFileHeader = 14, kInfoHeader = 124;
    const std::uint64_t pixelBytes = std::uint64_t(width) * std::uint64_t(height) * 4;
    const std::uint64_t total = kFileHeader + kInfoHeader + pixelBytes + profileBytes;
    std::vector<std::uint8_t> h = {'B', 'M'};
    putLittle(h, total, 4);
    putLittle(h, 0, 4);
    putLittle(h, kFileHeader + kInfoHeader, 4);
    putLittle(h, kInfoHeader, 4);
    putLittle(h, std::uint32_t(width), 4);
    putLittle(h, std::uint32_t(height), 4);
    putLittle(h, 1, 2);
    putLittle(h, 32, 2);
    putLittle(h, 3, 4); // bit fields
    putLittle(h, pixelBytes, 4);
    putLittle(h, 2835, 4); // 72 dots an inch
    putLittle(h, 2835, 4);
    putLittle(h, 0, 4);
    putLittle(h, 0, 4);
    for (const std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
        putLittle(h, mask, 4);
    putLittle(h, 0x4D424544, 4); // 'MBED': the profile is in the file
    h.resize(h.size() + 36 + 12, 0); // end points and gamma, unused
    putLittle(h, 4, 4);              // perceptual intent
    putLittle(h, kInfoHeader + pixelBytes, 4); // the profile, from the information header
    putLittle(h, profileBytes, 4);
    putLittle(h, 0, 4);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool written = std::fwrite(h.data(), 1, h.size(), f) == h.size();
    std::vector<std::uint8_t> block, row;
    for (std::int32_t y = height - 1; written && y >= 0; --y) {
        patternRow(row, width, y, 0, 255);
        block.insert(block.end(), row.begin(), row.end());
        if (y % 64 == 0) {
            written = std::fwrite(block.data(), 1, block.size(), f) == block.size();
            block.clear();
        }
    }
    // An ICC profile's header (its size, its signature) and its tables.
    std::vector<std::uint8_t> profile(profileBytes, 0x3C);
    for (int i = 0; i < 4 && profileBytes >= 40; ++i) {
        profile[std::size_t(i)] = std::uint8_t(profileBytes >> (24 - 8 * i));
        profile[36 + std::size_t(i)] = std::uint8_t("acsp"[i]);
    }
    written = written && std::fwrite(profile.data(), 1, profile.size(), f) == profile.size();
    return std::fclose(f) == 0 && written;
}

} // namespace testpictures
