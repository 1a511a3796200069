#pragma once
// Text glyphs of a fixed pitch for the report tests: every byte of a text is
// 7 units wide and a line 13 high, so widths and wraps are worked by hand.

#include "InstalledGlyphs.h"

namespace samples {

class FixedPitch : public ITextGlyphs {
public:
    static constexpr std::int32_t kPitch = 7;
    void measure(const GlyphFont&, const std::string& utf8, std::int32_t& width, std::int32_t& height) override
    {
        width = kPitch * static_cast<std::int32_t>(utf8.size());
        height = 13;
    }
    GlyphMask render(const GlyphFont&, const std::string&) override { return {}; }
};
using FixedGlyphs = Installed<FixedPitch>;

} // namespace samples
