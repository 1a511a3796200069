/*
 * Converts colours between separate channel bytes, TColor, RGBQUAD, packed 24-bit and 15-bit
 * values, and hue, lightness and saturation. HLS2RGB and RGB2HLS do the real work, and every other
 * HLS function passes its channels through one of them. Each RGBQUAD is built by Quad, which puts
 * the channels in blue, green, red order with a zero reserved byte.
 */
#include "colour/ColorConvert.h"

#include <algorithm>

namespace {

// Lightness and saturation outside 0..1 would push a channel past 255.
double ClampFraction(double v)
{
    // Written as a negated comparison so that NaN, for which every comparison is false, also
    // becomes 0.
    if (!(v >= 0.0))
        return 0.0;
    return v > 1.0 ? 1.0 : v;
}

// One channel of the HLS model; the hue is brought into range by one turn at most.
double HueValue(double m1, double m2, double h)
{
    // HLS2RGB passes hue plus or minus 120, so one turn is enough for hues in 0..360: 0 + 120 +
    // 120 would not arise, but 300 + 120 = 420 becomes 60.
    if (h > 360.0)
        h -= 360.0;
    else if (h < 0.0)
        h += 360.0;
    // The channel climbs from m1 to m2 over 0..60 degrees, stays at m2 up to 180, falls back to m1
    // by 240 and stays there; at h = 30 it is halfway, m1 + (m2 - m1) / 2.
    if (h < 60.0)
        return m1 + (m2 - m1) * h / 60.0;
    if (h < 180.0)
        return m2;
    if (h < 240.0)
        return m1 + (m2 - m1) * (240.0 - h) / 60.0;
    return m1;
}

std::uint8_t Channel(double fraction)
{
    // A fraction of 1.0 gives exactly 255; the mask keeps only the low byte of the truncated
    // value.
    return static_cast<std::uint8_t>(static_cast<int>(fraction * 255.0) & 0xFF);
}

RGBQUAD Quad(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return RGBQUAD{b, g, r, 0};
}

} // namespace

void HLS2RGB(double H, double L, double S, std::uint8_t& R, std::uint8_t& G, std::uint8_t& B)
{
    L = ClampFraction(L);
    S = ClampFraction(S);
    if (S == 0.0) {
        R = G = B = Channel(L);
        return;
    }
    // m2 is the upper channel bound and m1 the lower. With L 0.5 and S 1, m2 = 1 and m1 = 0, so
    // hue 0 gives red from h 120 (m2, 255), green from h 0 (m1, 0) and blue from h -120 turned
    // into 240 (m1, 0): pure red.
    const double m2 = L <= 0.5 ? L * (1.0 + S) : L + S - L * S;
    const double m1 = 2.0 * L - m2;
    R = Channel(HueValue(m1, m2, H + 120.0));
    G = Channel(HueValue(m1, m2, H));
    B = Channel(HueValue(m1, m2, H - 120.0));
}

void RGB2HLS(std::uint8_t R, std::uint8_t G, std::uint8_t B, double& H, double& L, double& S)
{
    const double r = R / 255.0;
    const double g = G / 255.0;
    const double b = B / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    L = (max + min) / 2.0;
    // All three channels equal, so d below would be zero; a grey gets no saturation and the kNoHue
    // marker.
    if (max == min) {
        S = 0.0;
        H = kNoHue;
        return;
    }
    const double d = max - min;
    S = L <= 0.5 ? d / (max + min) : d / (2.0 - max - min);
    // The hue sector follows the largest channel: for (0, 255, 0) green is the largest, (0 - 0) /
    // 1 + 2 = 2, times 60 is 120 degrees.
    if (r == max)
        H = (g - b) / d;
    else if (g == max)
        H = (b - r) / d + 2.0;
    else
        H = (r - g) / d + 4.0;
    H *= 60.0;
    // Only the red sector can go negative: (255, 0, 128) gives (0 - 0.502) x 60, about -30, turned
    // into about 330.
    if (H < 0.0)
        H += 360.0;
}

TColor RGB2TColor(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return RGBColor(r, g, b);
}

void TColor2RGB(TColor c, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b)
{
    r = GetRValue(c);
    g = GetGValue(c);
    b = GetBValue(c);
}

TColor HLS2TColor(double H, double L, double S)
{
    std::uint8_t r, g, b;
    HLS2RGB(H, L, S, r, g, b);
    return RGB2TColor(r, g, b);
}

void TColor2HLS(TColor c, double& H, double& L, double& S)
{
    RGB2HLS(GetRValue(c), GetGValue(c), GetBValue(c), H, L, S);
}

RGBQUAD HLS2RGBQUAD(double H, double L, double S)
{
    std::uint8_t r, g, b;
    HLS2RGB(H, L, S, r, g, b);
    return Quad(r, g, b);
}

void RGBQUAD2HLS(const RGBQUAD& q, double& H, double& L, double& S)
{
    RGB2HLS(q.rgbRed, q.rgbGreen, q.rgbBlue, H, L, S);
}

RGBQUAD TColorToRGB(TColor c)
{
    return Quad(GetRValue(c), GetGValue(c), GetBValue(c));
}

TColor RGBToTColor(const RGBQUAD& q)
{
    return RGB2TColor(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

RGBQUAD Color24ToRGB(std::uint32_t value)
{
    // The uint8 casts drop every bit above the one wanted, so the top byte of value is ignored.
    return Quad(std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value));
}

std::uint32_t RGBToColor24(const RGBQUAD& q)
{
    return (std::uint32_t(q.rgbRed) << 16) | (std::uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
}

RGBQUAD Color15ToRGB(std::uint16_t value)
{
    // Repeating the top bits in the low ones makes 31 widen to 255 and 0 to 0, so the 5-bit range
    // spans the full byte.
    auto widen = [](unsigned v) { return std::uint8_t((v << 3) | (v >> 2)); };
    return Quad(widen((value >> 10) & 0x1F), widen((value >> 5) & 0x1F), widen(value & 0x1F));
}

std::uint16_t RGBToColor15(const RGBQUAD& q)
{
    // Each channel keeps its top five bits: red bits 7-3 move to bits 14-10 and green's to bits
    // 9-5, and bit 15 stays 0.
    return std::uint16_t(((q.rgbRed & 0xF8) << 7) | ((q.rgbGreen & 0xF8) << 2) | (q.rgbBlue >> 3));
}

TColor TColorToBW(TColor c)
{
    const int sum = GetRValue(c) + GetGValue(c) + GetBValue(c);
    // Mid grey (128, 128, 128) sums to exactly 384, so it gets black.
    return sum < 384 ? clWhite : clBlack;
}
