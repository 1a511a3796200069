#pragma once
// Pixel helpers of the yarn pictures: whether a picture is allocated at a
// depth, and the bits of a 1-bit mask row (bit 0x80 >> (x mod 8) of byte
// x / 8; set is white, transparent).

#include "pictures/DravinaBitmap.h"

#include <cstdint>

namespace yarnpixels {

inline bool Ready(const TDravinaBitmap* picture, int bits)
{
    return picture && picture->GetHandle() && picture->GetHandle()->allocated && picture->BitsPerPixel == bits;
}

inline bool MaskBit(const std::uint8_t* row, std::int32_t x) { return (row[x / 8] >> (7 - x % 8)) & 1; }

inline void SetMaskBit(std::uint8_t* row, std::int32_t x, bool set)
{
    const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
    if (set)
        row[x / 8] |= bit;
    else
        row[x / 8] = static_cast<std::uint8_t>(row[x / 8] & ~bit);
}

} // namespace yarnpixels
