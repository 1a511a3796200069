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

// The limits that keep a hostile text from growing: a text longer than any
// 5,000-course design needs is refused before it is read, and units that add
// up to more than 5,000 courses, or to an expansion longer than that bound,
// before anything is expanded.
TEST(TricotELDataTest, TextsBeyondTheCourseLimitAreRefusedBeforeTheyGrow)
{
    RecordingNotice notice;
    // 160,000 characters: 5,000 courses of the widest unit, 32 characters each.
    EXPECT_TRUE(ParseELText(std::string(160000, ' ')).Units.empty());
    EXPECT_THROW(ParseELText(std::string(160001, ' ')), ELTooBig);
    // A megabyte of codes in one unit: refused unread.
    EXPECT_THROW(ParseELText("(" + Repeated("10", 350000) + ") * 2500"), ELTooBig);

    struct Case {
        const char* name;
        std::string text;
        std::int64_t total;      // read, whether or not it expands
        std::int64_t expanded;   // the expansion's length, -1 when refused
    };
    std::string empties64, empties65;
    for (int i = 0; i < 65; ++i)
        (i < 64 ? empties64 : empties65) += "() * 2500 + ";
    empties65 = empties64 + empties65;
    const Case cases[] = {
        // 2 x 2500 codes '10', 3 characters each but the last: 15,000 - 1.
        {"exactly 5,000 courses", "(10) * 2500 + (10) * 2500", 5000, 14999},
        {"one course more", "(10) * 2500 + (10) * 2500 + (10) * 1", 5001, -1},
        // 1,000 codes in a unit counted 2,500 times: 2.5 million courses.
        {"a long unit counted often", "(" + Repeated("10", 1000) + ") * 2500", 2500000, -1},
        // Units without codes are no courses, but each repetition adds a
        // space: 64 x 2500 - 1 = 159,999 spaces fit, 65 x 2500 - 1 do not.
        {"64 empty units", empties64, 0, 159999},
        {"65 empty units", empties65, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TricotELData data = ParseELText(c.text);
        EXPECT_EQ(data.TotalCourses(), c.total);
        if (c.expanded < 0) {
            EXPECT_THROW(ExpandELText(data), ELTooBig);
        } else {
            const std::string flat = ExpandELText(data);
            EXPECT_EQ(static_cast<std::int64_t>(flat.size()), c.expanded);
        }
    }
    EXPECT_TRUE(notice.Shown.empty());
}

} // namespace
