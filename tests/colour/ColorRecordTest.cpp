/*
 * Checks how a colour entry is written to and read from a stream: in a full form with texts and an
 * optional tag block, and in a fixed short form. It also checks how tag lists are built and looked
 * up. Records are saved into a memory stream with Saved, then read back with LoadFromFile, skipped
 * with PassColorsFromFile, or compared byte for byte. Several tests cut or corrupt the bytes and
 * require that a failed read leaves the entry, the tag list and the stream position as they were.
 * BookColor and BookTags give a kind-6 entry and three tags that many tests store together.
 */
#include "colour/ColorData.h"
#include "platform/sys/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns the bytes SaveToFile writes for one entry, with a tag block behind it when tags is
// given; a refused save is reported as a test failure.
Bytes Saved(const TColorData& e, const TAdditionalColorData* tags = nullptr)
{
    platform::MemoryStream out;
    EXPECT_TRUE(e.SaveToFile(out, tags));
    return out.bytes();
}

// Three tags of three types: one int, an eight-byte text counting its terminating zero, and one
// byte. RoundTripWithTags reads the text back as a C string, which needs that zero.
TAdditionalColorData BookTags()
{
    TAdditionalColorData tags;
    const std::int32_t order = 379;
    const std::uint8_t zero = 0;
    tags.AddTag(TAG_PANTONE_BOOK_ORDER, TAG_INT_TYPE, 1, &order);
    tags.AddTag(TAG_PANTONE_COLOR, TAG_CHAR_TYPE, 8, "19-4052");
    tags.AddTag(TAG_IS_MODIFYABLE, TAG_BYTE_TYPE, 1, &zero);
    return tags;
}

// Kind 6 without the 0x10 bit is the kind that stores PantoneColorName; FullRecordBytes shows that
// adding 0x80 drops that text.
TColorData BookColor()
{
    TColorData e;
    e.KindWord = 6;
    e.Page = 0x0102;
    e.Number = 3;
    e.Rgb = RGBQUAD{0x10, 0x20, 0x30, 0};
    e.PantoneColorName = "19-4052";
    return e;
}

TEST(ColorRecord, FullRecordBytes)
{
    // The nine bytes are the kind word, the page 0x0201 low byte first, the number 5, then the
    // colour with blue first and the reserved byte last.
    TColorData plain;
    plain.SetPrinterColor(0x0201, 5, 0x30, 0x20, 0x10);
    plain.Rgb.rgbReserved = 0x77; // written as held
    EXPECT_EQ(Saved(plain), (Bytes{0x00, 0x00, 0x01, 0x02, 0x05, 0x10, 0x20, 0x30, 0x77}));

    TColorData user;
    // Kind 0 is saved as 0x10, so SetUserColor sets that bit. Each text follows the colour as a
    // two-byte little-endian length and its characters, with no terminating zero.
    user.SetUserColor(0, 0, 0, 1, 2, 3, "B", "A");
    EXPECT_EQ(Saved(user), (Bytes{0x10, 0, 0, 0, 0, 3, 2, 1, 0, 1, 0, 'B', 1, 0, 'A'}));

    // A PANTONE user colour stores its two user texts, then the PANTONE text;
    // the book name is never stored.
    TColorData both;
    // Kind 6 is saved as 22 (0x16), and the empty second text still takes its two length bytes.
    both.SetUserColor(6, 1, 2, 0, 0, 0, "L", "", "P1", "book");
    EXPECT_EQ(Saved(both), (Bytes{22, 0, 1, 0, 2, 0, 0, 0, 0, 1, 0, 'L', 0, 0, 2, 0, 'P', '1'}));

    // A flag bit makes the kind word other than 6, so no PANTONE text.
    TColorData flagged = BookColor();
    flagged.KindWord |= 0x80;
    EXPECT_EQ(Saved(flagged).size(), 9u);
}

