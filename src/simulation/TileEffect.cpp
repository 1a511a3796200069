/*
 * Keeps a byte copy of the picture's top-left repeat tile, three bytes per pixel in blue, green,
 * red order, for renderer passes to change and then copy back. Column, Row, Multiply, Paint and
 * CopyInto index bgr_ through width_ and height_, so Create must succeed before they are used.
 */
#include "simulation/TileEffect.h"

#include "pictures/DravinaBitmap.h"
#include "simulation/Tricot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

bool TileEffect::Create(TDravinaBitmap& picture, std::int32_t width, std::int32_t height, bool backView)
{
    // Cleared first so that every false return leaves an empty tile, which CopyInto refuses.
    bgr_.clear();
    width_ = height_ = 0;
    if (width < 1 || height < 1 || !CanApplyTo(picture))
        return false;
    try {
        bgr_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!picture.BeginRowAccess()) {
        bgr_.clear();
        return false;
    }
    width_ = width;
    height_ = height;
    backView_ = backView;
    // Only the overlap with the picture is copied: a 50-pixel-wide tile on a 30-pixel-wide picture
    // copies 90 bytes per row, and columns 30 to 49 stay black from assign.
    const auto rowBytes = static_cast<std::size_t>(std::min(width, picture.Width)) * 3;
    for (std::int32_t y = 0; y < std::min(height, picture.Height); ++y)
        if (const std::uint8_t* row = picture.GetRow(y))
            std::memcpy(&bgr_[Index(0, y)], row, rowBytes);
    picture.EndRowAccess();
    return true;
}

std::int32_t TileEffect::Column(std::int64_t x) const
{
    const auto wrapped = static_cast<std::int32_t>(Tricot::FloorMod(x, width_));
    // The front view mirrors the wrapped column: with width 10, wrapped 3 becomes column 6.
    return backView_ ? wrapped : width_ - 1 - wrapped;
}

std::int32_t TileEffect::Row(std::int64_t y) const
{
    return height_ - 1 - static_cast<std::int32_t>(Tricot::FloorMod(y, height_));
}

void TileEffect::Multiply(std::int32_t column, std::int32_t row, double factor)
{
    std::uint8_t* pixel = &bgr_[Index(column, row)];
    for (int b = 0; b < 3; ++b)
        pixel[b] = ScaledByte(pixel[b], factor);
}

void TileEffect::Paint(std::int32_t column, std::int32_t row, std::uint8_t blue, std::uint8_t green, std::uint8_t red)
{
    std::uint8_t* pixel = &bgr_[Index(column, row)];
    pixel[0] = blue;
    pixel[1] = green;
    pixel[2] = red;
}

std::uint8_t ScaledByte(std::uint8_t byte, double factor)
{
    // Values of 255 or more give 255, e.g. 200 x 1.5 = 300; 100 x 0.333 = 33.3 gives 33.
    const double value = std::trunc(byte * factor);
    if (!(value > 0))
        return 0; // NaN too
    return value >= 255 ? 255 : static_cast<std::uint8_t>(value);
}

bool TileEffect::CanApplyTo(const TDravinaBitmap& picture)
{
    return picture.BitsPerPixel == 24 && picture.Width > 0 && picture.Height > 0 && picture.BytesPerRow() > 0;
}

bool TileEffect::CopyInto(TDravinaBitmap& picture) const
{
    if (bgr_.empty() || !CanApplyTo(picture) || !picture.BeginRowAccess())
        return false;
    const auto tileRow = static_cast<std::size_t>(width_) * 3;
    for (std::int32_t y = 0; y < picture.Height; ++y) {
        std::uint8_t* pixels = picture.GetRow(y);
        if (!pixels)
            continue;
        // Picture row y takes tile row y mod height with no flip; only grid addressing through Row
        // turns the tile upside down.
        const std::uint8_t* line = &bgr_[Index(0, y % height_)];
        // Whole tiles, then the clipped one at the right edge.
        for (std::int32_t x = 0; x < picture.Width; x += width_) {
            // With a 640-pixel-wide picture and a 300-pixel tile, this copies 900, 900 and then
            // 120 bytes.
            const std::size_t bytes = std::min(tileRow, static_cast<std::size_t>(picture.Width - x) * 3);
            std::memcpy(pixels + static_cast<std::size_t>(x) * 3, line, bytes);
        }
        picture.PutRow(y);
    }
    picture.EndRowAccess();
    return true;
}
