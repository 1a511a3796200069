#pragma once
// Pixels handed to the user-interface layer for showing: a glyph, an image
// control's picture, an image list entry. Rows run from the top; 24-bit rows
// are blue, green, red; 8-bit rows index a palette of blue, green, red,
// reserved quads; 1-bit rows have the leftmost pixel in the top bit.

#include <cstdint>
#include <vector>

namespace platform {

struct PictureView {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 24;           // 1, 8 or 24
    int bytesPerRow = 0;
    const std::uint8_t* rows = nullptr;
    const std::uint8_t* palette = nullptr; // 256 x 4 bytes for 8 bits, 2 x 4 for 1 bit; may be null
};

} // namespace platform
