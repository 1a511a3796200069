/*
 * Tests the pure text helpers behind the design file list: size and date texts, per-column
 * comparison for sorting, build progress, checks on typed names, filter parsing, case-insensitive
 * lookup and status-bar texts, each against a table of inputs and expected outputs.
 */
#include "designfile/FileListTexts.h"

#include "support/LocalTime.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using testenv::LocalTime;

// Sizes round down to whole KiB: 10239 / 1024 is 9.99, shown as 9KB, and 5368709120 needs 64 bits
// and gives 5242880.
TEST(FileListTexts, SizesAreWholeKibibytes)
{
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {{0, "0KB"}, {1023, "0KB"}, {1024, "1KB"}, {10239, "9KB"}, {10240, "10KB"},
                 {25051, "24KB"}, {5368709120LL, "5242880KB"}};
    for (const auto& c : cases)
        EXPECT_EQ(FileSizeText(c.bytes), c.text) << c.bytes;
}

TEST(FileListTexts, DatesHaveNoLeadingZerosAndTwoBlanks)
{
    EXPECT_EQ(FileDateText(LocalTime(2022, 5, 27, 9, 5)), "2022-5-27  9:5");
    EXPECT_EQ(FileDateText(LocalTime(1998, 1, 1, 0, 0)), "1998-1-1  0:0");
    EXPECT_EQ(FileDateText(LocalTime(2039, 12, 31, 23, 59)), "2039-12-31  23:59");
}

TEST(FileListTexts, ColumnsCompareByTheirOwnRules)
{
    const struct {
        const char* name;
        int column;
        const char* a;
        const char* b;
        int ascending; // sign of the comparison
    } cases[] = {
        {"names by character code", kColumnName, "B.trc", "a.trc", -1},
        {"equal names", kColumnName, "a.trc", "a.trc", 0},
        {"longer name after its prefix", kColumnName, "a.trc", "a.trc~", -1},
        {"bytes above 127 after letters", kColumnName, "\xED\x95\x9C.trc", "z.trc", 1},
        {"remarks as texts", kColumnRemark, "lace", "Lace", 1},
        {"9KB before 10KB", kColumnSize, "9KB", "10KB", -1},
        {"equal sizes", kColumnSize, "24KB", "24KB", 0},
        {"missing size counts 0", kColumnSize, "", "1KB", -1},
        {"month 5 before month 11", kColumnDate, "2022-5-27  9:5", "2022-11-3  10:0", -1},
        {"1998 before 2039", kColumnDate, "1998-1-1  0:0", "2039-12-31  23:59", -1},
        {"minutes decide", kColumnDate, "2022-5-27  9:6", "2022-5-27  9:5", 1},
        {"hours before minutes", kColumnDate, "2022-5-27  10:0", "2022-5-27  9:59", 1},
        {"missing date first", kColumnDate, "", "1998-1-1  0:0", -1},
    };
    // Names compare by byte value, so 'B' (66) sorts before 'a' (97), while sizes and dates
    // compare their numbers, so 9KB precedes 10KB and month 5 precedes month 11; an empty size
    // counts as 0 and an empty date sorts first.
    for (const auto& c : cases) {
        EXPECT_EQ(CompareFileListTexts(c.column, c.a, c.b), c.ascending) << c.name;
        EXPECT_EQ(CompareFileListTexts(c.column, c.a, c.b, true), c.ascending) << c.name;
        // Passing false reverses the order, so every sign flips; true behaves like the default.
        EXPECT_EQ(CompareFileListTexts(c.column, c.a, c.b, false), -c.ascending) << c.name;
    }
}

// File k counts as done, giving (k + 1) * 100 / count rounded down: 999 of 2000 gives 1000 * 100 /
// 2000 = 50, and 0 of 101 gives 0. A count of 0 gives 0, and INT_MAX - 1 of INT_MAX reaches 100.
TEST(FileListTexts, ProgressCountsFilesDoneOfAnyCount)
{
    const struct {
        std::int64_t k, count;
        std::int32_t percent;
    } cases[] = {
        {0, 1, 100}, {0, 3, 33}, {1, 3, 66}, {2, 3, 100}, {0, 100, 1}, {0, 101, 0}, {1, 101, 1},
        {100, 101, 100}, {0, 2000, 0}, {19, 2000, 1}, {999, 2000, 50}, {1999, 2000, 100}, {0, 0, 0},
        {INT_MAX - 1, INT_MAX, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListBuildProgress(c.k, c.count), c.percent) << c.k << " of " << c.count;
}

// A plain name is non-empty, is not "." or "..", and holds no slash and no NUL byte; "..." and
// spaces are allowed.
TEST(FileListTexts, TypedNamesMustStayInTheirFolder)
{
    const struct {
        std::string name;
        bool plain;
    } cases[] = {
        {"design.trc", true}, {".trc", true}, {"a b", true}, {"...", true}, {"\xEB\x94\x94.trc", true},
        {"", false}, {".", false}, {"..", false}, {"../x.trc", false}, {"a/b.trc", false}, {"/etc", false},
        {"/", false}, {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainEntryName(c.name), c.plain) << c.name;
}

TEST(FileListTexts, FiltersSplitIntoDescriptionsAndMasks)
{
    // The filter alternates description and mask separated by '|', giving one entry per pair; an
    // empty filter gives none.
    auto one = ParseFileFilter("Tricot Files(*.trc)|*.trc");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].description, "Tricot Files(*.trc)");
    EXPECT_EQ(one[0].mask, "*.trc");
    auto two = ParseFileFilter("A|*.a|B|*.b");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].description, "B");
    EXPECT_EQ(two[1].mask, "*.b");
    EXPECT_TRUE(ParseFileFilter("").empty());
}

TEST(FileListTexts, NamesAreFoundInAnyLetterCase)
{
    const std::vector<std::string> names{"lace.trc", "Net.TRC"};
    // The result is the index of the matching name, or -1.
    EXPECT_EQ(FindNameIgnoringCase(names, "LACE.trc"), 0);
    EXPECT_EQ(FindNameIgnoringCase(names, "net.trc"), 1);
    EXPECT_EQ(FindNameIgnoringCase(names, "tulle.trc"), -1);
}

TEST(FileListTexts, StatusTexts)
{
    // Both sizes are whole MiB rounded down: (5 << 20) + 12345 bytes gives 5, and 1 << 50 gives 1
    // << 30 = 1073741824.
    EXPECT_EQ(DiskSpaceText(3ull << 20, (5ull << 20) + 12345),
              "Current Free Spaces :  3 M Bytes, Total Disk Spaces :  5 M Bytes");
    EXPECT_EQ(DiskSpaceText(0, 1ull << 50),
              "Current Free Spaces :  0 M Bytes, Total Disk Spaces :  1073741824 M Bytes");
    // The version is in hundredths with trailing zeros dropped: 102 gives 1.02, 100 gives 1 and 50
    // gives 0.5.
    EXPECT_EQ(VersionHintText(102), " Version 1.02");
    EXPECT_EQ(VersionHintText(100), " Version 1");
    EXPECT_EQ(VersionHintText(50), " Version 0.5");
}

} // namespace
