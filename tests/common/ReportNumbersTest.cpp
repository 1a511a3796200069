#include "common/ReportNumbers.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportNumbersTest, GroupedRoundsToItsSignificantDigitsThenToItsDecimals)
{
    const struct {
        double x;
        int decimals, significant;
        const char* expected;
    } cases[] = {
        {1234.56, 2, 8, "1,234.56"},
        {0, 2, 8, "0.00"},
        {0.005, 2, 8, "0.01"},         // half up at the last decimal
        {-1234567.891, 2, 8, "-1,234,567.90"}, // 8 digits leave one decimal
        {1234567.891, 2, 10, "1,234,567.89"},
        {12345678.9, 0, 8, "12,345,679"},
        {999.996, 2, 8, "1,000.00"},   // the carry moves into a new digit
        {1234567890.0, 2, 8, "1.2345679E9"}, // more whole digits than 8
        {1234567890.0, 2, 10, "1,234,567,890.00"},
        {5.5, 0, 8, "6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatGrouped(c.x, c.decimals, c.significant), c.expected) << c.x;
}

TEST(ReportNumbersTest, GeneralIsTheShortestTextWithoutGrouping)
{
    EXPECT_EQ(FormatGeneral(2.0), "2");
    EXPECT_EQ(FormatGeneral(23.5), "23.5");
    EXPECT_EQ(FormatGeneral(0.25), "0.25");
    EXPECT_EQ(FormatGeneral(1234567.5), "1234567.5");
    EXPECT_EQ(FormatGeneral(-3), "-3");
}

} // namespace
