#pragma once
// Text glyphs for tests: every character is a filled box one pixel narrower
// than its advance, so drawn text has a shape that tests can predict exactly.

#include "pictures/TextGlyphs.h"

namespace testpictures {

class BoxGlyphs final : public ITextGlyphs {
public:
    // Each character advances pixelHeight / 2 (at least 2) pixels; the cell is
    // pixelHeight high; the box leaves the last column and the top and bottom
    // rows of the cell empty.
    void measure(const GlyphFont& font, const std::string& utf8, std::int32_t& width, std::int32_t& height) override;
    GlyphMask render(const GlyphFont& font, const std::string& utf8) override;
};

// Installs BoxGlyphs for the life of the object.
class ScopedBoxGlyphs {
public:
    ScopedBoxGlyphs() : previous_(TextGlyphs()) { SetTextGlyphs(&glyphs_); }
    ~ScopedBoxGlyphs() { SetTextGlyphs(previous_); }

private:
    BoxGlyphs glyphs_;
    ITextGlyphs* previous_;
};

} // namespace testpictures
