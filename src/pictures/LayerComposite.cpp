/*
 * Draws a yarn picture combined with its painted layer into a rectangle of a destination picture,
 * either by picking one source pixel per destination pixel or by box-averaging. `Box` maps each
 * destination position to a source range, and both averaging paths divide each box's channel sums
 * by its pixel count with rounding. Every public entry point checks depths and sizes, clips the
 * rectangle to the destination, and measures positions from the unclipped rectangle's corner, so a
 * partly off-screen rectangle still samples the right source pixels.
 */
#include "pictures/LayerComposite.h"

#include "pictures/Imaging.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace imaging {

namespace {

bool Usable(const ImageRecord& r, int bits) { return r.allocated && r.bitsPerPixel == bits; }

bool Transparent(const ImageRecord& mask, std::int64_t x, std::int64_t y)
{
    // A set mask bit means transparent (the yarn shows through).
    return ((mask.row(y)[x >> 3] >> (7 - (x & 7))) & 1) != 0;
}

const std::uint8_t* CompositePixel(const ImageRecord& yarn, const ImageRecord& layer, const ImageRecord& mask,
                                   std::int64_t x, std::int64_t y)
{
    // Each pixel is 3 bytes, so column x starts at byte 3 * x of whichever row the mask chose.
    return (Transparent(mask, x, y) ? yarn.row(y) : layer.row(y)) + 3 * x;
}

// The source range [first, last) of destination position i.
void Box(std::int64_t i, std::int64_t size, std::int64_t source, std::int64_t& first, std::int64_t& last)
{
    // Example with source 10 and size 4: positions 0 to 3 get [0,2), [2,5), [5,7), [7,10). With
    // source 2 and size 4, the `first + 1` floor gives [0,1), [0,1), [1,2), [1,2), so stretching
    // repeats pixels and no box is empty.
    first = i * source / size;
    last = std::max((i + 1) * source / size, first + 1);
}

// The composite shrunk (or stretched) by box average into the destination
// rectangle without making it at full size first: the sums of each
// destination row's boxes gather source row by source row, so that a
// rectangle no larger than the yarn reads every source pixel once.
void ComposeAveraged(ImageRecord& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                     const ImageRecord& yarn, const ImageRecord& layer, const ImageRecord& mask)
{
    // The sums are 64-bit so that x + width cannot overflow; the clipped range [x0, x1) may start
    // past x when x is negative.
    const std::int64_t x0 = std::max<std::int64_t>(x, 0), x1 = std::min<std::int64_t>(std::int64_t{x} + width, dest.width);
    const std::int64_t y0 = std::max<std::int64_t>(y, 0), y1 = std::min<std::int64_t>(std::int64_t{y} + height, dest.height);
    if (x0 >= x1 || y0 >= y1)
        return;
    const auto columns = static_cast<std::size_t>(x1 - x0);
    // Column boxes do not depend on the row, so they are worked out once and reused for every
    // destination row.
    std::vector<std::int64_t> lefts(columns), rights(columns);
    for (std::size_t k = 0; k < columns; ++k)
        Box(x0 + static_cast<std::int64_t>(k) - x, width, yarn.width, lefts[k], rights[k]);
    std::vector<std::int64_t> sums(3 * columns);
    for (std::int64_t dy = y0; dy < y1; ++dy) {
        std::int64_t top, bottom;
        Box(dy - y, height, yarn.height, top, bottom);
        // Each destination row starts from zero sums, because the row boxes of neighbouring
        // destination rows share no source rows when shrinking.
        std::fill(sums.begin(), sums.end(), 0);
        for (std::int64_t sy = top; sy < bottom; ++sy) {
            const std::uint8_t* yarnRow = yarn.row(sy);
            const std::uint8_t* layerRow = layer.row(sy);
            const std::uint8_t* maskRow = mask.row(sy);
            for (std::size_t k = 0; k < columns; ++k) {
                std::int64_t* sum = &sums[3 * k];
                for (std::int64_t sx = lefts[k]; sx < rights[k]; ++sx) {
                    const bool transparent = ((maskRow[sx >> 3] >> (7 - (sx & 7))) & 1) != 0;
                    const std::uint8_t* pixel = (transparent ? yarnRow : layerRow) + 3 * sx;
                    sum[0] += pixel[0];
                    sum[1] += pixel[1];
                    sum[2] += pixel[2];
                }
            }
        }
        std::uint8_t* out = dest.row(dy) + 3 * x0;
        for (std::size_t k = 0; k < columns; ++k) {
            // n is never 0 because Box makes every range at least one wide. Adding n / 2 rounds to
            // nearest: a sum of 5 over 2 pixels gives 3.
            const std::int64_t n = (bottom - top) * (rights[k] - lefts[k]);
            for (std::size_t c = 0; c < 3; ++c)
                out[3 * k + c] = static_cast<std::uint8_t>((sums[3 * k + c] + n / 2) / n);
        }
    }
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
            // Rows are fetched again for every pixel here; the composite path gathers whole source
            // rows instead.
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
    // The three sources must share one size so that one (sx, sy) indexes all of them.
    if (layer.width != yarn.width || layer.height != yarn.height || mask.width != yarn.width
        || mask.height != yarn.height)
        return false;
    if (average) {
        // Only the averaged path allocates (the per-column boxes and sums), so a failed allocation
        // is reported as false rather than thrown.
        try {
            ComposeAveraged(dest, x, y, width, height, yarn, layer, mask);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
    const std::int64_t x0 = std::max<std::int64_t>(x, 0), x1 = std::min<std::int64_t>(std::int64_t{x} + width, dest.width);
    const std::int64_t y0 = std::max<std::int64_t>(y, 0), y1 = std::min<std::int64_t>(std::int64_t{y} + height, dest.height);
    for (std::int64_t dy = y0; dy < y1; ++dy) {
        // Nearest source row, rounded down: with height 4 and a yarn 10 high, row 3 of the
        // rectangle reads source row 30 / 4 = 7.
        const std::int64_t sy = (dy - y) * yarn.height / height;
        for (std::int64_t dx = x0; dx < x1; ++dx) {
            const std::int64_t sx = (dx - x) * yarn.width / width;
            std::memcpy(dest.row(dy) + 3 * dx, CompositePixel(yarn, layer, mask, sx, sy), 3);
        }
    }
    return true;
}

} // namespace imaging
