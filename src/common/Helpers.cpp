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
// FormatFixed scales into 64 bits and saturates there, so a large value
// prints its own digits instead of a wrapped or 32-bit-capped number.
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
        throw platform::EConvertError("'" + text + "' is not a valid floating point value");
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
    switch (decimals) {
    case 0:
        return platform::IntToStr(truncClamped(x + 0.5, std::numeric_limits<std::int64_t>::min(),
                                               std::numeric_limits<std::int64_t>::max()));
    case 1:
        return platform::FloatToStr(static_cast<double>(truncClamped(x * 10 + 0.5, kI64Min, kI64Max)) * 0.1);
    case 3:
        return platform::FloatToStr(static_cast<double>(truncClamped(x * 1000 + 0.5, kI64Min, kI64Max)) * 0.001);
    default:
        return platform::FloatToStr(static_cast<double>(truncClamped(x * 100 + 0.5, kI64Min, kI64Max)) * 0.01);
    }
}
