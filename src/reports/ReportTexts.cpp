/*
 * Builds the plain texts the report sheets print: the design's display name, bar labels, a bar's
 * threading and lapping line, and three number formats that print "-" instead of an infinite or
 * NaN value. Every function works only on its arguments and shares no state with the others. The
 * lapping text uses two file-local helpers, one writing a single chain link and one detecting a
 * two-course repeat.
 */
#include "reports/ReportTexts.h"

#include "common/Helpers.h"
#include "platform/sys/AsciiText.h"
#include "platform/sys/Convert.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace report {

std::string PrintDesignName(const std::string& filePath)
{
    const std::size_t slash = filePath.find_last_of("/\\");
    std::string name = slash == std::string::npos ? filePath : filePath.substr(slash + 1);
    // Only the last dot ends the name, and a dot at position 0 is kept: "net.v2.dsn" becomes
    // "NET.V2", while ".dsn" stays ".DSN".
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return platform::AsciiUpperCase(name);
}

std::string BarLabel(int bar, int barCount, std::int32_t layerMode)
{
    // Numbered from the other end: with 4 bars, bar 0 is "GB4" and bar 3 is "GB1"; in mode 0, bar
    // 0 is "L1".
    if (layerMode != 0)
        return "GB" + std::to_string(barCount - bar);
    return "L" + std::to_string(bar + 1);
}

std::string BarThreadingText(const std::string& inOutDescription, const std::vector<WaleState>& runs)
{
    if (!inOutDescription.empty())
        return inOutDescription;
    if (runs.size() == 1)
        return "FULL";
    std::string text;
    // Runs {3 needles, threaded, yarn 1} and {2 needles, empty} give "3B 2X ", and the trailing
    // blank stays.
    for (const auto& run : runs) {
        text += std::to_string(run.Needles);
        if (run.Threaded) {
            text += static_cast<char>('A' + run.YarnIndex);
            text += ' ';
        } else {
            text += "X ";
        }
    }
    return text.empty() ? "FULL" : text;
}

namespace {

std::string LinkText(const ChainLink& link, int chainOption)
{
    // Values are written back to back with no separator: a=1, b=0 gives "10", and with option 1
    // and c=2 it gives "102".
    std::string s = std::to_string(link.a) + std::to_string(link.b);
    if (chainOption == 1)
        s += std::to_string(link.c);
    return s + "  ";
}

bool TwoCourseRepeat(const std::vector<ChainLink>& links)
{
    const std::size_t n = links.size();
    if (n % 2 != 0 || n < 3)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        const ChainLink& ref = links[i % 2];
        if (links[i].a != ref.a || links[i].b != ref.b)
            return false;
    }
    return true;
}

} // namespace

std::string BarLappingText(const std::vector<ChainLink>& links, int chainOption, bool elMode, const std::string& elText)
{
    if (elMode)
        return elText;
    // Links (1,0),(1,2),(1,0),(1,2) print "10  12  " only; any other list prints every link, and
    // an empty list gives an empty text.
    const std::size_t count = TwoCourseRepeat(links) ? 2 : links.size();
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += LinkText(links[i], chainOption);
    return text;
}

std::string FormatGrouped(double value, int decimals, int significant)
{
    if (!std::isfinite(value))
        return "-";
    // round to the significant digits first, then to the decimals; a double
    // has no more than 17 that mean anything
    const int precision = std::clamp(significant, 1, 17) - 1;
    // Scientific precision counts the digits after the point, hence significant - 1: significant 8
    // prints 8 digits, and parsing them back yields the value rounded to those digits.
    char scientific[32];
    const auto written =
        std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific, precision);
    double rounded = value;
    std::from_chars(scientific, written.ptr, rounded, std::chars_format::scientific);
    // every whole digit, up to the 309 of the largest double: a figure is
    // never cut to its first digits, which read as another number
    std::string digits = platform::FixedNotation(rounded, std::max(decimals, 0));
    std::string sign;
    if (!digits.empty() && digits[0] == '-') {
        sign = "-";
        digits.erase(0, 1);
    }
    const std::size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : digits.substr(point);
    std::string grouped;
    // A comma goes before each digit whose count of digits to its right is a multiple of 3:
    // "1234567" becomes "1,234,567".
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += ',';
        grouped += whole[i];
    }
    if (sign == "-" && grouped.find_first_not_of("0") == std::string::npos
        && fraction.find_first_not_of(".0") == std::string::npos)
        sign.clear(); // no "-0.0"
    return sign + grouped + fraction;
}

std::string IntegerPart(double value)
{
    if (!std::isfinite(value))
        return "-";
    // trunc keeps the sign, so -0.5 gives -0.0; that is replaced by 0.0 so that no "-0" prints.
    const double whole = std::trunc(value);
    return platform::FixedNotation(whole == 0 ? 0.0 : whole, 0);
}

std::string FormatFixedOrDash(int decimals, double value)
{
    if (!std::isfinite(value))
        return "-";
    return FormatFixed(decimals, value);
}

} // namespace report
