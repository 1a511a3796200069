#include "simulation/TileEffect.h"

#include "pictures/DravinaBitmap.h"
#include "simulation/Tricot.h"

#include <cmath>
#include <new>

bool TileEffect::Create(std::int32_t width, std::int32_t height, bool backView)
{
    texels_.reset();
    width_ = height_ = 0;
    if (width < 1 || height < 1)
        return false;
    texels_.reset(new (std::nothrow) Texel[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)]);
    if (!texels_)
        return false;
    width_ = width;
    height_ = height;
    backView_ = backView;
    return true;
}

std::int32_t TileEffect::Column(std::int64_t x) const
{
    const auto wrapped = static_cast<std::int32_t>(Tricot::FloorMod(x, width_));
    return backView_ ? wrapped : width_ - 1 - wrapped;
}

std::int32_t TileEffect::Row(std::int64_t y) const
{
    return height_ - 1 - static_cast<std::int32_t>(Tricot::FloorMod(y, height_));
}

void TileEffect::Multiply(std::int32_t column, std::int32_t row, double factor)
{
    Texel& texel = texels_[Index(column, row)];
    if (texel.op != kUntouched)
        return;
    texel.op = kMultiplied;
    texel.factor = static_cast<float>(factor);
}

void TileEffect::Paint(std::int32_t column, std::int32_t row, std::uint8_t blue, std::uint8_t green, std::uint8_t red)
{
    Texel& texel = texels_[Index(column, row)];
    texel.op = kPainted;
    texel.bgr[0] = blue;
    texel.bgr[1] = green;
    texel.bgr[2] = red;
}

std::uint8_t ScaledByte(std::uint8_t byte, double factor)
{
    const double value = std::trunc(byte * factor);
    if (!(value > 0))
        return 0; // NaN too
    return value >= 255 ? 255 : static_cast<std::uint8_t>(value);
}

bool TileEffect::CanApplyTo(const TDravinaBitmap& picture)
{
    return picture.BitsPerPixel == 24 && picture.Width > 0 && picture.Height > 0 && picture.BytesPerRow() > 0;
}

bool TileEffect::ApplyTo(TDravinaBitmap& picture) const
{
    if (!texels_ || !CanApplyTo(picture) || !picture.BeginRowAccess())
        return false;
    for (std::int32_t y = 0; y < picture.Height; ++y) {
        std::uint8_t* pixels = picture.GetRow(y);
        if (!pixels)
            continue;
        const Texel* line = texels_.get() + static_cast<std::size_t>(y % height_) * static_cast<std::size_t>(width_);
        for (std::int32_t x = 0; x < picture.Width; ++x) {
            const Texel& texel = line[x % width_];
            std::uint8_t* pixel = pixels + std::size_t(x) * 3;
            if (texel.op == kMultiplied)
                for (int b = 0; b < 3; ++b)
                    pixel[b] = ScaledByte(pixel[b], texel.factor);
            else if (texel.op == kPainted)
                for (int b = 0; b < 3; ++b)
                    pixel[b] = texel.bgr[b];
        }
        picture.PutRow(y);
    }
    picture.EndRowAccess();
    return true;
}
