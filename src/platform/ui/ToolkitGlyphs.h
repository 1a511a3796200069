#pragma once
// Text glyphs for drawing into pictures, from the toolkit's fonts.
//
// Start-up installs one instance with SetTextGlyphs. Glyphs are rendered
// without anti-aliasing and thresholded, so that text drawn into 1-bit and
// 8-bit pictures gets exact bits and palette indexes.

#include "pictures/TextGlyphs.h"

namespace platform {

class ToolkitTextGlyphs : public ITextGlyphs {
public:
    void measure(const GlyphFont& font, const std::string& utf8, std::int32_t& width, std::int32_t& height) override;
    GlyphMask render(const GlyphFont& font, const std::string& utf8) override;
};

} // namespace platform
