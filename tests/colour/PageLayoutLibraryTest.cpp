// Page-layout colour books: the file with and without tags, the working copy's
// rewrite and copy-in, the book list, the settings and the developer tool.

#include "PclBookSamples.h"
#include "colour/PageLayoutLibrary.h"
#include "colour/PageLayoutView.h"
#include "common/StoredText.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/MemoryStream.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using pclsamples::Book;
using pclsamples::BookBytes;
using pclsamples::BookText;

namespace {

TPclBook ReadBytes(const std::vector<std::uint8_t>& bytes, bool* ok = nullptr)
{
    platform::MemoryStream in(bytes);
    TPclBook book;
    const bool read = ReadPclBook(in, book);
    if (ok)
        *ok = read;
    return book;
}

} // namespace

TEST(PageLayoutLibraryTest, TaggedUntaggedAndTruncatedFiles)
{
    // Tagged: 500, then the count, then records with their tag blocks.
    const auto tagged = BookBytes(Book(10, true));
    EXPECT_EQ(tagged[0] | tagged[1] << 8, 500);
    EXPECT_EQ(tagged[4], 10);
    TPclBook book = ReadBytes(tagged);
    ASSERT_EQ(book.Records.size(), 10u);
    EXPECT_TRUE(book.Tagged());
    EXPECT_EQ(PclTagText(book.Records[3], TAG_PANTONE_COLOR_NAME), "Colour 3");
    EXPECT_EQ(PclTagText(book.Records[3], TAG_PANTONE_BOOK_ORDER), "1003");
    EXPECT_FALSE(IsModifiable(book.Records[3].Tags));

    // Untagged: the first value is the count; the records start at byte 4.
    const auto untagged = BookBytes(Book(10, false));
    EXPECT_EQ(untagged[0], 10);
    book = ReadBytes(untagged);
    EXPECT_FALSE(book.Tagged());
    ASSERT_EQ(book.Records.size(), 10u);
    EXPECT_EQ(book.Records[9].Color.Rgb.rgbRed, 9);
    EXPECT_TRUE(IsModifiable(book.Records[9].Tags));

    // A tagged file whose records carry no tag blocks reads as an untagged one.
    TPclBook plain = Book(10, false);
    plain.Version = 500;
    book = ReadBytes(BookBytes(plain));
    ASSERT_EQ(book.Records.size(), 10u);
    EXPECT_EQ(book.Records[9].Color.PantoneColorName, "PT-9");

    // A first value of 499 is an untagged file of 499 records, of which this
    // one holds none in full; a file cut inside record 7 holds records 0 to 6.
    book = ReadBytes({0xF3, 0x01, 0, 0, 6, 0});
    EXPECT_EQ(book.Count, 499);
    EXPECT_TRUE(book.Records.empty());
    auto cut = tagged;
    cut.resize(cut.size() - 30);
    book = ReadBytes(cut);
    EXPECT_EQ(book.Count, 10);
    EXPECT_EQ(book.Records.size(), 9u);
    bool ok = true;
    ReadBytes({1, 2}, &ok);
    EXPECT_FALSE(ok);
    // A huge count allocates no more than the file can hold.
    book = ReadBytes({0xF4, 0x01, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F});
    EXPECT_TRUE(book.Records.empty());
}

TEST(PageLayoutLibraryTest, RewriteKeepsTheOtherRecordsAndTheTags)
{
    testenv::ScratchFolder dir;
    const std::string copy = dir.file(kPclWorkingCopyName);
    const TPclBook original = Book(10, true);
    dir.write(kPclWorkingCopyName, BookText(original));

    TColorData edited;
    edited.SetUserColor(0, 0, 0, 1, 2, 3, "", "My colour");
    edited.LibraryFileName = "lib.ucl";
    ASSERT_EQ(RewritePclRecord(copy, 4, edited, IdentityOf(original)), PclRewrite::Written);

    TPclBook after;
    ASSERT_TRUE(ReadPclBook(copy, after));
    ASSERT_EQ(after.Records.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        if (i == 4)
            continue;
        EXPECT_TRUE(after.Records[i].Color.Compare(original.Records[i].Color)) << i;
        EXPECT_EQ(after.Records[i].Tags.Tags(), original.Records[i].Tags.Tags()) << i;
    }
    const TColorData& r = after.Records[4].Color;
    // Kind word 16 (user colour, normal) with the rewritten bit 0x2000.
    EXPECT_EQ(r.KindWord, 0x2010);
    EXPECT_EQ(r.ColorName, "My colour");
    EXPECT_EQ(r.Rgb.rgbRed, 1);
    EXPECT_EQ(after.Records[4].Tags.Tags(), original.Records[4].Tags.Tags());
}

