/*
 * Tests of TDravinaBitmap's raster copies: RasterOp, which combines a source rectangle into the
 * destination under a raster code; BlitTo, BlitFrom and Assign; and the bitBlt and stretchBlt of a
 * DrawContext taken with GetDC and given back with ReleaseDC. Each test builds pictures with
 * Create and fills them with fillPattern or setValue. It then runs one copy and checks every
 * pixel, usually against a second picture filled the same way the destination was before the copy.
 * The cases cover clipping, refusals that must leave bytes and row access untouched, conversions
 * between 1, 8 and 24 bits, ternary codes, held contexts and stretching.
 */
#include "pictures/DrawContext.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/PictureTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace testpictures;

namespace {

TEST(RasterOp, CopiesTheClippedOverlap)
{
    TDravinaBitmap src, dst;
    ASSERT_TRUE(src.Create(100, 100, 24));
    ASSERT_TRUE(dst.Create(60, 80, 24));
    fillPattern(src);
    // Asking for 100 x 100 from (10, 30) is cut to what both pictures hold. All 60 destination
    // columns have source behind them (10 + 60 = 70 <= 100), but only 70 source rows remain below
    // row 30. Destination rows 70..79 are therefore expected to stay 0.
    ASSERT_TRUE(dst.RasterOp(0, 0, 100, 100, &src, 10, 30, SRCCOPY));
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(value(dst, x, y), y < 70 ? value(src, x + 10, y + 30) : 0u) << x << "," << y;
}

// Each case must leave the destination's bytes exactly as they were. Bad origins, a zero size and
// a negative source x must return false. Mixed depths and a code outside the handled set must
// return true yet copy nothing.
TEST(RasterOp, RefusalsAndCasesThatChangeNothing)
{
    struct Case {
        const char* name;
        int destBits, sourceBits;
        std::int32_t dx, dy, w, h, sx, sy;
        std::uint32_t rop;
        bool result;
    };
    const Case cases[] = {
        {"source x at the source width", 24, 24, 0, 0, 5, 5, 20, 0, SRCCOPY, false},
        {"source y at the source height", 24, 24, 0, 0, 5, 5, 0, 20, SRCCOPY, false},
        {"dest x at the dest width", 24, 24, 20, 0, 5, 5, 0, 0, SRCCOPY, false},
        {"width 0", 24, 24, 0, 0, 0, 5, 0, 0, SRCCOPY, false},
        {"height 0", 8, 8, 0, 0, 5, 0, 0, 0, SRCCOPY, false},
        {"negative source x", 8, 8, 0, 0, 5, 5, -1, 0, SRCCOPY, false},
        {"8 bits onto 24", 24, 8, 0, 0, 5, 5, 0, 0, SRCCOPY, true},
        {"24 bits onto 8", 8, 24, 0, 0, 5, 5, 0, 0, SRCCOPY, true},
        {"1 bit onto 8", 8, 1, 0, 0, 5, 5, 0, 0, SRCCOPY, true},
        {"an unknown code", 24, 24, 0, 0, 5, 5, 0, 0, SRCINVERT, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDravinaBitmap src, dst;
        // A failed Create is reported but only skips its own case, so one broken depth does not
        // hide the others.
        const bool made = src.Create(20, 20, c.sourceBits) && dst.Create(20, 20, c.destBits);
        EXPECT_TRUE(made);
        if (!made)
            continue;
        // Source and destination get different fills, so any byte the call copied would show up
        // against `before`.
        fillPattern(src, 1);
        fillPattern(dst, 2);
        const std::vector<std::uint8_t> before = pixelBytes(dst);
        EXPECT_EQ(dst.RasterOp(c.dx, c.dy, c.w, c.h, &src, c.sx, c.sy, c.rop), c.result) << c.name;
        EXPECT_EQ(pixelBytes(dst), before) << c.name;
        // Both row-access depths must be back at zero on every path, refusals included. A path
        // that took row access and returned early would leave them raised.
        EXPECT_EQ(dst.RowAccessDepth, 0) << c.name;
        EXPECT_EQ(src.RowAccessDepth, 0) << c.name;
    }
}

// Models one byte of each of the four combining codes. Every other code, which from the test below
// means only WHITENESS, gives 255. For example, with d = 0x0F and s = 0xF0, SRCAND gives 0x00,
// SRCPAINT gives 0xFF and NOTSRCCOPY gives 0x0F.
std::uint8_t expectedByte(std::uint32_t rop, std::uint8_t d, std::uint8_t s)
{
    switch (rop) {
    case SRCCOPY: return s;
    case SRCAND: return static_cast<std::uint8_t>(d & s);
    case NOTSRCCOPY: return static_cast<std::uint8_t>(255 - s);
    case SRCPAINT: return static_cast<std::uint8_t>(d | s);
    default: return 255;
    }
}

TEST(RasterOp, FiveCodesOnEqualDepthsPixelByPixel)
{
    for (std::uint32_t rop : {SRCCOPY, SRCAND, NOTSRCCOPY, SRCPAINT, WHITENESS}) {
        for (int bits : {8, 24}) {
            SCOPED_TRACE(testing::Message() << std::hex << rop << std::dec << " " << bits << " bits");
            TDravinaBitmap src, dst, original;
            const bool made = src.Create(9, 4, bits) && dst.Create(9, 4, bits) && original.Create(9, 4, bits);
            EXPECT_TRUE(made);
            if (!made)
                continue;
            fillPattern(src, 1);
            fillPattern(dst, 2);
            fillPattern(original, 2);
            // The call copies 5 x 2 pixels from source (1, 0) to destination (2, 1). Destination
            // pixel (x, y) inside that box therefore takes source pixel (x - 1, y - 1), and every
            // pixel outside keeps the original fill.
            EXPECT_TRUE(dst.RasterOp(2, 1, 5, 2, &src, 1, 0, rop));
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 9; ++x) {
                    const bool inside = x >= 2 && x < 7 && y >= 1 && y < 3;
                    std::uint32_t expected = value(original, x, y);
                    if (inside) {
                        const std::uint32_t d = value(original, x, y), s = value(src, x - 1, y - 1);
                        expected = 0;
                        // Values are combined one byte at a time over bits / 8 bytes: one byte at
                        // 8 bits and three at 24. For example, SRCAND of d = 0x123456 and s =
                        // 0x0F0F0F gives 0x020406.
                        for (int k = 0; k < bits / 8; ++k)
                            expected |= std::uint32_t(expectedByte(rop, std::uint8_t(d >> (8 * k)), std::uint8_t(s >> (8 * k)))) << (8 * k);
                    }
                    EXPECT_EQ(value(dst, x, y), expected) << "at " << x << "," << y;
                }
        }
    }
}

// A single pixel is copied inside a 1-bit row, and its byte's other bits must survive. The whole
// row is first set to the case's destination bit, so any stray write to a neighbour shows.
TEST(RasterOp, OneBitRowsMoveBitByBit)
{
    struct Case { std::uint32_t rop; int d, s, result; };
    const Case cases[] = {
        {SRCCOPY, 0, 1, 1}, {SRCCOPY, 1, 0, 0},
        {NOTSRCCOPY, 0, 0, 1}, {NOTSRCCOPY, 1, 1, 0},
        {SRCAND, 1, 0, 0}, {SRCAND, 1, 1, 1}, {SRCAND, 0, 1, 0},
        {SRCPAINT, 0, 1, 1}, {SRCPAINT, 0, 0, 0}, {SRCPAINT, 1, 0, 1},
        {WHITENESS, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.rop << std::dec << ", " << c.d << " under " << c.s);
        TDravinaBitmap src, dst;
        const bool made = src.Create(16, 1, 1) && dst.Create(16, 1, 1);
        EXPECT_TRUE(made);
        if (!made)
            continue;
        // Only source bit 3 is set. The one-column copy reads nothing else from the source.
        setValue(src, 3, 0, std::uint32_t(c.s));
        for (int x = 0; x < 16; ++x)
            setValue(dst, x, 0, std::uint32_t(c.d));
        // One column: source bit 3 goes to destination bit 5.
        EXPECT_TRUE(dst.RasterOp(5, 0, 1, 1, &src, 3, 0, c.rop));
        // Bit 5 must hold the case's result and all other 15 bits must still hold the destination
        // bit.
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(value(dst, x, 0), std::uint32_t(x == 5 ? c.result : c.d)) << "bit " << x;
    }
}

// A 1-bit source expands to black for 0 and white for 1 before the code applies to the grey
// picture. So SRCAND keeps grey only under 1 bits (0x404040 & 0xFFFFFF), and SRCPAINT gives white
// under 1 bits and grey under 0 bits.
TEST(RasterOp, OneBitMaskOntoTrueColour)
{
    struct Case { std::uint32_t rop; std::uint32_t under0, under1; };
    const std::uint32_t grey = 0x404040;
    const Case cases[] = {
        {SRCCOPY, 0x000000, 0xFFFFFF},
        {NOTSRCCOPY, 0xFFFFFF, 0x000000},
        {SRCAND, 0x000000, grey},
        {SRCPAINT, grey, 0xFFFFFF},
        {WHITENESS, 0xFFFFFF, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.rop);
        TDravinaBitmap mask, picture;
        const bool made = mask.Create(10, 2, 1) && picture.Create(10, 2, 24);
        EXPECT_TRUE(made);
        if (!made)
            continue;
        for (int x = 0; x < 10; ++x) {
            // Row 0 sets every third column and row 1 every odd column. Each row thus mixes both
            // mask values at different byte offsets.
            setValue(mask, x, 0, x % 3 == 0);
            setValue(mask, x, 1, x % 2);
            setValue(picture, x, 0, grey);
            setValue(picture, x, 1, grey);
        }
        EXPECT_TRUE(picture.RasterOp(0, 0, 10, 2, &mask, 0, 0, c.rop));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 10; ++x)
                EXPECT_EQ(value(picture, x, y), value(mask, x, y) ? c.under1 : c.under0) << "at " << x << "," << y;
    }
}

