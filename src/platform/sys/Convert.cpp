/*
 * Parses numbers from text by fixed rules and writes numbers with to_chars, so the user's locale
 * never enters. The Try functions give nothing on any text they reject. StrToInt and StrToFloat
 * throw EConvertError, with a message that quotes the text, where the Try functions give nothing;
 * StrToIntDef returns its fallback instead. FixedNotation and FormatThousandsFixed2 hand NaN and
 * infinities to FloatToStr.
 */
#include "platform/sys/Convert.h"

#include "platform/sys/UserText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace platform {

namespace {

// Only space and tab count as blanks; the integer parser skips them only in front, the float
// parser at both ends.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

std::string NotAnIntegerMessage(const std::string& text)
{
    return "'" + IsolateUserText(text) + "' is not a valid integer value";
}

std::string NotAFloatMessage(const std::string& text)
{
    return "'" + IsolateUserText(text) + "' is not a valid floating point value";
}

// Trailing blanks or any other trailing character fail, because from_chars must stop exactly at
// the text's end; the digits are read into 64 bits first, so a value beyond 32 bits is seen and
// refused rather than wrapped.
std::optional<std::int32_t> TryStrToInt(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with no digits after it, as "-" or "0x", fails here.
    if (i >= text.size())
        return std::nullopt;
    std::uint64_t magnitude = 0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, magnitude, base);
    if (ec != std::errc() || end != last)
        return std::nullopt;
    if (base == 16) {
        // Hexadecimal texts name the bit pattern, as "$FFFFFFFF" is -1.
        if (magnitude > 0xFFFFFFFFull)
            return std::nullopt;
        // For example, "$FFFFFFFF" gives the bit pattern 0xFFFFFFFF, which reads as -1; "-$1"
        // gives -1.
        auto v = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
        return negative ? -v : v;
    }
    // The negative limit is one larger than the positive: "-2147483648" passes and is negated in
    // 64 bits, where it cannot overflow.
    if (negative) {
        if (magnitude > 2147483648ull)
            return std::nullopt;
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
    }
    if (magnitude > 2147483647ull)
        return std::nullopt;
    return static_cast<std::int32_t>(magnitude);
}

std::int32_t StrToInt(const std::string& text)
{
    if (auto v = TryStrToInt(text))
        return *v;
    throw EConvertError(NotAnIntegerMessage(text));
}

std::int32_t StrToIntDef(const std::string& text, std::int32_t fallback)
{
    return TryStrToInt(text).value_or(fallback);
}

std::optional<double> TryStrToFloat(const std::string& text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    if (b == e)
        return std::nullopt;
    const char* first = text.data() + b;
    // from_chars accepts a leading "-" but not a "+", so a plus is stepped over here.
    if (*first == '+')
        ++first;
    double value = 0;
    auto [end, ec] = std::from_chars(first, text.data() + e, value, std::chars_format::general);
    // Rejects the "inf" and "nan" texts that from_chars reads, and a magnitude too large for a
    // double, which from_chars reports as an error.
    if (ec != std::errc() || end != text.data() + e || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double StrToFloat(const std::string& text)
{
    if (auto v = TryStrToFloat(text))
        return *v;
    throw EConvertError(NotAFloatMessage(text));
}

std::string IntToStr(std::int64_t value)
{
    // Holds the 20 characters of the most negative 64-bit value.
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    return std::string(buf, end);
}

std::string FloatToStr(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    (void)ec;
    std::string s(buf, end);
    // to_chars writes "1e+20"; the texts we show and store read "1E20".
    if (auto pos = s.find('e'); pos != std::string::npos) {
        std::string mantissa = s.substr(0, pos);
        std::string exponent = s.substr(pos + 1);
        bool neg = !exponent.empty() && exponent[0] == '-';
        if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-'))
            exponent.erase(0, 1);
        while (exponent.size() > 1 && exponent[0] == '0')
            exponent.erase(0, 1);
        s = mantissa + "E" + (neg ? "-" : "") + exponent;
    }
    return s;
}

std::string FixedNotation(double value, int decimals)
{
    if (!std::isfinite(value))
        return FloatToStr(value);
    // Room for the 309 whole digits of the largest double, a sign, a point
    // and the decimals asked (the shortest form of a value of 1e15 or more
    // has few).
    std::string buf(340 + static_cast<std::size_t>(std::max(decimals, 0)), '\0');
    const auto [end, ec] =
        decimals < 0 ? std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed)
                     : std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return FloatToStr(value);
    buf.resize(static_cast<std::size_t>(end - buf.data()));
    return buf;
}

std::string FormatThousandsFixed2(double value)
{
    if (!std::isfinite(value))
        return FloatToStr(value);
    // The magnitude is formatted and the sign is put back by hand: -0.004 formats as "0.00", which
    // has no digit but zeros, so no minus is written.
    const std::string digits = FixedNotation(std::fabs(value), 2);
    const std::size_t point = digits.find('.');
    const std::string_view whole = std::string_view(digits).substr(0, point);
    std::string grouped;
    grouped.reserve(digits.size() + whole.size() / 3 + 1);
    if (value < 0 && digits.find_first_not_of("0.") != std::string::npos)
        grouped += '-';
    // A comma goes before each digit with a multiple of three digits after it: for "1234567" (7
    // digits) that is before i = 1 and i = 4, giving "1,234,567".
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += ',';
        grouped += whole[i];
    }
    // With two decimals asked, the digits always hold a point, so this appends the point and the
    // two decimals, as ".50".
    grouped += digits.substr(point);
    return grouped;
}

} // namespace platform
