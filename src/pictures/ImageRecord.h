#pragma once
// The record behind every picture: size, depth, row length, the pixels, a
// 256-entry palette and the optional selection region. Pixels are one block of
// plain heap memory, rows from the top, each `bytesPerRow` long.
//
// The imaging operations (Imaging.h) work on records; TDravinaBitmap owns one
// and hands out its address to callers that use those operations directly.

#include "pictures/GdiTypes.h"
#include "pictures/Region.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
using PixelBlock = std::unique_ptr<std::uint8_t[], FreeDeleter>;

// How a new picture's pixels start: cleared to zero, or left as the memory
// was, for a reader that fills every byte (rows and their padding) before
// anyone looks at them and frees the picture when it cannot.
enum class PixelFill { Cleared, Uninitialised };

// A block of `size` bytes, zeroed unless asked otherwise; null when it cannot
// be had.
PixelBlock AllocatePixels(std::int64_t size, PixelFill fill = PixelFill::Cleared);

struct ImageRecord {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitsPerPixel = 0;
    std::int64_t bytesPerRow = 0;
    bool allocated = false;
    PixelBlock pixels;
    std::array<RGBQUAD, 256> palette{};
    std::unique_ptr<Region> region;  // null when the picture has none

    std::uint8_t* row(std::int64_t y) { return pixels.get() + y * bytesPerRow; }
    const std::uint8_t* row(std::int64_t y) const { return pixels.get() + y * bytesPerRow; }
    std::int64_t byteSize() const { return bytesPerRow * height; }
    TRect bounds() const { return {0, 0, width, height}; }
    bool contains(std::int64_t x, std::int64_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};