TEST(ColorRecord, TagBlockBytes)
{
    TAdditionalColorData text;
    // Three one-byte elements: the 16 bytes after the 9-byte record are the marker, a four-byte
    // count of 1, the tag's header, and the data 'A', 'B' and the terminating zero.
    text.AddTag(TAG_PANTONE_COLOR, TAG_CHAR_TYPE, 3, "AB");
    TColorData plain;
    const Bytes bytes = Saved(plain, &text);
    ASSERT_EQ(bytes.size(), 9u + 16);
    EXPECT_EQ(Bytes(bytes.begin() + 9, bytes.end()),
              (Bytes{0x32, 1, 0, 0, 0, 21, 2, 2, 0, 3, 0, 0, 0, 'A', 'B', 0}));

    // An empty list writes no block at all, not a block with a count of zero.
    TAdditionalColorData empty;
    EXPECT_EQ(Saved(plain, &empty).size(), 9u);
}

TEST(ColorRecord, RoundTripWithTags)
{
    const TAdditionalColorData tags = BookTags();
    platform::MemoryStream file;
    ASSERT_TRUE(BookColor().SaveToFile(file, &tags));
    ASSERT_TRUE(BookColor().SaveToFile(file, nullptr));
    // This byte after both records is used below to check that reading stops at the second
    // record's end.
    file.writeU8(0x55);
    file.seek(0);

    TColorData e;
    TAdditionalColorData read;
    // The first record carries the tags: the entry equals BookColor, and the read list holds the
    // same three tags in the same order.
    ASSERT_TRUE(e.LoadFromFile(file, true, &read));
    EXPECT_TRUE(e.Compare(BookColor()));
    EXPECT_EQ(read.Tags(), tags.Tags());
    ASSERT_NE(read.GetData(TAG_PANTONE_COLOR), nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(read.GetData(TAG_PANTONE_COLOR)->data()), "19-4052");
    EXPECT_EQ(read.GetType(TAG_PANTONE_BOOK_ORDER), TAG_INT_TYPE);
    // An absent tag reads as the null type with no data.
    EXPECT_EQ(read.GetType(TAG_BOOK_NAME), TAG_NULL_TYPE);
    EXPECT_EQ(read.GetData(TAG_BOOK_NAME), nullptr);

    // No tag block behind the second record: the list stays as it was and the
    // byte after the record is not consumed.
    ASSERT_TRUE(e.LoadFromFile(file, true, &read));
    EXPECT_EQ(read.Tags().size(), 3u);
    std::uint8_t next = 0;
    ASSERT_TRUE(file.readU8(next));
    EXPECT_EQ(next, 0x55);
}

TEST(ColorRecord, ReaderWithoutTagsLeavesTheBlock)
{
    const TAdditionalColorData tags = BookTags();
    platform::MemoryStream file;
    ASSERT_TRUE(BookColor().SaveToFile(file, &tags));
    file.seek(0);
    TColorData e;
    // Without a tag list the reader stops before the block, so the next byte is the marker.
    ASSERT_TRUE(e.LoadFromFile(file, true));
    std::uint8_t marker = 0;
    ASSERT_TRUE(file.readU8(marker));
    EXPECT_EQ(marker, TAdditionalColorData::kMarker);
}

TEST(ColorRecord, ShortRecord)
{
    // This is a ten-byte short record: kind 0x11, page 30, number 4, a byte the test does not
    // check, then the four colour bytes. The trailing 0xAB is not read.
    platform::MemoryStream file(Bytes{0x11, 0, 30, 0, 4, 0xEE, 1, 2, 3, 4, 0xAB});
    TColorData e;
    ASSERT_TRUE(e.LoadFromFile(file, false, nullptr));
    EXPECT_EQ(file.position(), 10);
    // User kind 17 is remapped like kind 1; a short record has no texts.
    EXPECT_EQ(e.KindWord, 0x13);
    // Page 30 becomes 25 by the same remapping that RemapOnEveryRead covers for kind 1.
    EXPECT_EQ(e.Page, 25);
    EXPECT_EQ(e.Number, 4);
    EXPECT_EQ(e.Rgb, (RGBQUAD{1, 2, 3, 4}));
    EXPECT_TRUE(e.LibraryFileName.empty());
}

