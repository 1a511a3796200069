#pragma once
// Text glyphs of a proportional face for the listing tests, with widths like
// those of the listing face at 11 pixels: "A" 7 units, a digit, "~", "<", ">"
// and a letter 6, "(" and ")" 4, a blank, "/", ":" and "," 3, every line 13
// high. A text is as wide as the sum of its characters.

#include "InstalledGlyphs.h"

namespace samples {

class ProportionalFace : public ITextGlyphs {
public:
    static constexpr std::int32_t kLineHeight = 13;
    static constexpr std::int32_t kWidthOfA = 7;
    static std::int32_t Width(char c)
    {
        switch (c) {
        case 'A': return 7;
        case '(': case ')': return 4;
        case ' ': case '/': case ':': case ',': return 3;
        default: return 6;
        }
    }
    void measure(const GlyphFont&, const std::string& utf8, std::int32_t& width, std::int32_t& height) override
    {
        width = 0;
        for (const char c : utf8)
            width += Width(c);
        height = kLineHeight;
    }
    GlyphMask render(const GlyphFont&, const std::string&) override { return {}; }
};
using ProportionalGlyphs = Installed<ProportionalFace>;

} // namespace samples
