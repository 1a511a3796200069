#pragma once
// Writing runs of pixels of one row: a plain store, or a mix with what is
// there through a pen mode (R2_ code). Values are stored pixel values (an
// index, a bit, or blue-green-red packed as B + G*256 + R*65536). Spans are
// clipped to the picture.

#include "pictures/ImageRecord.h"

#include <cstdint>

// dest = f(pen, dest) bit by bit for the R2_ mode.
inline std::uint32_t mixBits(int rop2, std::uint32_t pen, std::uint32_t dest)
{
    const std::uint32_t t = static_cast<std::uint32_t>(rop2 - 1);
    std::uint32_t r = 0;
    if (t & 8) r |= pen & dest;
    if (t & 4) r |= pen & ~dest;
    if (t & 2) r |= ~pen & dest;
    if (t & 1) r |= ~pen & ~dest;
    return r;
}

void fillSpan(ImageRecord& record, std::int32_t y, std::int32_t left, std::int32_t right, std::uint32_t value);
void mixSpan(ImageRecord& record, std::int32_t y, std::int32_t left, std::int32_t right, std::uint32_t value, int rop2);
// Mixes one pixel (clipped).
void mixPixel(ImageRecord& record, std::int32_t x, std::int32_t y, std::uint32_t value, int rop2);
