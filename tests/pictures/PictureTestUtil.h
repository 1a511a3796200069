#pragma once
// Small helpers shared by the picture tests.

#include "pictures/DravinaBitmap.h"
#include "pictures/Imaging.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace testpictures {

// The stored value of a pixel: an index, a bit, or B + G*256 + R*65536.
inline std::uint32_t value(TDravinaBitmap& b, std::int32_t x, std::int32_t y)
{
    return imaging::pixelValue(*b.GetHandle(), x, y);
}

inline void setValue(TDravinaBitmap& b, std::int32_t x, std::int32_t y, std::uint32_t v)
{
    imaging::setPixelValue(*b.GetHandle(), x, y, v);
}

// Makes a baseline JPEG's frame header claim `width` x `height`.
inline void claimJpegSize(std::vector<std::uint8_t>& bytes, std::uint16_t width, std::uint16_t height)
{
    for (std::size_t i = 2; i + 9 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            bytes[i + 5] = std::uint8_t(height >> 8);
            bytes[i + 6] = std::uint8_t(height);
            bytes[i + 7] = std::uint8_t(width >> 8);
            bytes[i + 8] = std::uint8_t(width);
            return;
        }
}

// Where a JPEG's compressed data begin, after its scan header (the size
// when there is no scan).
inline std::size_t jpegScanStart(const std::vector<std::uint8_t>& bytes)
{
    for (std::size_t i = 2; i + 3 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA)
            return std::min(bytes.size(), i + 2 + (std::size_t(bytes[i + 2]) << 8 | bytes[i + 3]));
    return bytes.size();
}

// Fills every pixel with a value that depends on its position.
inline void fillPattern(TDravinaBitmap& b, std::uint32_t seed = 1)
{
    for (std::int32_t y = 0; y < b.Height; ++y)
        for (std::int32_t x = 0; x < b.Width; ++x) {
            const std::uint32_t v = (std::uint32_t(x) * 7919u + std::uint32_t(y) * 104729u + seed * 31u) * 2654435761u;
            setValue(b, x, y, b.BitsPerPixel == 1 ? (v >> 13) & 1u : b.BitsPerPixel == 8 ? (v >> 8) & 0xFFu : (v >> 8) & 0xFFFFFFu);
        }
}

// A palette whose entry i is a distinct colour: red i, green 255 - i, blue i / 2.
inline std::array<RGBQUAD, 256> rampPalette()
{
    std::array<RGBQUAD, 256> p{};
    for (int i = 0; i < 256; ++i)
        p[std::size_t(i)] = {std::uint8_t(i / 2), std::uint8_t(255 - i), std::uint8_t(i), 0};
    return p;
}

inline std::vector<std::uint8_t> pixelBytes(TDravinaBitmap& b)
{
    const ImageRecord* r = b.GetHandle();
    return {r->pixels.get(), r->pixels.get() + r->byteSize()};
}

// A Windows bitmap file made field by field: file header, 40-byte
// information header, `paletteEntries` grey palette entries (the count is
// stored), then `data` as it is: rows, or the codes of run-length data.
inline std::vector<std::uint8_t> bitmapFile(std::int32_t width, std::int32_t height, int bits, std::uint32_t compression,
                                            int paletteEntries, const std::vector<std::uint8_t>& data)
{
    // Sized for the data as well, which is copied in last (an insert that
    // grows the headers trips the optimiser's bounds warnings at -O3).
    const std::size_t headers = 54 + std::size_t(paletteEntries) * 4;
    std::vector<std::uint8_t> f(headers + data.size(), 0);
    auto put = [&f](std::size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            f[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    put(2, std::uint32_t(f.size()), 4);
    put(10, std::uint32_t(headers), 4);
    put(14, 40, 4);
    put(18, std::uint32_t(width), 4);
    put(22, std::uint32_t(height), 4);
    put(26, 1, 2);
    put(28, std::uint32_t(bits), 2);
    put(30, compression, 4);
    put(34, std::uint32_t(data.size()), 4);
    put(46, std::uint32_t(paletteEntries), 4);
    for (int i = 0; i < paletteEntries; ++i)
        for (int k = 0; k < 3; ++k)
            f[54 + std::size_t(i) * 4 + std::size_t(k)] = std::uint8_t(i * 255 / std::max(paletteEntries - 1, 1));
    std::copy(data.begin(), data.end(), f.begin() + static_cast<std::ptrdiff_t>(headers));
    return f;
}

} // namespace testpictures
