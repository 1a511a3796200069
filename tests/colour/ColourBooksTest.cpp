// The colour books: their file layouts, searches and code texts, damaged and
// missing files, and the computed printer colour system.

#include "colour/ColorConvert.h"
#include "colour/ColourBooks.h"
#include "colour/SampleBooks.h"
#include "platform/sys/MemoryStream.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Little-endian bytes of a book file, written by hand.
struct Bytes {
    // The bytes collected so far, in file order.
    std::vector<std::uint8_t> b;
    // Appends the low byte of each value, so a call can write any byte from a plain int list.
    Bytes& raw(std::initializer_list<int> v)
    {
        for (int x : v)
            b.push_back(static_cast<std::uint8_t>(x));
        return *this;
    }
    // Writes v low byte first, the order in which the books' two-byte fields are read.
    Bytes& u16(int v) { return raw({v & 0xFF, (v >> 8) & 0xFF}); }
    Bytes& zeros(int n)
    {
        b.insert(b.end(), static_cast<std::size_t>(n), 0);
        return *this;
    }
    Bytes& text(const std::string& s)
    {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
};

// Reads a whole book from bytes in memory through ReadFrom and returns its result.
template <class Book>
bool Read(Book& book, const Bytes& bytes)
{
    platform::MemoryStream in(bytes.b);
    return book.ReadFrom(in);
}

// The older PANTONE 1000 layouts and the current one, holding the same two
// entries: number 5 with code 7 and the colour (255, 130, 0), and number 6
// named "Sky Blue" with the colour (0, 0, 255). Old layouts keep 6-bit
// channels: 63 widens to 255, 32 to 130 ((32 << 2) | (32 >> 4)).
Bytes Pantone1000File(const std::string& layout)
{
    Bytes f;
    // Every layout but "300" holds 6-bit channels, the headerless one included.
    const bool old = layout != "300";
    // Layout 200 pads each entry with 20 unused bytes after the colour, layout 250 with 12, and
    // the others with none.
    const int unusedAfter = layout == "200" ? 20 : layout == "250" ? 12 : 0;
    // The headerless file puts four other bytes where "CL" and the version go, and each of its
    // entries carries 12 extra zero bytes after the code.
    if (layout == "headerless")
        f.raw({9, 9, 9, 9});
    else
        f.text("CL").u16(layout == "300" ? 300 : std::stoi(layout));
    // These read back as one page, numbered 40, holding two entries, as
    // EveryPantoneLayoutReadsTheSameEntries checks.
    f.u16(1).u16(40).u16(2);
    auto entry = [&](int number, int code, int r, int g, int b, const std::string& name) {
        f.u16(number).u16(code);
        if (layout == "headerless")
            f.zeros(12);
        // Each colour is four bytes, a zero and then red, green and blue; the name, if there is
        // one, follows the padding.
        f.raw({0, r, g, b}).zeros(unusedAfter).text(name);
    };
    entry(5, 7, old ? 63 : 255, old ? 32 : 130, 0, "");
    // The high bit marks a named entry. The low bits give the name's length, 8 for "Sky Blue", and
    // CodeAt returns that name instead of a number.
    entry(6, 0x8000 | 8, 0, 0, old ? 63 : 255, "Sky Blue");
    return f;
}

Bytes PantoneTextileFile(const std::string& layout)
{
    Bytes f;
    const bool old = layout != "300";
    const int unusedAfter = layout == "200" ? 20 : layout == "250" ? 12 : 0;
    if (layout == "headerless")
        f.raw({1, 2, 3, 4});
    else
        f.text("CL").u16(layout == "300" ? 300 : std::stoi(layout));
    // One page of one entry, where 12 and 34 become the code "12-0034".
    f.u16(1).u16(3).u16(1).u16(9).u16(12).u16(34);
    if (layout == "headerless")
        f.zeros(8);
    // Red and green are 130 and 255 in the current layout, and 32 and 63 in the old ones, which
    // widen to the same values.
    f.raw({0, old ? 32 : 130, old ? 63 : 255, 0}).zeros(unusedAfter);
    return f;
}

// A DV standard book of two pages.
Bytes StandardFile(int version)
{
    Bytes f;
    // The page count, 2, follows the magic letters and the version.
    f.text("CL").u16(version).u16(2);
    // Page 10 with two entries: code 42 with colour (1, 2, 3), and code 7 with (9, 9, 9).
    f.u16(10).u16(2).u16(0).u16(42).raw({0, 1, 2, 3}).u16(1).u16(7).raw({0, 9, 9, 9});
    // Page 20 with one entry: code 1234 and colour (200, 100, 50).
    f.u16(20).u16(1).u16(0).u16(1234).raw({0, 200, 100, 50});
    return f;
}

} // namespace

