// TDravinaBitmap: transfers of rows and rectangles, fills, regions, resizing,
// flips and drawing contexts.

#include "pictures/DravinaBitmap.h"

#include "pictures/Canvas.h"
#include "pictures/Imaging.h"
#include "pictures/PictureDC.h"
#include "pictures/PixelLayout.h"

#include <algorithm>
#include <cstring>

namespace {

// The byte range of columns [left, right) in a row, by depth.
void columnBytes(int bits, std::int64_t left, std::int64_t right, std::int64_t& first, std::int64_t& count)
{
    // At 1 bit the first byte is left / 8 and the count rounds up, e.g. columns 3 to 12 give first
    // 0 and count 2; depths not listed take one byte per pixel.
    switch (bits) {
    case 24: first = left * 3; count = (right - left) * 3; break;
    case 16: first = left * 2; count = (right - left) * 2; break;
    case 1: first = left / 8; count = (right - left + 7) / 8; break;
    default: first = left; count = right - left; break;
    }
}

} // namespace

void TDravinaBitmap::GetRows(void* buffer, std::int64_t stride, bool bottomUp) const
{
    // Every row is copied, at most stride bytes each, so a stride shorter than BytesPerRow cuts
    // each row short; with bottomUp the last picture row comes first in the buffer.
    if (!record_.allocated || !buffer || stride <= 0)
        return;
    const std::size_t bytes = static_cast<std::size_t>(std::min(stride, record_.bytesPerRow));
    auto* out = static_cast<std::uint8_t*>(buffer);
    for (std::int64_t i = 0; i < record_.height; ++i) {
        const std::int64_t y = bottomUp ? record_.height - 1 - i : i;
        std::memcpy(out + i * stride, record_.row(y), bytes);
    }
}

void TDravinaBitmap::PutRows(const void* buffer, std::int64_t stride, bool bottomUp)
{
    if (!record_.allocated || !buffer || stride <= 0)
        return;
    // Buffer row i fills picture row i, or row height - 1 - i when bottomUp, with the same stride
    // limit as GetRows.
    const std::size_t bytes = static_cast<std::size_t>(std::min(stride, record_.bytesPerRow));
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    for (std::int64_t i = 0; i < record_.height; ++i) {
        const std::int64_t y = bottomUp ? record_.height - 1 - i : i;
        std::memcpy(record_.row(y), in + i * stride, bytes);
    }
}

bool TDravinaBitmap::GetRectRows(void* buffer, std::int64_t stride, const TRect& rect) const
{
    // An empty picture or null buffer reads as success with nothing copied.
    if (!record_.allocated || !buffer)
        return true;
    std::int64_t first, count;
    columnBytes(record_.bitsPerPixel, rect.Left, rect.Right, first, count);
    // Rows and bytes outside the picture are left out; the buffer still
    // advances so that every other row lands where the caller expects it.
    const std::int64_t from = std::max<std::int64_t>(first, 0);
    const std::int64_t to = std::min(first + count, record_.bytesPerRow);
    auto* out = static_cast<std::uint8_t*>(buffer);
    for (std::int64_t y = rect.Top; y < rect.Bottom; ++y, out += stride)
        if (y >= 0 && y < record_.height && from < to)
            std::memcpy(out + (from - first), record_.row(y) + from, static_cast<std::size_t>(to - from));
    return true;
}

bool TDravinaBitmap::PutRectRows(const void* buffer, std::int64_t stride, const TRect& rect)
{
    if (!record_.allocated || !buffer)
        return true;
    std::int64_t first, count;
    columnBytes(record_.bitsPerPixel, rect.Left, rect.Right, first, count);
    // The same clipping as GetRectRows, writing into the picture instead of reading.
    const std::int64_t from = std::max<std::int64_t>(first, 0);
    const std::int64_t to = std::min(first + count, record_.bytesPerRow);
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    for (std::int64_t y = rect.Top; y < rect.Bottom; ++y, in += stride)
        if (y >= 0 && y < record_.height && from < to)
            std::memcpy(record_.row(y) + from, in + (from - first), static_cast<std::size_t>(to - from));
    return true;
}

bool TDravinaBitmap::GetRectRowsPacked(void* buffer, std::int64_t stride, const TRect& rect) const
{
    // Other depths are byte-aligned already, so only 1-bit pictures need repacking.
    if (record_.bitsPerPixel != 1)
        return GetRectRows(buffer, stride, rect);
    if (!record_.allocated || !buffer)
        return true;
    auto* out = static_cast<std::uint8_t*>(buffer);
    // Each rectangle row is repacked so column Left becomes the top bit of the buffer row's first
    // byte, whatever its offset in the picture's byte; rows outside the picture leave the buffer
    // untouched.
    for (std::int64_t y = rect.Top; y < rect.Bottom; ++y, out += stride) {
        if (y < 0 || y >= record_.height)
            continue;
        const std::uint8_t* row = record_.row(y);
        // The first bit always goes, so an empty rectangle still yields one.
        std::int64_t x = rect.Left;
        std::int64_t bit = 0;
        do {
            // Bits run most significant first; columns outside the picture's width give 0.
            const bool on = x >= 0 && x < record_.width && ((row[x >> 3] >> (7 - (x & 7))) & 1u);
            const std::uint8_t mask = static_cast<std::uint8_t>(0x80u >> (bit & 7));
            // Each buffer bit is set or cleared, so earlier buffer contents survive only past the
            // last bit written.
            if (on)
                out[bit >> 3] |= mask;
            else
                out[bit >> 3] &= static_cast<std::uint8_t>(~mask);
            ++x;
            ++bit;
        } while (x < rect.Right);
    }
    return true;
}

