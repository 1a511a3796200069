#include "kit/RulerScale.h"

#include "kit/Fraction.h"

#include <charconv>
#include <cmath>

namespace {

// Step numbers and positions are carried in 64 bits; a scale origin further
// out than this many steps is not walked.
constexpr double kMaxStepNumber = 4503599627370496.0;  // 2^52

std::int64_t FloorMod(std::int64_t n, std::int64_t d)
{
    const std::int64_t m = n % d;
    return m < 0 ? m + d : m;
}

// Walks the steps of a scale that starts at `start` unzoomed pixels: for each
// step at or after the origin, `place` gets the step number and its distance
// (i - f) x s from the origin and returns false at the first step beyond the
// control's edge.
template <class Place>
void WalkScale(const RulerScale& scale, int start, Place place)
{
    const double t0 = start * scale.zoom / scale.step;
    if (!std::isfinite(t0) || std::fabs(t0) > kMaxStepNumber)
        return;
    const double whole = std::floor(t0);
    const std::int64_t z = static_cast<std::int64_t>(whole);
    const double f = t0 - whole;
    for (std::int64_t i = 0;; ++i) {
        const double k = static_cast<double>(i) - f;
        if (k < 0)
            continue;
        if (!place(z + i, k * scale.step))
            return;
    }
}

RulerTick MakeTick(const RulerScale& scale, std::int64_t n, std::int64_t fromX, std::int64_t fromY,
                   std::int64_t toX, std::int64_t toY)
{
    RulerTick tick;
    tick.n = n;
    tick.level = RulerTickLevel(scale.unit, n);
    tick.from = {static_cast<std::int32_t>(fromX), static_cast<std::int32_t>(fromY)};
    tick.to = {static_cast<std::int32_t>(toX), static_cast<std::int32_t>(toY)};
    if (RulerMajorStep(scale, n))
        tick.label = RulerLabel(scale, n);
    return tick;
}

} // namespace

std::optional<RulerScale> MakeRulerScale(TUnit unit, int dpi, double zoom, RulerKind kind)
{
    if (dpi <= 0 || !(zoom > 0) || !std::isfinite(zoom))
        return std::nullopt;
    RulerScale scale;
    scale.unit = unit;
    scale.zoom = zoom;
    double perUnit = 0;
    switch (unit) {
    case uInch:
        scale.divisions = 8;
        scale.tickDivisor = 3;
        perUnit = dpi * zoom;
        break;
    case uCm:
        scale.divisions = 10;
        scale.tickDivisor = 4;
        perUnit = kind == RulerKind::OneAxis ? dpi * zoom / 2.54 : dpi * zoom * 0.3937007874015748;
        break;
    case uDot:
    default:
        scale.divisions = 10;
        scale.tickDivisor = 4;
        perUnit = zoom * 100;
        break;
    }
    const double d = scale.divisions;
    double s = perUnit / d;
    double v = 1 / d;
    if (!(s > 0) || !std::isfinite(s))
        return std::nullopt;
    // Both loops end: s is finite and positive, so dividing brings it below
    // 3d and multiplying brings it above d.
    if (zoom >= 1) {
        while (3 * d <= s) {
            s /= d;
            v /= d;
        }
    } else {
        while (d >= s) {
            s *= d;
            v *= d;
        }
    }
    if (!std::isfinite(v) || !(v > 0))
        return std::nullopt;
    scale.step = s;
    scale.value = v;
    return scale;
}

int RulerTickLevel(TUnit unit, std::int64_t n)
{
    if (unit == uInch)
        return FloorMod(n, 8) == 0 ? 1 : 2;
    // Counted from the scale's zero on both sides, so the half-unit tick left
    // of zero is as long as the one right of it.
    const std::int64_t m = FloorMod(n, 10);
    return m == 0 ? 0 : m == 5 ? 2 : 3;
}

bool RulerMajorStep(const RulerScale& scale, std::int64_t n)
{
    return FloorMod(n, scale.divisions) == 0;
}

bool RulerLabelKept(const RulerScale& scale, std::int64_t every, std::int64_t n)
{
    if (!RulerMajorStep(scale, n))
        return false;
    // n is a multiple of d here, so the division is exact on both sides of 0.
    return every <= 1 || FloorMod(n / scale.divisions, every) == 0;
}

