#pragma once
// The yarn windows' composite of a yarn picture with its hand-painted layer,
// and the box-average shrink that thin yarns are drawn with.
//
// The layer's 1-bit mask says per pixel which picture shows: a set (white)
// bit is transparent and shows the yarn, a clear (black) bit shows the layer.
// Bit x of a mask row is bit 7 - (x mod 8) of byte x / 8.

#include "pictures/ImageRecord.h"

#include <cstdint>

namespace imaging {

// Draws the composite of yarn and layer (24 bits, the mask 1 bit, all of
// the yarn's size) into the destination rectangle (x, y, width, height),
// cut to the destination. Stretched, destination pixel (i, j) takes source
// pixel (i x W / width, j x H / height) rounded down. With `average` each
// destination pixel is the box average (as shrinkByAverage) of the composite
// at full size, as yarns thinner than 2 pixels are drawn; the composite is
// never made at full size. False when a picture is missing or of another size
// or depth, or memory fails.
bool composeYarnLayers(ImageRecord& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       const ImageRecord& yarn, const ImageRecord& layer, const ImageRecord& mask, bool average);

// Shrinks a 24-bit source into the destination rectangle (cut to the
// destination): each destination pixel is the rounded mean of the source
// pixels of its box, columns i x W / width to (i + 1) x W / width (at least
// one), rows alike. A rectangle larger than the source repeats pixels.
bool shrinkByAverage(ImageRecord& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                     const ImageRecord& source);

} // namespace imaging
