#pragma once
// Sizes of picture rows. Every size that can pass 32 bits is computed in 64.

#include <cstdint>
#include <cstring>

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

// Pixel x of a 1-bit row: byte x / 8, the leftmost pixel in the top bit.
inline bool GetBit(const std::uint8_t* row, std::int64_t x)
{
    return (row[x >> 3] >> (7 - (x & 7))) & 1u;
}

inline void PutBit(std::uint8_t* row, std::int64_t x, bool on)
{
    const auto mask = static_cast<std::uint8_t>(0x80u >> (x & 7));
    if (on)
        row[x >> 3] |= mask;
    else
        row[x >> 3] &= static_cast<std::uint8_t>(~mask);
}

// When a copy covers whole rows of two pictures whose rows have no padding,
// the rows form one contiguous block and can be copied in one go (which lets
// the C library use its fastest path for large blocks).
inline bool CopyWholeRows(std::uint8_t* dest, std::int64_t destStride, const std::uint8_t* source, std::int64_t sourceStride,
                          std::int64_t width, int bitsPerPixel, std::int64_t rows)
{
    const std::int64_t packed = (width * bitsPerPixel + 7) / 8;
    if (packed != destStride || packed != sourceStride || bitsPerPixel % 8 != 0 || dest == source)
        return false;
    std::memmove(dest, source, static_cast<std::size_t>(packed * rows));
    return true;
}
