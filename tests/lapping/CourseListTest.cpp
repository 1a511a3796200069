/*
 * Tests the course table of a bar. EnterCourseRange writes one value into a range given by text
 * bounds, EnterCourseCells writes into a grid selection, ClickCourseCell toggles the raise and
 * force flags, and CourseCellText, CourseCellEditText and CourseCellHint give what the grid shows.
 * Course k maps to index k - 1 of CourseStates, RaiseFlags and ForceFlags. Some tests cut these
 * shorter than the chain links to check that writers skip missing records and readers show "-".
 */
#include "lapping/CourseList.h"

#include "lapping/LanguageTable.h"
#include "platform/sys/Convert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Courses = std::vector<int>;

// The value of `field` in course k (1-based).
std::int32_t FieldOf(const Kiv& bar, CourseField field, int k)
{
    const auto i = static_cast<std::size_t>(k - 1);
    switch (field) {
    case CourseField::MmPerRack:
        return bar.CourseStates[i].MmPerRack;
    case CourseField::RunInRatio:
        return bar.CourseStates[i].RunInRatio;
    case CourseField::Raise:
        return bar.RaiseFlags[i];
    case CourseField::Force:
        return bar.ForceFlags[i];
    }
    // This is reached only for a value outside the four enumerators, and -1 then differs from each
    // initial value, so every course would read as changed.
    return -1;
}

// The courses whose field differs from `initial`.
Courses ChangedCourses(const Kiv& bar, CourseField field, std::int32_t initial)
{
    Courses changed;
    for (int k = 1; k <= bar.GetCourseCount(); ++k)
        if (FieldOf(bar, field, k) != initial)
            changed.push_back(k);
    return changed;
}

std::int32_t InitialOf(CourseField field)
{
    // These are the values a new bar holds, as the cell-text test shows: 1700 mm per rack, a
    // run-in ratio of 100 and flags clear.
    return field == CourseField::MmPerRack ? 1700 : field == CourseField::RunInRatio ? 100 : 0;
}

// Exactly the courses `changed` differ from a new bar's value, and hold `set`.
void ExpectChanged(const Kiv& bar, CourseField field, const Courses& changed, std::int32_t set)
{
    // A course written with the new bar's own value is not counted, which is why "raise 1 clears"
    // lists no course.
    EXPECT_EQ(ChangedCourses(bar, field, InitialOf(field)), changed);
    for (int k : changed)
        EXPECT_EQ(FieldOf(bar, field, k), set) << "course " << k;
}

Courses AllOf(int count)
{
    Courses all;
    for (int k = 1; k <= count; ++k)
        all.push_back(k);
    return all;
}

struct RangeCase {
    const char* name;
    const char* start;
    const char* end;
    CourseField field;
    const char* value;
    GridEditStatus status;
    Courses changed;
    std::int32_t set; // the value of the changed courses
};

