/*
 * Tests TreatmentData, which holds a method number and one record of six per-bar flags for each
 * course. WriteSection writes version 4: the version, the method, the record count and six bytes
 * per record, with methods -1 and 3 written as 0. ReadSection handles section versions 0 to 4 and
 * above, and for file versions 1 to 99 an older layout of a method and four bytes with no records.
 * Any failed read leaves the method and the records unchanged. Further tests cover resizing, the
 * typed-entry rule, grid row counts, and course edits kept within the records and bars 0 to 5.
 */
#include "document/TreatmentData.h"

#include "document/DocumentSamples.h"

#include <gtest/gtest.h>

namespace {

using samples::Bytes;
using Record = TreatmentData::CourseRecord;

std::vector<std::uint8_t> Written(const TreatmentData& t)
{
    return samples::Written(t, &TreatmentData::WriteSection);
}

// Treatment data that any successful read replaces.
TreatmentData Before()
{
    // Method 1 and three courses with mixed flags, so that any read or edit that changes them
    // shows.
    TreatmentData t;
    t.Method = 1;
    t.Courses = {{1, 1, 1, 1, 1, 1}, {0, 1, 0, 1, 0, 1}, {1, 0, 0, 0, 0, 1}};
    return t;
}

} // namespace

TEST(TreatmentDataTest, WritesVersionFourWithSixByteRecordsAndAKnownMethod)
{
    TreatmentData t;
    t.Method = 2;
    t.Courses = {{1, 0, 0, 0, 0, 1}, {0, 1, 0, 0, 0, 0}};
    // Each record is six bytes, one per bar in bar order, so {1,0,0,0,0,1} is written as
    // 1,0,0,0,0,1.
    EXPECT_EQ(Written(t), Bytes().i32(4).i32(2).i32(2).u8(1).zeros(4).u8(1).u8(0).u8(1).zeros(4).data);
    for (std::int32_t method : {-1, 3}) {
        t.Method = method;
        t.Courses.clear();
        EXPECT_EQ(Written(t), Bytes().i32(4).i32(0).i32(0).data);
    }
}

