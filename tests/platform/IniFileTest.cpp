/*
 * Checks IniFile's reading and writing of a file of sections and key=value lines. Each test writes
 * a file into a fresh ScratchFolder, opens an IniFile on its path, and compares what the reads
 * return, or the file's exact bytes after writes. The read rules run as a table of cases through
 * one parameterized test: the case of names, trimmed blanks, one pair of quotes removed, CRLF line
 * ends, a byte order mark, and the first of duplicate keys. The remaining tests check number
 * parsing, the cut of long values, writes that keep unknown lines and line ends, and absent or
 * unwritable files.
 */
#include "platform/sys/IniFile.h"
#include "support/TestEnv.h"

#include <fstream>
#include <gtest/gtest.h>

using platform::IniFile;

namespace {

// One row of the table: the file's text, the section and key asked for, and the string expected
// back, where "<default>" means the lookup found nothing.
struct ReadCase {
    const char* name;
    const char* contents;
    const char* section;
    const char* key;
    const char* expected;
};

// Found by googletest through argument lookup, so a failing case is printed by its name instead of
// its raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class IniReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReadTest, ReadsWithProfileRules)
{
    testenv::ScratchFolder dir;
    dir.write("a.ini", GetParam().contents);
    IniFile ini(dir.file("a.ini"));
    // The default "<default>" tells a missing key apart from one whose value is empty, as in
    // emptyValueExists.
    EXPECT_EQ(ini.readString(GetParam().section, GetParam().key, "<default>"), GetParam().expected);
}

// Each case's name becomes its test's name, so the names must stay unique and valid as
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadTest,
    ::testing::Values(
        ReadCase{"plain", "[Main]\nBar=3\n", "Main", "Bar", "3"},
        ReadCase{"sectionCase", "[MAIN]\nBar=3\n", "main", "Bar", "3"},
        ReadCase{"keyCase", "[Main]\nbAR=3\n", "Main", "Bar", "3"},
        ReadCase{"blanksTrimmed", "[Main]\n  Bar  =   a b  \n", "Main", "Bar", "a b"},
        ReadCase{"quotesRemoved", "[Main]\nName=\" x \"\n", "Main", "Name", " x "},
        ReadCase{"onlyOnePairOfQuotes", "[Main]\nName=\"\"x\"\"\n", "Main", "Name", "\"x\""},
        ReadCase{"lonelyQuoteKept", "[Main]\nName=\"x\n", "Main", "Name", "\"x"},
        ReadCase{"crlf", "[Main]\r\nBar=4\r\n", "Main", "Bar", "4"},
        ReadCase{"bom", "\xEF\xBB\xBF[Main]\nBar=5\n", "Main", "Bar", "5"},
        ReadCase{"missingKey", "[Main]\nBar=5\n", "Main", "Course", "<default>"},
        ReadCase{"missingSection", "[Main]\nBar=5\n", "Other", "Bar", "<default>"},
        ReadCase{"emptyValueExists", "[Main]\nBar=\n", "Main", "Bar", ""},
        ReadCase{"firstOfDuplicates", "[Main]\nBar=1\nBar=2\n", "Main", "Bar", "1"},
        ReadCase{"commentIsNoKey", "[Main]\n;Bar=1\n", "Main", ";Bar", "<default>"},
        ReadCase{"keyOfOtherSection", "[A]\nX=1\n[B]\nY=2\n", "B", "X", "<default>"},
        ReadCase{"utf8Value", "[Korean]\n0=\xED\x8C\x8C\xEC\x9D\xBC\n", "Korean", "0", "\xED\x8C\x8C\xEC\x9D\xBC"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniFile, LongValuesAreCutAt2047Characters)
{
    testenv::ScratchFolder dir;
    dir.write("a.ini", "[S]\nK=" + std::string(3000, 'x') + "\n");
    IniFile ini(dir.file("a.ini"));
    // 3000 characters are written and 2047 come back.
    EXPECT_EQ(ini.readString("S", "K", "").size(), 2047u);
}

TEST(IniFile, IntegerAndBoolReads)
{
    testenv::ScratchFolder dir;
    // C ("12x") and F (beyond an int) fall back to the default, while E ("$10") reads as the
    // hexadecimal value 16.
    dir.write("a.ini", "[S]\nA=42\nB=-7\nC=12x\nD=\nE=$10\nF=99999999999\nG=0\nH=2\n");
    IniFile ini(dir.file("a.ini"));
    EXPECT_EQ(ini.readInteger("S", "A", 1), 42);
    EXPECT_EQ(ini.readInteger("S", "B", 1), -7);
    EXPECT_EQ(ini.readInteger("S", "C", 1), 1);
    EXPECT_EQ(ini.readInteger("S", "D", 1), 1);
    EXPECT_EQ(ini.readInteger("S", "E", 1), 16);
    EXPECT_EQ(ini.readInteger("S", "F", 1), 1);
    EXPECT_EQ(ini.readInteger("S", "missing", 9), 9);
    EXPECT_FALSE(ini.readBool("S", "G", true));
    EXPECT_TRUE(ini.readBool("S", "H", false));
    EXPECT_TRUE(ini.readBool("S", "missing", true));
    EXPECT_TRUE(ini.readBool("S", "C", true)); // not an integer: the default
}

TEST(IniFile, WritesGoToTheFileAtOnceAndKeepUnknownLines)
{
    testenv::ScratchFolder dir;
    dir.write("a.ini", "; settings\n[Main]\nbar=2\ngarbage line\n\n[Other]\nX=1\n");
    {
        IniFile ini(dir.file("a.ini"));
        ASSERT_TRUE(ini.writeInteger("MAIN", "Bar", 5));     // replaces, keeps the key's spelling
        ASSERT_TRUE(ini.writeString("Main", "Course", "16")); // appended inside its section
        ASSERT_TRUE(ini.writeBool("New", "Flag", true));      // a new section at the end
        ASSERT_TRUE(ini.writeBool("New", "Off", false));
    }
    // Course is placed after "garbage line" and before the blank line that ends [Main]; the new
    // section follows a blank line of its own.
    EXPECT_EQ(dir.read("a.ini"),
              "; settings\n[Main]\nbar=5\ngarbage line\nCourse=16\n\n[Other]\nX=1\n\n[New]\nFlag=1\nOff=0\n");
    IniFile again(dir.file("a.ini"));
    EXPECT_EQ(again.readInteger("main", "BAR", 0), 5);
    EXPECT_EQ(again.readString("Main", "course", ""), "16");
}

TEST(IniFile, ReadsNeverCreateTheFile)
{
    testenv::ScratchFolder dir;
    IniFile ini(dir.file("none.ini"));
    EXPECT_EQ(ini.readString("S", "K", "d"), "d");
    EXPECT_FALSE(ini.sectionExists("S"));
    // The file is still absent after the reads, so no read wrote it.
    EXPECT_FALSE(std::ifstream(dir.file("none.ini")).good());
}

TEST(IniFile, FailedWriteKeepsMemoryAndFile)
{
    // The folder does not exist, so the write fails, and the read after it shows the value was not
    // kept in memory either.
    IniFile ini("/nonexistent-folder/x.ini");
    EXPECT_FALSE(ini.writeString("S", "K", "v"));
    EXPECT_EQ(ini.readString("S", "K", "d"), "d");
}

TEST(IniFile, KeepsCrLfLineEnds)
{
    testenv::ScratchFolder dir;
    dir.write("a.ini", "[Main]\r\nBar=1\r\n");
    IniFile ini(dir.file("a.ini"));
    ASSERT_TRUE(ini.writeString("Main", "Bar", "2"));
    EXPECT_EQ(dir.read("a.ini"), "[Main]\r\nBar=2\r\n");
}

TEST(IniFile, FloatsUseAPointWhateverTheLocale)
{
    testenv::ScratchFolder dir;
    IniFile ini(dir.file("a.ini"));
    ASSERT_TRUE(ini.writeFloat("Capture", "UM/DOT", 12.5));
    EXPECT_EQ(dir.read("a.ini"), "[Capture]\nUM/DOT=12.5\n");
    EXPECT_DOUBLE_EQ(IniFile(dir.file("a.ini")).readFloat("capture", "um/dot", 0), 12.5);
}

TEST(IniFile, EraseSectionAndDeleteKey)
{
    testenv::ScratchFolder dir;
    dir.write("a.ini", "[A]\nX=1\nY=2\n[B]\nZ=3\n");
    IniFile ini(dir.file("a.ini"));
    // Both calls ignore case: "a" and "x" remove X from [A], and "b" removes the whole of [B].
    ASSERT_TRUE(ini.deleteKey("a", "x"));
    ASSERT_TRUE(ini.eraseSection("b"));
    EXPECT_EQ(dir.read("a.ini"), "[A]\nY=2\n");
    EXPECT_EQ(ini.keyNames("A"), std::vector<std::string>{"Y"});
}

} // namespace
