#pragma once
// Small helpers for the yarn picture tests: solid strips, pixels and their
// hue and lightness.

#include "colour/ColorConvert.h"
#include "pictures/DravinaBitmap.h"

#include <cstdint>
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

inline constexpr Bgr kWhite{255, 255, 255};

} // namespace yarntest
