/*
 * Checks the code notation: ParseUnitCodes reads two-digit pairs like "12" and comma pairs like
 * "12,3" out of free text, FormatUnitCode writes them back, and CodeArray holds a parsed list that
 * returns its text, one code or an inclusive slice.
 */
#include "lapping/CodeArray.h"

#include "platform/sys/Convert.h"

#include <gtest/gtest.h>

namespace {

using Codes = std::vector<UnitCode>;

TEST(CodeArrayTest, ParseUnitCodesReadsBothFormsAndDropsTheRest)
{
    struct Case {
        const char* text;
        Codes codes;
    };
    // A bare two-digit run splits into its digits and a comma joins the numbers on each side. Runs
    // of one or of three or more digits without a comma give nothing, and "12,34,56" reads as
    // 12,34 and then 5,6.
    const Case cases[] = {
        {"12 10", {{1, 2}, {1, 0}}},
        {"12,3", {{12, 3}}},
        {"1,2 3,4", {{1, 2}, {3, 4}}},
        {"12,34,56", {{12, 34}, {5, 6}}},
        {"5", {}},
        {"123", {}},
        {"12,", {}},
        {"12 123 4 5,6", {{1, 2}, {5, 6}}},
        {"", {}},
        {"  10\r\n23x45", {{1, 0}, {2, 3}, {4, 5}}},
        {"-1,0", {{1, 0}}},       // the notation has no signs
        {"007,08", {{7, 8}}},
        {"1,2147483647", {{1, 2147483647}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseUnitCodes(c.text), c.codes);
    }
}

TEST(CodeArrayTest, NumbersBeyondThirtyTwoBitsRaiseTheConversionError)
{
    // The comma form converts each side as a 32-bit number, so 2147483648, one past the largest,
    // throws instead of wrapping.
    EXPECT_THROW(ParseUnitCodes("2147483648,1"), platform::EConvertError);
    EXPECT_THROW(ParseUnitCodes("1,99999999999"), platform::EConvertError);
    // A long run without a comma is dropped before any conversion.
    EXPECT_TRUE(ParseUnitCodes("99999999999 ").empty());
}

TEST(CodeArrayTest, FormatUnitCodeUsesACommaUnlessBothValuesAreSingleDigits)
{
    struct Case {
        UnitCode code;
        const char* text;
    };
    const Case cases[] = {
        {{1, 0}, "10"}, {{0, 9}, "09"}, {{12, 3}, "12,3"}, {{3, 10}, "3,10"},
        {{-1, 0}, "-1,0"}, {{2, -3}, "2,-3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatUnitCode(c.code), c.text);
        if (c.code.a >= 0 && c.code.b >= 0) { // the notation reads what it writes
            EXPECT_EQ(ParseUnitCodes(c.text), Codes {c.code});
        }
    }
    EXPECT_EQ(CodeArray("10 23 12,3").GetText(), "10 23 12,3");
    EXPECT_EQ(CodeArray("").GetText(), "");
}

TEST(CodeArrayTest, SubArrayTakesAnInclusiveRangeOrNothing)
{
    const CodeArray codes("10 23 45 67");
    ASSERT_EQ(codes.Count(), 4);
    EXPECT_EQ(codes.SubArray(1, 2)->GetText(), "23 45");
    EXPECT_EQ(codes.SubArray(3, 3)->GetText(), "67");
    EXPECT_EQ(codes.SubArray(2, 1)->Count(), 0);
    EXPECT_FALSE(codes.SubArray(-1, 2));
    // An end of 4 equals Count(), one past the last code, so no array comes back, while a reversed
    // range gives an empty one.
    EXPECT_FALSE(codes.SubArray(0, 4));
    EXPECT_FALSE(codes.SubArray(0, -1));
    EXPECT_EQ(codes.GetCode(1), (UnitCode {2, 3}));
}

} // namespace
