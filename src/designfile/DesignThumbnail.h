#pragma once
// The design file's thumbnail: an 80 x 100 picture at 24 bits, 240 bytes a
// row, stored raw (24,000 bytes) right after the file version.

#include "pictures/DravinaBitmap.h"

inline constexpr std::int32_t kThumbnailWidth = 80;
inline constexpr std::int32_t kThumbnailHeight = 100;
inline constexpr std::int64_t kThumbnailBytes = 24000;

// Makes `thumbnail` 80 x 100 at 24 bits and shrinks the whole picture into it
// by dropping pixels (no blending: fabric stitches stay crisp). A picture with
// nothing in it gives a white thumbnail. False when memory fails.
bool MakeThumbnail(const TDravinaBitmap& picture, TDravinaBitmap& thumbnail);
