#include "document/YarnCountUnit.h"

#include "document/Yarn.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// The diameter constant of each count system, by index.
constexpr std::array<double, 6> kDiameterConstant = {
    674.33, // Tex
    2023.0, // Denier
    26.95,  // Cotton
    21.3,   // Worsted
    13.5,   // Y.S.W.
    16.0,   // Linen
};

// Count factors between the units Denier to Linen (index 1 to 5), by source
// row and target column; Tex has none of its own.
constexpr double kCountFactor[5][5] = {
    {1, 5315, 7972, 17439, 14882},
    {5315, 1, 1.503, 3.281, 2.8},
    {7972, 0.665, 1, 2.188, 1.867},
    {17439, 0.304, 0.458, 1, 0.854},
    {14882, 0.357, 0.537, 1.171, 1},
};

double Factor(int from, int to) { return kCountFactor[from - 1][to - 1]; }

// x + 0.5 cut toward zero, or nothing when that does not fit 32 bits.
bool Rounded(double x, std::int64_t& out)
{
    const double r = std::trunc(x + 0.5);
    if (!(r >= 0) || r > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<std::int64_t>(r);
    return true;
}

} // namespace

YarnCountUnit CountUnitCode(int index)
{
    static constexpr std::uint8_t codes[] = {0x00, 0x01, 0x80, 0x81, 0x82};
    YarnCountUnit unit;
    unit.Value = index >= 0 && index < 5 ? codes[index] : 0x83;
    return unit;
}

std::string CountUnitName(YarnCountUnit unit)
{
    // Unlike CountUnitIndex, a byte outside the six codes is named after the
    // first unit of its group.
    if (!unit.Indirect())
        return unit.Unit() == 1 ? "Denier" : "Tex";
    switch (unit.Unit()) {
    case 1: return "Worsted";
    case 2: return "Y.S.W";
    case 3: return "Linen";
    default: return "Cotton";
    }
}

std::int32_t ConvertYarnCount(double count, YarnCountUnit from, YarnCountUnit to)
{
    if (!(count > 0) || !std::isfinite(count))
        return 0;
    const int s = CountUnitIndex(from);
    const int t = CountUnitIndex(to);
    std::int64_t result = 0;
    bool fits = false;
    if (s == t)
        fits = Rounded(count, result);
    else if (s == 0 && t == 1)
        fits = Rounded(count * 9, result);
    else if (s == 1 && t == 0)
        fits = Rounded(count * (1.0 / 9), result);
    else if (t == 0 || s == 0) {
        // Through whole denier: into Tex from an indirect unit, or out of Tex.
        fits = Rounded(t == 0 ? Factor(s, 1) / count : Factor(1, t) / count, result);
        result /= 9;
    } else if (s == 1 || t == 1)
        fits = Rounded(Factor(s, t) / count, result);
    else
        fits = Rounded(Factor(s, t) * count, result);
    return fits ? static_cast<std::int32_t>(result) : 0;
}

double YarnCountInDenier(const Yarn& yarn)
{
    if (!yarn.Designed)
        return yarn.Count;
    return ConvertYarnCount(yarn.Count, yarn.CountUnit, CountUnitCode(1));
}

std::int32_t GreatestCommonDivisor(std::int32_t a, std::int32_t b)
{
    std::int64_t x = std::llabs(a);
    std::int64_t y = std::llabs(b);
    while (x != 0) {
        const std::int64_t r = y % x;
        y = x;
        x = r;
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(y, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t LeastCommonMultiple(std::int32_t a, std::int32_t b)
{
    if (a == 0 || b == 0)
        return 0;
    const std::int64_t multiple = std::llabs(std::int64_t{a} * b) / GreatestCommonDivisor(a, b);
    return multiple > std::numeric_limits<std::int32_t>::max() ? 0 : static_cast<std::int32_t>(multiple);
}

bool IsWithinTolerance(std::int32_t tolerance, std::int32_t a, std::int32_t b)
{
    return std::llabs(std::int64_t{a} - b) <= tolerance;
}

int CountUnitIndex(YarnCountUnit unit)
{
    if (!unit.Indirect())
        return unit.Unit() == 0 ? 0 : 1;
    switch (unit.Unit()) {
    case 0: return 2;
    case 1: return 3;
    case 2: return 4;
    default: return 5;
    }
}

double YarnDiameter(std::uint16_t resolution, std::int32_t count, YarnCountUnit unit)
{
    if (count <= 0)
        return 0;
    const double k = kDiameterConstant[static_cast<std::size_t>(CountUnitIndex(unit))];
    const double root = std::sqrt(static_cast<double>(count));
    return unit.Indirect() ? resolution / (root * k) : root * resolution / k;
}
