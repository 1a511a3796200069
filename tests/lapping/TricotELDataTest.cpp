#include "lapping/TricotELData.h"

#include "RecordingNotice.h"
#include "platform/sys/Convert.h"

#include <gtest/gtest.h>

namespace {

std::string Repeated(const std::string& part, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += (i ? " " : "") + part;
    return s;
}

// Each row: the text, the units as FormatELRepeats writes them, the total and
// how many count messages the reading brings up.
TEST(TricotELDataTest, ParseELTextReadsUnitsAndDropsWhatDoesNotFit)
{
    struct Case {
        const char* text;
        const char* units;
        std::int64_t total;
        std::size_t notices;
    };
    const Case cases[] = {
        {"(10 23) * 8 + (10 12) * 4", "(10 23) * 8 + (10 12) * 4", 24, 0},
        {"(10 23) * 8 + (10 12)", "(10 23) * 8", 16, 0},         // no count
        {"(10 23) + 5", "", 0, 0},                               // '+' before the count
        {"(10 + 23) * 2", "", 0, 0},                             // '+' inside the brackets
        {"(12) * 3 (34) * 2", "(12) * 2500", 2500, 1},           // count 3342
        {"(12) * 0", "(12) * 2500", 2500, 1},
        {"(12) * 2500", "(12) * 2500", 2500, 0},
        {"(12) * 2501", "(12) * 2500", 2500, 1},
        {"(12 123 4 5,6) * 1", "(12 56) * 1", 2, 0},
        {"() * 3", "() * 3", 0, 0},
        {"(10 23) * x", "", 0, 0},
        {"(12,3 4,56)*2+(11)*1", "(12,3 4,56) * 2 + (11) * 1", 5, 0},
        {"(10 23) * 8 +\r\n(10 12) * 4", "(10 23) * 8 + (10 12) * 4", 24, 0},
        {"junk (10) * 2 +", "(10) * 2", 2, 0},
        {"", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingNotice notice;
        const TricotELData data = ParseELText(c.text);
        EXPECT_EQ(FormatELRepeats(data), c.units);
        EXPECT_EQ(data.TotalCourses(), c.total);
        EXPECT_EQ(notice.Shown.size(), c.notices);
    }
}

TEST(TricotELDataTest, TheCountMessageIsTheNoticeOfTooBigNumbers)
{
    RecordingNotice notice;
    ArrayUnitRepeat unit("10", 1, -1, -1);
    unit.SetRepeat(-4);
    EXPECT_EQ(unit.GetRepeat(), 2500);
    unit.SetRepeat(7);
    EXPECT_EQ(unit.GetRepeat(), 7);
    EXPECT_EQ(notice.Shown, std::vector<std::string> {"Notice: Too big number! reset to 2500"});
}

TEST(TricotELDataTest, WithoutANoticeTheCountIsCorrectedSilently)
{
    ASSERT_EQ(RepeatNotice(), nullptr);
    EXPECT_EQ(FormatELRepeats(ParseELText("(12) * 0")), "(12) * 2500");
}

TEST(TricotELDataTest, OversizedNumbersRaiseTheConversionError)
{
    EXPECT_THROW(ParseELText("(10) * 99999999999"), platform::EConvertError);
    EXPECT_THROW(ParseELText("(99999999999,1) * 2"), platform::EConvertError);
}

TEST(TricotELDataTest, ExpandELTextRepeatsEachUnitJoinedBySingleSpaces)
{
    struct Case {
        const char* text;
        std::string flat;
    };
    const Case cases[] = {
        {"(10 23) * 2 + (12) * 1", "10 23 10 23 12"},
        {"(10 23) * 8 + (10 12) * 4", Repeated("10 23", 8) + " " + Repeated("10 12", 4)},
        {"(12,3) * 2", "12,3 12,3"},
        {"() * 3", "  "},
        {"(10) * 1 + () * 2", "10  "},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ExpandELText(ParseELText(c.text)), c.flat);
    }
}

// The positions run from a unit's "(" to just after its count's last digit,
// counting a line break as the two characters the memo gives.
TEST(TricotELDataTest, UnitsKeepTheirTextPositions)
{
    const std::string text = "(10 23) * 4 +\r\n (12) * 8";
    const TricotELData data = ParseELText(text);
    ASSERT_EQ(data.Units.size(), 2u);
    EXPECT_EQ(data.Units[0].Start, 0);
    EXPECT_EQ(data.Units[0].End, 11);
    EXPECT_EQ(data.Units[1].Start, 16);
    EXPECT_EQ(data.Units[1].End, static_cast<std::int32_t>(text.size()));
    EXPECT_EQ(text.substr(16, text.size() - 16), "(12) * 8");

    std::int32_t start = -2;
    std::int32_t end = -2;
    EXPECT_TRUE(data.FindUnitAt(16, start, end));
    EXPECT_EQ(start, 16);
    EXPECT_TRUE(data.FindUnitAt(data.Units[1].End, start, end));
    EXPECT_EQ(end, data.Units[1].End);
    EXPECT_FALSE(data.FindUnitAt(15, start, end));
    EXPECT_FALSE(data.FindUnitAt(13, start, end));
    EXPECT_TRUE(data.FindUnitAt(11, start, end));
    EXPECT_EQ(start, 0);

    // Units that were not read from a text match no position.
    TricotELData found;
    found.AddUnit(CodeArray("10"), 2);
    EXPECT_FALSE(found.FindUnitAt(0, start, end));
}

TEST(TricotELDataTest, TheUnitOfACourse)
{
    const TricotELData data = ParseELText("(10 23) * 4 + (12) * 8");
    struct Case {
        std::int64_t course;
        std::int32_t start;
        std::int32_t end;
    };
    const Case cases[] = {
        {1, 0, 11}, {8, 0, 11}, {9, 14, 22}, {10, 14, 22}, {16, 14, 22},
        {0, 0, 11}, {-5, 0, 11},
        {17, 14, 22}, // beyond the total: the last unit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.course);
        EXPECT_EQ(data.UnitStartOfCourse(c.course), c.start);
        EXPECT_EQ(data.UnitEndOfCourse(c.course), c.end);
    }
    EXPECT_EQ(TricotELData().UnitStartOfCourse(1), -1);
}

} // namespace
