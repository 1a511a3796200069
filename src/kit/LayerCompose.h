#pragma once
// The one way layers are laid over each other: C = (C AND M) OR (P AND NOT M)
// over a w x h area, where C is the picture being built (from (dx, dy)), P a
// layer picture and M its mask (both from (sx, sy)). Black mask pixels let P
// cover C, white ones keep C. Software raster operations on equal depths:
// 24-bit pictures with 1-bit masks, or 8-bit pictures with 8-bit masks (index
// 0 covers, 255 keeps).

#include "pictures/DravinaBitmap.h"

#include <cstdint>

// `scratch` is a work picture, re-created when it is smaller than the area or
// of another depth than C. Without a mask P covers the whole area. False when
// a picture cannot be made or an area lies outside a picture.
bool CombineMasked(TDravinaBitmap& c, std::int32_t dx, std::int32_t dy, std::int32_t w, std::int32_t h,
                   TDravinaBitmap* picture, TDravinaBitmap* mask, std::int32_t sx, std::int32_t sy,
                   TDravinaBitmap& scratch);
