#pragma once
// Text glyphs whose size follows the face's, for the tests of texts set
// smaller to fit their cells: every byte half the pixel height wide (integer
// division of the whole text's width), a line two pixels higher than the
// face, the baseline four fifths of the pixel height below the top.

#include "InstalledGlyphs.h"

namespace samples {

class ScaledFace : public ITextGlyphs {
public:
    void measure(const GlyphFont& font, const std::string& utf8, std::int32_t& width, std::int32_t& height) override
    {
        width = font.pixelHeight * static_cast<std::int32_t>(utf8.size()) / 2;
        height = font.pixelHeight + 2;
    }
    GlyphMask render(const GlyphFont& font, const std::string&) override
    {
        GlyphMask m;
        m.ascent = font.pixelHeight * 4 / 5;
        return m;
    }
};
using ScaledGlyphs = Installed<ScaledFace>;

} // namespace samples
