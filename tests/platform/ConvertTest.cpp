/*
 * Checks the conversions between text and numbers. TryStrToInt gives no value exactly where
 * StrToInt throws EConvertError, and the error's message sets the text apart from the words around
 * it. FloatToStr writes the shortest form, and FormatThousandsFixed2 writes every digit of the
 * value held, grouped by three.
 */
#include "platform/sys/Convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace platform;

namespace {

struct IntCase { const char* text; std::optional<std::int32_t> value; };

TEST(Convert, StrToIntFollowsTheClassLibrary)
{
    // Hexadecimal comes with "$" or "0x", and "$FFFFFFFF" gives -1, its 32 bits read as signed.
    // Blanks are taken before the digits but not after, and one past 2147483647 is refused.
    const IntCase cases[] = {
        {"0", 0}, {"42", 42}, {"-42", -42}, {"+7", 7}, {"  12", 12}, {"007", 7},
        {"2147483647", 2147483647}, {"-2147483648", INT32_MIN}, {"2147483648", std::nullopt},
        {"$FF", 255}, {"0x10", 16}, {"$FFFFFFFF", -1},
        {"", std::nullopt}, {" ", std::nullopt}, {"12 ", std::nullopt}, {"1.5", std::nullopt},
        {"abc", std::nullopt}, {"-", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TryStrToInt(c.text), c.value) << '"' << c.text << '"';
        // Where TryStrToInt finds no value, StrToInt must throw rather than return.
        if (c.value)
            EXPECT_EQ(StrToInt(c.text), *c.value);
        else
            EXPECT_THROW(StrToInt(c.text), EConvertError) << '"' << c.text << '"';
    }
}

// Gives the message of the EConvertError that convert throws, or a text saying none was thrown;
// any other exception passes through.
std::string convertError(const std::function<void()>& convert)
{
    try {
        convert();
    } catch (const EConvertError& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

TEST(Convert, ConversionErrorNamesTheTextKeptApartFromItsWords)
{
    // U+200F RIGHT-TO-LEFT MARK and U+202E RIGHT-TO-LEFT OVERRIDE typed in
    // front of the text: without U+2068 ... U+2069 around it the override
    // runs on over the words after the quote and shows them backwards.
    const std::string rtl = "\u200F\u202ERTL";
    // Every message sets U+200E and U+2068 before the text and U+2069 after it, inside the quotes,
    // even where the text is empty.
    const struct {
        const char* name;
        std::function<void()> convert;
        std::string message;
    } cases[] = {
        {"integer", [] { StrToInt("12a"); }, "'\u200E\u206812a\u2069' is not a valid integer value"},
        {"integer, override", [&] { StrToInt(rtl); }, "'\u200E\u2068" + rtl + "\u2069' is not a valid integer value"},
        {"float, override", [&] { StrToFloat(rtl); },
         "'\u200E\u2068" + rtl + "\u2069' is not a valid floating point value"},
        {"float, empty", [] { StrToFloat(""); }, "'\u200E\u2068\u2069' is not a valid floating point value"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(convertError(c.convert), c.message) << c.name;
    // The message builders give exactly the text the thrown error carries.
    EXPECT_EQ(NotAnIntegerMessage(rtl), convertError([&] { StrToInt(rtl); }));
    EXPECT_EQ(NotAFloatMessage(rtl), convertError([&] { StrToFloat(rtl); }));
}

TEST(Convert, StrToFloat)
{
    EXPECT_DOUBLE_EQ(StrToFloat("20.5"), 20.5);
    EXPECT_DOUBLE_EQ(StrToFloat(" -1e3"), -1000);
    EXPECT_DOUBLE_EQ(StrToFloat(".5"), 0.5);
    EXPECT_THROW(StrToFloat(""), EConvertError);
    EXPECT_THROW(StrToFloat("."), EConvertError);
    // A comma is no decimal point, and a value beyond a double's range, as 1e999, is an error
    // rather than infinity.
    EXPECT_THROW(StrToFloat("1,5"), EConvertError);
    EXPECT_THROW(StrToFloat("1e999"), EConvertError);
}

TEST(Convert, FloatToStrIsShortestWithAPoint)
{
    // Exponents take a capital E, while 123456789012345 is written whole; zero has no point.
    const std::pair<double, const char*> cases[] = {
        {20.0, "20"}, {20.28, "20.28"}, {2028 * 0.01, "20.28"}, {0.1, "0.1"}, {-1.12, "-1.12"},
        {1e20, "1E20"}, {1.5e-7, "1.5E-7"}, {123456789012345.0, "123456789012345"}, {0.0, "0"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(FloatToStr(v), text) << v;
}

// Digits of the doubles below as Python's "{:,.2f}" writes them: the exact
// binary value rounded to two decimals.
const char* const k1e61 = "9,999,999,999,999,999,493,871,352,970,740,188,669,636,450,110,134,100,730,839,040.00";
const char* const k1e60 = "999,999,999,999,999,949,387,135,297,074,018,866,963,645,011,013,410,073,083,904.00";

TEST(Convert, FormatThousandsFixed2WritesEveryDigit)
{
    // A negative value that rounds to zero loses its sign, and rounding up can carry into a new
    // group, as 999.995 gives 1,000.00.
    const std::pair<double, std::string> cases[] = {
        {0.0, "0.00"}, {-0.0, "0.00"}, {-0.001, "0.00"}, {100, "100.00"}, {1000, "1,000.00"},
        {-1234.5, "-1,234.50"}, {1234567.125, "1,234,567.12"}, // an exact tie goes to the even digit
        {1234567.135, "1,234,567.14"},                          // held as ...135000000009
        {2.675, "2.67"},                                       // held as ...674999999999
        {0.005, "0.01"}, {999.995, "1,000.00"},
        {1e20, "100,000,000,000,000,000,000.00"},
        // 63 characters fit the old 64-byte buffer; 64 lost the last decimal.
        {1e60, k1e60}, {1e61, k1e61},
        {-1e61, std::string("-") + k1e61},
        {std::numeric_limits<double>::infinity(), "INF"}, {std::nan(""), "NAN"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(FormatThousandsFixed2(v), text) << v;

    // The largest doubles: 309 whole digits in groups of three and two
    // decimals, reading back as the value itself.
    for (const double v : {1e308, -1e308, std::numeric_limits<double>::max()}) {
        const std::string text = FormatThousandsFixed2(v);
        const std::string sign = v < 0 ? "-" : "";
        // 309 digits fall in 103 groups, so there are 102 commas, and ".00" adds 3.
        ASSERT_EQ(text.size(), sign.size() + 309 + 102 + 3) << v;
        EXPECT_EQ(text.substr(text.size() - 3), ".00");
        std::string plain;
        for (std::size_t i = sign.size(); i < text.size() - 3; ++i) {
            // Counting back from the point, every fourth character is a comma: in "1,000.00" the
            // comma is 4 before the point.
            const bool comma = (text.size() - 3 - i) % 4 == 0;
            EXPECT_EQ(text[i] == ',', comma) << v << " at " << i;
            if (!comma)
                plain += text[i];
        }
        // With the commas taken out the digits read back as the value itself, so none was rounded
        // away.
        EXPECT_EQ(StrToFloat(sign + plain), v);
    }
    // Digits past the seventeenth are those of the double held, not zeros.
    EXPECT_EQ(FormatThousandsFixed2(1e308).substr(0, 24), "100,000,000,000,000,001,");
}

} // namespace
