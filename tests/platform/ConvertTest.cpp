#include "platform/sys/Convert.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct IntCase { const char* text; std::optional<std::int32_t> value; };

TEST(Convert, StrToIntFollowsTheClassLibrary)
{
    const IntCase cases[] = {
        {"0", 0}, {"42", 42}, {"-42", -42}, {"+7", 7}, {"  12", 12}, {"007", 7},
        {"2147483647", 2147483647}, {"-2147483648", INT32_MIN}, {"2147483648", std::nullopt},
        {"$FF", 255}, {"0x10", 16}, {"$FFFFFFFF", -1},
        {"", std::nullopt}, {" ", std::nullopt}, {"12 ", std::nullopt}, {"1.5", std::nullopt},
        {"abc", std::nullopt}, {"-", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TryStrToInt(c.text), c.value) << '"' << c.text << '"';
        if (c.value)
            EXPECT_EQ(StrToInt(c.text), *c.value);
        else
            EXPECT_THROW(StrToInt(c.text), EConvertError) << '"' << c.text << '"';
    }
}

TEST(Convert, ConversionErrorNamesTheText)
{
    try {
        StrToInt("12a");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'12a' is not a valid integer value");
    }
}

TEST(Convert, StrToFloat)
{
    EXPECT_DOUBLE_EQ(StrToFloat("20.5"), 20.5);
    EXPECT_DOUBLE_EQ(StrToFloat(" -1e3"), -1000);
    EXPECT_DOUBLE_EQ(StrToFloat(".5"), 0.5);
    EXPECT_THROW(StrToFloat(""), EConvertError);
    EXPECT_THROW(StrToFloat("."), EConvertError);
    EXPECT_THROW(StrToFloat("1,5"), EConvertError);
    EXPECT_THROW(StrToFloat("1e999"), EConvertError);
}

TEST(Convert, FloatToStrIsShortestWithAPoint)
{
    const std::pair<double, const char*> cases[] = {
        {20.0, "20"}, {20.28, "20.28"}, {2028 * 0.01, "20.28"}, {0.1, "0.1"}, {-1.12, "-1.12"},
        {1e20, "1E20"}, {1.5e-7, "1.5E-7"}, {123456789012345.0, "123456789012345"}, {0.0, "0"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(FloatToStr(v), text) << v;
}

} // namespace