TEST(ColorRecord, RemapOnEveryRead)
{
    const struct {
        std::uint16_t kind, page, wantKind, wantPage;
    } cases[] = {{1, 30, 3, 25}, {1, 31, 3, 31}, {2, 7, 4, 1007}, {18, 7, 20, 1007}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", page " << c.page);
        TColorData stored;
        stored.KindWord = c.kind;
        stored.Page = c.page;
        // The entry is saved with no texts set and read back as a full record.
        platform::MemoryStream file(Saved(stored));
        TColorData e;
        EXPECT_TRUE(e.LoadFromFile(file, true));
        EXPECT_EQ(e.KindWord, c.wantKind);
        EXPECT_EQ(e.Page, c.wantPage);
    }
}

// Every record cut short, in either form, fails and leaves the entry, the tag
// list and the stream position as they were.
TEST(ColorRecord, CutShortLeavesEverythingAsItWas)
{
    TColorData user;
    user.SetUserColor(6, 1, 2, 3, 4, 5, "library", "name", "pantone", "");
    const TAdditionalColorData tags = BookTags();
    const Bytes full = Saved(user, &tags);
    const std::size_t recordOnly = Saved(user).size();

    TColorData before;
    before.SetUserColor(3, 44, 5, 6, 7, 8, "keep", "me");
    TAdditionalColorData keptTags;
    keptTags.AddTag(TAG_BOOK_NAME, TAG_CHAR_TYPE, 2, "K");

    // The short form reads the first bytes of the full record's bytes, and every cut below
    // kShortRecordBytes is too few bytes for it.
    for (bool isFull : {true, false}) {
        const std::size_t whole = isFull ? full.size() : TColorData::kShortRecordBytes;
        for (std::size_t cut = 0; cut < whole; ++cut) {
            // The cut just before the tag block is a whole record without one.
            if (isFull && cut == recordOnly)
                continue;
            platform::MemoryStream file(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut)));
            TColorData e = before;
            TAdditionalColorData t = keptTags;
            // Cuts inside the tag block fail too: the record itself is whole, but the reader goes
            // back to the record's start.
            EXPECT_FALSE(e.LoadFromFile(file, isFull, &t)) << cut;
            EXPECT_TRUE(e.Compare(before)) << cut;
            EXPECT_EQ(t.Tags(), keptTags.Tags()) << cut;
            EXPECT_EQ(file.position(), 0) << cut;
            // Skipping fails on the same bytes and also leaves the position at 0.
            EXPECT_FALSE(e.PassColorsFromFile(file, isFull, 1)) << cut;
            EXPECT_EQ(file.position(), 0) << cut;
        }
    }
}

