/*
 * One process-wide pointer, read by TextGlyphs and replaced by SetTextGlyphs.
 */
#include "pictures/TextGlyphs.h"

namespace {
ITextGlyphs* g_glyphs = nullptr;
}

ITextGlyphs* TextGlyphs()
{
    return g_glyphs;
}

void SetTextGlyphs(ITextGlyphs* glyphs)
{
    g_glyphs = glyphs;
}