TEST(ColourBooks, EveryPantoneLayoutReadsTheSameEntries)
{
    for (const std::string layout : {"300", "200", "250", "headerless"}) {
        SCOPED_TRACE(layout);
        TPantone1000 thousand;
        EXPECT_TRUE(Read(thousand, Pantone1000File(layout)));
        EXPECT_EQ(thousand.PageCount(), 1);
        // Skips the per-entry checks when the page count is already wrong.
        if (thousand.PageCount() == 1) {
            EXPECT_EQ(thousand.PageNumberAt(0), 40);
            // ToRGB packs the colour as red × 65,536 + green × 256 + blue. 32 widens to 130 and 63
            // to 255, so every layout gives the same value.
            EXPECT_EQ(thousand.ToRGB(0, 0), 255 * 65536 + 130 * 256);
            EXPECT_EQ(thousand.CodeAt(0, 0), "0007");
            EXPECT_EQ(thousand.CodeAt(0, 1), "Sky Blue");
            EXPECT_EQ(thousand.ToRGB(0, 1), 255);
        }

        TPantoneTextile textile;
        EXPECT_TRUE(Read(textile, PantoneTextileFile(layout)));
        if (textile.PageCount() < 1)
            continue;
        EXPECT_EQ(textile.CodeAt(0, 0), "12-0034");
        EXPECT_EQ(textile.ToRGB(0, 0), 130 * 65536 + 255 * 256);
    }
}

TEST(ColourBooks, DvBooksIgnoreTheVersionAndNeedTheMagic)
{
    // Versions 100, 0 and 7777 all read alike.
    for (int version : {100, 0, 7777}) {
        SCOPED_TRACE(version);
        TStandardColor book;
        EXPECT_TRUE(Read(book, StandardFile(version)));
        EXPECT_EQ(book.PageCount(), 2);
        if (book.PageCount() != 2)
            continue;
        EXPECT_EQ(book.CodeAt(0, 0), "0042");
        EXPECT_EQ(book.ToRGB(1, 0), 200 * 65536 + 100 * 256 + 50);
    }
    // Not a DV book: a book without pages, which is no damage.
    Bytes other;
    // The magic letters are "XY" instead of "CL".
    other.text("XY").u16(100).u16(1);
    TTextileColor book;
    // Reading still succeeds, giving a book with no pages.
    EXPECT_TRUE(Read(book, other));
    EXPECT_EQ(book.PageCount(), 0);
}