TEST(RasterOp, WithoutASourceOnlyWhitenessWhitensTheWholePicture)
{
    for (int bits : {1, 8, 24}) {
        SCOPED_TRACE(testing::Message() << bits << " bits");
        TDravinaBitmap b;
        EXPECT_TRUE(b.Create(11, 3, bits));
        if (!b.GetHandle())
            continue;
        // Without a source, SRCCOPY is refused and pixel (0, 0) keeps its 0.
        EXPECT_FALSE(b.RasterOp(0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
        EXPECT_EQ(value(b, 0, 0), 0u);
        // WHITENESS needs no source and whitens the whole picture, even though the given 1 x 1
        // rectangle at row 50 lies outside this 11 x 3 picture.
        EXPECT_TRUE(b.RasterOp(0, 50, 1, 1, nullptr, 0, 0, WHITENESS));
        const std::uint32_t white = bits == 1 ? 1 : bits == 8 ? 255 : 0xFFFFFF;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 11; ++x)
                EXPECT_EQ(value(b, x, y), white) << "at " << x << "," << y;
        // The padding of a row is not a pixel.
        if (bits == 24) {
            // Eleven pixels of 3 bytes fill bytes 0..32, so byte 33 is past the last pixel of row
            // 0 and must stay 0.
            EXPECT_EQ(b.GetHandle()->row(0)[33], 0);
        }
    }
}

TEST(Blits, EmptyDestinationsAndTags)
{
    TDravinaBitmap src, empty;
    ASSERT_TRUE(src.Create(7, 5, 8, rampPalette().data()));
    fillPattern(src);
    src.Tag = 42;
    // A picture with no handle takes either blit as a success that does nothing. It gains no
    // handle and keeps Tag 0.
    EXPECT_TRUE(empty.BlitTo(0, 0, &src, SRCCOPY));
    EXPECT_TRUE(empty.BlitFrom(&src, 0, 0, SRCCOPY));
    EXPECT_EQ(empty.GetHandle(), nullptr);
    EXPECT_EQ(empty.Tag, 0);

    // Assign onto the empty picture copies size, depth, pixel bytes, Tag and the palette, all
    // checked below.
    ASSERT_TRUE(empty.Assign(&src));
    EXPECT_EQ(empty.Width, 7);
    EXPECT_EQ(empty.Height, 5);
    EXPECT_EQ(empty.BitsPerPixel, 8);
    EXPECT_EQ(pixelBytes(empty), pixelBytes(src));
    EXPECT_EQ(empty.Tag, 42);
    std::array<RGBQUAD, 256> palette{};
    empty.GetColors(0, 256, palette.data());
    EXPECT_EQ(palette, rampPalette());

    TDravinaBitmap dst;
    ASSERT_TRUE(dst.Create(3, 3, 8, rampPalette().data()));
    dst.Tag = 1;
    // BlitTo puts source (0, 0) at destination (1, 1), clipped to the 3 x 3 destination. The
    // destination keeps its own Tag, and (0, 0) stays 0.
    ASSERT_TRUE(dst.BlitTo(1, 1, &src, SRCCOPY));
    EXPECT_EQ(dst.Tag, 1);
    EXPECT_EQ(value(dst, 2, 2), value(src, 1, 1));
    EXPECT_EQ(value(dst, 0, 0), 0u);
    // BlitFrom reads from source (4, 2) into destination (0, 0), and the corner (2, 2) gets the
    // source's last pixel (6, 4). Unlike BlitTo, it takes the source's Tag, 42.
    ASSERT_TRUE(dst.BlitFrom(&src, 4, 2, SRCCOPY));
    EXPECT_EQ(dst.Tag, 42);
    EXPECT_EQ(value(dst, 0, 0), value(src, 4, 2));
    EXPECT_EQ(value(dst, 2, 2), value(src, 6, 4));
}

TEST(Blits, FailWhileTheSourceHasAContextOut)
{
    TDravinaBitmap src, dst;
    ASSERT_TRUE(src.Create(4, 4, 24));
    ASSERT_TRUE(dst.Create(4, 4, 24));
    src.Tag = 9;
    DrawContext* dc = src.GetDC();
    ASSERT_NE(dc, nullptr);
    // While the source's context is out, Assign, BlitFrom and BlitTo all fail and the
    // destination's Tag stays 0.
    EXPECT_FALSE(dst.Assign(&src));
    EXPECT_FALSE(dst.BlitFrom(&src, 0, 0, SRCCOPY));
    EXPECT_FALSE(dst.BlitTo(0, 0, &src, SRCCOPY));
    EXPECT_EQ(dst.Tag, 0);
    // Once the context is released, the same Assign succeeds.
    src.ReleaseDC(dc);
    EXPECT_TRUE(dst.Assign(&src));
    EXPECT_EQ(src.DCOut, 0);  // the copy gave the source's context back
}

TEST(Blits, TheSelectionRegionDoesNotClipACopyAndStays)
{
    TDravinaBitmap src, dst;
    ASSERT_TRUE(src.Create(6, 6, 24));
    ASSERT_TRUE(dst.Create(6, 6, 24));
    fillPattern(src);
    // A 2 x 2 selection region is set on the destination. The copy below must still fill all 6 x 6
    // pixels, and the region must still be there afterwards.
    ASSERT_TRUE(dst.SetRegion(Region::fromRect({0, 0, 2, 2}), 1));
    ASSERT_TRUE(dst.Assign(&src));
    EXPECT_EQ(pixelBytes(dst), pixelBytes(src));
    ASSERT_NE(dst.GetRegion(false), nullptr);
}

TEST(Blits, DepthConversionsPixelByPixel)
{
    const auto ramp = rampPalette();
    // 8 bits to 24 through the source palette.
    {
        TDravinaBitmap src, dst;
        ASSERT_TRUE(src.Create(16, 16, 8, ramp.data()));
        ASSERT_TRUE(dst.Create(16, 16, 24));
        // Every palette index 0..255 is written once, so the check covers the whole ramp. Entry i
        // is expected to be (i, 255 - i, i / 2).
        for (int i = 0; i < 256; ++i)
            setValue(src, i % 16, i / 16, std::uint32_t(i));
        ASSERT_TRUE(dst.Assign(&src));
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(dst.GetPixel(i % 16, i / 16), RGBColor(std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2))) << i;
    }
    // 24 bits to 8 by the nearest palette entry.
    {
        TDravinaBitmap src, dst;
        ASSERT_TRUE(src.Create(4, 1, 24));
        ASSERT_TRUE(dst.Create(4, 1, 8, ramp.data()));
        // The first three colours match ramp entries exactly: 100 and 101 because 100 / 2 = 101 /
        // 2 = 50, and 0 because (0, 255, 0) is entry 0. White matches no entry exactly.
        const TColor colours[] = {RGBColor(100, 155, 50), RGBColor(101, 154, 50), RGBColor(0, 255, 0), RGBColor(255, 255, 255)};
        for (int x = 0; x < 4; ++x) {
            const TColor c = colours[x];
            // The stored 24-bit value holds blue in its low byte, then green, then red.
            setValue(src, x, 0, GetBValue(c) | (GetGValue(c) << 8) | (std::uint32_t(GetRValue(c)) << 16));
        }
        ASSERT_TRUE(dst.Assign(&src));
        EXPECT_EQ(value(dst, 0, 0), 100u);
        EXPECT_EQ(value(dst, 1, 0), 101u);
        EXPECT_EQ(value(dst, 2, 0), 0u);
        // White is nearest to entry 170 (170, 85, 85): 85² + 170² + 170².
        EXPECT_EQ(value(dst, 3, 0), 170u);
    }
    // 1 bit to colour: 0 is the text colour (black), 1 the background (white);
    // wide rows go eight bits at a time unless they start inside a byte.
    for (int bits : {8, 24}) {
        for (int width : {9, 200}) {
            for (int sourceX : {0, 3}) {
                SCOPED_TRACE(testing::Message() << bits << " bits, width " << width << " from " << sourceX);
                TDravinaBitmap src, dst;
                // The source is wider by sourceX, so a row starting at sourceX still has `width`
                // columns behind it. Starting at 3 lands inside a byte, while width 200 reaches
                // the eight-at-a-time path.
                const bool made = src.Create(width + sourceX, 1, 1) && dst.Create(width, 1, bits);
                EXPECT_TRUE(made);
                if (!made)
                    continue;
                for (int x = 0; x < width + sourceX; ++x)
                    setValue(src, x, 0, (x % 3 == 0) != (x % 7 == 0));
                DrawContext* to = dst.GetDC();
                DrawContext* from = src.GetDC();
                EXPECT_TRUE(to->bitBlt(0, 0, width, 1, from, sourceX, 0, SRCCOPY));
                src.ReleaseDC(from);
                dst.ReleaseDC(to);
                std::vector<int> wrong; // the columns not in the bit's colour
                for (int x = 0; x < width; ++x)
                    if (imaging::pixelColor(*dst.GetHandle(), x, 0) != (value(src, x + sourceX, 0) ? clWhite : clBlack))
                        wrong.push_back(x);
                EXPECT_EQ(wrong, std::vector<int>{});
            }
        }
    }
    // Colour to 1 bit: the background colour (white) gives 1, all else 0.
    for (int bits : {8, 24}) {
        TDravinaBitmap src, dst;
        const bool made = src.Create(3, 1, bits) && dst.Create(3, 1, 1);
        EXPECT_TRUE(made) << bits;
        if (!made)
            continue;
        setValue(src, 0, 0, bits == 8 ? 255 : 0xFFFFFF);
        // Near-white (254 or 0xFFFFFE) must give 0, so only an exact match with white gives 1.
        setValue(src, 1, 0, bits == 8 ? 254 : 0xFFFFFE);
        setValue(src, 2, 0, 0);
        EXPECT_TRUE(dst.Assign(&src)) << bits;
        EXPECT_EQ(value(dst, 0, 0), 1u) << bits;
        EXPECT_EQ(value(dst, 1, 0), 0u) << bits;
        EXPECT_EQ(value(dst, 2, 0), 0u) << bits;
    }
}

