/*
 * Checks the colour conversions: HLS to RGB and back, and between TColor values, RGBQUAD structs,
 * the packed 24-bit and 15-bit forms and a black-or-white pick. Hue is in degrees, and lightness
 * and saturation run from 0 to 1. Channels are cut toward zero, not rounded, on the way to RGB.
 * Each table row carries a name that is streamed into any failing expectation.
 */
#include "colour/ColorConvert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

struct HlsToRgbCase {
    const char* name;
    double h, l, s;
    int r, g, b;
};

TEST(ColorConvert, HLS2RGB)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // In the light side row the two model levels are 0.75 + 0.5 - 0.75 x 0.5 = 0.875 and 2 x 0.75
    // - 0.875 = 0.625, which scale to 223.1 and 159.4 and are cut to 223 and 159. The grey row
    // gives 0.25 x 255 = 63.75, and NaN saturation gives 0.5 x 255 = 127.5, cut to 63 and 127.
    const HlsToRgbCase cases[] = {
        {"red", 0, 0.5, 1, 255, 0, 0},
        {"green", 120, 0.5, 1, 0, 255, 0},
        {"blue", 240, 0.5, 1, 0, 0, 255},
        {"yellow", 60, 0.5, 1, 255, 255, 0},
        {"hue 360 is hue 0", 360, 0.5, 1, 255, 0, 0},
        {"negative hue turns once", -120, 0.5, 1, 0, 0, 255},
        {"grey ignores the hue, cut toward zero", 999, 0.25, 0, 63, 63, 63},
        {"black", 999, 0, 0, 0, 0, 0},
        {"white", 0, 1, 0.7, 255, 255, 255},
        {"light side of the model", 300, 0.75, 0.5, 223, 159, 223},
        // Lightness and saturation outside 0..1 are held at the range's ends
        // instead of wrapping a channel past 255.
        {"lightness above 1", 0, 1.5, 1, 255, 255, 255},
        {"lightness below 0", 0, -0.5, 1, 0, 0, 0},
        {"saturation above 1", 0, 0.5, 3, 255, 0, 0},
        {"saturation below 0", 0, 0.5, -1, 127, 127, 127},
        {"NaN lightness", 0, nan, 1, 0, 0, 0},
        {"NaN saturation", 0, 0.5, nan, 127, 127, 127},
    };
    for (const HlsToRgbCase& c : cases) {
        // Outputs start at 1, a value no case expects, so an output left unwritten fails.
        std::uint8_t r = 1, g = 1, b = 1;
        HLS2RGB(c.h, c.l, c.s, r, g, b);
        EXPECT_EQ(r, c.r) << c.name;
        EXPECT_EQ(g, c.g) << c.name;
        EXPECT_EQ(b, c.b) << c.name;
    }
}

struct RgbToHlsCase {
    const char* name;
    int r, g, b;
    double h, l, s;
};

TEST(ColorConvert, RGB2HLS)
{
    // For light pink, lightness is (255 + 128) / 510, about 0.75, and saturation on the light side
    // is 127 / (510 - 255 - 128) = 1.
    const RgbToHlsCase cases[] = {
        {"black has no hue", 0, 0, 0, kNoHue, 0, 0},
        {"white has no hue", 255, 255, 255, kNoHue, 1, 0},
        {"grey has no hue", 128, 128, 128, kNoHue, 128 / 255.0, 0},
        {"red", 255, 0, 0, 0, 0.5, 1},
        {"magenta", 255, 0, 255, 300, 0.5, 1},
        {"yellow: red wins the tie", 255, 255, 0, 60, 0.5, 1},
        {"cyan: green wins the tie", 0, 255, 255, 180, 0.5, 1},
        {"light pink", 255, 128, 128, 0, (255 + 128) / 510.0, 1},
    };
    for (const RgbToHlsCase& c : cases) {
        double h = -1, l = -1, s = -1;
        RGB2HLS(c.r, c.g, c.b, h, l, s);
        EXPECT_DOUBLE_EQ(h, c.h) << c.name;
        EXPECT_DOUBLE_EQ(l, c.l) << c.name;
        EXPECT_DOUBLE_EQ(s, c.s) << c.name;
    }
    // A red-magenta lies just below a full turn, never at a negative hue.
    double h, l, s;
    RGB2HLS(255, 0, 128, h, l, s);
    EXPECT_GT(h, 300);
    EXPECT_LT(h, 360);
}

