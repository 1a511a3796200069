/*
 * Works out the production window's figures. DailyProduction evaluates the yards-per-day formula
 * in extended precision and clamps the result to 32 bits. LogoSizeFor scales a logo down to 200
 * rows, and LogoSizeAllowed checks a logo's size against the pixel limit.
 */
#include "reports/ProductionFigures.h"

#include <cmath>
#include <limits>

std::int32_t DailyProduction(std::int32_t rpm, double coursesPerCm, double hours, std::int32_t efficiency,
                             std::int32_t widthCount)
{
    // The negated test also sends a NaN density to 0.
    if (!(coursesPerCm > 0))
        return 0;
    // Worked example: rpm 600, 20 courses/cm, 24 h, 85 %, 2 widths. This gives 36000 / 20 = 1800,
    // then 19.685 yards/hour, 472.44, 401.57, 803.15, and finally 803.65, which is cut to 803.
    long double yards = static_cast<long double>(rpm) * 60;
    yards = yards / coursesPerCm;
    yards = yards * (1.0L / 91.44L);
    yards = yards * hours;
    yards = yards * (efficiency * 0.01L);
    yards = yards * widthCount;
    yards = yards + 0.5L;
    // NaN can still come from the hours; infinities pass on to the clamps below.
    if (std::isnan(yards))
        return 0;
    yards = std::trunc(yards);
    constexpr long double kMax = std::numeric_limits<std::int32_t>::max();
    constexpr long double kMin = std::numeric_limits<std::int32_t>::min();
    if (yards >= kMax)
        return std::numeric_limits<std::int32_t>::max();
    if (yards <= kMin)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(yards);
}

LogoSize LogoSizeFor(std::int32_t width, std::int32_t height)
{
    if (width <= 0 || height <= 0)
        return {};
    if (height <= kLogoRows)
        return {width, height};
    // The product is taken in 64 bits, so width x 200 cannot overflow; 640 x 480 gives 128000 /
    // 480 = 266 columns.
    const std::int64_t w = static_cast<std::int64_t>(width) * kLogoRows / height;
    return {static_cast<std::int32_t>(w < 1 ? 1 : w), kLogoRows};
}

bool LogoSizeAllowed(std::int64_t width, std::int64_t height)
{
    // For example, 2000 x 2000 (4,000,000 pixels) passes and 2000 x 2001 fails.
    return width > 0 && height > 0 && width <= kMaxLogoPixels && width * height <= kMaxLogoPixels;
}