TEST(Blits, AnyTernaryCodeCombinesBitByBit)
{
    // Codes whose result the table names for (source, destination) bytes.
    struct Case { const char* name; std::uint32_t rop; std::uint8_t (*f)(std::uint8_t s, std::uint8_t d); };
    const Case cases[] = {
        {"SRCINVERT", SRCINVERT, [](std::uint8_t s, std::uint8_t d) { return std::uint8_t(s ^ d); }},
        {"SRCERASE", SRCERASE, [](std::uint8_t s, std::uint8_t d) { return std::uint8_t(s & ~d); }},
        {"NOTSRCERASE", NOTSRCERASE, [](std::uint8_t s, std::uint8_t d) { return std::uint8_t(~(s | d)); }},
        {"MERGEPAINT", MERGEPAINT, [](std::uint8_t s, std::uint8_t d) { return std::uint8_t(~s | d); }},
        {"DSTINVERT", DSTINVERT, [](std::uint8_t, std::uint8_t d) { return std::uint8_t(~d); }},
        {"BLACKNESS", BLACKNESS, [](std::uint8_t, std::uint8_t) { return std::uint8_t(0); }},
        {"SRCAND", SRCAND, [](std::uint8_t s, std::uint8_t d) { return std::uint8_t(s & d); }},
        {"SRCPAINT", SRCPAINT, [](std::uint8_t s, std::uint8_t d) { return std::uint8_t(s | d); }},
    };
    // Wide rows are combined eight bytes at a time; their sources hold runs of
    // zeros and of ones, which leave the destination alone under OR, XOR or AND.
    for (const auto& c : cases) {
        for (int bits : {1, 8, 24}) {
            for (int width : {21, 150}) {
                SCOPED_TRACE(testing::Message() << c.name << " " << bits << " bits, width " << width);
                TDravinaBitmap src, dst, original;
                const bool made =
                    src.Create(width, 3, bits) && dst.Create(width, 3, bits) && original.Create(width, 3, bits);
                EXPECT_TRUE(made);
                if (!made)
                    continue;
                fillPattern(src, 5);
                fillPattern(dst, 6);
                fillPattern(original, 6);
                // Columns 30 up to 119 (or the width) are overwritten: zeros before 75, all ones
                // from 75. Width 21 gets no runs, while width 150 gets a run of each.
                for (int y = 0; y < 3; ++y)
                    for (int x = 30; x < std::min(width, 120); ++x)
                        setValue(src, x, y, x < 75 ? 0u : bits == 1 ? 1u : bits == 8 ? 0xFFu : 0xFFFFFFu);
                // BlitTo at (3, 1) makes destination pixel (x, y) combine with source (x - 3, y -
                // 1), cut at the destination's edge.
                EXPECT_TRUE(dst.BlitTo(3, 1, &src, c.rop));
                std::string wrong; // the first pixel combined otherwise
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < width && wrong.empty(); ++x) {
                        std::uint32_t expected = value(original, x, y);
                        if (x >= 3 && y >= 1) {
                            const std::uint32_t s = value(src, x - 3, y - 1), d = expected;
                            expected = 0;
                            // Three bytes are always combined and the result is then masked to the
                            // depth. For example, DSTINVERT on a 1-bit 0 gives 0xFFFFFF, which
                            // masks to 1.
                            for (int k = 0; k < 3; ++k)
                                expected |= std::uint32_t(c.f(std::uint8_t(s >> (8 * k)), std::uint8_t(d >> (8 * k)))) << (8 * k);
                            expected &= bits == 1 ? 1u : bits == 8 ? 0xFFu : 0xFFFFFFu;
                        }
                        if (value(dst, x, y) != expected)
                            wrong = std::to_string(x) + "," + std::to_string(y);
                    }
                EXPECT_EQ(wrong, "");
            }
        }
    }
}

} // namespace

