#pragma once
// Glyphs of text for drawing into pictures. Only the toolkit knows fonts, so
// the user-interface part of the platform layer implements this interface and
// installs the instance at start-up; the picture contexts then write the mask
// with their own colour and mixing rules, so text in an 8-bit or 1-bit picture
// gets exact palette indexes and bits.

#include <cstdint>
#include <string>
#include <vector>

// A font as text drawing asks for it.
struct GlyphFont {
    std::string face = "MS Sans Serif";
    // Character height in pixels (the em size, GDI's negative lfHeight).
    std::int32_t pixelHeight = 11;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::int32_t charset = 1;
    bool operator==(const GlyphFont&) const = default;
};

// The text's cell: `width` x `height` pixels, row 0 at the cell's top (the
// ascent above the baseline), one byte per pixel, 0 = background and
// anything else = ink. No anti-aliasing: implementations threshold.
struct GlyphMask {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t ascent = 0;
    std::vector<std::uint8_t> coverage;  // width * height bytes, rows from the top
};

class ITextGlyphs {
public:
    virtual ~ITextGlyphs() = default;
    // The width (advance of the whole text) and height (ascent + descent) of the
    // text's cell, in pixels.
    virtual void measure(const GlyphFont& font, const std::string& utf8, std::int32_t& width, std::int32_t& height) = 0;
    // Renders the text into a mask of exactly the measured cell.
    virtual GlyphMask render(const GlyphFont& font, const std::string& utf8) = 0;
};

// The program-wide instance (null until one is set; text then draws nothing
// and measures 0). The caller keeps ownership.
ITextGlyphs* TextGlyphs();
void SetTextGlyphs(ITextGlyphs* glyphs);
