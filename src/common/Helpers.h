#pragma once
// Number, text and path helpers used across the program. They hold no state.

#include <cstdint>
#include <string>

// Greatest common divisor; values of 0 or less count as 1.
std::int32_t Gcd2(std::int32_t a, std::int32_t b);
// Least common multiple of six repeat lengths; values of 0 or less count as 1.
// A result beyond the 32-bit range is returned as INT32_MAX (2147483647).
std::int32_t Lcm6(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e, std::int32_t f);
// The largest integer not above x (clamped to the 32-bit range).
std::int32_t FloorToInt(double x);
// x with its fraction cut off, towards zero (-2.7 gives -2; clamped to the
// 32-bit range; 0 for a NaN). Drawing code turns computed coordinates into
// pixels with it where they are passed to a drawing call.
std::int32_t TruncToInt(double x);
// The segment's direction turned by a quarter turn, not normalised.
void SegmentNormal(double x1, double y1, double x2, double y2, double& nx, double& ny);
// folder + "/" + name, without doubling a final "/"; an empty folder gives the
// name alone.
std::string JoinPath(const std::string& folder, const std::string& name);
// Digits and at most one point; otherwise value -1 and false. An empty text or
// a lone point passes the character check and then fails the conversion with
// platform::EConvertError, so the caller shows the conversion message.
bool TextToFloatChecked(const std::string& text, float& value);
// Digits only; otherwise value -1 and false. An empty text or a number beyond
// 32 bits throws platform::EConvertError.
bool TextToIntChecked(const std::string& text, std::int32_t& value);
// Rounds half up to 0 to 3 decimals (other counts mean 2) and writes the
// shortest form: FormatFixed(2, 20.0) is "20", FormatFixed(2, 1.125) is "1.13".
// Never an exponent: a figure of 1e15 or more is written with all its digits,
// and one too large to round in 64 bits is written as x holds it
// (FormatFixed(2, 1e20) is "100000000000000000000"); a NaN or an infinity
// is written as platform::FloatToStr writes it.
std::string FormatFixed(int decimals, double x);