void TDravinaBitmap::FillRect(TColor color, const TRect& rect)
{
    if (!record_.allocated)
        return;
    // The selection is swapped for a region covering just the rectangle so the fill paints only
    // there, then restored.
    std::unique_ptr<Region> saved = std::move(record_.region);
    imaging::setRectRegion(record_, RegionTransform::identity(), rect, RegionCombine::Set);
    if (record_.region)  // an empty or outside rectangle paints nothing
        imaging::fill(record_, color);
    record_.region = std::move(saved);
}

std::unique_ptr<Region> TDravinaBitmap::GetRegion(bool remove)
{
    std::unique_ptr<Region> region = imaging::getRegion(record_, RegionTransform::identity());
    // With remove, the picture's region is freed only after a copy of it was obtained.
    if (region && remove)
        imaging::freeRegion(record_);
    return region;
}

bool TDravinaBitmap::SetRegion(const Region& region, int mode)
{
    // mode is cast straight to RegionCombine, so its values follow that enumeration.
    return imaging::setRegion(record_, RegionTransform::identity(), region, static_cast<RegionCombine>(mode));
}

void TDravinaBitmap::FreeRegion()
{
    imaging::freeRegion(record_);
}

bool TDravinaBitmap::Flip()
{
    return imaging::flip(record_);
}

bool TDravinaBitmap::Mirror()
{
    return imaging::mirror(record_);
}

bool TDravinaBitmap::ResizeCanvas(std::int32_t width, std::int32_t height, TColor color)
{
    if (width < 1 || height < 1)
        return false;
    bool ok = true;
    if (!record_.allocated) {
        // A picture that was never created has no depth to give the new one.
        ok = imaging::create(record_, width, height, BitsPerPixel);
    } else if (record_.width != width || record_.height != height) {
        // The region is lifted so it clips neither the fill nor the copy of old pixels, then set
        // again on the new record.
        std::unique_ptr<Region> saved = std::move(record_.region);
        ImageRecord next;
        if (!imaging::create(next, width, height, record_.bitsPerPixel)) {
            // On failure the picture keeps its old pixels and region.
            record_.region = std::move(saved);
            return false;
        }
        next.palette = record_.palette;
        imaging::fill(next, color);
        // Old pixels keep their place from the top left, e.g. 100x50 grown to 120x40 copies 100x40
        // and leaves a 20-column strip of the fill colour.
        imaging::copyTopLeft(next, record_, std::min(width, record_.width), std::min(height, record_.height));
        if (saved)
            imaging::setRegion(next, RegionTransform::identity(), *saved, RegionCombine::Set);
        imaging::takeOver(record_, next);
    }
    // Cached sizes are refreshed on every path, including a failed create.
    Width = record_.width;
    Height = record_.height;
    if (ok)
        fireChange();
    return ok;
}

bool TDravinaBitmap::Scale(std::int32_t width, std::int32_t height, bool resample)
{
    if (width < 1 || height < 1)
        return false;
    bool ok = true;
    if (!record_.allocated)
        ok = imaging::create(record_, width, height, BitsPerPixel);
    else if (record_.width != width || record_.height != height)
        ok = imaging::resize(record_, width, height, resample);
    Width = record_.width;
    Height = record_.height;
    if (ok)
        fireChange();
    return ok;
}

DrawContext* TDravinaBitmap::GetDC()
{
    // Only one context can be out at a time; a second GetDC returns null until ReleaseDC.
    if (DCOut || !record_.allocated)
        return nullptr;
    // A canvas built on an earlier context is dropped before dc_ is replaced.
    canvas_.reset();
    dc_ = std::make_unique<PictureDC>(record_);
    DCOut = 1;
    return dc_.get();
}

void TDravinaBitmap::ReleaseDC(DrawContext* dc)
{
    // Only the current context is destroyed, but DCOut is cleared whatever pointer is passed, null
    // included.
    if (dc && dc == dc_.get()) {
        canvas_.reset();
        dc_.reset();
    }
    DCOut = 0;
}

TCanvas* TDravinaBitmap::GetCanvas()
{
    DrawContext* dc = GetDC();
    if (!dc)
        return nullptr;
    // The canvas draws through the context just taken, so while it lives that context counts as
    // the one out.
    canvas_ = std::make_unique<TCanvas>(dc);
    return canvas_.get();
}

void TDravinaBitmap::ReleaseCanvas(TCanvas* canvas)
{
    // The canvas draws through the bitmap's context: letting go of the
    // canvas lets go of that context with it.
    ReleaseDC(canvas && canvas == canvas_.get() ? dc_.get() : nullptr);
}
