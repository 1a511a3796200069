#pragma once
// What a renderer does to one repeat tile, pixel by pixel, kept apart from the
// picture: a pixel is left alone, multiplied by a factor, or painted with a
// colour. The renderers work out the effect once for the tile and then apply
// it at every tile position of the picture, so the picture's own tiles (the
// random variants of the drawing among them) all receive the same shading
// and keep what made them differ.
//
// The renderers address the tile by grid pixels: grid x wraps into the tile
// and is mirrored in the front view, grid y wraps and is turned upside down,
// so course 0 lies at the bottom (the mirror of the yarn drawing).

#include "pictures/GdiTypes.h"

#include <cstdint>
#include <memory>

class TDravinaBitmap;

class TileEffect {
public:
    // False when the tile is empty or its memory cannot be had.
    bool Create(std::int32_t width, std::int32_t height, bool backView);

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    // The tile column and row of grid pixel (x, y).
    std::int32_t Column(std::int64_t x) const;
    std::int32_t Row(std::int64_t y) const;

    // A pixel is multiplied once, by the first factor it is given; a pixel
    // that two quads share is thus not darkened or brightened twice.
    void Multiply(std::int32_t column, std::int32_t row, double factor);
    // Paints the pixel, whatever it was given before.
    void Paint(std::int32_t column, std::int32_t row, std::uint8_t blue, std::uint8_t green, std::uint8_t red);

    // Whether the picture has 24-bit pixels for ApplyTo.
    static bool CanApplyTo(const TDravinaBitmap& picture);
    // Applies the effect to every pixel of a 24-bit picture: its pixel (x, y)
    // takes the effect of tile pixel (x mod width, y mod height). Each byte
    // of a multiplied pixel becomes byte x factor, cut to a whole number and
    // kept within 0 to 255. False, with the picture unchanged, when the
    // picture has no 24-bit pixels or no row buffer can be had.
    bool ApplyTo(TDravinaBitmap& picture) const;

private:
    enum : std::uint8_t { kUntouched, kMultiplied, kPainted };
    // Eight bytes a pixel: a tile can be as large as the picture.
    struct Texel {
        float factor = 1.0f;
        std::uint8_t op = kUntouched;
        std::uint8_t bgr[3] = {};
    };
    std::size_t Index(std::int32_t column, std::int32_t row) const
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column);
    }

    std::unique_ptr<Texel[]> texels_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    bool backView_ = false;
};

// A byte multiplied by a factor: cut toward zero, kept within 0 to 255.
std::uint8_t ScaledByte(std::uint8_t byte, double factor);
