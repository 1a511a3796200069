/*
 * Formats reals for the reports without a locale. FormatGrouped rounds the decimal digits itself
 * from a 17-decimal scientific print, then groups the whole part and pads the decimals. A value
 * with more whole digits than `significant` goes to exponentForm instead. FormatGeneral passes
 * straight to the platform conversion.
 */
#include "common/ReportNumbers.h"

#include "platform/sys/Convert.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The short exponent form the project file uses: "1.2345679E9".
std::string exponentForm(double x, int significant)
{
    char buf[64];
    // With precision significant - 1 the mantissa keeps `significant` digits: 1234567890 at 8
    // gives "1.2345679e+09", which becomes "1.2345679E9" once trailing zeros, the exponent's sign
    // and its leading zero are dropped.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, significant - 1);
    (void)ec;
    std::string s(buf, end);
    const auto e = s.find('e');
    std::string mantissa = s.substr(0, e);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0')
            mantissa.pop_back();
        if (mantissa.back() == '.')
            mantissa.pop_back();
    }
    const int exponent = std::atoi(s.c_str() + e + 1);
    return mantissa + "E" + std::to_string(exponent);
}

} // namespace

std::string FormatGrouped(double x, int decimals, int significant)
{
    if (!std::isfinite(x))
        return platform::FloatToStr(x); // "INF", "-INF" or "NAN"
    decimals = std::clamp(decimals, 0, 15);
    significant = std::clamp(significant, 1, 17);
    // The decimal digits of |x| as 0.ddd x 10^exponent, 18 of them, rounded
    // half up at the last kept digit: at most `significant` digits and no
    // more than `decimals` decimals.
    char buf[64];
    // The digits of 1234.56 start 12345599…, and the exponent is 3 + 1 = 4. With 2 decimals, keep
    // is min(8, 6) = 6, and the seventh digit, 9, rounds the kept digits up to 123456, which
    // prints as "1,234.56".
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(x));
    std::string digits(1, buf[0]);
    digits.append(buf + 2, 17);
    int exponent = std::atoi(std::strchr(buf, 'e') + 1) + 1;
    const int keep = std::min(significant, exponent + decimals);
    // A negative keep, or all-zero digits, gives zero. For example, 0.0004 with 2 decimals has
    // exponent -3 and keep -1, so it prints "0.00".
    if (digits.find_first_not_of('0') == std::string::npos || keep < 0) {
        digits.clear();
    } else {
        const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
                digits[static_cast<std::size_t>(i--)] = '0';
            if (i >= 0) {
                ++digits[static_cast<std::size_t>(i)];
            } else {
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++exponent;
                if (digits.empty())
                    digits.assign(1, '1');
            }
        }
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
    }
    if (digits.empty())
        return decimals > 0 ? "0." + std::string(static_cast<std::size_t>(decimals), '0') : "0";
    const bool negative = x < 0;
    // This test comes after rounding, so a carry can push a value into the exponent form, which
    // starts again from x.
    if (exponent > significant)
        return exponentForm(x, significant);

    std::string whole;
    for (int i = 0; i < exponent; ++i)
        whole += i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)] : '0';
    if (whole.empty())
        whole = "0";
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += ',';
        grouped += whole[i];
    }
    std::string fraction;
    for (int i = 0; i < decimals; ++i) {
        const int at = exponent + i;
        fraction += at >= 0 && at < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(at)] : '0';
    }
    return (negative ? "-" : "") + grouped + (decimals > 0 ? "." + fraction : "");
}


std::string FormatGeneral(double x)
{
    return platform::FloatToStr(x);
}
