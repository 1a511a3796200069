// The user colour library: its file both ways, the name tests, the nearest
// colour and the copy of the current entry.

#include "colour/UserColorLibrary.h"
#include "platform/sys/MemoryStream.h"
#include "support/FuzzReplay.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

TUserColorEntry Entry(const std::string& name, std::int32_t kind, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                      const std::string& pantone = {}, const std::string& book = {})
{
    TUserColorEntry e;
    e.Name = name;
    e.Kind = kind;
    e.Page = 300;
    e.Number = 4;
    e.Color = RGBQUAD{b, g, r, 0};
    e.PantoneColorName = pantone;
    e.BookName = book;
    return e;
}

std::vector<std::uint8_t> Bytes(const TUserColorLibrary& lib)
{
    platform::MemoryStream out;
    EXPECT_TRUE(lib.WriteLibrary(out));
    return out.bytes();
}

bool Read(TUserColorLibrary& lib, const std::vector<std::uint8_t>& bytes)
{
    platform::MemoryStream in(bytes);
    return lib.ReadLibrary(in);
}

} // namespace

TEST(UserColorLibraryTest, EntriesTakeTheirSizeAndComeBackInOrder)
{
    TUserColorLibrary lib;
    lib.Entries = {Entry("Sky", 16, 1, 2, 3), Entry("Pearl", 22, 4, 5, 6, "PANTONE 11-0601", "f + h paper"),
                   Entry("Odd", 21, 7, 8, 9), Entry("Old", 6, 10, 11, 12, "PANTONE 12-0000", "cotton"),
                   Entry("Next", 23, 13, 14, 15)};
    const auto bytes = Bytes(lib);
    // 4 + 33 + 133 + 33 + 133 + 33: only kinds 6 and 22 carry the two texts.
    ASSERT_EQ(bytes.size(), 4u + 33 + 133 + 33 + 133 + 33);
    EXPECT_EQ(bytes[0], 5);
    // The first entry: name "Sky" and its zeros fill 22 bytes, kind 16 at 26,
    // page 300 = 0x012C at 30, number at 32, blue, green, red, 0 at 33.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[4])), "Sky");
    EXPECT_EQ(bytes[26], 16);
    EXPECT_EQ(bytes[30], 0x2C);
    EXPECT_EQ(bytes[31], 0x01);
    EXPECT_EQ(bytes[32], 4);
    EXPECT_EQ(bytes[33], 3);
    EXPECT_EQ(bytes[35], 1);

    TUserColorLibrary again;
    ASSERT_TRUE(Read(again, bytes));
    EXPECT_EQ(again.Entries, lib.Entries);
    // Bytes left after the last entry (an earlier, longer library) are ignored.
    auto longer = bytes;
    longer.insert(longer.end(), 40, 0x55);
    ASSERT_TRUE(Read(again, longer));
    EXPECT_EQ(again.Entries, lib.Entries);
}

TEST(UserColorLibraryTest, EmptyAndDamagedFiles)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool ok;
    };
    const Case cases[] = {
        {"four zero bytes", {0, 0, 0, 0}, true},
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}, true},
        {"no count", {1, 0}, false},
        {"count beyond the file", {2, 0, 0, 0, 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   16, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0},
         false},
        {"huge count", {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3}, false},
    };
    for (const Case& c : cases) {
        TUserColorLibrary lib;
        lib.Entries = {Entry("stale", 16, 0, 0, 0)};
        EXPECT_EQ(Read(lib, c.bytes), c.ok) << c.name;
        // A refused file leaves the library empty, as an empty one does.
        EXPECT_TRUE(lib.Entries.empty()) << c.name;
    }
    // A kind-22 entry cut inside its texts.
    TUserColorLibrary lib;
    lib.Entries = {Entry("Pearl", 22, 1, 2, 3, "x", "y")};
    auto bytes = Bytes(lib);
    bytes.resize(bytes.size() - 10);
    EXPECT_FALSE(Read(lib, bytes));
    EXPECT_TRUE(lib.Entries.empty());
}

TEST(UserColorLibraryTest, NamesAreBoundedByTheirFields)
{
    // A name of 22 bytes without a terminator stops at its field.
    std::vector<std::uint8_t> bytes = {1, 0, 0, 0};
    for (int i = 0; i < 22; ++i)
        bytes.push_back('a');
    for (const int b : {16, 0, 0, 0, 0, 0, 0, 9, 8, 7, 0})
        bytes.push_back(static_cast<std::uint8_t>(b));
    TUserColorLibrary lib;
    ASSERT_TRUE(Read(lib, bytes));
    EXPECT_EQ(lib.Entries[0].Name, std::string(22, 'a'));
    EXPECT_EQ(lib.Entries[0].Color.rgbRed, 7);

    // Written names keep their terminator: 21 bytes, never half a character.
    lib.Entries[0].Name = std::string(20, 'b') + "\xC3\xA9"; // 20 letters and an e-acute
    lib.Entries[0].Kind = 22;
    lib.Entries[0].PantoneColorName = std::string(60, 'p');
    ASSERT_TRUE(Read(lib, Bytes(lib)));
    EXPECT_EQ(lib.Entries[0].Name, std::string(20, 'b'));
    EXPECT_EQ(lib.Entries[0].PantoneColorName, std::string(49, 'p'));
    EXPECT_EQ(CutTextToField("ab\xE2\x82\xAC", 4), "ab");   // the euro sign takes 3 bytes
    EXPECT_EQ(CutTextToField("ab\xE2\x82\xAC", 5), "ab\xE2\x82\xAC");
}

