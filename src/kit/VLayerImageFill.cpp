// TVLayerImage: flood fill of the current layer. The caller decides which
// pixels belong to the area (match) and what filling does (fill), both on raw
// picture rows, so one scanline fill serves colour fills, mask fills and
// selection by colour. Each step fills one horizontal run and pushes one seed
// per matching run of the rows directly above and below (4-connectivity).
//
// Both forms keep a visited set: a pixel is filled once, and the fill ends
// even when a pixel still matches after it was filled.

#include "kit/VLayerImage.h"

#include <algorithm>
#include <vector>

namespace {

bool inside(const TRect& r, TPoint p)
{
    return p.x >= r.Left && p.x < r.Right && p.y >= r.Top && p.y < r.Bottom;
}

// The limit rectangle within the picture; the whole picture without one.
TRect fillLimit(const TRect* limit, std::int32_t width, std::int32_t height)
{
    if (!limit)
        return {0, 0, width, height};
    return {std::max(limit->Left, 0), std::max(limit->Top, 0), std::min(limit->Right, width),
            std::min(limit->Bottom, height)};
}

} // namespace

void TVLayerImage::FloodFill(TPoint start, const TFillMatch& match, const TFillAction& fill, TRect& bounds,
                             const TRect* limit)
{
    bounds = {start.x, start.y, start.x, start.y};
    if (!hasPixels())
        return;
    TVBitmap visited;
    if (!visited.Create(Bitmap->Width, Bitmap->Height, 1) || !visited.Lock())
        return;
    visited.Fill(0);
    const TRect l = fillLimit(limit, Bitmap->Width, Bitmap->Height);
    if (inside(l, start))
        floodScan(start, match, fill, bounds, visited, l, true);
    visited.Unlock();
}

bool TVLayerImage::FloodFillMask(TPoint start, const TFillMatch& match, const TFillAction& fill, TRect& bounds,
                                 TVBitmap* visited, const TRect* limit)
{
    if (!visited || !hasPixels())
        return false;
    if (!visited->Create(Bitmap->Width, Bitmap->Height, 1) || !visited->Lock())
        return false;
    visited->Fill(0);
    bounds = {start.x, start.y, start.x, start.y};
    const TRect l = fillLimit(limit, Bitmap->Width, Bitmap->Height);
    if (inside(l, start))
        floodScan(start, match, fill, bounds, *visited, l, false);
    visited->Unlock();
    return true;
}

void TVLayerImage::floodScan(TPoint start, const TFillMatch& match, const TFillAction& fill, TRect& bounds,
                             TVBitmap& visited, const TRect& limit, bool writeBack)
{
    TDravinaBitmap* picture = Bitmap;
    // The bottom layer has no mask: its tests get no mask row.
    TDravinaBitmap* mask = CurrentMask;
    if (mask && !(mask->GetHandle() && mask->Width >= picture->Width && mask->Height >= picture->Height))
        mask = nullptr;
    if (!picture->BeginRowAccess(2))
        return;
    if (mask && !mask->BeginRowAccess(2))
        mask = nullptr;
    auto maskRow = [mask](std::int32_t y, int slot) { return mask ? mask->GetRow(y, slot) : nullptr; };
    auto isVisited = [&visited](std::int32_t x, std::int32_t y) {
        return (visited.ScanLine(y)[x >> 3] & (0x80 >> (x & 7))) != 0;
    };
    auto take = [&](std::uint8_t* row, std::int32_t x, std::int32_t y) {
        visited.ScanLine(y)[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
        if (fill)
            fill(row, x);
    };
    auto matches = [&](std::uint8_t* row, std::uint8_t* mrow, std::int32_t x, std::int32_t y) {
        return !isVisited(x, y) && match && match(row, mrow, x);
    };

    bounds = {start.x, start.y, start.x + 1, start.y + 1};
    std::vector<TPoint> stack{start};
    while (!stack.empty()) {
        const TPoint p = stack.back();
        stack.pop_back();
        // Another run may have reached this seed since it was pushed.
        if (isVisited(p.x, p.y))
            continue;
        const std::int32_t y = p.y;
        std::uint8_t* row = picture->GetRow(y, 0);
        std::uint8_t* mrow = maskRow(y, 0);
        if (!row)
            continue;
        take(row, p.x, y);
        std::int32_t xr = p.x, xl = p.x;
        for (std::int32_t x = p.x + 1; x < limit.Right && matches(row, mrow, x, y); ++x)
            take(row, xr = x, y);
        for (std::int32_t x = p.x - 1; x >= limit.Left && matches(row, mrow, x, y); --x)
            take(row, xl = x, y);
        bounds.Left = std::min(bounds.Left, xl);
        bounds.Right = std::max(bounds.Right, xr + 1);
        bounds.Top = std::min(bounds.Top, y);
        bounds.Bottom = std::max(bounds.Bottom, y + 1);
        if (writeBack)
            picture->PutRow(y, 0);
        // One seed per matching run of the rows below and above, at the run's
        // last pixel within [xl, xr].
        for (const std::int32_t ny : {y + 1, y - 1}) {
            if (ny < limit.Top || ny >= limit.Bottom)
                continue;
            std::uint8_t* next = picture->GetRow(ny, 1);
            std::uint8_t* nextMask = maskRow(ny, 1);
            if (!next)
                continue;
            for (std::int32_t x = xl; x <= xr;) {
                if (!matches(next, nextMask, x, ny)) {
                    ++x;
                    continue;
                }
                while (x <= xr && matches(next, nextMask, x, ny))
                    ++x;
                stack.push_back({x - 1, ny});
            }
        }
    }
    if (mask)
        mask->EndRowAccess();
    picture->EndRowAccess();
}
