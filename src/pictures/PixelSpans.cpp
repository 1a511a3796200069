/*
 * Writes runs of pixels into one row of an ImageRecord. fillSpan stores a value, mixSpan combines
 * it with what is already there through mixBits, and mixPixel is a span one pixel wide. Each clips
 * first, so a span that lies partly or wholly off the picture is trimmed or dropped. Depths other
 * than 1, 8 and 24 bits are left as they are.
 */
#include "pictures/PixelSpans.h"

#include "pictures/Imaging.h"
#include "pictures/PixelLayout.h"

#include <algorithm>
#include <cstring>

namespace {

// Trims the half-open span [left, right) to the row. It returns false for an unallocated record, a
// row outside the picture, or a span left empty; for example, left -5 and right 3 on a width of 2
// become 0..2.
bool clip(const ImageRecord& record, std::int32_t y, std::int32_t& left, std::int32_t& right)
{
    if (!record.allocated || y < 0 || y >= record.height)
        return false;
    left = std::max(left, 0);
    right = std::min(right, record.width);
    return left < right;
}

} // namespace

void fillSpan(ImageRecord& record, std::int32_t y, std::int32_t left, std::int32_t right, std::uint32_t value)
{
    if (!clip(record, y, left, right))
        return;
    std::uint8_t* row = record.row(y);
    switch (record.bitsPerPixel) {
    case 8:
        // At 8 bits each pixel is one byte, so only the low byte of the value is stored.
        std::memset(row + left, static_cast<int>(value & 0xFF), static_cast<std::size_t>(right - left));
        break;
    case 24: {
        // The value packs blue lowest: 0x102030 gives blue 0x30, green 0x20 and red 0x10.
        const std::uint8_t b = std::uint8_t(value), g = std::uint8_t(value >> 8), r = std::uint8_t(value >> 16);
        std::uint8_t* p = row + std::int64_t(left) * 3;
        for (std::int32_t x = left; x < right; ++x, p += 3) {
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
        break;
    }
    case 1:
        for (std::int32_t x = left; x < right; ++x)
            PutBit(row, x, value & 1u);
        break;
    default:
        break;
    }
}

void mixSpan(ImageRecord& record, std::int32_t y, std::int32_t left, std::int32_t right, std::uint32_t value, int rop2)
{
    // A copy needs no read of the destination, so it takes fillSpan's plain store, which clips for
    // itself.
    if (rop2 == R2_COPYPEN) {
        fillSpan(record, y, left, right, value);
        return;
    }
    if (rop2 == R2_NOP || !clip(record, y, left, right))
        return;
    std::uint8_t* row = record.row(y);
    switch (record.bitsPerPixel) {
    case 8:
        for (std::int32_t x = left; x < right; ++x)
            row[x] = static_cast<std::uint8_t>(mixBits(rop2, value, row[x]));
        break;
    case 24: {
        const std::uint8_t bytes[3] = {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16)};
        std::uint8_t* p = row + std::int64_t(left) * 3;
        for (std::int32_t x = left; x < right; ++x)
            for (int c = 0; c < 3; ++c, ++p)
                *p = static_cast<std::uint8_t>(mixBits(rop2, bytes[c], *p));
        break;
    }
    case 1:
        for (std::int32_t x = left; x < right; ++x) {
            const int shift = 7 - (x & 7);
            const std::uint32_t d = (row[x >> 3] >> shift) & 1u;
            // The result is masked to one bit so that only this pixel's bit is replaced in the
            // shared byte.
            const std::uint32_t r = mixBits(rop2, value & 1u, d) & 1u;
            row[x >> 3] = static_cast<std::uint8_t>((row[x >> 3] & ~(1u << shift)) | (r << shift));
        }
        break;
    default:
        break;
    }
}

void mixPixel(ImageRecord& record, std::int32_t x, std::int32_t y, std::uint32_t value, int rop2)
{
    // A span from x to x + 1 lets clipping drop a pixel that lies off the picture.
    mixSpan(record, y, x, x + 1, value, rop2);
}
