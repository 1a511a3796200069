#pragma once
// The repeat tile a renderer pass works on: a copy of the picture's top-left
// tile, changed pixel by pixel (multiplied by a factor or painted with a
// colour) and then copied back into the picture at every tile position. The
// picture thus holds the treated first tile everywhere, also where the
// drawing had placed random variants of it.
//
// Every factor a pixel is given applies in turn, each time cut to whole
// bytes: a pixel on an edge that two quads share is multiplied by both.
//
// The renderers address the tile by grid pixels: grid x wraps into the tile
// and is mirrored in the front view, grid y wraps and is turned upside down,
// so course 0 lies at the bottom (the mirror of the yarn drawing).

#include <cstdint>
#include <vector>

class TDravinaBitmap;

class TileEffect {
public:
    // Copies the picture's top-left width x height pixels into a new tile
    // (pixels beyond the picture's edge start black). False when the tile is
    // empty, the picture has no 24-bit pixels or no memory can be had.
    bool Create(TDravinaBitmap& picture, std::int32_t width, std::int32_t height, bool backView);

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    // The tile column and row of grid pixel (x, y).
    std::int32_t Column(std::int64_t x) const;
    std::int32_t Row(std::int64_t y) const;

    // Each byte of the pixel becomes byte x factor, cut toward zero and kept
    // within 0 to 255.
    void Multiply(std::int32_t column, std::int32_t row, double factor);
    void Paint(std::int32_t column, std::int32_t row, std::uint8_t blue, std::uint8_t green, std::uint8_t red);
    // The pixel's blue, green and red bytes.
    const std::uint8_t* Pixel(std::int32_t column, std::int32_t row) const { return &bgr_[Index(column, row)]; }

    // Whether the picture has 24-bit pixels for Create and CopyInto.
    static bool CanApplyTo(const TDravinaBitmap& picture);
    // Copies the tile into the picture at every tile position: its pixel
    // (x, y) becomes tile pixel (x mod width, y mod height). False, with the
    // picture unchanged, when the picture has no 24-bit pixels or no row
    // buffer can be had.
    bool CopyInto(TDravinaBitmap& picture) const;

private:
    std::size_t Index(std::int32_t column, std::int32_t row) const
    {
        return (static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column)) * 3;
    }

    std::vector<std::uint8_t> bgr_; // rows of width x 3 bytes
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    bool backView_ = false;
};

// A byte multiplied by a factor: cut toward zero, kept within 0 to 255.
std::uint8_t ScaledByte(std::uint8_t byte, double factor);