// Every stored layout, read after other data: each reads exactly its own
// bytes, and bars the layout does not hold read as untreated.
TEST(TreatmentDataTest, EveryStoredVersionAndTheOlderLayoutRead)
{
    // Record widths by version, as the cases show: version 2 stores four flags per course (bars 0
    // to 3), version 3 stores five, and version 4 or any later one stores six; bars not stored
    // read as 0. Versions 0 and below end after the version word with method 0, and version 1
    // holds a method and four bytes but no records.
    const struct {
        const char* name;
        std::int32_t fileVersion;
        Bytes bytes;
        std::int32_t method;
        std::vector<Record> courses;
    } cases[] = {
        {"version 0", 100, Bytes().i32(0), 0, {}},
        {"version below 0", 102, Bytes().i32(-4), 0, {}},
        {"version 1", 101, Bytes().i32(1).i32(2).u8(9).u8(9).u8(9).u8(9), 2, {}},
        {"version 2", 102, Bytes().i32(2).i32(1).i32(2).u8(1).u8(0).u8(1).u8(1).u8(0).u8(1).u8(0).u8(0), 1,
         {{1, 0, 1, 1, 0, 0}, {0, 1, 0, 0, 0, 0}}},
        {"version 3", 102, Bytes().i32(3).i32(2).i32(1).u8(1).u8(1).u8(0).u8(0).u8(1), 2, {{1, 1, 0, 0, 1, 0}}},
        {"version 4", 102, Bytes().i32(4).i32(1).i32(1).u8(0).u8(0).u8(0).u8(0).u8(0).u8(1), 1, {{0, 0, 0, 0, 0, 1}}},
        {"version above 4", 102, Bytes().i32(9).i32(1).i32(1).u8(1).zeros(5), 1, {{1, 0, 0, 0, 0, 0}}},
        {"no records", 102, Bytes().i32(4).i32(2).i32(0), 2, {}},
        {"older layout", 5, Bytes().i32(2).u8(1).u8(1).u8(1).u8(1), 2, {}},
        {"older layout, version 1", 1, Bytes().i32(0).zeros(4), 0, {}},
        // A method outside the window's items is kept as stored.
        {"method above 2", 102, Bytes().i32(4).i32(7).i32(0), 7, {}},
        {"method below 0", 102, Bytes().i32(4).i32(-3).i32(0), -3, {}},
        {"older method above 2", 99, Bytes().i32(1000).zeros(4), 1000, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = c.bytes;
        b.u8(0xEE); // the next section's first byte
        auto in = b.stream();
        TreatmentData t = Before();
        EXPECT_TRUE(t.ReadSection(in, c.fileVersion));
        // Exactly one byte must remain, so each layout consumes its own length and nothing of the
        // next section.
        EXPECT_EQ(in.remaining(), 1);
        EXPECT_EQ(t.Method, c.method);
        EXPECT_EQ(t.Courses, c.courses);
    }
}

TEST(TreatmentDataTest, AVersionTwoSectionIsWrittenBackAsVersionFour)
{
    // The version-2 records 1,0,0,1 and 0,1,1,0 cover bars 0 to 3. Written as version 4, each
    // gains zero flags for bars 4 and 5.
    auto in = Bytes().i32(2).i32(1).i32(2).u8(1).u8(0).u8(0).u8(1).u8(0).u8(1).u8(1).u8(0).stream();
    TreatmentData t;
    ASSERT_TRUE(t.ReadSection(in, 100));
    EXPECT_EQ(Written(t), Bytes().i32(4).i32(1).i32(2).u8(1).u8(0).u8(0).u8(1).u8(0).u8(0).u8(0).u8(1).u8(1).u8(0)
                              .u8(0).u8(0).data);
}

// A damaged section fails and leaves method and records as they were.
TEST(TreatmentDataTest, DamagedSectionsFailAndChangeNothing)
{
    // The damaged cases are a negative record count, 5001 records (rejected even with every byte
    // present), three records with 17 of their 18 bytes, and a version-2 count of 0x40000000
    // followed by only 64 bytes.
    std::vector<std::pair<std::int32_t, Bytes>> damaged = {
        {102, Bytes().i32(4).i32(1).i32(-1)},
        {102, Bytes().i32(4).i32(1).i32(5001).zeros(5001 * 6)},
        {102, Bytes().i32(4).i32(1).i32(3).zeros(17)},
        {102, Bytes().i32(2).i32(1).i32(0x40000000).zeros(64)},
    };
    const Bytes whole = Bytes().i32(4).i32(2).i32(2).u8(1).zeros(5).u8(1).zeros(5);
    const Bytes older = Bytes().i32(2).zeros(4);
    // Every strict prefix of a whole version-4 section, and of an older-layout section, is added
    // as a further damaged case.
    for (const auto& [fileVersion, full] : {std::pair{102, whole}, std::pair{50, older}})
        for (std::size_t cut = 0; cut < full.data.size(); ++cut)
            damaged.push_back({fileVersion, Bytes().raw(full.data.data(), cut)});
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        auto in = damaged[i].second.stream();
        TreatmentData t = Before();
        EXPECT_FALSE(t.ReadSection(in, damaged[i].first));
        EXPECT_EQ(t.Method, Before().Method);
        EXPECT_EQ(t.Courses, Before().Courses);
    }
}

TEST(TreatmentDataTest, AsManyRecordsAsTheDesignsCoursesAreRead)
{
    // 5,000 records is a count that reads in full. The final byte is set to 1 to show that bar 5
    // of the last record is the stream's last byte.
    auto in = Bytes().i32(4).i32(1).i32(5000).zeros(5000 * 6 - 1).u8(1).stream();
    TreatmentData t;
    ASSERT_TRUE(t.ReadSection(in, 102));
    ASSERT_EQ(t.Courses.size(), 5000u);
    EXPECT_EQ(t.Courses.back(), (Record{0, 0, 0, 0, 0, 1}));
}