TEST(CourseRangeTest, TheRangeIsClampedAndEveryCourseInItSet)
{
    // The start is clamped into 1..16 and the end down to 16, so 9999 ~ 20000 still writes course
    // 16, while 0 ~ 0 becomes 1 ~ 0 and writes nothing. Negative numbers are stored as 0. O, o and
    // 0 set a flag and other text clears it. An empty value or a non-number fails only when the
    // range holds some course; otherwise the call reports Done.
    const RangeCase cases[] = {
        {"3 ~ 5", "3", "5", CourseField::MmPerRack, "1500", GridEditStatus::Done, {3, 4, 5}, 1500},
        {"5 ~ 3", "5", "3", CourseField::MmPerRack, "1500", GridEditStatus::Done, {}, 0},
        {"0 ~ 2", "0", "2", CourseField::MmPerRack, "1500", GridEditStatus::Done, {1, 2}, 1500},
        {"-4 ~ 2", "-4", "2", CourseField::MmPerRack, "1500", GridEditStatus::Done, {1, 2}, 1500},
        {"1 ~ 9999", "1", "9999", CourseField::MmPerRack, "1500", GridEditStatus::Done, AllOf(16), 1500},
        {"both beyond the last course", "9999", "20000", CourseField::MmPerRack, "1500", GridEditStatus::Done, {16},
         1500},
        {"a negative value", "2", "2", CourseField::MmPerRack, "-20", GridEditStatus::Done, {2}, 0},
        {"an empty value", "1", "3", CourseField::MmPerRack, "", GridEditStatus::Ignored, {}, 0},
        {"an empty value, no course", "5", "3", CourseField::MmPerRack, "", GridEditStatus::Done, {}, 0},
        {"run-in ratio", "2", "3", CourseField::RunInRatio, "80", GridEditStatus::Done, {2, 3}, 80},
        {"run-in ratio negative", "2", "2", CourseField::RunInRatio, "-5", GridEditStatus::Done, {2}, 0},
        {"run-in ratio not a number", "2", "3", CourseField::RunInRatio, "8x", GridEditStatus::NotAWholeNumber,
         {}, 0},
        {"run-in ratio, no course", "0", "0", CourseField::RunInRatio, "8x", GridEditStatus::Done, {}, 0},
        {"run-in ratio empty", "2", "3", CourseField::RunInRatio, "", GridEditStatus::Ignored, {}, 0},
        {"force O", "1", "2", CourseField::Force, "O", GridEditStatus::Done, {1, 2}, 1},
        {"force o", "4", "4", CourseField::Force, "o", GridEditStatus::Done, {4}, 1},
        {"raise 0", "4", "5", CourseField::Raise, "0", GridEditStatus::Done, {4, 5}, 1},
        {"raise 1 clears", "4", "5", CourseField::Raise, "1", GridEditStatus::Done, {}, 0},
        {"raise empty", "4", "5", CourseField::Raise, "", GridEditStatus::Ignored, {}, 0},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Kiv bar;
        bar.SetCourseCount(16);
        // The second argument is the upper clamp, matched here to the bar's 16 courses; the field
        // goes in as its int value.
        const GridEditResult result = EnterCourseRange(bar, 16, c.start, c.end, static_cast<int>(c.field), c.value);
        EXPECT_EQ(result.Status, c.status);
        ExpectChanged(bar, c.field, c.changed, c.set);
    }
}

TEST(CourseRangeTest, FlagsAreClearedByOtherTextsAndNumbersAreChecked)
{
    Kiv bar;
    bar.SetCourseCount(16);
    bar.ForceFlags.assign(16, 1);
    EXPECT_EQ(EnterCourseRange(bar, 16, "2", "3", static_cast<int>(CourseField::Force), "1").Status,
              GridEditStatus::Done);
    // The count is taken against 1 now, so the listed courses are those the text "1" cleared.
    EXPECT_EQ(ChangedCourses(bar, CourseField::Force, 1), (Courses {2, 3}));

    // Bounds and a mm per rack that are not whole numbers raise the
    // conversion error and change nothing.
    const int mm = static_cast<int>(CourseField::MmPerRack);
    EXPECT_THROW(EnterCourseRange(bar, 16, "x", "3", mm, "1500"), platform::EConvertError);
    EXPECT_THROW(EnterCourseRange(bar, 16, "1", "", mm, "1500"), platform::EConvertError);
    EXPECT_THROW(EnterCourseRange(bar, 16, "1", "3", mm, "15x"), platform::EConvertError);
    EXPECT_TRUE(ChangedCourses(bar, CourseField::MmPerRack, 1700).empty());

    // The range reaches past the course records a file left short: those
    // courses are skipped.
    bar.CourseStates.resize(10);
    bar.RaiseFlags.resize(3);
    EXPECT_EQ(EnterCourseRange(bar, 16, "1", "16", mm, "900").Status, GridEditStatus::Done);
    // Courses 11 to 16 have no record left, so the empty value meets no course and reports Done
    // rather than Ignored.
    EXPECT_EQ(EnterCourseRange(bar, 16, "11", "16", mm, "").Status, GridEditStatus::Done);
    EXPECT_EQ(EnterCourseRange(bar, 16, "1", "16", static_cast<int>(CourseField::Raise), "O").Status,
              GridEditStatus::Done);
    for (const CourseState2& state : bar.CourseStates)
        EXPECT_EQ(state.MmPerRack, 900);
    EXPECT_EQ(bar.RaiseFlags, (std::vector<std::uint8_t> {1, 1, 1}));
    EXPECT_EQ(EnterCourseRange(bar, 16, "1", "16", 7, "O").Status, GridEditStatus::Done);
}

