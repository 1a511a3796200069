/*
 * Draws a 100-row thumbnail of a yarn's stored 24-bit picture onto a canvas pixel by pixel, white
 * wherever the picture holds no pixel.
 */
#include "yarn/YarnThumbnail.h"

#include "pictures/Canvas.h"

#include <algorithm>

void DrawYarnThumbnail(const TYarnData& yarn, TCanvas& canvas, std::int32_t width, std::int32_t /*height*/,
                       std::int32_t left, std::int32_t top)
{
    const std::int64_t shown = std::min<std::int64_t>(yarn.PictureWidth, 100);
    const std::int64_t stride = (yarn.Dyed ? std::int64_t{yarn.PictureWidth} : 100) * 3;
    for (std::int32_t y = 0; y < 100; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            TColor colour = clWhite;
            // The offset is computed in 64 bits, so row times stride does not overflow.
            const std::int64_t at = y * stride + std::int64_t{x} * 3;
            if (x < shown && at >= 0 && at + 3 <= static_cast<std::int64_t>(yarn.Picture.size())) {
                const std::uint8_t* p = yarn.Picture.data() + at;
                // Each stored pixel is blue, green, red, so the third byte is red.
                colour = RGBColor(p[2], p[1], p[0]);
            }
            canvas.SetPixel(left + x, top + y, colour);
        }
}
