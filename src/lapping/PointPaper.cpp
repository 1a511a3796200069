#include "lapping/PointPaper.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

struct Paper {
    std::uint8_t ground;
    std::uint8_t line;
};

// Grey levels of the paper and of its grid lines.
constexpr Paper kPapers[] = {{0, 72}, {150, 110}, {255, 200}};

} // namespace

bool DrawPointPaperTile(TDravinaBitmap& tile, int kind)
{
    const Paper paper = kPapers[kind >= kPaperBlack && kind <= kPaperWhite ? kind : kPaperBlack];
    if (!tile.Create(kPointPaperTile, kPointPaperTile, 24))
        return false;
    ImageRecord& r = *tile.GetHandle();
    for (int y = 0; y < kPointPaperTile; ++y) {
        std::uint8_t* row = r.row(y);
        for (int x = 0; x < kPointPaperTile; ++x) {
            const std::uint8_t v = x == 0 || y == 0 ? paper.line : paper.ground;
            row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = v;
        }
    }
    return true;
}

bool FillPointPaper(TDravinaBitmap& picture, const TDravinaBitmap& tile, int W, int H)
{
    ImageRecord* dst = picture.GetHandle();
    const ImageRecord* src = tile.GetHandle();
    if (!dst || !src || dst->bitsPerPixel != 24 || src->bitsPerPixel != 24 || W < 1 || H < 1)
        return false;
    // The left and top edges of the whole cells.
    const std::int64_t x0 = dst->width % W;
    const std::int64_t y0 = dst->height % H;
    const std::size_t cellBytes = static_cast<std::size_t>(W) * 3;
    const std::size_t rowBytes = static_cast<std::size_t>(dst->width - x0) * 3;
    if (rowBytes == 0)
        return true;
    // Every row of whole cells repeats one cell, and every row repeats the
    // row one cell higher: the first row of cells is stretched from the tile
    // pixel by pixel, each of its rows doubled across by copies, and every
    // other row copied from the row of that first band it repeats (which
    // stays in the processor's cache).
    const std::int64_t band = std::min<std::int64_t>(H, dst->height - y0);
    for (std::int64_t cy = 0; cy < band; ++cy) {
        const std::uint8_t* from = src->row(cy * src->height / H);
        std::uint8_t* row = dst->row(y0 + cy) + 3 * x0;
        for (std::int64_t x = 0; x < W; ++x) {
            const std::int64_t sx = x * src->width / W;
            row[3 * x] = from[3 * sx];
            row[3 * x + 1] = from[3 * sx + 1];
            row[3 * x + 2] = from[3 * sx + 2];
        }
        for (std::size_t done = cellBytes; done < rowBytes;) {
            const std::size_t n = std::min(done, rowBytes - done);
            std::memcpy(row + done, row, n);
            done += n;
        }
    }
    for (std::int64_t y = y0 + band; y < dst->height; ++y)
        std::memcpy(dst->row(y) + 3 * x0,
                    dst->row(y0 + (y - y0) % H) + 3 * x0, rowBytes);
    return true;
}