// Each channel is cut toward zero on the way back, so a colour comes back
// within one step of itself, and every hue and lightness stays in range.
TEST(ColorConvert, HlsRoundTripStaysWithinOneStep)
{
    // Each step divides 255, so every loop visits both 0 and 255, giving a grid of 18 x 16 x 52
    // colours.
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 17)
            for (int b = 0; b < 256; b += 5) {
                double h, l, s;
                RGB2HLS(r, g, b, h, l, s);
                // Greys report kNoHue instead of an angle, and HLS2RGBQUAD must take that value
                // back and still land within one step.
                ASSERT_TRUE(h == kNoHue || (h >= 0 && h < 360)) << r << "," << g << "," << b;
                ASSERT_TRUE(l >= 0 && l <= 1 && s >= 0 && s <= 1);
                const RGBQUAD q = HLS2RGBQUAD(h, l, s);
                EXPECT_LE(std::abs(q.rgbRed - r), 1) << r << "," << g << "," << b;
                EXPECT_LE(std::abs(q.rgbGreen - g), 1) << r << "," << g << "," << b;
                EXPECT_LE(std::abs(q.rgbBlue - b), 1) << r << "," << g << "," << b;
                EXPECT_EQ(q.rgbReserved, 0);
            }
}

TEST(ColorConvert, TColorAndRgbquadLayouts)
{
    // TColor keeps red in its low byte and blue in bits 16-23, while RGBQUAD stores blue first, so
    // the two layouts put red and blue at opposite ends.
    const TColor c = RGB2TColor(1, 2, 3);
    EXPECT_EQ(c, 3u * 65536 + 2 * 256 + 1);
    const RGBQUAD q = TColorToRGB(c);
    EXPECT_EQ(q, (RGBQUAD{3, 2, 1, 0}));
    std::uint32_t asValue = 0;
    static_assert(sizeof q == sizeof asValue);
    // Copying the struct's bytes into an integer shows the RGBQUAD byte order: blue lowest, then
    // green and red.
    std::memcpy(&asValue, &q, sizeof q);
    EXPECT_EQ(asValue, 1u * 65536 + 2 * 256 + 3);
    EXPECT_EQ(RGBToTColor(q), c);
    // The top byte of a colour value is no colour.
    EXPECT_EQ(TColorToRGB(0x01030201), (RGBQUAD{3, 2, 1, 0}));

    std::uint8_t r, g, b;
    TColor2RGB(0x00123456, r, g, b);
    EXPECT_EQ(r, 0x56);
    EXPECT_EQ(g, 0x34);
    EXPECT_EQ(b, 0x12);

    // 0xFF0000 is full blue in TColor order, and hue 240 is blue.
    EXPECT_EQ(HLS2TColor(240, 0.5, 1), 0xFF0000u);
    double h, l, s;
    TColor2HLS(0x0000FF00, h, l, s);
    EXPECT_DOUBLE_EQ(h, 120);
    // The reserved byte 9 plays no part, and the first byte is blue, so the hue is 240.
    RGBQUAD2HLS(RGBQUAD{255, 0, 0, 9}, h, l, s);
    EXPECT_DOUBLE_EQ(h, 240);
}

TEST(ColorConvert, PackedLayouts)
{
    EXPECT_EQ(Color24ToRGB(0x00112233), (RGBQUAD{0x33, 0x22, 0x11, 0}));
    EXPECT_EQ(Color24ToRGB(0xFF112233), (RGBQUAD{0x33, 0x22, 0x11, 0}));
    EXPECT_EQ(RGBToColor24(RGBQUAD{0x33, 0x22, 0x11, 0x44}), 0x00112233u);

    // Blue is in the lowest five bits and red in bits 10-14, and bit 15 is ignored, so 0x8000
    // reads as black. Each field widens as (v << 3) | (v >> 2): 31 gives 255, 1 gives 8 and 16
    // gives 132.
    const struct {
        std::uint16_t packed;
        RGBQUAD quad;
    } colour15[] = {
        {0x7FFF, {255, 255, 255, 0}},
        {0x8000, {0, 0, 0, 0}},
        {0xFFFF, {255, 255, 255, 0}},
        {0x7C00, {0, 0, 255, 0}},
        {0x03E0, {0, 255, 0, 0}},
        {0x001F, {255, 0, 0, 0}},
        {0x0421, {8, 8, 8, 0}},  // 1 widens to 8
        {0x4210, {132, 132, 132, 0}}, // 16 widens to 128 | 4
    };
    for (const auto& c : colour15) {
        EXPECT_EQ(Color15ToRGB(c.packed), c.quad) << std::hex << c.packed;
        // Going back keeps the top five bits of each channel, so the expected value is the input
        // without bit 15. For the same reason 7 in every channel packs to zero.
        EXPECT_EQ(RGBToColor15(c.quad), c.packed & 0x7FFF) << std::hex << c.packed;
    }
    EXPECT_EQ(RGBToColor15(RGBQUAD{7, 7, 7, 0}), 0);
}

TEST(ColorConvert, TColorToBW)
{
    // A channel sum of 384 or more gives black and anything less gives white. Yellow sums to 510
    // and so gives black.
    EXPECT_EQ(TColorToBW(RGB2TColor(128, 128, 128)), clBlack); // sum 384
    EXPECT_EQ(TColorToBW(RGB2TColor(127, 128, 128)), clWhite); // sum 383
    EXPECT_EQ(TColorToBW(clBlack), clWhite);
    EXPECT_EQ(TColorToBW(clWhite), clBlack);
    EXPECT_EQ(TColorToBW(RGB2TColor(255, 255, 0)), clBlack);
}

} // namespace
