/*
 * Tests converting a bar's chain links to and from the texts a user edits and stores. The vertical
 * form has one line per course, holding the pair and its course number. The horizontal form has
 * one token per course and is read by a single-line edit or by a memo, which differ at blanks.
 * Further tests cover splitting a token into its pair, reading formatted text back to the same
 * pairs, and writing and reading the layer file of vertical lines. BarOf and PairsOf let every
 * expectation stay a plain list of numbers.
 */
#include "lapping/LappingText.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <utility>

namespace {

using Pairs = std::vector<std::pair<std::int32_t, std::int32_t>>;

// The course count is set first so ChainLinks has one entry per pair. Each link's third field is
// 77, so tests can see that applying text leaves it untouched.
Kiv BarOf(const Pairs& pairs)
{
    Kiv bar;
    bar.SetCourseCount(static_cast<int>(pairs.size()));
    for (std::size_t k = 0; k < pairs.size(); ++k)
        bar.ChainLinks[k] = {pairs[k].first, pairs[k].second, 77};
    return bar;
}

// Keeps a and b of every link in course order and drops the third field.
Pairs PairsOf(const Kiv& bar)
{
    Pairs pairs;
    for (const ChainLink& link : bar.ChainLinks)
        pairs.emplace_back(link.a, link.b);
    return pairs;
}

TEST(LappingTextTest, OneLinePerCoursePadsThePairToAColumn)
{
    struct Case {
        ChainLink link;
        std::int32_t course;
        std::string line;
    };
    // Every character of the pair takes two blanks off the filler: 3 characters get 16, 4 get 14,
    // 5 get 12. The seven-character "100 120" gets none.
    const Case cases[] = {
        {{1, 0, 0}, 7, "1 0" + std::string(16, ' ') + "(7)"},
        {{10, 12, 0}, 3, "10 12" + std::string(12, ' ') + "(3)"},
        {{10, 2, 0}, 12, "10 2" + std::string(14, ' ') + "(12)"},
        {{-1, 0, 0}, 1, "-1 0" + std::string(14, ' ') + "(1)"},
        {{100, 120, 0}, 5000, "100 120(5000)"}, // no filler past 5 characters
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatVertLine(c.link, c.course), c.line);

    const Kiv bar = BarOf({{1, 0}, {2, 3}});
    // FormatVertLines numbers the courses from 1 in bar order.
    EXPECT_EQ(FormatVertLines(bar),
              (std::vector<std::string> {"1 0" + std::string(16, ' ') + "(1)", "2 3" + std::string(16, ' ') + "(2)"}));
}

TEST(LappingTextTest, LinesAreReadAsTwoIntegersEachLeavingWhatItCannotRead)
{
    struct Case {
        const char* line;
        std::pair<std::int32_t, std::int32_t> pair; // from 5-6
    };
    // Each line is read as up to two whitespace-separated integers, a then b. Reading stops at the
    // first thing that is not one, and whatever was not read keeps its old value (5 and 6 here).
    // "12" sets only a. "- 3" sets nothing, because the sign must touch its digits. A value past
    // 32 bits stops the line, so the 1 after it is not read.
    const Case cases[] = {
        {"1 0                (1)", {1, 0}},
        {"  -2\t+3", {-2, 3}},
        {"12", {12, 6}},
        {"", {5, 6}},
        {"text 1 2", {5, 6}},
        {"7 x", {7, 6}},
        {"9999999999 1", {5, 6}}, // beyond 32 bits: not read, nor what follows
        {"4 -2147483648", {4, INT32_MIN}},
        {"- 3", {5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Kiv bar = BarOf({{5, 6}});
        ApplyVertTextToBar({c.line}, bar);
        EXPECT_EQ(PairsOf(bar), Pairs {c.pair});
        EXPECT_EQ(bar.ChainLinks[0].c, 77); // left for the chain-link update
    }

    // Lines go to courses in order. Two lines over three courses leave the third at 5-6, and a
    // fourth line over three courses is ignored.
    Kiv bar = BarOf({{5, 6}, {5, 6}, {5, 6}});
    ApplyVertTextToBar({"1 0", "2 3"}, bar);
    EXPECT_EQ(PairsOf(bar), (Pairs {{1, 0}, {2, 3}, {5, 6}}));
    ApplyVertTextToBar({"1 1", "2 2", "3 3", "4 4"}, bar);
    EXPECT_EQ(PairsOf(bar), (Pairs {{1, 1}, {2, 2}, {3, 3}}));
}

TEST(LappingTextTest, SplitPairTokenTable)
{
    struct Case {
        const char* token;
        std::int32_t a;
        std::int32_t b;
    };
    // Without a comma, a two-character token gives one digit to each side, a four-character token
    // splits in halves, and a single digit goes to b. With commas, the first and last parts are
    // used ("1,2,3" gives 1 and 3). Each side reads at most 7 characters, and a token longer than
    // 16 is cut at 16.
    const Case cases[] = {
        {"10", 1, 0},
        {"1,12", 1, 12},
        {"11,2", 11, 2},
        {"102", 1, 2},
        {"1022", 10, 22},
        {"123", 12, 3},
        {"5", 0, 5},
        {"1,2,3", 1, 3},
        {",12", 0, 2},       // a leading comma divides nothing
        {"23 ", 2, 3},       // a trailing blank reads as nothing
        {"3 ", 3, 0},
        {"-1,0", -1, 0},
        {"2,-3", 2, -3},
        {"-1,-12", -1, -12},
        {"-,5", 0, 5},
        {"12345678,1", 1234567, 1},            // a side counts 7 characters
        {"1,123456789012", 1, 1234567},
        {"1234567890123456", 1234567, 9012345},   // halves of 8, read as 7
        {"123456789012345678", 1234567, 9012345}, // past 16: ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        // Starting both at -99 shows that every token writes both sides, with 0 for a side it
        // leaves empty.
        std::int32_t a = -99;
        std::int32_t b = -99;
        SplitPairToken(c.token, a, b);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
    }
}

// Each row: the text, the bar's course count, the pairs of the single-line
// edit and those of the memo (from links that all start at 8-9).
TEST(LappingTextTest, BothApplyPathsTable)
{
    struct Case {
        const char* text;
        int courses;
        Pairs edit;
        Pairs memo;
    };
    // Tokens fill the courses in order and start again from the first when there are fewer tokens
    // than courses, so "10 23" over 5 courses gives 1-0, 2-3, 1-0, 2-3, 1-0. The two paths differ
    // only where a row's comment says so.
    const Case cases[] = {
        {"10 23", 5, {{1, 0}, {2, 3}, {1, 0}, {2, 3}, {1, 0}}, {{1, 0}, {2, 3}, {1, 0}, {2, 3}, {1, 0}}},
        {"12  34", 2, {{1, 2}, {3, 4}}, {{1, 2}, {3, 4}}},
        {"12 34 ", 3, {{1, 2}, {3, 4}, {1, 2}}, {{1, 2}, {3, 4}, {1, 2}}},
        {"1,12 11,2", 2, {{1, 12}, {11, 2}}, {{1, 12}, {11, 2}}},
        {"102", 1, {{1, 2}}, {{1, 2}}},
        {"1022", 1, {{10, 22}}, {{10, 22}}},
        {"12 10", 4, {{1, 2}, {1, 0}, {1, 2}, {1, 0}}, {{1, 2}, {1, 0}, {1, 2}, {1, 0}}},
        // The trailing blank stays in the memo's last token.
        {"12 3 ", 2, {{1, 2}, {0, 3}}, {{1, 2}, {3, 0}}},
        {"12 3", 2, {{1, 2}, {0, 3}}, {{1, 2}, {0, 3}}},
        // ... unless something was dropped before it.
        {"12 x 3 ", 2, {{1, 2}, {0, 3}}, {{1, 2}, {0, 3}}},
        // The memo drops a blank before a comma.
        {"12 ,34", 1, {{1, 2}}, {{12, 34}}},
        {"10\r\n23\r\n", 2, {{1, 0}, {2, 3}}, {{1, 0}, {2, 3}}},
        // Signs: only a '-' that starts a number.
        {"-1,0 2,-3", 2, {{-1, 0}, {2, -3}}, {{-1, 0}, {2, -3}}},
        {"10-23", 2, {{1, 0}, {2, 3}}, {{1, 0}, {2, 3}}},
        // Only as many tokens as the bar has courses are read.
        {"10 23 45", 2, {{1, 0}, {2, 3}}, {{1, 0}, {2, 3}}},
        // No token: the bar is unchanged.
        {"abc", 2, {{8, 9}, {8, 9}}, {{8, 9}, {8, 9}}},
        {"", 2, {{8, 9}, {8, 9}}, {{8, 9}, {8, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Pairs start(static_cast<std::size_t>(c.courses), {8, 9});
        Kiv edit = BarOf(start);
        Kiv memo = BarOf(start);
        const bool applied = ApplyHorzTextToBar(c.text, edit);
        // Checking the result against "pairs differ from the 8-9 start" means false is expected
        // exactly for the rows that find no token.
        EXPECT_EQ(applied, c.edit != start);
        ApplyHorzMemoTextToBar(c.text, memo);
        EXPECT_EQ(PairsOf(edit), c.edit);
        EXPECT_EQ(PairsOf(memo), c.memo);
        EXPECT_EQ(edit.ChainLinks[0].c, 77);
    }
}

TEST(LappingTextTest, TokensStopAtTheLimit)
{
    // Both tokenizers stop after the given count, and a count of 0 gives no tokens. Only the memo
    // keeps a trailing blank on the last token ("23 ").
    EXPECT_EQ(HorzTextTokens("10 23 45", 2), (std::vector<std::string> {"10", "23"}));
    EXPECT_EQ(HorzMemoTokens("10 23 45", 2), (std::vector<std::string> {"10", "23"}));
    EXPECT_TRUE(HorzTextTokens("10 23", 0).empty());
    EXPECT_EQ(HorzMemoTokens("10 23 ", 9), (std::vector<std::string> {"10", "23 "}));
}

// Enter on the text the editor wrote must give the bar back unchanged, for
// values of two digits and negative ones as well.
TEST(LappingTextTest, ThePairTextReadsBackAsTheSameLapping)
{
    // Two single digits are written together ("10"). Other pairs are written with a comma. Every
    // token is followed by a blank.
    const Pairs pairs = {{1, 0}, {2, 3}, {10, 2}, {1, 10}, {-1, 0}, {0, -2}, {12, 14}, {-10, -11}, {0, 0}};
    const Kiv bar = BarOf(pairs);
    const std::string text = FormatHorzText(bar);
    EXPECT_EQ(text, "10 23 10,2 1,10 -1,0 0,-2 12,14 -10,-11 00 ");
    Kiv edit = BarOf(Pairs(pairs.size(), {5, 5}));
    Kiv memo = edit;
    ASSERT_TRUE(ApplyHorzTextToBar(text, edit));
    ASSERT_TRUE(ApplyHorzMemoTextToBar(text, memo));
    EXPECT_EQ(PairsOf(edit), pairs);
    EXPECT_EQ(PairsOf(memo), pairs);
}

TEST(LappingTextTest, ALayerFileOfTwoCoursesIsFortyEightBytes)
{
    testenv::ScratchFolder folder;
    const std::string path = folder.file("two.lay");
    const std::vector<std::string> lines = FormatVertLines(BarOf({{1, 0}, {2, 3}}));
    ASSERT_TRUE(WriteLayFile(path, lines));
    const std::string bytes = folder.read("two.lay");
    // Each line is "1 0", 16 blanks and "(1)", which is 22 characters. With CR LF that makes 24
    // bytes, and two lines make 48.
    EXPECT_EQ(bytes.size(), 48u);
    EXPECT_EQ(bytes, lines[0] + "\r\n" + lines[1] + "\r\n");

    std::vector<std::string> read;
    ASSERT_TRUE(ReadLayFile(path, read));
    EXPECT_EQ(read, lines);
    Kiv bar = BarOf({{0, 0}, {0, 0}});
    ApplyVertTextToBar(read, bar);
    EXPECT_EQ(PairsOf(bar), (Pairs {{1, 0}, {2, 3}}));
}

TEST(LappingTextTest, LayerFilesOfOtherLineEndsAndFailures)
{
    testenv::ScratchFolder folder;
    struct Case {
        const char* bytes;
        std::vector<std::string> lines;
    };
    // LF, CR and CR LF all end a line, and an empty line in the middle is kept. A read that
    // succeeds replaces the vector's old content, and an empty file gives no lines.
    const Case cases[] = {
        {"1 0\n2 3", {"1 0", "2 3"}},
        {"1 0\r2 3\r\n", {"1 0", "2 3"}},
        {"1 0\r\n\r\n2 3\r\n", {"1 0", "", "2 3"}},
        {"\n", {""}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        folder.write("x.lay", c.bytes);
        std::vector<std::string> lines {"kept"};
        EXPECT_TRUE(ReadLayFile(folder.file("x.lay"), lines));
        EXPECT_EQ(lines, c.lines);
    }

    // A missing file or a folder path fails without touching the vector.
    std::vector<std::string> lines {"kept"};
    EXPECT_FALSE(ReadLayFile(folder.file("missing.lay"), lines));
    EXPECT_FALSE(ReadLayFile(folder.path(), lines));
    EXPECT_EQ(lines, std::vector<std::string> {"kept"});

    // A file that is no layer text is refused and the lines stay.
    struct Damaged {
        const char* name;
        std::string bytes;
    };
    // NUL bytes, invalid UTF-8 (a broken sequence, a lone continuation, a surrogate, a cut ending)
    // and any file over kMaxLayFileBytes are each refused.
    const Damaged damaged[] = {
        {"a NUL byte", std::string("1 0\r\n\0\x01\x02\r\n", 10)},
        {"a broken UTF-8 sequence", "1 0\r\n\xC3(\r\n"},
        {"a lone continuation byte", "1 0\x80\r\n"},
        {"a surrogate", "\xED\xA0\x80\r\n"},
        {"a cut sequence at the end", "1 0\r\n\xE2\x82"},
        {"too large", std::string(static_cast<std::size_t>(kMaxLayFileBytes) + 1, ' ')},
    };
    for (const Damaged& d : damaged) {
        folder.write("bad.lay", d.bytes);
        EXPECT_FALSE(ReadLayFile(folder.file("bad.lay"), lines)) << d.name;
        EXPECT_EQ(lines, std::vector<std::string> {"kept"}) << d.name;
    }
    // Valid multi-byte UTF-8 is kept byte for byte.
    folder.write("utf8.lay", "1 0 \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\r\n");
    EXPECT_TRUE(ReadLayFile(folder.file("utf8.lay"), lines));
    EXPECT_EQ(lines, std::vector<std::string> {"1 0 \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"});

    // A save that cannot be made leaves the old file as it was.
    folder.write("old.lay", "1 0\r\n");
    // The target's folder does not exist, so the write fails, and another file in the scratch
    // folder keeps its bytes.
    EXPECT_FALSE(WriteLayFile(folder.file("no-folder/new.lay"), {"2 3"}));
    EXPECT_EQ(folder.read("old.lay"), "1 0\r\n");
}

} // namespace
