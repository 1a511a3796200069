/*
 * Allocates a zeroed pixel block whose rows are padded to four bytes. Its address is handed out
 * only while it is locked, so Fill and ScanLine work only between Lock and Unlock.
 */
#include "pictures/VBitmap.h"

#include <cstring>

bool TVBitmap::Create(std::int32_t width, std::int32_t height, int bitsPerPixel)
{
    Free();
    if (width < 0 || height < 0 || bitsPerPixel < 1)
        return false;
    // Pixels of 8 bits and more take whole bytes; smaller ones are packed into bytes. For example,
    // 10 pixels at 1 bit take 2 bytes, padded to 4.
    std::int64_t stride = bitsPerPixel >= 8 ? std::int64_t(width) * (bitsPerPixel / 8)
                                            : (std::int64_t(width) * bitsPerPixel + 7) / 8;
    stride = (stride + 3) & ~std::int64_t(3);
    if (stride > INT32_MAX)
        return false;
    Stride = static_cast<std::int32_t>(stride);
    Width = width;
    Height = height;
    BitsPerPixel = static_cast<std::uint16_t>(bitsPerPixel);
    const std::int64_t size = stride * height;
    Memory.reset(static_cast<std::uint8_t*>(std::calloc(size > 0 ? static_cast<std::size_t>(size) : 1, 1)));
    return Memory != nullptr;
}

std::uint8_t* TVBitmap::Lock()
{
    Bits = Memory.get();
    return Bits;
}

void TVBitmap::Free()
{
    Unlock();
    Memory.reset();
}

void TVBitmap::Fill(std::uint8_t value)
{
    if (Bits)
        std::memset(Bits, value, static_cast<std::size_t>(std::int64_t(Stride) * Height));
}
