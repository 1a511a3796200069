#pragma once

// What the report benchmarks share: a busy picture to print, and the plain
// white page picture each drawing is set against.

#include "pictures/DravinaBitmap.h"
#include "reports/ReportPage.h"

#include <cstdint>

namespace reportbench {

// Fills a 24-bit picture with a pattern that changes every pixel.
inline void FillPattern(TDravinaBitmap& picture)
{
    picture.BeginRowAccess();
    for (std::int32_t y = 0; y < picture.Height; ++y) {
        std::uint8_t* row = picture.GetRow(y);
        for (std::int32_t x = 0; x < picture.Width * 3; ++x)
            row[x] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
        picture.PutRow(y);
    }
    picture.EndRowAccess();
}

// A white picture of a page of width x height (in 96 dpi units) at dpi.
inline report::Picture PlainPage(double width, double height, double dpi)
{
    return report::Picture::Blank(static_cast<std::int32_t>(width * dpi / 96.0 + 0.5),
                                  static_cast<std::int32_t>(height * dpi / 96.0 + 0.5));
}

} // namespace reportbench