TEST(UserColorLibraryTest, FileOnDiskAsksBeforeReplacingAndKeepsItOnFailure)
{
    testenv::ScratchFolder dir;
    const std::string path = dir.file("noname.ucl");
    TUserColorLibrary lib;
    lib.Entries = {Entry("Red", 16, 255, 0, 0)};
    int asked = 0;
    EXPECT_EQ(lib.WriteLibrary(path, [&] { return ++asked, true; }), TUserColorLibrary::WriteResult::Written);
    EXPECT_EQ(asked, 0);
    const std::string before = dir.read("noname.ucl");

    lib.Entries.push_back(Entry("Blue", 16, 0, 0, 255));
    EXPECT_EQ(lib.WriteLibrary(path, [&] { return ++asked, false; }), TUserColorLibrary::WriteResult::Cancelled);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dir.read("noname.ucl"), before);
    // A folder that cannot take the file: the old one stays.
    EXPECT_EQ(lib.WriteLibrary(dir.file("missing/x.ucl"), {}), TUserColorLibrary::WriteResult::Failed);

    TUserColorLibrary again;
    ASSERT_TRUE(again.ReadLibrary(path));
    EXPECT_EQ(again.Entries.size(), 1u);
    EXPECT_FALSE(again.ReadLibrary(dir.file("none.ucl")));
}

TEST(UserColorLibraryTest, NameTestsIgnoreTheCaseOfLetters)
{
    TUserColorLibrary lib;
    lib.Entries = {Entry("Red", 16, 0, 0, 0), Entry("Green", 16, 0, 0, 0)};
    lib.CurrentEntry = 2;
    EXPECT_TRUE(lib.NameExists("red"));
    lib.CurrentEntry = 1; // the entry's own name never counts against it
    EXPECT_FALSE(lib.NameExists("red"));
    EXPECT_TRUE(lib.NameExists("GREEN"));
    EXPECT_EQ(lib.Entries[0].Name, "Red");

    EXPECT_TRUE(lib.SelectEntryByName("green"));
    EXPECT_EQ(lib.CurrentEntry, 2);
    EXPECT_FALSE(lib.SelectEntryByName("blue"));
    EXPECT_EQ(lib.CurrentEntry, 2);
}

TEST(UserColorLibraryTest, NearestColourOverSeveralLibraries)
{
    TUserColorLibrary first;
    first.Entries = {Entry("a", 16, 10, 10, 10), Entry("b", 16, 20, 20, 20)};
    first.StartNearestSearch("/libs");
    // (15, 15, 15): both are (5 + 5 + 5) / 3 = 5.0 away; the first stays.
    first.UpdateNearest(0x0F0F0F, "/libs/one.ucl");
    EXPECT_EQ(first.BestIndex, 0);
    EXPECT_DOUBLE_EQ(first.BestMean, 5.0);
    EXPECT_EQ(first.CurrentEntry, 1);

    // The next library's entries are farther: the hit stays in the first
    // file, and this library's current entry is not moved to it.
    first.Entries = {Entry("c", 16, 200, 0, 0), Entry("d", 16, 0, 200, 0)};
    first.CurrentEntry = 2;
    first.UpdateNearest(0x0F0F0F, "/libs/two.ucl");
    EXPECT_EQ(first.BestFile, "/libs/one.ucl");
    EXPECT_EQ(first.CurrentEntry, 2);

    // An equal colour gives distance 0 and that entry.
    first.UpdateNearest(0x00C800, "/libs/two.ucl"); // green 200
    EXPECT_EQ(first.BestIndex, 1);
    EXPECT_DOUBLE_EQ(first.BestMean, 0.0);
    EXPECT_EQ(first.BestFile, "/libs/two.ucl");

    TUserColorEntry out;
    out.Name = "untouched";
    TUserColorLibrary empty;
    EXPECT_FALSE(empty.GetCurrentEntry(out));
    EXPECT_EQ(out.Name, "untouched");
    ASSERT_TRUE(first.GetCurrentEntry(out));
    EXPECT_EQ(out.Name, "d");
}

TEST(UserColorLibraryTest, UclFileNames)
{
    struct Case {
        const char* name;
        bool ucl;
    };
    for (const Case& c : {Case{"a.ucl", true}, Case{"colours.ucl", true}, Case{".ucl", false},
                          Case{"a.UCL", false}, Case{"a.ucl.bak", false}, Case{"ucl", false}})
        EXPECT_EQ(IsUclFileName(c.name), c.ucl) << c.name;
}
