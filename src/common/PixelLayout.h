#pragma once
// Sizes of picture rows. Every size that can pass 32 bits is computed in 64.

#include <cstdint>

// The stored length of one row: the packed length rounded up to 4 bytes.
inline std::int64_t BytesPerRowFor(std::int64_t width, int bitsPerPixel)
{
    const std::int64_t packed = (width * bitsPerPixel + 7) / 8;
    return (packed + 3) & ~std::int64_t(3);
}

// Bytes that `count` pixels take at a depth of 8 bits or more.
inline std::int64_t BytesForPixels(std::int64_t count, int bitsPerPixel)
{
    return count * (bitsPerPixel / 8);
}
