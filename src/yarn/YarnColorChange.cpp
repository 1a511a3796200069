/*
 * Averages and shifts the colours of a yarn picture block stored as blue, green, red byte triples,
 * skipping white background pixels throughout. AverageYarnColor applies the whole-block check,
 * calls AverageYarnPixels and packs the result into one value.
 */
#include "yarn/YarnColorChange.h"

#include <algorithm>

namespace {

constexpr std::int64_t kBlockUnit = 300; // one column of 100 three-byte pixels

bool IsWhite(const std::uint8_t* p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }

} // namespace

bool IsYarnPictureBlock(std::int64_t size) { return size > 0 && size % kBlockUnit == 0; }

YarnAverage AverageYarnPixels(const std::uint8_t* pixels, std::int64_t size)
{
    YarnAverage average;
    // A block shorter than 3 bytes holds no pixel, so the white default is returned.
    if (!pixels || size < 3)
        return average;
    std::int64_t red = 0, green = 0, blue = 0;
    // The test i + 3 <= size stops before any trailing partial pixel.
    for (std::int64_t i = 0; i + 3 <= size; i += 3) {
        const std::uint8_t* p = pixels + i;
        if (IsWhite(p))
            continue;
        blue += p[0];
        green += p[1];
        red += p[2];
        ++average.Count;
    }
    if (average.Count > 0) {
        // Integer division truncates: sums of 510 over 4 pixels give 127.
        average.Red = static_cast<std::int32_t>(red / average.Count);
        average.Green = static_cast<std::int32_t>(green / average.Count);
        average.Blue = static_cast<std::int32_t>(blue / average.Count);
    }
    return average;
}

std::int32_t AverageYarnColor(const std::uint8_t* pixels, std::int32_t size)
{
    YarnAverage average;
    if (IsYarnPictureBlock(size))
        average = AverageYarnPixels(pixels, size);
    // Red goes in the low byte: red 10, green 20 and blue 30 give 10 + 5,120 + 1,966,080 =
    // 1,971,210.
    return average.Red + average.Green * 256 + average.Blue * 65536;
}

void ShiftYarnColors(const std::uint8_t* source, std::uint8_t* result, std::int64_t size, std::int32_t dR,
                     std::int32_t dG, std::int32_t dB)
{
    if (!source || !result)
        return;
    auto clamp = [](std::int32_t v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
    for (std::int64_t i = 0; i + 3 <= size; i += 3) {
        const std::uint8_t* s = source + i;
        if (IsWhite(s))
            continue;
        std::uint8_t* r = result + i;
        // Byte 0 is blue, so it takes dB. The bytes are promoted to int before the subtraction, so
        // a result below 0 is clamped rather than wrapped.
        r[0] = clamp(s[0] - dB);
        r[1] = clamp(s[1] - dG);
        r[2] = clamp(s[2] - dR);
        if (IsWhite(r))
            r[0] = r[1] = r[2] = 254;
    }
}