TEST(PageLayoutLibraryTest, RewriteRefusals)
{
    testenv::ScratchFolder dir;
    const std::string copy = dir.file(kPclWorkingCopyName);
    const TPclBook shown = Book(10, true);
    TColorData pantone;
    pantone.KindWord = 6;
    pantone.PantoneColorName = "PT-new";
    pantone.LibraryFileName = "set";

    EXPECT_EQ(RewritePclRecord(copy, 0, pantone, IdentityOf(shown)), PclRewrite::NoWorkingCopy);
    // The working copy now holds another book (another count): refused.
    dir.write(kPclWorkingCopyName, BookText(Book(12, true)));
    EXPECT_EQ(RewritePclRecord(copy, 0, pantone, IdentityOf(shown)), PclRewrite::OtherBook);
    dir.write(kPclWorkingCopyName, BookText(shown));
    EXPECT_EQ(RewritePclRecord(copy, 10, pantone, IdentityOf(shown)), PclRewrite::NoRecord);

    // Kind word 6 gets no rewritten bit, so its PANTONE text stays.
    ASSERT_EQ(RewritePclRecord(copy, 2, pantone, IdentityOf(shown)), PclRewrite::Written);
    TPclBook after;
    ASSERT_TRUE(ReadPclBook(copy, after));
    EXPECT_EQ(after.Records[2].Color.KindWord, 6);
    EXPECT_EQ(after.Records[2].Color.PantoneColorName, "PT-new");
}

TEST(PageLayoutLibraryTest, CopyInAndBookList)
{
    testenv::ScratchFolder dir;
    platform::CreateFolder(dir.file("Pantone"));
    dir.write("Pantone/a.pcl", BookText(Book(3, true)));
    dir.write("Pantone/b.PCL", "x");
    platform::CreateFolder(dir.file("Pantone/c.pcl"));
    EXPECT_EQ(ListPclBooks(dir.file("Pantone")), std::vector<std::string>{"a"});
    EXPECT_TRUE(ListPclBooks(dir.file("none")).empty());

    const std::string copy = dir.file(kPclWorkingCopyName);
    EXPECT_EQ(CopyInPclBook(dir.file("Pantone/x.pcl"), copy), PclCopyIn::SourceMissing);
    EXPECT_FALSE(platform::FileExists(copy));
    EXPECT_EQ(CopyInPclBook(dir.file("Pantone/a.pcl"), copy), PclCopyIn::Copied);
    EXPECT_FALSE(WorkingCopyEdited(copy, dir.file("Pantone/a.pcl")));
    TColorData c;
    c.SetNormal(9, 9, 9);
    TPclBook book;
    ASSERT_TRUE(ReadPclBook(copy, book));
    ASSERT_EQ(RewritePclRecord(copy, 1, c, IdentityOf(book)), PclRewrite::Written);
    EXPECT_TRUE(WorkingCopyEdited(copy, dir.file("Pantone/a.pcl")));
    // A failed copy leaves the working copy.
    const std::string before = dir.read(kPclWorkingCopyName);
    EXPECT_EQ(CopyInPclBook(dir.file("Pantone/missing.pcl"), copy), PclCopyIn::SourceMissing);
    EXPECT_EQ(dir.read(kPclWorkingCopyName), before);
}

