/*
 * Checks that a rendered text mask has exactly the size that measure reported, holds only the
 * coverage values 0 and 1, and that an empty text measures zero wide yet keeps the font's height.
 */
#include "platform/ui/ToolkitGlyphs.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(ToolkitGlyphs, MasksHaveTheMeasuredCellAndNoGreys)
{
    platform::ToolkitTextGlyphs glyphs;
    GlyphFont font;
    font.face = "DejaVu Sans";
    font.pixelHeight = 13;
    std::int32_t w = 0, h = 0;
    glyphs.measure(font, "Layer 1", w, h);
    EXPECT_GT(w, 20);
    EXPECT_GE(h, 13);
    const GlyphMask mask = glyphs.render(font, "Layer 1");
    EXPECT_EQ(mask.width, w);
    EXPECT_EQ(mask.height, h);
    EXPECT_GT(mask.ascent, 0);
    ASSERT_EQ(mask.coverage.size(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    EXPECT_TRUE(std::all_of(mask.coverage.begin(), mask.coverage.end(), [](std::uint8_t c) { return c <= 1; }));
    // More than 20 set pixels shows the text was actually drawn and the mask is not blank.
    EXPECT_GT(std::count(mask.coverage.begin(), mask.coverage.end(), 1), 20);

    // An empty text still has the font's height.
    glyphs.measure(font, "", w, h);
    EXPECT_EQ(w, 0);
    EXPECT_GE(h, 13);
}

} // namespace