TEST(TreatmentDataTest, CourseCountKeepsTheFlagsOfTheRemainingCoursesAndResetClearsAll)
{
    const TreatmentData before = Before();
    TreatmentData t = before;
    // Growing adds empty records after the kept ones, shrinking keeps the first courses, and a
    // negative count empties the list.
    t.SetCourseCount(5);
    ASSERT_EQ(t.Courses.size(), 5u);
    EXPECT_EQ(t.Courses[2], before.Courses[2]);
    EXPECT_EQ(t.Courses[4], Record{});
    t.SetCourseCount(2);
    EXPECT_EQ(t.Courses, std::vector<Record>(before.Courses.begin(), before.Courses.begin() + 2));
    t.SetCourseCount(-1);
    EXPECT_TRUE(t.Courses.empty());
    t = before;
    // Reset clears the method to 0 as well as emptying the records.
    t.Reset();
    EXPECT_EQ(t.Method, 0);
    EXPECT_TRUE(t.Courses.empty());
}

TEST(TreatmentDataTest, TypedEntriesMarkOnlyForAnO)
{
    const struct {
        const char* text;
        bool marks;
    } cases[] = {
        {"0", true}, {"O", true}, {"o", true},   {"x", false},  {"X", false},
        {"1", false}, {"00", false}, {"O ", false}, {" o", false}, {"oo", false},
    };
    // Only the single characters 0, O and o mark. Any other character, longer text, or text with
    // spaces around it does not.
    for (const auto& c : cases)
        EXPECT_EQ(TreatmentEntryMarks(c.text), c.marks) << '"' << c.text << '"';
}

TEST(TreatmentDataTest, GridRowsFollowTheRecords)
{
    const std::pair<std::size_t, std::int32_t> cases[] = {{0, 30}, {16, 30}, {20, 30}, {21, 31}, {25, 35}, {5000, 5010}};
    // The row count is the record count plus 10, but never below 30: 20 records give 30, 21 give
    // 31 and 5000 give 5010.
    for (const auto& [records, rows] : cases)
        EXPECT_EQ(TreatmentGridRows(records), rows) << records;
}

TEST(TreatmentDataTest, CourseEditsTouchOneBarAndStayInsideTheRecords)
{
    TreatmentData t = Before();
    EXPECT_TRUE(t.Treated(0, 5));
    EXPECT_FALSE(t.Treated(1, 0));
    EXPECT_TRUE(t.Treated(1, 1));
    // Outside the records or the six bars: untreated, and edits change nothing.
    for (const auto& [course, bar] : {std::pair{-1, 0}, std::pair{3, 0}, std::pair{0, -1}, std::pair{0, 6}}) {
        EXPECT_FALSE(t.Treated(course, bar));
        t.SetTreated(course, bar, true);
        t.ToggleTreated(course, bar);
    }
    // CheckAll with a bar outside 0..5 must change nothing either.
    t.CheckAll(-1);
    t.CheckAll(6);
    EXPECT_EQ(t.Courses, Before().Courses);

    // Toggling course 1, bar 0 from 0 to 1 changes only that flag, and the second toggle restores
    // it. After that, course 2 bar 3 is set and course 0 bar 3 is cleared.
    t.ToggleTreated(1, 0);
    EXPECT_EQ(t.Courses[1], (Record{1, 1, 0, 1, 0, 1}));
    t.ToggleTreated(1, 0);
    t.SetTreated(2, 3, true);
    t.SetTreated(0, 3, false);
    EXPECT_EQ(t.Courses, (std::vector<Record>{{1, 1, 1, 0, 1, 1}, {0, 1, 0, 1, 0, 1}, {1, 0, 0, 1, 0, 1}}));
}

TEST(TreatmentDataTest, CheckAllMarksEveryCourseThenClearsThem)
{
    TreatmentData t;
    t.SetCourseCount(4);
    // CheckAll decides by course 0 alone. If course 0's flag for the bar is set, every course is
    // cleared; otherwise every course is marked.
    t.CheckAll(2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(t.Courses[static_cast<std::size_t>(i)], (Record{0, 0, 1, 0, 0, 0})) << i;
    t.CheckAll(2);
    EXPECT_EQ(t.Courses, std::vector<Record>(4));

    // Only the first course marked: the press clears it.
    t.SetTreated(0, 4, true);
    t.CheckAll(4);
    EXPECT_EQ(t.Courses, std::vector<Record>(4));
    // Later courses marked, the first not: all become marked.
    t.SetTreated(2, 4, true);
    t.CheckAll(4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(t.Treated(i, 4)) << i;

    TreatmentData none;
    // With no records there is nothing to mark, and CheckAll must not add any.
    none.CheckAll(0);
    EXPECT_TRUE(none.Courses.empty());
}
