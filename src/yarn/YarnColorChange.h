#pragma once
// Recolouring a designed yarn's picture block as a whole: the block is 100
// rows of 24-bit pixels (blue, green, red), white (255, 255, 255) being the
// background around the yarn that averages and shifts pass over.

#include <cstddef>
#include <cstdint>
#include <vector>

// The average of a block's non-white pixels, each channel its sum divided by
// the count (integer division). A block without a non-white pixel averages
// to white.
struct YarnAverage {
    std::int32_t Red = 255;
    std::int32_t Green = 255;
    std::int32_t Blue = 255;
    std::int64_t Count = 0; // the non-white pixels counted
};

// True for a block the colour change can work on: a positive multiple of
// 300 bytes (100 rows of whole pixels).
bool IsYarnPictureBlock(std::int64_t size);

YarnAverage AverageYarnPixels(const std::uint8_t* pixels, std::int64_t size);
// The average as a colour value with red in the low byte; white for a block
// that has no non-white pixel or is not a whole picture.
std::int32_t AverageYarnColor(const std::uint8_t* pixels, std::int32_t size);

// Every pixel of `source` that is not white becomes (red - dR, green - dG,
// blue - dB) in `result`, each clamped to 0..255; white pixels are not
// written. A shifted pixel that would come out white is stored as
// (254, 254, 254): white stays reserved for the background, so the pixel
// still counts as yarn in every later average and shift. Both blocks are
// `size` bytes.
void ShiftYarnColors(const std::uint8_t* source, std::uint8_t* result, std::int64_t size, std::int32_t dR,
                     std::int32_t dG, std::int32_t dB);