TEST(CourseCellsTest, EveryColumnTakesItsValueOverTheSelection)
{
    // The grid columns are 0 course number, 1 mm per rack, 2 default, 3 run-in ratio, 4 raise and
    // 5 force. Row r is course r. The header row and rows past the last course are skipped, and
    // columns 0 and 2 take no entry.
    const struct {
        const char* name;
        int column, top, bottom;
        const char* value;
        GridEditStatus status;
        CourseField field;
        Courses changed;
        std::int32_t set;
    } cases[] = {
        {"mm per rack", 1, 2, 3, "1500", GridEditStatus::Done, CourseField::MmPerRack, {2, 3}, 1500},
        {"mm per rack negative", 1, 1, 1, "-1", GridEditStatus::Done, CourseField::MmPerRack, {1}, 0},
        {"mm per rack not a number", 1, 1, 1, "x", GridEditStatus::NotAWholeNumber, CourseField::MmPerRack, {}, 0},
        {"mm per rack empty", 1, 1, 1, "", GridEditStatus::Ignored, CourseField::MmPerRack, {}, 0},
        {"run-in ratio -20", 3, 4, 4, "-20", GridEditStatus::Done, CourseField::RunInRatio, {4}, 0},
        {"rows past the last course", 3, 5, 9, "50", GridEditStatus::Done, CourseField::RunInRatio, {5, 6}, 50},
        {"the header row is left out", 3, 0, 1, "50", GridEditStatus::Done, CourseField::RunInRatio, {1}, 50},
        {"raise", 4, 1, 2, "O", GridEditStatus::Done, CourseField::Raise, {1, 2}, 1},
        {"force", 5, 6, 6, "0", GridEditStatus::Done, CourseField::Force, {6}, 1},
        {"force cleared", 5, 6, 6, "X", GridEditStatus::Done, CourseField::Force, {}, 0},
        {"force empty", 5, 6, 6, "", GridEditStatus::Ignored, CourseField::Force, {}, 0},
        {"course numbers", 0, 1, 1, "5", GridEditStatus::NoEntry, CourseField::MmPerRack, {}, 0},
        {"the default value", 2, 1, 1, "5", GridEditStatus::NoEntry, CourseField::MmPerRack, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Kiv bar;
        bar.SetCourseCount(6);
        EXPECT_EQ(EnterCourseCells(bar, c.column, c.top, c.bottom, c.value).Status, c.status);
        ExpectChanged(bar, c.field, c.changed, c.set);
    }
}

TEST(CourseClickTest, HeaderClicksSetFlagsWhereTheLinkStaysAndThenClearThem)
{
    Kiv bar;
    bar.SetCourseCount(6);
    bar.ChainLinks[1] = {1, 1, 1};
    bar.ChainLinks[4] = {3, 3, 3};

    // With no flag set, a header click sets the flag on courses whose link stays, here indexes 1
    // and 4, shown as courses 2 and 5. A second click finds flags set and clears them all.
    EXPECT_EQ(ClickCourseCell(bar, 4, 0).Status, GridEditStatus::Done);
    EXPECT_EQ(ChangedCourses(bar, CourseField::Raise, 0), (Courses {2, 5}));
    EXPECT_EQ(ClickCourseCell(bar, 4, 0).Status, GridEditStatus::Done);
    EXPECT_EQ(ChangedCourses(bar, CourseField::Raise, 0), Courses {});

    // One flag set anywhere: the header clears every course.
    bar.ForceFlags[2] = 1;
    EXPECT_EQ(ClickCourseCell(bar, 5, 0).Status, GridEditStatus::Done);
    EXPECT_EQ(ChangedCourses(bar, CourseField::Force, 0), Courses {});

    EXPECT_EQ(ClickCourseCell(bar, 5, 4).Status, GridEditStatus::Done);
    EXPECT_EQ(ChangedCourses(bar, CourseField::Force, 0), Courses {4});
    EXPECT_EQ(ClickCourseCell(bar, 5, 4).Status, GridEditStatus::Done);
    EXPECT_EQ(ChangedCourses(bar, CourseField::Force, 0), Courses {});

    // Row 7 is past the six courses and column 3 holds no flag, so both clicks are Ignored.
    EXPECT_EQ(ClickCourseCell(bar, 4, 7).Status, GridEditStatus::Ignored);
    EXPECT_EQ(ClickCourseCell(bar, 3, 1).Status, GridEditStatus::Ignored);

    // A flag list a file left longer than the chain links: the flags past
    // the links are cleared by the header, never set.
    bar.RaiseFlags.assign(8, 0);
    bar.ChainLinks.resize(5);
    ClickCourseCell(bar, 4, 0);
    EXPECT_EQ(bar.RaiseFlags, (std::vector<std::uint8_t> {0, 1, 0, 0, 1, 0, 0, 0}));
}

TEST(CourseDefaultTest, DefaultCopiesTheComputedValue)
{
    Kiv bar;
    bar.SetCourseCount(3);
    bar.CourseStates[0].DefaultMmPerRack = 1234;
    bar.CourseStates[2].DefaultMmPerRack = 987;
    ApplyDefaultMmPerRack(bar);
    EXPECT_EQ(bar.CourseStates[0].MmPerRack, 1234);
    // Course 2's default was never set, so the new bar's default of 0 is copied over its 1700.
    EXPECT_EQ(bar.CourseStates[1].MmPerRack, 0);
    EXPECT_EQ(bar.CourseStates[2].MmPerRack, 987);
}

TEST(CourseCellTextTest, ANewBarShowsTheDefaultsAndTheHeaderTheTable)
{
    // The header takes its words from the table by number. "mm/RACK" is not among the entries yet
    // still shows, and row 4, past the three courses, gives empty cells.
    const TStringTable texts =
        LanguageTable("Guide Bar", "Length=26\n5=Course\n17=Raise\n19=Force\n20=Default\n25=Run-in Ratio\n");

    Kiv bar;
    bar.SetCourseCount(3);
    bar.RaiseFlags[1] = 1;
    bar.ForceFlags[2] = 7;
    // A flag shows O whenever it is non-zero, so a ForceFlags value of 7 shows O, and X when it is
    // zero. The run-in ratio gains a % sign.
    const char* rows[][6] = {
        {"Course", "mm/RACK", "Default", "Run-in Ratio", "Raise", "Force"},
        {"1", "1700", "0", "100%", "X", "X"},
        {"2", "1700", "0", "100%", "O", "X"},
        {"3", "1700", "0", "100%", "X", "O"},
        {"", "", "", "", "", ""},
    };
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 6; ++column)
            EXPECT_EQ(CourseCellText(bar, column, row, texts), rows[row][column]) << row << "," << column;

    EXPECT_EQ(CourseCellEditText(bar, 1, 2), "1700");
    EXPECT_EQ(CourseCellEditText(bar, 3, 2), "100");
    // The default column and rows past the courses give no edit text, and the ratio is edited
    // without its %.
    EXPECT_EQ(CourseCellEditText(bar, 2, 2), "");
    EXPECT_EQ(CourseCellEditText(bar, 1, 4), "");

    // Records and chain links of different counts: the values show "-".
    bar.CourseStates.pop_back();
    bar.ForceFlags.pop_back();
    for (int column = 1; column <= 3; ++column) {
        EXPECT_EQ(CourseCellText(bar, column, 1, texts), "-");
        EXPECT_EQ(CourseCellText(bar, column, 3, texts), "-");
    }
    // A short flag list gives an empty cell rather than "-", while the course number still shows.
    EXPECT_EQ(CourseCellText(bar, 5, 3, texts), "");
    EXPECT_EQ(CourseCellText(bar, 0, 3, texts), "3");
}