// Lengths and counts are held against what the stream still holds before
// anything is allocated; tags the list cannot hold fail the record.
TEST(ColorRecord, ImpossibleFieldsFail)
{
    // A user-kind record (0x10) with a zero page, number and colour, so two texts follow it in the
    // full form.
    const Bytes record{0x10, 0, 0, 0, 0, 0, 0, 0, 0};
    const struct {
        const char* name;
        Bytes tail;
    } cases[] = {
        {"text longer than the rest", {0xFF, 0xFF, 'a', 'b'}},
        {"tag count beyond the rest", {0, 0, 0, 0, 0x32, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"tag without an element size", {0, 0, 0, 0, 0x32, 1, 0, 0, 0, 21, 0, 0, 0, 0, 0, 0, 0}},
        {"tag type above the named ones", {0, 0, 0, 0, 0x32, 1, 0, 0, 0, 21, 2, 9, 0, 1, 0, 0, 0, 'a'}},
        {"tag over 10,000 bytes", {0, 0, 0, 0, 0x32, 1, 0, 0, 0, 21, 4, 4, 0, 0x11, 0x27, 0, 0}},
        {"tag element count near 2^32", {0, 0, 0, 0, 0x32, 1, 0, 0, 0, 21, 4, 4, 0, 0, 0, 0, 0x40}},
        {"marker without a count", {0, 0, 0, 0, 0x32, 1, 0}},
    };
    // Each tail holds either a text length past the end or, after two empty texts, a tag block
    // that cannot be honoured. For example, 0x2711 (10,001) four-byte elements make 40,004 bytes,
    // and 0x40000000 of them make 2^32.
    for (const auto& c : cases) {
        Bytes bytes = record;
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        platform::MemoryStream file(bytes);
        TColorData e;
        e.SetNormal(1, 2, 3);
        TAdditionalColorData tags;
        EXPECT_FALSE(e.LoadFromFile(file, true, &tags)) << c.name;
        // The failed read leaves the colour that was set before it, and the tag list stays empty.
        EXPECT_EQ(e.GetColor(), RGBColor(1, 2, 3)) << c.name;
        EXPECT_TRUE(tags.Empty()) << c.name;
        // Skipping must reject the same bytes.
        EXPECT_FALSE(e.PassColorsFromFile(file, true, 1)) << c.name;
    }

    // The second type byte is the one that counts, and a count of 0 or less is
    // a block without tags.
    Bytes ok = record;
    // The first type byte, 9, is above the named types yet accepted, because the second byte, 2,
    // gives the char type.
    const Bytes okTail{0, 0, 0, 0, 0x32, 1, 0, 0, 0, 21, 9, 2, 0, 1, 0, 0, 0, 'a'};
    ok.insert(ok.end(), okTail.begin(), okTail.end());
    platform::MemoryStream file(ok);
    TColorData e;
    TAdditionalColorData tags;
    ASSERT_TRUE(e.LoadFromFile(file, true, &tags));
    EXPECT_EQ(tags.GetType(TAG_PANTONE_COLOR), TAG_CHAR_TYPE);
    EXPECT_EQ(file.remaining(), 0);

    Bytes none = record;
    // A count of 0xFFFFFFFF reads as -1, a block with no tags, and the 0x99 after it is left
    // unread.
    const Bytes noneTail{0, 0, 0, 0, 0x32, 0xFF, 0xFF, 0xFF, 0xFF, 0x99};
    none.insert(none.end(), noneTail.begin(), noneTail.end());
    platform::MemoryStream file2(none);
    ASSERT_TRUE(e.LoadFromFile(file2, true, &tags));
    EXPECT_EQ(file2.remaining(), 1);
}

TEST(ColorRecord, TextsOverTheLengthFieldAreRefused)
{
    TColorData e;
    // 65,536 characters cannot fit the two-byte length, so nothing at all is written.
    e.SetUserColor(0, 0, 0, 1, 2, 3, std::string(65536, 'x'), "A");
    platform::MemoryStream out;
    EXPECT_FALSE(e.SaveToFile(out));
    EXPECT_EQ(out.size(), 0);

    e.SetUserColor(0, 0, 0, 1, 2, 3, std::string(65535, 'x'), "A");
    ASSERT_TRUE(e.SaveToFile(out));
    // The 9-byte record, then 2 + 65,535 bytes for the first text and 2 + 1 for the second.
    EXPECT_EQ(out.size(), 9 + 2 + 65535 + 2 + 1);
    out.seek(0);
    TColorData back;
    ASSERT_TRUE(back.LoadFromFile(out, true));
    EXPECT_TRUE(back.Compare(e));

    TColorData p = BookColor();
    // The PANTONE text is held to the same two-byte length limit.
    p.PantoneColorName.assign(70000, 'p');
    EXPECT_FALSE(p.SaveToFile(out));
}

TEST(ColorRecord, AddTagRefusesWhatCannotBeStored)
{
    TAdditionalColorData tags;
    const std::vector<std::uint8_t> big(10001, 1);
    // These are refused: the null type and TAG_MAX_TYPE have no element size, and data over 10,000
    // bytes or a negative count is not stored. 2,501 four-byte ints would be 10,004 bytes.
    EXPECT_FALSE(tags.AddTag(TAG_DEFAULT, TAG_NULL_TYPE, 0, nullptr));
    EXPECT_FALSE(tags.AddTag(TAG_DEFAULT, TAG_MAX_TYPE, 1, big.data()));
    EXPECT_FALSE(tags.AddTag(TAG_PANTONE_COLOR, TAG_BYTE_TYPE, 10001, big.data()));
    EXPECT_FALSE(tags.AddTag(TAG_PANTONE_COLOR, TAG_INT_TYPE, 2501, big.data()));
    EXPECT_FALSE(tags.AddTag(TAG_PANTONE_COLOR, TAG_SHORT_TYPE, -1, big.data()));
    EXPECT_TRUE(tags.Empty());
    // 2,500 ints are exactly 10,000 bytes and fit. A second tag with the same number is still
    // added, but lookups see the first.
    EXPECT_TRUE(tags.AddTag(TAG_PANTONE_COLOR, TAG_INT_TYPE, 2500, big.data()));
    EXPECT_TRUE(tags.AddTag(TAG_PANTONE_COLOR, TAG_SHORT_TYPE, 1, big.data()));
    EXPECT_EQ(tags.GetType(TAG_PANTONE_COLOR), TAG_INT_TYPE); // the first one
    EXPECT_EQ(tags.GetData(TAG_PANTONE_COLOR)->size(), 10000u);
    tags.Reset();
    EXPECT_TRUE(tags.Empty());

    // Element sizes by type number 0 to 6, where -1 marks a type with no size.
    const int sizes[] = {-1, 1, 1, 2, 4, 4, -1};
    for (int t = 0; t <= 6; ++t)
        EXPECT_EQ(TAdditionalColorData::HowManyBytesOccupy(static_cast<TUCLTagType>(t)), sizes[t]) << t;
}

// A number may repeat, in a list built by hand or read from a file: every
// lookup gives the first tag of its number, however the list was filled.
TEST(ColorRecord, LookupsTakeTheFirstTagOfANumber)
{
    // Gives the tag's bytes as text, or "none" when the lookup finds nothing.
    const auto text = [](const TAdditionalColorData& tags, TUCLTagNum tag) {
        const std::vector<std::uint8_t>* data = tags.GetData(tag);
        return data ? std::string(data->begin(), data->end()) : std::string("none");
    };
    TAdditionalColorData written;
    written.AddTag(TAG_BOOK_NAME, TAG_CHAR_TYPE, 1, "E");
    written.AddTag(TAG_PANTONE_COLOR_NAME, TAG_CHAR_TYPE, 1, "D");
    written.AddTag(TAG_PANTONE_COLOR, TAG_BYTE_TYPE, 1, "X");
    platform::MemoryStream file;
    // WriteBlock alone writes a tag block with no record before it.
    ASSERT_TRUE(written.WriteBlock(file));
    file.seek(0);

    TAdditionalColorData tags;
    tags.AddTag(TAG_PANTONE_COLOR, TAG_CHAR_TYPE, 1, "A");
    tags.AddTag(TAG_PANTONE_COLOR_NAME, TAG_CHAR_TYPE, 1, "B");
    tags.AddTag(TAG_PANTONE_COLOR, TAG_INT_TYPE, 1, "CCCC");
    // ReadBlock appends the three read tags after the three already in the list instead of
    // replacing them.
    ASSERT_TRUE(TAdditionalColorData::ReadBlock(file, &tags));
    ASSERT_EQ(tags.Tags().size(), 6u);
    const struct {
        TUCLTagNum tag;
        const char* text;
        TUCLTagType type;
    } cases[] = {
        {TAG_PANTONE_COLOR, "A", TAG_CHAR_TYPE},      // before a later one and one read
        {TAG_PANTONE_COLOR_NAME, "B", TAG_CHAR_TYPE}, // before one read
        {TAG_BOOK_NAME, "E", TAG_CHAR_TYPE},          // only read
        {TAG_IS_MODIFYABLE, "none", TAG_NULL_TYPE},   // absent
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(tags, c.tag), c.text) << int(c.tag);
        EXPECT_EQ(tags.GetType(c.tag), c.type) << int(c.tag);
    }
    // A copy looks up as the original; after Reset nothing is found until a
    // new tag comes.
    const TAdditionalColorData copy = tags;
    EXPECT_EQ(text(copy, TAG_BOOK_NAME), "E");
    tags.Reset();
    EXPECT_EQ(text(tags, TAG_PANTONE_COLOR), "none");
    tags.AddTag(TAG_PANTONE_COLOR, TAG_CHAR_TYPE, 1, "F");
    EXPECT_EQ(text(tags, TAG_PANTONE_COLOR), "F");
}