TEST(ColourBooks, CodeTexts)
{
    struct Case {
        std::string expected;
        std::string got;
    };
    // Numbers are padded to four digits with zeros, and a five-digit number is kept whole.
    TPantone1000Data seven{1, 7, {}, {}}, fiveDigits{1, 12345, {}, {}};
    // Textile codes are the first part, a dash, and the second part padded to four digits.
    const Case cases[] = {
        {"0007", TPantone1000::Code(seven)},
        {"12345", TPantone1000::Code(fiveDigits)},
        {"0042", TStandardColor::Code(TStandardColorData{0, 42, {}})},
        {"5-0123", TTextileColor::Code(TTextileColorData{0, {5, 123}, {}})},
        {"12-0034", TPantoneTextile::Code(TPantoneTextileData{0, {12, 34}, {}})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(ColourBooks, SearchesFollowPageAndEntryOrder)
{
    TStandardColor book;
    // Pages numbered 10, 20 and 20; the repeated number shows which of two equal pages a lookup
    // takes.
    book.Pages = {{10, {}}, {20, {}}, {20, {}}};
    // The last two arguments give the code as first × 7 + second, so 0, 1 is code 1 and 1, 0 is
    // code 7, which SearchCode("0007") confirms below.
    book.Insert(0, 10, 10, 10, 0, 1);   // code 1, number 0
    book.Insert(0, 50, 60, 70, 0, 2);   // code 2, number 1
    book.Insert(1, 50, 60, 70, 0, 3);   // the same colour again, later
    book.Insert(2, 200, 0, 0, 1, 0);    // code 7
    // Number is set to 257 so that PN2Code matches this entry through its low byte, 1.
    book.Pages[2].Entries[0].Number = 257; // low byte 1
    book.Insert(2, 1, 1, 1, 1, 1);      // code 8, number 1

    // SearchPage: the first page whose number is at least the one asked for.
    const std::pair<int, int> pages[] = {{0, 0}, {10, 0}, {15, 1}, {20, 1}, {21, 0}};
    // Asking for 21, beyond every page, gives 0, the same as asking for 0.
    for (auto [number, index] : pages)
        EXPECT_EQ(book.SearchPage(static_cast<std::uint16_t>(number)), index) << number;

    int p = 9, e = 9;
    // Two exact matches: the first in page order.
    ASSERT_TRUE(book.SearchRGB(50, 60, 70, p, e));
    // The match on page 0 wins over the same colour on page 1.
    EXPECT_EQ(std::pair(p, e), std::pair(0, 1));
    // Nearest: (190, 5, 5) is 20 from (200, 0, 0).
    ASSERT_TRUE(book.SearchRGB(190, 5, 5, p, e));
    // There is no exact match, and the entry with (200, 0, 0) is the nearest.
    EXPECT_EQ(std::pair(p, e), std::pair(2, 0));

    EXPECT_TRUE(book.SearchCode("0007", p, e));
    EXPECT_EQ(std::pair(p, e), std::pair(2, 0));
    e = 5;
    // A failed code search sets the page to -1 and leaves the entry index as it was.
    EXPECT_FALSE(book.SearchCode("0099", p, e));
    EXPECT_EQ(std::pair(p, e), std::pair(-1, 5));

    // PN2Code: only the low byte of Number counts, the first match wins, and
    // a page number that occurs twice is looked up on the second page too.
    std::string text;
    // The first page 20 has no entry numbered 1, so the second page 20 is searched, where Number
    // 257 matches before the entry numbered 1.
    book.PN2Code(20, 1, text);
    EXPECT_EQ(text, "0007");
    book.PN2Code(10, 1, text);
    EXPECT_EQ(text, "0002");
    text = "kept";
    // There is no page 30, so the text stays as it was.
    book.PN2Code(30, 0, text);
    EXPECT_EQ(text, "kept");
}

TEST(ColourBooks, NamesMatchInAnyCaseOnlyInTheCaseBlindBooks)
{
    TPantone1000 thousand;
    ASSERT_TRUE(Read(thousand, Pantone1000File("300")));
    int p = 0, e = 0;
    // The search ignores case: "SKY blue" finds "Sky Blue", entry 1.
    EXPECT_TRUE(thousand.SearchCode("SKY blue", p, e));
    EXPECT_EQ(e, 1);
    TTextileColor textile;
    textile.Pages = {{1001, {}}};
    textile.Insert(0, 1, 2, 3, 5, 123);
    EXPECT_TRUE(textile.SearchCode("5-0123", p, e));
    // The textile book needs the exact text, so a trailing space does not match.
    EXPECT_FALSE(textile.SearchCode("5-0123 ", p, e));
}

TEST(ColourBooks, IndexesOutsideTheBookFindNothing)
{
    TPantoneTextile pantone;
    ASSERT_TRUE(Read(pantone, PantoneTextileFile("300")));
    TStandardColor dv;
    ASSERT_TRUE(Read(dv, StandardFile(100)));
    // Pages -1 and 1, and entries 1 and -1, all lie outside a book of one page with one entry.
    for (auto [page, entry] : {std::pair(-1, 0), std::pair(1, 0), std::pair(0, 1), std::pair(0, -1)}) {
        std::uint16_t number = 77;
        // Each gives no entry from Search and -1 from ToRGB.
        EXPECT_EQ(pantone.Search(page, entry, number), nullptr);
        EXPECT_EQ(pantone.ToRGB(page, entry), -1);
    }
    // A DV entry index past the page still gives the page's number.
    std::uint16_t number = 0;
    // Page 1 (numbered 20) has no entry 5, yet number is still set.
    EXPECT_EQ(dv.Search(1, 5, number), nullptr);
    EXPECT_EQ(number, 20);
    EXPECT_EQ(dv.ToRGB(7, 0), -1);

    // A book with no pages: SearchRGB fails and sets the page to -1, and SearchPage gives 0.
    TStandardColor empty;
    int p = 3, e = 3;
    EXPECT_FALSE(empty.SearchRGB(1, 2, 3, p, e));
    EXPECT_EQ(p, -1);
    EXPECT_EQ(empty.SearchPage(5), 0);
}

TEST(ColourBooks, DamagedBooksBecomeEmptyWithoutAllocatingTheirCounts)
{
    Bytes cut = StandardFile(100);
    // Dropping the last 3 bytes cuts into the final entry's colour.
    cut.b.resize(cut.b.size() - 3);
    Bytes hugePages;
    // Claims 65,535 pages with no page data behind them.
    hugePages.text("CL").u16(100).u16(0xFFFF);
    Bytes hugeEntries;
    // One page that claims 65,535 entries, with nothing after it.
    hugeEntries.text("CL").u16(300).u16(1).u16(1).u16(0xFFFF);
    Bytes longName;
    // A named entry whose name length is 0x7FFF while only two characters follow.
    longName.text("CL").u16(300).u16(1).u16(1).u16(1).u16(1).u16(0x8000 | 0x7FFF).raw({0, 1, 2, 3}).text("ab");
    const std::pair<const char*, Bytes> cases[] = {
        {"cut short", cut}, {"page count", hugePages}, {"entry count", hugeEntries}, {"name length", longName}};
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        TStandardColor dv;
        TPantone1000 pantone;
        // In each case either a read fails or both books come out without pages.
        EXPECT_FALSE(Read(dv, bytes) && Read(pantone, bytes) && dv.PageCount() + pantone.PageCount() > 0);
        // At least one of the two books has no pages.
        EXPECT_EQ(dv.PageCount() * pantone.PageCount(), 0);
    }
    // Files: a damaged one says so, a missing one is simply empty.
    testenv::ScratchFolder folder;
    // Writes the cut bytes to a file so the loading constructor reads them.
    std::ofstream(folder.file("Standard.dvk"), std::ios::binary)
        .write(reinterpret_cast<const char*>(cut.b.data()), static_cast<std::streamsize>(cut.b.size()));
    TStandardColor damaged(folder.file("Standard.dvk"));
    // A file that is there but unreadable loads as Damaged, with no pages.
    EXPECT_EQ(damaged.LoadState(), BookLoad::Damaged);
    EXPECT_EQ(damaged.PageCount(), 0);
    // A file that is not there loads as Missing, and searches in it find nothing.
    TTextileColor missing(folder.file("Textile.dvk"));
    EXPECT_EQ(missing.LoadState(), BookLoad::Missing);
    int p = 0, e = 0;
    EXPECT_FALSE(missing.SearchCode("1-0001", p, e));
}

TEST(ColourBooks, SampleBooksSaveAndReadBack)
{
    testenv::ScratchFolder folder;
    // Sample books of three pages each.
    ASSERT_TRUE(WriteSampleBooks(folder.path(), 3));
    TStandardColor standard(folder.file("Standard.dvk"));
    TTextileColor textile(folder.file("Textile.dvk"));
    TPantone1000 thousand(folder.file("Thousand.ptc"));
    TPantoneTextile textilePt(folder.file("Textile.ptc"));
    for (const TColourBook* book : std::initializer_list<const TColourBook*>{&standard, &textile, &thousand,
                                                                             &textilePt}) {
        EXPECT_EQ(book->LoadState(), BookLoad::Read) << book->FileName();
        EXPECT_EQ(book->PageCount(), 3);
        // Each book's third page holds 7 entries.
        EXPECT_EQ(book->EntryCount(2), 7);
    }
    EXPECT_EQ(textile.PageNumberAt(0), 1001);
    // Page 1, entry 2 of the standard book: code 0 x 7 + 2.
    EXPECT_EQ(standard.CodeAt(0, 2), "0002");
    EXPECT_EQ(thousand.CodeAt(1, 6), "SAMPLE 2");

    // Saved and reloaded, a book is the same.
    standard.Pages.pop_back();
    ASSERT_TRUE(standard.Save());
    standard.Reload();
    EXPECT_EQ(standard.PageCount(), 2);
    // A folder that is not there: nothing written.
    TStandardColor nowhere(folder.file("no/such/Standard.dvk"));
    nowhere.Pages = standard.Pages;
    EXPECT_FALSE(nowhere.Save());
}

TEST(ColourBooks, MakingTheSampleBooksMakesTheirFolderOrSaysWhyItCannot)
{
    // In a scratch folder that holds a file, "plain", and a folder that
    // takes nothing, "closed" ("@" stands for the scratch folder).
    struct Case {
        const char* name;
        std::string folder;
        bool asOrdinaryUser;  // the superuser may write a read-only folder
        std::string said;     // empty when the books are made
    };
    const Case cases[] = {
        {"a folder whose parents are missing", "share/Harnick/Lorvane/color", false, ""},
        {"a folder that is there", "there", false, ""},
        {"a folder under a file", "plain/color", false, "cannot make the folder @/plain/color: Not a directory"},
        {"a file in its place", "plain", false, "cannot make the folder @/plain: Not a directory"},
        {"a folder under one that takes none", "closed/color", true,
         "cannot make the folder @/closed/color: Permission denied"},
        {"a folder that takes no files", "closed", true,
         "could not write the sample books into @/closed: Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::ScratchFolder scratch;
        // Each case starts from a fresh folder holding the file "plain", an empty folder "there",
        // and "closed", made read-only by mode 0555.
        scratch.write("plain", "a file");
        std::filesystem::create_directory(scratch.file("there"));
        std::filesystem::create_directory(scratch.file("closed"));
        std::filesystem::permissions(scratch.file("closed"), std::filesystem::perms(0555));
        const std::string folder = scratch.file(c.folder);
        const auto make = [&] {
            std::string error;
            // Gives the error text, or an empty string when the books were made.
            return MakeSampleBooks(folder, 2, error) ? std::string() : error;
        };
        const std::string said = c.asOrdinaryUser ? testenv::RunWithoutPermissionOverride(make) : make();
        std::string expected = c.said;
        // Swaps "@" for the scratch folder's path.
        if (const auto at = expected.find('@'); at != std::string::npos)
            expected.replace(at, 1, scratch.path());
        EXPECT_EQ(said, expected);
        // When the books are made, none of the four files may load as Missing; TStandardColor is
        // used here only to test that each file is there.
        if (c.said.empty())
            for (const char* name : {"Standard.dvk", "Textile.dvk", "Thousand.ptc", "Textile.ptc"}) {
                TStandardColor book(folder + "/" + name);
                EXPECT_NE(book.LoadState(), BookLoad::Missing) << name;
            }
        // Gives the owner write permission on "closed" back at the end of each case.
        std::filesystem::permissions(scratch.file("closed"), std::filesystem::perms(0755));
    }
}

// ---- the printer colour system -----------------------------------------------------------------

TEST(PrinterColor, CodesGiveTheirHueLightnessSaturationAndColour)
{
    // Each case holds the hue page, number and step given to SetCode, the expected hue, lightness
    // and saturation, and the RGB, or -1 where only those three values are checked. Hue page 37,
    // number 11 is 0.7 + 11 × 0.025 = 0.975 light. Grey 36/0/0 gives 0.025 × 255 = 6.375, cut to
    // 6.
    struct Case {
        int huePage, number, step;
        double hue, lightness, saturation;
        int r, g, b;
    };
    // 1-1:18: lightness 17/35; 37-1:36: 35 x 0.85 / 35 + 0.025 = 0.875, so
    // 0.875 x 255 = 223; 38-1:1: lightness 0.7 at full saturation gives
    // red 255 and green, blue (2 x 0.7 - 1) x 255, where 2 x 0.7 - 1 is
    // 0.39999... in binary floating point, so the cut gives 101, not 102.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 1, 0, 0, 0},
        {0, 35, 0, 0, 1, 1, 255, 255, 255},
        {0, 17, 0, 0, 17 / 35.0, 1, 247, 0, 0},
        {36, 0, 0, 999, 0.025, 0, 6, 6, 6},
        {36, 35, 0, 999, 0.875, 0, 223, 223, 223},
        {37, 0, 0, 0, 0.7, 1, 255, 101, 101},
        {37, 11, 0, 0, 0.975, 1, -1, -1, -1},
        // Hue page 2, step 3: k = 33, hue 33 / 540 x 360 = 22; saturation 1 - 3 x 0.85 / 14.
        {2, 0, 3, 22, 0, 1 - 3 * 0.85 / 14, -1, -1, -1},
        // The grey page's step 3: hue (3 - 1) x 60, saturation 0.05.
        {36, 0, 3, 120, 0.025, 0.05, -1, -1, -1},
    };
    TPrinterColor pc;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.huePage << "/" << c.number << "/" << c.step);
        pc.SetCode(static_cast<std::uint16_t>(c.huePage), static_cast<std::uint16_t>(c.number),
                   static_cast<std::uint16_t>(c.step));
        EXPECT_NEAR(pc.Hue, c.hue, 1e-9);
        EXPECT_NEAR(pc.Lightness, c.lightness, 1e-9);
        EXPECT_NEAR(pc.Saturation, c.saturation, 1e-9);
        // An r of -1 skips the colour check.
        if (c.r < 0)
            continue;
        std::uint8_t r = 0, g = 0, b = 0;
        HLS2RGB(pc.Hue, pc.Lightness, pc.Saturation, r, g, b);
        EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{c.r, c.g, c.b}));
    }
}

