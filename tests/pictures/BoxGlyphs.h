#pragma once
// Text glyphs for tests: every character is a filled box one pixel narrower
// than its advance, so drawn text has a shape that tests can predict exactly.

#include "pictures/TextGlyphs.h"

#include <string>
#include <utility>
#include <vector>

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

// Installs box glyphs that remember each text drawn and the pixel height it
// was drawn at, for the life of the object.
class RecordedBoxGlyphs final : public ITextGlyphs {
public:
    RecordedBoxGlyphs() : previous_(TextGlyphs()) { SetTextGlyphs(this); }
    ~RecordedBoxGlyphs() override { SetTextGlyphs(previous_); }
    RecordedBoxGlyphs(const RecordedBoxGlyphs&) = delete;
    RecordedBoxGlyphs& operator=(const RecordedBoxGlyphs&) = delete;
    void measure(const GlyphFont& font, const std::string& utf8, std::int32_t& width, std::int32_t& height) override
    {
        boxes_.measure(font, utf8, width, height);
    }
    GlyphMask render(const GlyphFont& font, const std::string& utf8) override
    {
        drawn.emplace_back(utf8, font.pixelHeight);
        return boxes_.render(font, utf8);
    }
    std::vector<std::pair<std::string, std::int32_t>> drawn;

private:
    BoxGlyphs boxes_;
    ITextGlyphs* previous_;
};

} // namespace testpictures