TEST(ColorRecord, PassColorsFromFile)
{
    platform::MemoryStream file;
    const TAdditionalColorData tags = BookTags();
    TColorData user;
    user.SetUserColor(0, 0, 0, 1, 2, 3, "B", "A");
    ASSERT_TRUE(user.SaveToFile(file, &tags));
    ASSERT_TRUE(BookColor().SaveToFile(file));
    ASSERT_TRUE(user.SaveToFile(file, &tags));
    // The offset of the third record: one tagged user record plus one BookColor record without
    // tags.
    const std::int64_t third = Saved(user, &tags).size() + Saved(BookColor()).size();

    TColorData scratch;
    scratch.SetNormal(4, 5, 6);
    file.seek(0);
    // Skipping two records steps over the first record's tag block as well, and leaves the entry's
    // own colour unchanged.
    ASSERT_TRUE(scratch.PassColorsFromFile(file, true, 2));
    EXPECT_EQ(file.position(), third);
    EXPECT_EQ(scratch.GetColor(), RGBColor(4, 5, 6));
    TColorData e;
    ASSERT_TRUE(e.LoadFromFile(file, true));
    EXPECT_TRUE(e.Compare(user));

    // More records than the stream can hold fail at once.
    file.seek(0);
    // The stream holds only three records; a count of four, or one near the int maximum, fails
    // without moving the position.
    EXPECT_FALSE(scratch.PassColorsFromFile(file, true, 4));
    EXPECT_FALSE(scratch.PassColorsFromFile(file, true, 0x7FFFFFFF));
    EXPECT_EQ(file.position(), 0);
    // A count of zero or less skips nothing and succeeds.
    EXPECT_TRUE(scratch.PassColorsFromFile(file, true, 0));
    EXPECT_TRUE(scratch.PassColorsFromFile(file, true, -5));

    // Twenty-five zero bytes hold two ten-byte short records, and the five bytes left are too few
    // for a third.
    platform::MemoryStream shortForm(Bytes(25, 0));
    EXPECT_TRUE(scratch.PassColorsFromFile(shortForm, false, 2));
    EXPECT_EQ(shortForm.position(), 20);
    EXPECT_FALSE(scratch.PassColorsFromFile(shortForm, false, 1));
}

