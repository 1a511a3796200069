#pragma once
// Small helpers for the yarn picture tests: solid strips, pixels and their
// hue and lightness.

#include "colour/ColorConvert.h"
#include "pictures/DravinaBitmap.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace yarntest {

struct Bgr {
    std::uint8_t b, g, r;
    bool operator==(const Bgr&) const = default;
};

inline Bgr PixelAt(const TDravinaBitmap& bitmap, std::int32_t x, std::int32_t y)
{
    const std::uint8_t* p = bitmap.GetHandle()->row(y) + 3 * std::int64_t{x};
    return {p[0], p[1], p[2]};
}

inline double LightnessAt(const TDravinaBitmap& bitmap, std::int32_t x, std::int32_t y)
{
    const Bgr p = PixelAt(bitmap, x, y);
    double h, l, s;
    RGB2HLS(p.r, p.g, p.b, h, l, s);
    return l;
}

inline double HueAt(const TDravinaBitmap& bitmap, std::int32_t x, std::int32_t y)
{
    const Bgr p = PixelAt(bitmap, x, y);
    double h, l, s;
    RGB2HLS(p.r, p.g, p.b, h, l, s);
    return h;
}

// A 24-bit strip filled with one colour given as red, green, blue.
inline std::unique_ptr<TDravinaBitmap> Strip(std::int32_t width, std::int32_t height, std::uint8_t r,
                                             std::uint8_t g, std::uint8_t b)
{
    auto strip = std::make_unique<TDravinaBitmap>();
    strip->Create(width, height, 24);
    strip->FillRect(RGBColor(r, g, b), {0, 0, width, height});
    return strip;
}

// A 24-bit pixel as 0x00RRGGBB read from its bytes (blue, green, red).
inline std::uint32_t ColourAt(const TDravinaBitmap& p, std::int32_t x, std::int32_t y)
{
    const std::uint8_t* px = p.GetHandle()->row(y) + std::int64_t{x} * 3;
    return std::uint32_t{px[0]} | (std::uint32_t{px[1]} << 8) | (std::uint32_t{px[2]} << 16);
}

// Writes a 24-bit pixel given as 0x00RRGGBB into its bytes (blue, green, red).
inline void PutColour(TDravinaBitmap& p, std::int32_t x, std::int32_t y, std::uint32_t c)
{
    std::uint8_t* px = p.GetHandle()->row(y) + std::int64_t{x} * 3;
    px[0] = static_cast<std::uint8_t>(c);
    px[1] = static_cast<std::uint8_t>(c >> 8);
    px[2] = static_cast<std::uint8_t>(c >> 16);
}

// A 1-bit mask's bit: set where nothing is painted.
inline bool MaskBitAt(const TDravinaBitmap& mask, std::int32_t x, std::int32_t y)
{
    return (mask.GetHandle()->row(y)[x / 8] >> (7 - x % 8)) & 1;
}

// Clears a 1-bit mask's bit: marks the pixel as painted.
inline void ClearMaskBit(TDravinaBitmap& mask, std::int32_t x, std::int32_t y)
{
    mask.GetHandle()->row(y)[x / 8] &= static_cast<std::uint8_t>(~(0x80 >> (x % 8)));
}

// A picture of 1 or 24 bits with every byte 255: white, or a mask on which
// nothing is painted.
inline std::unique_ptr<TDravinaBitmap> WhitePicture(std::int32_t width, std::int32_t height, int bits)
{
    auto p = std::make_unique<TDravinaBitmap>();
    p->Create(width, height, bits);
    ImageRecord& r = *p->GetHandle();
    std::memset(r.pixels.get(), 255, static_cast<std::size_t>(r.byteSize()));
    return p;
}

inline constexpr Bgr kWhite{255, 255, 255};

} // namespace yarntest
