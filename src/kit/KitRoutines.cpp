/*
 * Fills a rectangle of picture bytes with one value after putting the rectangle the right way
 * round and clipping it to the picture.
 */
#include "kit/KitRoutines.h"

#include "pictures/DravinaBitmap.h"

#include <algorithm>
#include <cstring>
#include <utility>

void FillRect(TDravinaBitmap* bitmap, const TRect& r, std::uint8_t value)
{
    if (!bitmap)
        return;
    ImageRecord* image = bitmap->GetHandle();
    if (!image || !image->allocated)
        return;
    // The edges are widened to 64 bits before they are swapped and clipped.
    std::int64_t left = r.Left, right = r.Right, top = r.Top, bottom = r.Bottom;
    if (bottom < top)
        std::swap(top, bottom);
    if (right < left)
        std::swap(left, right);
    left = std::max<std::int64_t>(left, 0);
    top = std::max<std::int64_t>(top, 0);
    // Right is limited to the row's bytes rather than its pixel count, because columns here are
    // byte offsets.
    right = std::min(right, image->bytesPerRow);
    bottom = std::min<std::int64_t>(bottom, image->height);
    // An empty width returns here, while an empty height just skips the loop.
    if (left >= right)
        return;
    for (std::int64_t y = top; y < bottom; ++y)
        std::memset(image->row(y) + left, value, static_cast<std::size_t>(right - left));
}