std::int64_t RulerLabelEvery(const RulerScale& scale, int extent, int gap)
{
    const double spacing = scale.divisions * scale.step;
    const double needed = static_cast<double>(std::max(extent, 0)) + std::max(gap, 0);
    if (!(spacing > 0) || !std::isfinite(spacing) || spacing >= needed)
        return 1;
    // A spacing this small labels nothing near the view: one label in 2^40
    // majors is as good as none, and k stays a safe 64-bit number.
    const double every = std::ceil(needed / spacing);
    return every >= 1099511627776.0 ? std::int64_t{1} << 40 : std::max<std::int64_t>(static_cast<std::int64_t>(every), 1);
}

int RulerTickOffset(const RulerScale& scale, int thick, int level)
{
    return thick / scale.tickDivisor * level;
}

int RulerTickEnd(const RulerScale& scale, int extent, int level)
{
    return static_cast<int>(std::trunc(static_cast<double>(extent) / scale.tickDivisor * level));
}

std::string RulerLabel(const RulerScale& scale, std::int64_t n)
{
    const double x = static_cast<double>(n) * scale.value;
    if (scale.unit == uInch) {
        TFraction fraction(10);
        fraction.Value(x);
        std::string text = fraction.Sign == eSign::minus && fraction.Numerator != 0 ? "-" : "";
        text += std::to_string(fraction.Numerator);
        if (fraction.Denominator != 1)
            text.append(1, '/').append(std::to_string(fraction.Denominator));
        return text;
    }
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 2);
    return std::string(buffer, result.ptr);
}

std::vector<RulerTick> RulerTicks(const RulerScale& scale, TROrientations layout, int width, int height, int start)
{
    std::vector<RulerTick> ticks;
    if (width < 0 || height < 0)
        return ticks;
    const std::int64_t w = width, h = height;
    WalkScale(scale, start, [&](std::int64_t n, double distance) {
        const std::int64_t d = static_cast<std::int64_t>(distance);
        const int level = RulerTickLevel(scale.unit, n);
        switch (layout) {
        case soRHori:
            if (d > w)
                return false;
            ticks.push_back(MakeTick(scale, n, d, h, d, RulerTickEnd(scale, height, level)));
            return true;
        case soBVert: {
            const std::int64_t y = h - d - 1;
            if (y < 0)
                return false;
            ticks.push_back(MakeTick(scale, n, w, y, RulerTickEnd(scale, width, level), y));
            return true;
        }
        case soRVert:
        default:
            if (d > h)
                return false;
            ticks.push_back(MakeTick(scale, n, w, d, RulerTickEnd(scale, width, level), d));
            return true;
        }
    });
    return ticks;
}

std::vector<RulerTick> Ruler2DTicks(const RulerScale& scale, TCoordinateSystem system, bool horizontal,
                                    int width, int height, int thick, int start)
{
    std::vector<RulerTick> ticks;
    if (width < 0 || height < 0 || thick < 0)
        return ticks;
    const std::int64_t w = width, h = height, th = thick;
    // Strips that grow away from the top or left edge run forward from
    // `thick`; the others run backward from their bottom or right end. The
    // whole position is truncated, toward zero.
    const bool forward = system == csTopLeft || (system == csBottomLeft && horizontal);
    const double origin = forward ? static_cast<double>(th)
                          : horizontal ? static_cast<double>(w - th)
                                       : static_cast<double>(h - th - 1);
    const std::int64_t edge = horizontal ? w - 1 : h - 1;
    WalkScale(scale, start, [&](std::int64_t n, double distance) {
        const std::int64_t p = static_cast<std::int64_t>(forward ? origin + distance : origin - distance);
        if (forward ? p > edge : p < 0)
            return false;
        const std::int64_t off = RulerTickOffset(scale, thick, RulerTickLevel(scale.unit, n));
        if (horizontal) {
            if (system == csTopLeft)
                ticks.push_back(MakeTick(scale, n, p, th - 1, p, off));
            else
                ticks.push_back(MakeTick(scale, n, p, h - th, p, h - off));
        } else {
            if (system == csBottomRight)
                ticks.push_back(MakeTick(scale, n, w - th, p, w - off, p));
            else
                ticks.push_back(MakeTick(scale, n, th - 1, p, off, p));
        }
        return true;
    });
    return ticks;
}
