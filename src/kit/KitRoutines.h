#pragma once
// Small free routines of the kit: a version-number packer and a byte fill of a
// rectangle of picture rows.

#include "pictures/GdiTypes.h"

#include <cstdint>

class TDravinaBitmap;

// a in bits 0-7, b in bits 8-15, c in bits 16-31.
constexpr std::uint32_t KivVersion(std::uint8_t a, std::uint8_t b, std::uint16_t c)
{
    return std::uint32_t(a) | (std::uint32_t(b) << 8) | (std::uint32_t(c) << 16);
}

// Writes value into the bytes [Left, Right) of the rows [Top, Bottom) of the
// picture; a rectangle given the wrong way round is turned first. Columns are
// byte offsets, so it is meant for 8-bit pictures (one byte per pixel). The
// rectangle is clipped to the picture's rows and row bytes; an empty
// rectangle, a null or an empty picture writes nothing.
void FillRect(TDravinaBitmap* bitmap, const TRect& r, std::uint8_t value);
