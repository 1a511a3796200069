/*
 * Gives DrawContext its default text measure, which stays (0, 0) without a glyph source, and its
 * bitBlt, a stretchBlt to the same size.
 */
#include "pictures/DrawContext.h"

TPoint DrawContext::textExtent(const std::string& utf8) const
{
    TPoint size;
    if (ITextGlyphs* glyphs = TextGlyphs())
        glyphs->measure(font_, utf8, size.x, size.y);
    return size;
}

bool DrawContext::bitBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                         DrawContext* source, std::int32_t sourceX, std::int32_t sourceY, std::uint32_t rop)
{
    return stretchBlt(x, y, width, height, source, sourceX, sourceY, width, height, rop);
}