TEST(CourseCellTextTest, HintsAreTheTruncatedMeans)
{
    Kiv bar;
    // With no courses the hint is "0".
    EXPECT_EQ(CourseCellHint(bar, 1), "0");
    EXPECT_EQ(CourseCellHint(bar, 2), "0");
    bar.SetCourseCount(3);
    bar.CourseStates[0] = {1700, 5, 100};
    bar.CourseStates[1] = {1701, 6, 100};
    bar.CourseStates[2] = {1701, 6, 100};
    // Means truncate: (1700 + 1701 + 1701) / 3 = 1700.67 gives 1700, and (5 + 6 + 6) / 3 = 5.67
    // gives 5. The run-in ratio and course columns have no hint.
    EXPECT_EQ(CourseCellHint(bar, 1), "1700");
    EXPECT_EQ(CourseCellHint(bar, 2), "5");
    EXPECT_EQ(CourseCellHint(bar, 3), "");
    EXPECT_EQ(CourseCellHint(bar, 0), "");
    bar.CourseStates[0].MmPerRack = INT32_MAX;
    bar.CourseStates[1].MmPerRack = INT32_MAX;
    // Two maximum values plus 1701 pass 32 bits, and the expected mean holds only if the sum is
    // kept in 64 bits.
    EXPECT_EQ(CourseCellHint(bar, 1), std::to_string((2LL * INT32_MAX + 1701) / 3));
}

TEST(CourseRangeTest, TheRangeIsUsedWhenBothBoundsHoldText)
{
    // A range entry needs text in both bounds.
    EXPECT_TRUE(IsCourseRangeEntry("1", "2"));
    EXPECT_FALSE(IsCourseRangeEntry("1", ""));
    EXPECT_FALSE(IsCourseRangeEntry("", "2"));
}

} // namespace
