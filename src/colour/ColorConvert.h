#pragma once
// Conversions between the colour representations the colour windows meet:
// separate red, green and blue bytes; TColor (red in the low byte); RGBQUAD
// (blue, green, red, reserved); packed 24-bit 0x00RRGGBB and 15-bit
// 0RRRRRGGGGGBBBBB values; hue, lightness and saturation (HLS).
//
// HLS: hue in degrees (0 to under 360), lightness and saturation as fractions
// 0..1. A grey has no hue: RGB2HLS gives kNoHue for it. Every function that
// makes an RGBQUAD writes its reserved byte as 0. None of them holds state.

#include "pictures/GdiTypes.h"

#include <cstdint>

inline constexpr double kNoHue = 999.0;

// Lightness and saturation outside 0..1 (NaN included) are taken as the
// nearest end of the range, so every channel lies in 0..255. A zero saturation
// ignores the hue; channels are cut toward zero (0.25 lightness gives 63).
void HLS2RGB(double H, double L, double S, std::uint8_t& R, std::uint8_t& G, std::uint8_t& B);
// On a tie for the largest channel red wins over green and green over blue.
void RGB2HLS(std::uint8_t R, std::uint8_t G, std::uint8_t B, double& H, double& L, double& S);

TColor RGB2TColor(std::uint8_t r, std::uint8_t g, std::uint8_t b);
void TColor2RGB(TColor c, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);
TColor HLS2TColor(double H, double L, double S);
void TColor2HLS(TColor c, double& H, double& L, double& S);
RGBQUAD HLS2RGBQUAD(double H, double L, double S);
void RGBQUAD2HLS(const RGBQUAD& q, double& H, double& L, double& S);

RGBQUAD TColorToRGB(TColor c);
TColor RGBToTColor(const RGBQUAD& q);
RGBQUAD Color24ToRGB(std::uint32_t value);
std::uint32_t RGBToColor24(const RGBQUAD& q);
// Each 5-bit channel v widens to (v * 8) | (v >> 2); bit 15 is not colour.
RGBQUAD Color15ToRGB(std::uint16_t value);
std::uint16_t RGBToColor15(const RGBQUAD& q);

// The colour of text or a frame drawn over a swatch of colour c: white over
// dark colours (red + green + blue below 384), black over light ones.
TColor TColorToBW(TColor c);