namespace {

TEST(Blits, StretchingReplicatesAndDropsPixels)
{
    TDravinaBitmap src, big, small;
    ASSERT_TRUE(src.Create(4, 4, 8));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            setValue(src, x, y, std::uint32_t(10 * y + x));
    ASSERT_TRUE(big.Create(8, 8, 8));
    ASSERT_TRUE(small.Create(2, 2, 8));
    DrawContext* from = src.GetDC();
    DrawContext* to = big.GetDC();
    // Each source pixel becomes a 2 x 2 block, so big pixel (x, y) holds 10 * (y / 2) + x / 2.
    ASSERT_TRUE(to->stretchBlt(0, 0, 8, 8, from, 0, 0, 4, 4, SRCCOPY));
    big.ReleaseDC(to);
    to = small.GetDC();
    // Halving keeps source columns and rows 0 and 2, which gives 0, 2, 20 and 22 checked below.
    ASSERT_TRUE(to->stretchBlt(0, 0, 2, 2, from, 0, 0, 4, 4, SRCCOPY));
    small.ReleaseDC(to);
    // The source's context stays out across both stretches and is released last.
    src.ReleaseDC(from);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(value(big, x, y), std::uint32_t(10 * (y / 2) + x / 2)) << x << "," << y;
    EXPECT_EQ(value(small, 0, 0), 0u);
    EXPECT_EQ(value(small, 1, 0), 2u);
    EXPECT_EQ(value(small, 0, 1), 20u);
    EXPECT_EQ(value(small, 1, 1), 22u);
}

TEST(Blits, EnlargingFarBeyondTheSourceWidth)
{
    // The gathered row holds destination pixels at the source's depth, so it
    // must be as wide as the destination, not as the source.
    TDravinaBitmap src, wide;
    ASSERT_TRUE(src.Create(2, 1, 24));
    setValue(src, 0, 0, 0x0000FF);
    setValue(src, 1, 0, 0x00FF00);
    ASSERT_TRUE(wide.Create(200, 1, 24));
    DrawContext* from = src.GetDC();
    DrawContext* to = wide.GetDC();
    ASSERT_TRUE(to->stretchBlt(0, 0, 200, 1, from, 0, 0, 2, 1, SRCCOPY));
    wide.ReleaseDC(to);
    src.ReleaseDC(from);
    // Each source pixel covers 100 destination columns: pixel 0 fills columns 0..99 and pixel 1
    // fills columns 100..199.
    for (int x = 0; x < 200; ++x)
        ASSERT_EQ(value(wide, x, 0), x < 100 ? 0x0000FFu : 0x00FF00u) << x;
}

} // namespace

