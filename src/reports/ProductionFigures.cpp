#include "reports/ProductionFigures.h"

#include "platform/sys/AsciiText.h"

#include <cmath>
#include <limits>

std::int32_t DailyProduction(std::int32_t rpm, double coursesPerCm, double hours, std::int32_t efficiency,
                             std::int32_t widthCount)
{
    if (!(coursesPerCm > 0))
        return 0;
    long double yards = static_cast<long double>(rpm) * 60;
    yards = yards / coursesPerCm;
    yards = yards * (1.0L / 91.44L);
    yards = yards * hours;
    yards = yards * (efficiency * 0.01L);
    yards = yards * widthCount;
    yards = yards + 0.5L;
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

std::string FabricNameOf(const std::string& path)
{
    const auto slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    // A name that is all extension (".trc") keeps it: it is the name.
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return platform::AsciiUpperCase(name);
}

LogoSize LogoSizeFor(std::int32_t width, std::int32_t height)
{
    if (width <= 0 || height <= 0)
        return {};
    if (height <= kLogoRows)
        return {width, height};
    const std::int64_t w = static_cast<std::int64_t>(width) * kLogoRows / height;
    return {static_cast<std::int32_t>(w < 1 ? 1 : w), kLogoRows};
}