TEST(ColorRecord, TagBlockOperations)
{
    platform::MemoryStream file;
    TColorData e;
    const TAdditionalColorData tags = BookTags();
    // Writes the tag block alone; the zero byte after it is the next byte, which is not a marker.
    ASSERT_TRUE(e.SaveAdditionalColorData(file, tags));
    const std::int64_t size = file.size();
    file.writeU8(0);
    file.seek(0);
    // Passing steps over the block without reading it.
    ASSERT_TRUE(e.PassAdditionalColorData(file));
    EXPECT_EQ(file.position(), size);
    file.seek(0);
    TAdditionalColorData read;
    ASSERT_TRUE(e.LoadAdditionalColorData(file, read));
    EXPECT_EQ(read.Tags(), tags.Tags());
    // No marker: nothing read, nothing moved.
    ASSERT_TRUE(e.LoadAdditionalColorData(file, read));
    EXPECT_EQ(file.position(), size);
    ASSERT_TRUE(e.PassAdditionalColorData(file));
    EXPECT_EQ(file.position(), size);
    // A block cut short puts the position back.
    platform::MemoryStream cut(Bytes(file.bytes().begin(), file.bytes().begin() + 12));
    EXPECT_FALSE(e.LoadAdditionalColorData(cut, read));
    EXPECT_EQ(cut.position(), 0);
    EXPECT_FALSE(e.PassAdditionalColorData(cut));
    EXPECT_EQ(cut.position(), 0);
}

} // namespace