namespace {

TEST(Blits, StretchedCopiesOfTrueColourReplicateAndCombine)
{
    // A 2 x 2 picture onto 4 x 4 gives 2 x 2 blocks, with each code applied
    // to the destination bytes.
    const std::uint32_t src[2][2] = {{0x0000FF, 0x00FF00}, {0xFF0000, 0x0F0F0F}};
    const std::uint32_t dest = 0xA55A3C;  // stored blue-green-red of the fill below
    struct Case { const char* name; std::uint32_t rop; std::uint32_t (*f)(std::uint32_t s, std::uint32_t d); };
    const Case cases[] = {
        {"copy", SRCCOPY, [](std::uint32_t s, std::uint32_t) { return s; }},
        {"xor", SRCINVERT, [](std::uint32_t s, std::uint32_t d) { return s ^ d; }},
        {"and", SRCAND, [](std::uint32_t s, std::uint32_t d) { return s & d; }},
        {"or", SRCPAINT, [](std::uint32_t s, std::uint32_t d) { return s | d; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDravinaBitmap small, big;
        const bool made = small.Create(2, 2, 24) && big.Create(5, 5, 24);
        EXPECT_TRUE(made);
        if (!made)
            continue;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                setValue(small, x, y, src[y][x]);
        // The 5 x 5 picture is filled first, so the untouched row 4 and column 4 still show the
        // fill after the stretch.
        big.FillRect(RGBColor(0xA5, 0x5A, 0x3C), {0, 0, 5, 5});
        DrawContext* from = small.GetDC();
        DrawContext* to = big.GetDC();
        EXPECT_TRUE(to->stretchBlt(0, 0, 4, 4, from, 0, 0, 2, 2, c.rop));
        big.ReleaseDC(to);
        small.ReleaseDC(from);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                // Inside the 4 x 4 area, source pixel (x / 2, y / 2) is combined with the fill.
                // For example, xor at (0, 0) gives 0x0000FF ^ 0xA55A3C = 0xA55AC3.
                const std::uint32_t expected = x < 4 && y < 4 ? c.f(src[y / 2][x / 2], dest) : dest;
                EXPECT_EQ(value(big, x, y), expected) << "at " << x << "," << y;
            }
    }
}

TEST(Blits, AOneBitSourceAndedOntoTrueColourBlackensExactlyItsZeroBits)
{
    TDravinaBitmap mask, picture;
    ASSERT_TRUE(mask.Create(9, 3, 1));
    ASSERT_TRUE(picture.Create(12, 5, 24));
    fillPattern(picture, 3);
    TDravinaBitmap original;
    ASSERT_TRUE(original.Create(12, 5, 24));
    fillPattern(original, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 9; ++x)
            setValue(mask, x, y, (x + 2 * y) % 3 != 0);
    DrawContext* from = mask.GetDC();
    DrawContext* to = picture.GetDC();
    // The 9 x 3 mask lands at (2, 1), so columns 2..10 and rows 1..3 are the only pixels that can
    // change.
    ASSERT_TRUE(to->bitBlt(2, 1, 9, 3, from, 0, 0, SRCAND));
    picture.ReleaseDC(to);
    mask.ReleaseDC(from);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool under = x >= 2 && x < 11 && y >= 1 && y < 4;
            const bool zero = under && value(mask, x - 2, y - 1) == 0;
            ASSERT_EQ(value(picture, x, y), zero ? 0u : value(original, x, y)) << x << "," << y;
        }
}

} // namespace
