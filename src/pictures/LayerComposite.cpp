#include "pictures/LayerComposite.h"

#include "pictures/Imaging.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace imaging {

namespace {

bool Usable(const ImageRecord& r, int bits) { return r.allocated && r.bitsPerPixel == bits; }

bool Transparent(const ImageRecord& mask, std::int64_t x, std::int64_t y)
{
    return ((mask.row(y)[x >> 3] >> (7 - (x & 7))) & 1) != 0;
}

const std::uint8_t* CompositePixel(const ImageRecord& yarn, const ImageRecord& layer, const ImageRecord& mask,
                                   std::int64_t x, std::int64_t y)
{
    return (Transparent(mask, x, y) ? yarn.row(y) : layer.row(y)) + 3 * x;
}

// The source range [first, last) of destination position i.
void Box(std::int64_t i, std::int64_t size, std::int64_t source, std::int64_t& first, std::int64_t& last)
{
    first = i * source / size;
    last = std::max((i + 1) * source / size, first + 1);
}

} // namespace

bool shrinkByAverage(ImageRecord& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                     const ImageRecord& source)
{
    if (!Usable(dest, 24) || !Usable(source, 24) || width <= 0 || height <= 0)
        return false;
    const std::int64_t x0 = std::max<std::int64_t>(x, 0), x1 = std::min<std::int64_t>(std::int64_t{x} + width, dest.width);
    const std::int64_t y0 = std::max<std::int64_t>(y, 0), y1 = std::min<std::int64_t>(std::int64_t{y} + height, dest.height);
    for (std::int64_t dy = y0; dy < y1; ++dy) {
        std::int64_t top, bottom;
        Box(dy - y, height, source.height, top, bottom);
        for (std::int64_t dx = x0; dx < x1; ++dx) {
            std::int64_t left, right;
            Box(dx - x, width, source.width, left, right);
            std::int64_t sum[3] = {0, 0, 0};
            for (std::int64_t sy = top; sy < bottom; ++sy)
                for (std::int64_t sx = left; sx < right; ++sx)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += source.row(sy)[3 * sx + c];
            const std::int64_t n = (bottom - top) * (right - left);
            for (int c = 0; c < 3; ++c)
                dest.row(dy)[3 * dx + c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return true;
}

bool composeYarnLayers(ImageRecord& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       const ImageRecord& yarn, const ImageRecord& layer, const ImageRecord& mask, bool average)
{
    if (!Usable(dest, 24) || !Usable(yarn, 24) || !Usable(layer, 24) || !Usable(mask, 1) || width <= 0 || height <= 0)
        return false;
    if (layer.width != yarn.width || layer.height != yarn.height || mask.width != yarn.width
        || mask.height != yarn.height)
        return false;
    if (average) {
        ImageRecord full;
        if (!create(full, yarn.width, yarn.height, 24, PixelFill::Uninitialised))
            return false;
        for (std::int64_t sy = 0; sy < yarn.height; ++sy)
            for (std::int64_t sx = 0; sx < yarn.width; ++sx)
                std::memcpy(full.row(sy) + 3 * sx, CompositePixel(yarn, layer, mask, sx, sy), 3);
        return shrinkByAverage(dest, x, y, width, height, full);
    }
    const std::int64_t x0 = std::max<std::int64_t>(x, 0), x1 = std::min<std::int64_t>(std::int64_t{x} + width, dest.width);
    const std::int64_t y0 = std::max<std::int64_t>(y, 0), y1 = std::min<std::int64_t>(std::int64_t{y} + height, dest.height);
    for (std::int64_t dy = y0; dy < y1; ++dy) {
        const std::int64_t sy = (dy - y) * yarn.height / height;
        for (std::int64_t dx = x0; dx < x1; ++dx) {
            const std::int64_t sx = (dx - x) * yarn.width / width;
            std::memcpy(dest.row(dy) + 3 * dx, CompositePixel(yarn, layer, mask, sx, sy), 3);
        }
    }
    return true;
}

} // namespace imaging