TEST(PrinterColor, BookPagesMapBothWays)
{
    TPrinterColor pc;
    const std::pair<std::vector<int>, int> pages[] = {
        {{36, 0, 0}, 541}, {{37, 0, 0}, 548}, {{72, 0, 14}, 1087}, {{0, 0, 0}, 1}, {{35, 0, 14}, 540}};
    for (const auto& [code, page] : pages) {
        pc.SetCode(static_cast<std::uint16_t>(code[0]), 0, static_cast<std::uint16_t>(code[2]));
        EXPECT_EQ(pc.GetPage(), page);
    }
    // Every page maps back to itself; the 1087 pages hold 26,172 colours.
    int colours = 0;
    for (int page = 1; page <= 1087; ++page) {
        pc.SetPage(static_cast<std::uint16_t>(page));
        ASSERT_EQ(pc.GetPage(), page);
        // The total works out as (540 + 7) × 36 + 540 × 12 = 26,172: 36 numbers a page for hue
        // pages up to 36, and 12 above, as the typed-code limits show.
        colours += TPrinterColor::NumberCount(pc.HuePage);
    }
    EXPECT_EQ(colours, 26172);

    const std::pair<std::pair<int, int>, std::string> texts[] = {
        {{541, 0}, "37-1:1"}, {{548, 11}, "38-1:12"}, {{1, 0}, "1-1:1"}, {{1087, 11}, "73-15:12"}, {{0, 0}, ""}};
    for (const auto& [pn, text] : texts) {
        std::string got = "x";
        pc.PN2Code(static_cast<std::uint16_t>(pn.first), static_cast<std::uint8_t>(pn.second), got);
        EXPECT_EQ(got, text);
    }

    // SetPage keeps the lightness number, SetNumber the hue and saturation.
    pc.SetCode(3, 20, 2);
    const double lightness = pc.Lightness;
    pc.SetPage(100);
    EXPECT_EQ(pc.Number, 20);
    EXPECT_EQ(pc.Lightness, lightness);
    const double hue = pc.Hue, saturation = pc.Saturation;
    pc.SetNumber(5);
    EXPECT_EQ(pc.Hue, hue);
    EXPECT_EQ(pc.Saturation, saturation);
}

