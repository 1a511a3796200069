#include "lapping/PointPaper.h"

#include <cstdint>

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
    for (std::int64_t y = y0; y < dst->height; ++y) {
        const std::uint8_t* from = src->row((y - y0) % H * src->height / H);
        std::uint8_t* row = dst->row(y);
        for (std::int64_t x = x0; x < dst->width; ++x) {
            const std::int64_t sx = (x - x0) % W * src->width / W;
            row[3 * x] = from[3 * sx];
            row[3 * x + 1] = from[3 * sx + 1];
            row[3 * x + 2] = from[3 * sx + 2];
        }
    }
    return true;
}
