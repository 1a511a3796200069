/*
 * Draws each character as a box with the same fixed advance, so drawn text has sizes and pixels
 * that tests can predict; measure gives the cell size, and render fills a coverage mask of exactly
 * that size.
 */
#include "pictures/BoxGlyphs.h"

#include <algorithm>

namespace testpictures {

namespace {
// The advance is half the pixel height, but at least 2, so each cell keeps at least one filled
// column; for example, height 20 gives 10.
std::int32_t advance(const GlyphFont& font) { return std::max(2, font.pixelHeight / 2); }
}

void BoxGlyphs::measure(const GlyphFont& font, const std::string& utf8, std::int32_t& width, std::int32_t& height)
{
    width = advance(font) * static_cast<std::int32_t>(utf8.size());
    height = font.pixelHeight;
}

GlyphMask BoxGlyphs::render(const GlyphFont& font, const std::string& utf8)
{
    GlyphMask mask;
    measure(font, utf8, mask.width, mask.height);
    // For example, height 20 gives an ascent of 15.
    mask.ascent = mask.height * 3 / 4;
    mask.coverage.assign(std::size_t(mask.width) * std::size_t(mask.height), 0);
    const std::int32_t a = advance(font);
    for (std::int32_t y = 1; y + 1 < mask.height; ++y)
        for (std::int32_t x = 0; x < mask.width; ++x)
            if (x % a != a - 1)
                mask.coverage[std::size_t(y) * std::size_t(mask.width) + std::size_t(x)] = 255;
    return mask;
}

} // namespace testpictures