TEST(PageLayoutLibraryTest, Settings)
{
    testenv::ScratchFolder dir;
    const std::string ini = dir.file("ColorLibrary.ini");
    TPclSettings s = ReadPclSettings(ini, "/data/color/Pantone/");
    EXPECT_EQ(s.CurrentFile, "PANTONE f + h paper.pcl");
    EXPECT_EQ(s.CurrentFolder, "/data/color/Pantone/");
    s.CurrentFile = "/elsewhere/book.pcl";
    s.CurrentFolder = "/elsewhere/";
    ASSERT_TRUE(WritePclSettings(ini, s));
    const TPclSettings again = ReadPclSettings(ini, "/x/");
    EXPECT_EQ(again.CurrentFile, "/elsewhere/book.pcl");
    EXPECT_EQ(again.CurrentFolder, "/elsewhere/");
}

TEST(PageLayoutLibraryTest, DeveloperToolRecordsAndTags)
{
    // 21 fields: page 12, number 3, book order 77, designation, name, and
    // red 10.9, green 20.2, blue 300 (truncated, low 8 bits: 300 - 256 = 44).
    std::string line = "12\t3\tx\t77\t11-0601 TCX\tBright White";
    for (int f = 6; f < 18; ++f)
        line += "\t";
    line += "\t10.9\t20.2\t300";
    const TPclRecord r = MakePclRecord(line, 1, "PANTONE\xC2\xAE test");
    EXPECT_EQ(r.Color.KindWord, 6);
    EXPECT_EQ(r.Color.Page, 12);
    EXPECT_EQ(r.Color.Number, 3);
    EXPECT_EQ(r.Color.Rgb, (RGBQUAD{44, 20, 10, 0}));
    EXPECT_EQ(r.Color.PantoneColorName, "11-0601 TCX");
    std::vector<TUCLTagNum> order;
    for (const auto& t : r.Tags.Tags())
        order.push_back(t.Number);
    EXPECT_EQ(order, (std::vector<TUCLTagNum>{TAG_PANTONE_BOOK_ORDER, TAG_PANTONE_COLOR, TAG_PANTONE_COLOR_NAME,
                                              TAG_IS_MODIFYABLE, TAG_BOOK_NAME}));
    EXPECT_EQ(PclTagText(r, TAG_PANTONE_BOOK_ORDER), "77");
    EXPECT_EQ(TagBytes(r.Tags, TAG_BOOK_NAME), "PANTONE\xC2\xAE test");
    // The text tags count their terminating zero.
    EXPECT_EQ(r.Tags.Tags()[1].Count, 12);

    // Fewer than 21 fields: a black record with page and number.
    const TPclRecord shortLine = MakePclRecord("5\t6", 2, "");
    EXPECT_EQ(shortLine.Color.Rgb, (RGBQUAD{0, 0, 0, 0}));
    EXPECT_EQ(shortLine.Color.Page, 5);
    EXPECT_EQ(shortLine.Color.Number, 6);
    EXPECT_EQ(shortLine.Tags.GetData(TAG_BOOK_NAME), nullptr);

    // Pearl warning on lines 379 to 385 only.
    for (const int n : {378, 379, 385, 386})
        EXPECT_EQ(MakePclRecord("1\t1", n, "").Tags.GetData(TAG_PANTONE_PEARL_COLOR_WARNING_MSG) != nullptr,
                  n >= 379 && n <= 385)
            << n;

    testenv::ScratchFolder dir;
    std::string input;
    for (int i = 1; i <= 400; ++i)
        input += std::to_string(i / 7) + "\t" + std::to_string(i % 7) + "\t\t" + std::to_string(i) + "\r\n";
    input += std::string(1000, 'x') + "\n1\t1\n"; // a line too long ends the reading
    dir.write("in.txt", input);
    std::string error;
    ASSERT_TRUE(MakePclBook(dir.file("in.txt"), dir.file("out.pcl"), DefaultToolBookName(), error)) << error;
    TPclBook book;
    ASSERT_TRUE(ReadPclBook(dir.file("out.pcl"), book));
    EXPECT_TRUE(book.Tagged());
    EXPECT_EQ(book.Count, 400);
    ASSERT_EQ(book.Records.size(), 400u);
    EXPECT_EQ(IdentityOf(book).Name, "PANTONE\xC2\xAE f + h cotton");
    EXPECT_NE(book.Records[378].Tags.GetData(TAG_PANTONE_PEARL_COLOR_WARNING_MSG), nullptr); // record 379
    EXPECT_EQ(book.Records[377].Tags.GetData(TAG_PANTONE_PEARL_COLOR_WARNING_MSG), nullptr);
    EXPECT_EQ(book.Records[1].Tags.GetData(TAG_BOOK_NAME), nullptr);
    EXPECT_FALSE(MakePclBook(dir.file("none.txt"), dir.file("o.pcl"), "", error));
}

