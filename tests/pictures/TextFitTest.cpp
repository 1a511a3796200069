// The fitting rule's edges: blanks at a text's end, characters as a reader
// sees them (flags, joined emoji, marks), and a footer line whose path is cut
// in the middle of its folders.

#include "pictures/TextFit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every byte a tenth of the size wide (truncated), a line as high as the
// size: at size 10 a byte is one unit, so a room's width counts bytes.
const TextMeasure kBytes{[](std::int32_t size, const std::string& text) {
                             return static_cast<std::int32_t>(text.size()) * size / 10;
                         },
                         [](std::int32_t size) { return size; }};

const std::string kMark = kCutMark;
const std::string kKorea = "\xF0\x9F\x87\xB0\xF0\x9F\x87\xB7"; // regional indicators K and R: one flag, 8 bytes
const std::string kChina = "\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3"; // C and N
// a man, a woman and a girl joined by zero-width joiners: one character of 18 bytes
const std::string kFamily = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";

TEST(TextFit, CharactersAreWhatAReaderSeesAsOne)
{
    const struct { const char* name; std::string text; std::vector<std::size_t> lengths; } cases[] = {
        {"ASCII", "ab", {1, 1}},
        {"Hangul syllables", "대산", {3, 3}},
        {"a letter and its combining accent", "e\xCC\x81x", {3, 1}},
        // a syllable written in jamo: initial, vowel and final consonant
        {"Hangul jamo", "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB", {9}},
        {"joined emoji", kFamily + "!", {18, 1}},
        {"variation selector", "\xE2\x9D\xA4\xEF\xB8\x8F", {6}},
        {"a stray continuation byte and a cut sequence", "\x80\xE2\x9D", {1, 1, 1}},
        // regional indicators pair into flags, counted from the first
        {"two flags", kKorea + kChina, {8, 8}},
        {"a flag and an indicator left over", kKorea + "\xF0\x9F\x87\xA8", {8, 4}},
        // a joiner stays with what it follows; only emoji join what comes after
        {"a joiner between syllables", "\xEA\xB0\x80\xE2\x80\x8D\xEB\x82\x98", {6, 3}},
        {"skin tone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD" "a", {8, 1}},
        // the black flag and the tag letters g, b, e, n, g and the cancel tag
        {"a flag of tags", "\xF0\x9F\x8F\xB4\xF3\xA0\x81\xA7\xF3\xA0\x81\xA2\xF3\xA0\x81\xA5\xF3\xA0\x81\xAE"
                           "\xF3\xA0\x81\xA7\xF3\xA0\x81\xBF", {28}},
    };
    for (const auto& c : cases) {
        std::vector<std::size_t> lengths;
        for (std::size_t pos = 0; pos < c.text.size(); pos += lengths.back())
            lengths.push_back(CharacterLength(c.text, pos));
        EXPECT_EQ(lengths, c.lengths) << c.name;
    }
    EXPECT_EQ(Characters("A" + kKorea + kChina + "B", 3), (std::vector<std::string>{"A", kKorea, kChina}));
}

TEST(TextFit, TrailingBlanksAndWholeCharacters)
{
    const struct {
        const char* name;
        std::string text;
        std::int32_t width, height; // at size 10: bytes, lines of 10
        TextFit fit;
        std::vector<std::string> lines;
    } cases[] = {
        // three letters in a room of three: the blanks behind them print
        // nothing, so no second, empty line
        {"blanks after a text that fits", "abc   ", 3, 20, TextFit::Kept, {"abc"}},
        {"blanks after a text that fits, one line high", "abc   ", 3, 10, TextFit::Kept, {"abc"}},
        {"blanks that fit are kept", "abc ", 4, 10, TextFit::Kept, {"abc "}},
        {"blanks after the second line", "abc def   ", 3, 20, TextFit::TwoLines, {"abc", "def"}},
        // "AB", a flag and the mark take 13: the flag goes whole
        {"a flag is not cut in two", "AB" + kKorea + kChina, 12, 10, TextFit::Cut, {"AB" + kMark}},
        {"a flag is not broken in two", kKorea + kChina, 12, 20, TextFit::TwoLines, {kKorea, kChina}},
        {"a joined sequence is not cut", "A" + kFamily + "B", 15, 10, TextFit::Cut, {"A" + kMark}},
    };
    for (const auto& c : cases) {
        const FittedText fitted = FitText(c.text, false, 10, 10, c.width, c.height, kBytes);
        EXPECT_EQ(fitted.fit, c.fit) << c.name;
        EXPECT_EQ(fitted.lines, c.lines) << c.name;
        EXPECT_EQ(fitted.size, 10) << c.name;
    }
}

// A footer "<" path "> 3": the page number and the marks around the path are
// never cut; the path is set smaller, then loses characters in the middle of
// its folders, its file's name kept whole.
TEST(TextFit, PathLineLosesTheMiddleOfItsFoldersKeepingTheName)
{
    const struct {
        const char* name;
        std::string path;
        std::int32_t width, smallest;
        TextFit fit;
        std::int32_t size;
        std::string line;
    } cases[] = {
        {"fits", "/a/b.ucl", 20, 5, TextFit::Kept, 10, "</a/b.ucl> 3"},
        // 23 bytes are 20 wide at 9
        {"smaller", "/aaaa/bbbb/name.ucl", 20, 5, TextFit::Smaller, 9, "</aaaa/bbbb/name.ucl> 3"},
        // "<", the mark, the name and "> 3" take 15: five characters of the
        // folders are kept, three of their start and two of their end
        {"folders cut in the middle", "/aaaa/bbbb/cccc/name.ucl", 20, 10, TextFit::Cut, 10, "</aa" + kMark + "c/name.ucl> 3"},
        // the name alone does not fit: the middle of the whole path goes
        {"name too long", "/a/very-long-name.ucl", 20, 10, TextFit::Cut, 10, "</a/very" + kMark + "me.ucl> 3"},
        {"a name without folders", "very-long-name.ucl", 20, 10, TextFit::Cut, 10, "<very-lo" + kMark + "me.ucl> 3"},
        // Hangul syllables are 3 bytes: a fourth character would take 22
        {"whole syllables", "/가나/다라/마.ucl", 20, 10, TextFit::Cut, 10, "</가" + kMark + "/마.ucl> 3"},
        {"whole flags", "/" + kKorea + kChina + "/x.ucl", 20, 10, TextFit::Cut, 10, "</" + kMark + "/x.ucl> 3"},
        // "<", the mark and "> 3" are 7 bytes, 6 wide at 9
        {"not even the mark at the floor", "/aaaa/name.ucl", 6, 10, TextFit::Cut, 9, "<" + kMark + "> 3"},
    };
    for (const auto& c : cases) {
        const FittedText fitted = FitPathLine("<", c.path, "> 3", 10, c.smallest, c.width, kBytes);
        EXPECT_EQ(fitted.fit, c.fit) << c.name;
        EXPECT_EQ(fitted.size, c.size) << c.name;
        ASSERT_EQ(fitted.lines.size(), 1u) << c.name;
        EXPECT_EQ(fitted.lines[0], c.line) << c.name;
        EXPECT_LE(kBytes.width(fitted.size, fitted.lines[0]), c.width) << c.name;
    }
}

} // namespace
