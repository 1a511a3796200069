#include "pictures/DrawContext.h"

TPoint DrawContext::textExtent(const std::string& utf8) const
{
    TPoint size;
    if (ITextGlyphs* glyphs = TextGlyphs())
        glyphs->measure(font_, utf8, size.x, size.y);
    return size;
}
