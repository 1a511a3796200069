/*
 * Reads and writes unit codes as text. A code is written either as two single digits, such as
 * "12", or as two numbers joined by a comma, such as "3,45". ParseUnitCodes scans with a small
 * state machine. FormatUnitCode and CodeArray::GetText produce text in the same forms, with codes
 * separated by spaces.
 */
#include "lapping/CodeArray.h"

#include "platform/sys/Convert.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::vector<UnitCode> ParseUnitCodes(const std::string& text)
{
    // State 0 between codes, 1 in a first number, 2 in the number after ','.
    std::vector<UnitCode> codes;
    int state = 0;
    std::string digits;
    std::int32_t first = 0;
    auto finish = [&] {
        // A bare number counts only if it has exactly two digits. In "12 3,45 7" the trailing "7"
        // and any "123" are dropped. A comma with no digits after it is dropped too.
        if (state == 1 && digits.size() == 2)
            codes.push_back({digits[0] - '0', digits[1] - '0'});
        else if (state == 2 && !digits.empty())
            codes.push_back({first, platform::StrToInt(digits)});
        state = 0;
    };
    for (const char c : text) {
        switch (state) {
        case 0:
            if (IsDigit(c)) {
                digits.assign(1, c);
                state = 1;
            }
            break;
        case 1:
            if (IsDigit(c)) {
                digits += c;
            } else if (c == ',') {
                first = platform::StrToInt(digits);
                digits.clear();
                state = 2;
            } else {
                // The character that ends a code is consumed here and never starts the next code:
                // "12a34" gives {1,2} and {3,4}.
                finish();
            }
            break;
        default:
            if (IsDigit(c))
                digits += c;
            else
                finish();
            break;
        }
    }
    finish();
    return codes;
}

std::string FormatUnitCode(const UnitCode& code)
{
    auto single = [](std::int32_t v) { return v >= 0 && v <= 9; };
    if (single(code.a) && single(code.b))
        return std::to_string(code.a) + std::to_string(code.b);
    return std::to_string(code.a) + "," + std::to_string(code.b);
}

std::optional<CodeArray> CodeArray::SubArray(std::int32_t from, std::int32_t to) const
{
    if (from < 0 || to < 0 || to >= Count())
        return std::nullopt;
    // After the checks, from ≤ to < Count(). The range is inclusive, so SubArray(1, 2) holds two
    // codes.
    if (from > to)
        return CodeArray();
    return CodeArray(std::vector<UnitCode>(Codes.begin() + from, Codes.begin() + to + 1));
}

std::string CodeArray::GetText() const
{
    std::string text;
    for (const UnitCode& code : Codes) {
        if (!text.empty())
            text += ' ';
        text += FormatUnitCode(code);
    }
    return text;
}