TEST(PrinterColor, TypedCodesAndTheNearestCode)
{
    // Typed codes need two digits in each field. Refused: step 08 on the grey hue page 37 (7
    // steps), number 13 on hue page 38 (12 numbers), hue 00 or 74, a letter, or another separator.
    const std::pair<std::string, bool> texts[] = {{"01-01:01", true},  {"73-15:12", true}, {"37-07:36", true},
                                                  {"1-1:1", false},    {"37-08:01", false}, {"38-01:13", false},
                                                  {"00-01:01", false}, {"74-01:01", false}, {"01-01:0a", false},
                                                  {"01_01:01", false}};
    for (const auto& [text, valid] : texts) {
        int H = -5, L = -5, S = -5;
        EXPECT_EQ(TPrinterColor::SearchPrinterColor(text, H, L, S), valid) << text;
        if (!valid) {
            // A refused text leaves H untouched.
            EXPECT_EQ(H, -5);
        }
    }
    int H = 0, L = 0, S = 0;
    ASSERT_TRUE(TPrinterColor::SearchPrinterColor("73-15:12", H, L, S));
    // The results are hue 73, number 12 and step 15: L takes the field after the colon and S the
    // one before it.
    EXPECT_EQ((std::vector<int>{H, L, S}), (std::vector<int>{73, 12, 15}));

    TPrinterColor pc;
    int huePage = 9, number = 9, step = 9;
    // Black is the code with every part zero.
    ASSERT_TRUE(pc.SearchRGB(0, 0, 0, huePage, number, step));
    EXPECT_EQ((std::vector<int>{huePage, number, step}), (std::vector<int>{0, 0, 0}));
    // Pure red needs lightness 0.5, which no number / 35 gives: 1-1:18 is
    // (247, 0, 0), 8 away; 1-1:19 (lightness 18/35) is (255, 7, 7), as
    // 255 x (2 x 18/35 - 1) = 7.3, 14 away.
    ASSERT_TRUE(pc.SearchRGB(255, 0, 0, huePage, number, step));
    // Hue page 0, number 17, step 0 is 1-1:18, the nearer of the two.
    EXPECT_EQ((std::vector<int>{huePage, number, step}), (std::vector<int>{0, 17, 0}));
}