// A 3 MB book of 2 records, each repeating one tag 196,608 times: the tag
// list names every listed tag, a tag's text is its first one's, and the
// search looks at every record.
TEST(PageLayoutLibraryTest, RepeatedTagsAreListedAndSearched)
{
    const auto bytes = BookBytes(pclsamples::RepeatedTagsBook(2, 196608));
    ASSERT_GT(bytes.size(), 3000000u);
    const TPclBook book = ReadBytes(bytes);
    ASSERT_EQ(book.Records.size(), 2u);
    ASSERT_EQ(book.Records[1].Tags.Tags().size(), 196608u);
    std::string label = "old";
    const std::vector<TPclTagEntry> list = PclTagList(book.Records[0], label);
    ASSERT_EQ(list.size(), 196608u);
    EXPECT_EQ(list.back().Name, "PANTONE\xC2\xAE Color");
    EXPECT_EQ(label, "");
    std::vector<TUCLTagNum> tags;
    for (const TPclTagEntry& e : list)
        tags.push_back(e.Tag);
    EXPECT_EQ(PclTagText(book.Records[0], TAG_PANTONE_COLOR), "PT-0");
    EXPECT_EQ(PclTagText(book.Records[1], TAG_PANTONE_COLOR), "");
    const struct {
        const char* text;
        int selected;
        bool fromSelection, previous;
        int hit;
    } searches[] = {
        {"pt-0", -1, false, false, 0},
        {"PT", -1, false, true, 0},     // the last record containing it
        {"pt-0", 0, true, false, -1},   // only the record after the selection
        {"no such colour", -1, false, false, -1},
    };
    for (const auto& c : searches)
        EXPECT_EQ(FindPclText(book, c.text, tags, c.selected, c.fromSelection, c.previous), c.hit) << c.text;

    // A book name repeated as often gives one label, from the first.
    TPclRecord named = book.Records[1];
    named.Tags.AddTag(TAG_BOOK_NAME, TAG_CHAR_TYPE, 12, "PANTONE\xA2\xE7 b");
    for (int k = 0; k < 1000; ++k)
        named.Tags.AddTag(TAG_BOOK_NAME, TAG_CHAR_TYPE, 2, "x");
    EXPECT_TRUE(PclTagList(named, label).empty());
    EXPECT_EQ(label, "PANTONE\xC2\xAE b");
}

TEST(PageLayoutLibraryTest, TagNamesAndStoredTexts)
{
    EXPECT_EQ(PclTagName(TAG_PANTONE_COLOR), "PANTONE\xC2\xAE Color");
    EXPECT_EQ(PclTagName(TAG_BOOK_NAME), "");
    EXPECT_EQ(PclTagName(TAG_IS_MODIFYABLE), "");
    // A book name written with the Korean code page's registered sign
    // (0xA2 0xE7) reads as the sign when the language is Korean.
    TPclRecord r;
    const std::string old = "PANTONE\xA2\xE7 paper";
    r.Tags.AddTag(TAG_PANTONE_COLOR_NAME, TAG_CHAR_TYPE, static_cast<std::int32_t>(old.size() + 1), old.c_str());
    EXPECT_EQ(StoredTextToUtf8(TagBytes(r.Tags, TAG_PANTONE_COLOR_NAME), 949), "PANTONE\xC2\xAE paper");
}
