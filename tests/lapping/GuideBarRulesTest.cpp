/*
 * Tests the guide-bar window's rules one function at a time: bar labels, the needle caption, the
 * grid's row count, typed shift and repeat entries, which edit results are refusals and what
 * message each names, and which texts count as a set flag. Messages come from a language section
 * written by the test, so the expected texts do not depend on shipped translations.
 */
#include "lapping/GuideBarRules.h"

#include "lapping/LanguageTable.h"
#include "platform/sys/Convert.h"

#include <gtest/gtest.h>

namespace {

TEST(GuideBarRulesTest, BarLabelsInBothNumberings)
{
    // Numbering 0 counts layers from the first bar (index 0 gives "Layer 1"). Any other numbering
    // counts guide bars from the last, so index 0 of 3 gives "GB 3" and index 2 gives "GB 1".
    const struct {
        int index, count, mode;
        const char* label;
    } cases[] = {
        {0, 3, 1, "GB 3"},    {1, 3, 1, "GB 2"},    {2, 3, 1, "GB 1"},    {0, 6, 1, "GB 6"},
        {0, 3, 2, "GB 3"}, // any numbering but 0 counts from the last bar
        {0, 3, 0, "Layer 1"}, {2, 3, 0, "Layer 3"}, {5, 6, 0, "Layer 6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BarLabel(c.index, c.count, c.mode), c.label) << c.index << " of " << c.count << ", " << c.mode;
}

TEST(GuideBarRulesTest, CaptionAndGridRows)
{
    EXPECT_EQ(CompleteNeedleCaption("Optimization", 12, 1), "Optimization 12");
    // The third argument is the number of blanks between caption and number: 3 gives three spaces.
    EXPECT_EQ(CompleteNeedleCaption("Optimization", 12, 3), "Optimization   12");

    // The grid never has fewer than 30 rows, and past 20 items it has ten more rows than items: 21
    // gives 31, and 100 gives 110.
    const struct {
        std::size_t items;
        int rows;
    } rows[] = {{0, 30}, {20, 30}, {21, 31}, {100, 110}};
    for (const auto& r : rows)
        EXPECT_EQ(GridRowCount(r.items), r.rows) << r.items;
}

TEST(GuideBarRulesTest, ShiftEntry)
{
    Kiv bar;
    bar.ThreadingShift = 4;
    // An empty entry is refused and the shift stays 4. A negative entry is accepted as 0. A
    // decimal throws before the bar changes, so 17 stays.
    EXPECT_FALSE(ApplyThreadingShift(bar, ""));
    EXPECT_EQ(bar.ThreadingShift, 4);
    EXPECT_TRUE(ApplyThreadingShift(bar, "-3"));
    EXPECT_EQ(bar.ThreadingShift, 0);
    EXPECT_TRUE(ApplyThreadingShift(bar, "17"));
    EXPECT_EQ(bar.ThreadingShift, 17);
    EXPECT_THROW(ApplyThreadingShift(bar, "1.5"), platform::EConvertError);
    EXPECT_EQ(bar.ThreadingShift, 17);
}

// The manual repeat sizes the chart and the optimisation's model as the
// automatic one does, so it has the same bound.
TEST(GuideBarRulesTest, ManualRepeatIsAtLeastOneAndWithinTheBound)
{
    // Entries below 1 become 1. 10,066,325 is the largest repeat accepted; anything above reports
    // OutOfBound and keeps the layer's default of 12.
    const struct {
        const char* text;
        GridEditStatus status;
        std::int32_t repeat;
    } cases[] = {
        {"24", GridEditStatus::Done, 24},
        {"0", GridEditStatus::Done, 1},
        {"-5", GridEditStatus::Done, 1},
        {"10066325", GridEditStatus::Done, 10'066'325},
        {"10066326", GridEditStatus::OutOfBound, 12},
        {"2147483647", GridEditStatus::OutOfBound, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        KivLayer layer;
        EXPECT_EQ(ApplyManualNeedleRepeat(layer, c.text).Status, c.status);
        EXPECT_EQ(layer.NeedleRepeat, c.repeat);
    }
    // Text that is not a number, or one too large for 32 bits, throws instead of reporting a
    // status, and the repeat stays 12.
    KivLayer layer;
    EXPECT_THROW(ApplyManualNeedleRepeat(layer, "many"), platform::EConvertError);
    EXPECT_THROW(ApplyManualNeedleRepeat(layer, "99999999999"), platform::EConvertError);
    EXPECT_EQ(layer.NeedleRepeat, 12);
}

TEST(GuideBarRulesTest, RefusalsNameTheirMessage)
{
    const TStringTable messages =
        LanguageTable("Message", "Length=84\n81=Whole number.\n82=1 to 100.\n83=] has no run.\n");

    // Only refusals name a table message. OutOfBound names number 0 yet has its own fixed English
    // text. RowWithoutRun writes its row in brackets before the table's text: row 4 gives "[4] has
    // no run."
    const struct {
        GridEditResult result;
        bool refused;
        int number;
        const char* message;
    } cases[] = {
        {{GridEditStatus::Done}, false, 0, ""},
        {{GridEditStatus::Ignored}, false, 0, ""},
        {{GridEditStatus::NoEntry}, false, 0, ""},
        {{GridEditStatus::NotAWholeNumber}, true, 81, "Whole number."},
        {{GridEditStatus::BadRepeatCount}, true, 82, "1 to 100."},
        {{GridEditStatus::RowWithoutRun, 4}, true, 83, "[4] has no run."},
        {{GridEditStatus::OutOfBound}, true, 0, "Data Out Of Bound!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(c.result.Refused(), c.refused);
        EXPECT_EQ(GridEditMessageNumber(c.result.Status), c.number);
        EXPECT_EQ(GridEditMessage(c.result, messages), c.message);
    }
}

TEST(GuideBarRulesTest, FlagTexts)
{
    // Exactly one character counts: a zero or the letter O in either case.
    for (const char* text : {"0", "O", "o"})
        EXPECT_TRUE(IsSetFlagText(text)) << text;
    for (const char* text : {"", "X", "1", "OO", " O", "Q"})
        EXPECT_FALSE(IsSetFlagText(text)) << text;
}

} // namespace
