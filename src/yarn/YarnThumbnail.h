#pragma once
// The stored picture of a designed yarn drawn as a thumbnail.

#include "yarn/YarnData.h"

#include <cstdint>

class TCanvas;

// Draws 100 rows of the yarn's picture block at (left, top), `width` columns
// each: columns below the smaller of PictureWidth and 100 take the stored
// pixel, the others are white. Rows lie 100 pixels apart in the block of a
// generated yarn and PictureWidth apart in a dyed one, which therefore shows
// its first 100 columns. `height` is not used: 100 rows are always drawn. A
// pixel the block does not hold is drawn white.
void DrawYarnThumbnail(const TYarnData& yarn, TCanvas& canvas, std::int32_t width, std::int32_t height,
                       std::int32_t left, std::int32_t top);
