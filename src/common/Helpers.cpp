#include "common/Helpers.h"

#include "platform/sys/Convert.h"

#include <cmath>
#include <limits>

std::int32_t Gcd2(std::int32_t a, std::int32_t b)
{
    // Euclid by remainders: the same result as repeated subtraction, in a few
    // steps even for values near 2^31.
    if (a <= 0)
        a = 1;
    if (b <= 0)
        b = 1;
    while (b != 0) {
        const std::int32_t r = a % b;
        a = b;
        b = r;
    }
    return a;
}

std::int32_t Lcm6(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e, std::int32_t f)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::int32_t values[] = {a, b, c, d, e, f};
    std::int64_t l = 1;
    for (std::int32_t v : values) {
        const std::int64_t x = v <= 0 ? 1 : v;
        // l never exceeds kMax here, so l * x fits in 64 bits.
        const std::int64_t g = Gcd2(static_cast<std::int32_t>(l), static_cast<std::int32_t>(x));
        l = l / g * x;
        if (l > kMax)
            return static_cast<std::int32_t>(kMax);
    }
    return static_cast<std::int32_t>(l);
}

namespace {

std::int64_t truncClamped(double x, std::int64_t lo, std::int64_t hi)
{
    if (std::isnan(x))
        return 0;
    if (x <= static_cast<double>(lo))
        return lo;
    if (x >= static_cast<double>(hi))
        return hi;
    return static_cast<std::int64_t>(x);
}

constexpr std::int64_t kI32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kI32Max = std::numeric_limits<std::int32_t>::max();
// FormatFixed rounds in 64 bits; a figure beyond them is printed unrounded.
constexpr std::int64_t kI64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();

} // namespace

std::int32_t FloorToInt(double x)
{
    return static_cast<std::int32_t>(truncClamped(std::floor(x), kI32Min, kI32Max));
}

std::int32_t TruncToInt(double x)
{
    return static_cast<std::int32_t>(truncClamped(x, kI32Min, kI32Max));
}

void SegmentNormal(double x1, double y1, double x2, double y2, double& nx, double& ny)
{
    nx = -(y2 - y1);
    ny = x2 - x1;
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

bool TextToFloatChecked(const std::string& text, float& value)
{
    bool point = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c < '0' || c > '9') {
            value = -1.0f;
            return false;
        }
    }
    const double d = platform::StrToFloat(text);
    if (d > static_cast<double>(std::numeric_limits<float>::max()))
        throw platform::EConvertError(platform::NotAFloatMessage(text));
    value = static_cast<float>(d);
    return true;
}

bool TextToIntChecked(const std::string& text, std::int32_t& value)
{
    for (char c : text) {
        if (c < '0' || c > '9') {
            value = -1;
            return false;
        }
    }
    value = platform::StrToInt(text);
    return true;
}

std::string FormatFixed(int decimals, double x)
{
    if (!std::isfinite(x))
        return platform::FloatToStr(x);
    double scale = 100, step = 0.01;
    switch (decimals) {
    case 0: scale = step = 1; break;
    case 1: scale = 10, step = 0.1; break;
    case 3: scale = 1000, step = 0.001; break;
    default: break;
    }
    const double scaled = x * scale + 0.5;
    // A rounded figure that 64 bits cannot hold is larger than 2^53, where a
    // double keeps no fraction to round: the value is printed as it is.
    if (!(scaled > static_cast<double>(kI64Min) && scaled < static_cast<double>(kI64Max)))
        return platform::FixedNotation(x);
    const std::int64_t n = static_cast<std::int64_t>(scaled);
    if (decimals == 0)
        return platform::IntToStr(n);
    const double rounded = static_cast<double>(n) * step;
    // The general form turns to an exponent from 15 whole digits on; such a
    // figure is written whole instead, as smaller ones are.
    std::string text = platform::FloatToStr(rounded);
    if (text.find('E') != std::string::npos)
        return platform::FixedNotation(rounded);
    return text;
}
