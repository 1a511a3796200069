/*
 * Checks the binary yarn record reader and writer and the .yn file functions built on them.
 * RecordOf writes a yarn into memory, and Bytes builders lay out records field by field, so the
 * tests can compare exact bytes, feed each older version from 1 to 4 and craft impossible or cut
 * input. The tests hold that written records are version 4 and that the reader keeps fields a
 * version lacks. They also hold that texts are cut to 255 characters, that any failed read leaves
 * the yarn unchanged and that failed writes are reported. SaveYarnFile replaces a file's whole
 * content with one record, and LoadYarnFile reads it back.
 */
#include "document/YarnFile.h"

#include "DocumentSamples.h"
#include "platform/sys/FileSystem.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using samples::Bytes;

std::vector<std::uint8_t> RecordOf(const Yarn& yarn)
{
    platform::MemoryStream stream;
    // A failed write is reported in the calling test, and the bytes written so far are still
    // returned.
    EXPECT_TRUE(WriteYarnRecord(yarn, stream));
    return stream.bytes();
}

// The fields of a record from the reserved integer to the picture size, as a
// version 2 to 4 record holds them.
Bytes& Figures(Bytes& b, std::int32_t pictureSize = 0, std::uint8_t designed = 0)
{
    // The defaults give a plain yarn with no picture; passing a picture size with designed set to
    // 1 lets picture bytes follow. The f64 1.25 is missing from version 1 records, and versions 2
    // to 4 read it into UnitPrice.
    return b.i32(5).f64(1.25).f64(75.0).i32(36).u8(1).u8(3).f64(0.5).f64(0.2).f64(0.4).i32(0x00336699)
        .u8(1).u8(designed).i32(pictureSize);
}

void ExpectSameYarn(const Yarn& a, const Yarn& b)
{
    // Compares field by field, so a round trip that drops or shifts a field shows which one.
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Code, b.Code);
    EXPECT_EQ(a.Text3, b.Text3);
    EXPECT_EQ(a.Maker, b.Maker);
    EXPECT_EQ(a.DateText, b.DateText);
    EXPECT_EQ(a.Reserved, b.Reserved);
    EXPECT_EQ(a.UnitPrice, b.UnitPrice);
    EXPECT_EQ(a.Count, b.Count);
    EXPECT_EQ(a.Filaments, b.Filaments);
    EXPECT_EQ(a.Diameter, b.Diameter);
    EXPECT_EQ(a.Resolution, b.Resolution);
    EXPECT_EQ(a.CountUnit.Value, b.CountUnit.Value);
    EXPECT_EQ(a.Material, b.Material);
    EXPECT_EQ(a.Lustre, b.Lustre);
    EXPECT_EQ(a.MaterialName, b.MaterialName);
    EXPECT_EQ(a.LustreName, b.LustreName);
    EXPECT_EQ(a.Ratio, b.Ratio);
    EXPECT_EQ(a.Refl, b.Refl);
    EXPECT_EQ(a.Trans, b.Trans);
    EXPECT_EQ(a.Colour, b.Colour);
    EXPECT_EQ(a.Solid, b.Solid);
    EXPECT_EQ(a.Designed, b.Designed);
    EXPECT_EQ(a.Picture, b.Picture);
}

TEST(YarnRecordTest, DefaultYarnIsA92ByteRecord)
{
    Bytes expected;
    expected.i32(4).i32(0).i32(0).i32(0).i32(0).i32(0) // version, five empty texts
        .i32(0).f64(0.0).f64(40.0).i32(20).u8(0).u8(0)  // reserved, list value, count, filaments, material, lustre
        .f64(0.0).f64(0.3).f64(0.3).i32(0xFFFFFF)       // weight factor, ratios, colour
        .u8(0).u8(0).i32(0)                             // solid, designed, picture size
        .i32(0).i32(0);                                 // material and lustre texts
    // Empty texts cost only their 4-byte lengths: 6 x 4 + (4 + 8 + 8 + 4 + 1 + 1) + (8 + 8 + 8 +
    // 4) + (1 + 1 + 4) + 4 + 4 = 92.
    ASSERT_EQ(expected.data.size(), 92u);
    EXPECT_EQ(RecordOf(Yarn()), expected.data);

    // Starting from a yarn that already has a name and count shows that the read replaces them
    // with the record's defaults and uses up the record exactly.
    Yarn back;
    back.Name = "old";
    back.Count = 1.0;
    auto stream = expected.stream();
    ASSERT_TRUE(ReadYarnRecord(back, stream));
    ExpectSameYarn(back, Yarn());
    EXPECT_EQ(stream.remaining(), 0);
}

TEST(YarnRecordTest, DesignedYarnCarriesItsPictureAndThirteenBytesAfterIt)
{
    const Yarn yarn = samples::DesignedYarn(10);
    const auto record = RecordOf(yarn);
    const std::size_t texts = 4 + 12 + 4 + 5 + 4 + 4 + 13 + 4; // five fixed texts with their lengths
    const std::size_t head = 4 + texts + 4 + 8 + 8 + 4 + 1 + 1 + 8 + 8 + 8 + 4 + 1 + 1 + 4;
    // DesignedYarn(10) gives a 3000-byte picture, read back as width 10. After it come 13 bytes
    // (an f64, a u16 and three u8), then 4 + 5 bytes for "Modal" and 4 for the empty text.
    ASSERT_EQ(record.size(), head + 3000 + 13 + 4 + 5 + 4);
    EXPECT_TRUE(std::equal(yarn.Picture.begin(), yarn.Picture.end(), record.begin() + static_cast<long>(head)));
    Bytes tail;
    // The middle byte is the material, between two copies of the count unit; the version 4 case
    // below shows that the second copy is the one kept.
    tail.f64(0.21).u16(600).u8(yarn.CountUnit.Value).u8(5).u8(yarn.CountUnit.Value).text("Modal").text("");
    EXPECT_TRUE(std::equal(tail.data.begin(), tail.data.end(), record.begin() + static_cast<long>(head + 3000)));

    Yarn back;
    platform::MemoryStream stream(record);
    ASSERT_TRUE(ReadYarnRecord(back, stream));
    ExpectSameYarn(back, yarn);
    EXPECT_EQ(back.PictureWidth(), 10);
}

// Each older version read into a yarn that already holds values: what the
// version does not store keeps its value.
TEST(YarnRecordTest, OlderVersionsReadTheFieldsTheyHave)
{
    // Version 1 clears Name and Code, while UnitPrice, MaterialName, Resolution and the count unit
    // keep these earlier values until a version that stores them is read.
    Yarn before;
    before.Name = "kept?";
    before.Code = "kept?";
    before.UnitPrice = 9.5;
    before.MaterialName = "old material";
    before.LustreName = "old lustre";
    before.Resolution = 77;
    before.CountUnit.Value = 0x11;

    const std::vector<std::uint8_t> picture(300, 0xAB);
    // Version 2 adds name, code and the list value; version 3 adds material and lustre texts after
    // the diameter; version 4 puts resolution, count unit and material bytes before those texts,
    // and that material, 4, replaces the 1 read earlier.
    const struct {
        int version;
        Bytes bytes;
        const char* name;
        double unitPrice;
        const char* materialName;
        std::uint16_t resolution;
        std::uint8_t material;
    } cases[] = {
        {1, Bytes().i32(1).text("t3").text("mk").text("d")
                .i32(5).f64(75.0).i32(36).u8(1).u8(3).f64(0.5).f64(0.2).f64(0.4).i32(0x00336699).u8(1).u8(1)
                .i32(300).append(picture).f64(0.3),
         "", 9.5, "old material", 77, 1},
        {2, Figures(Bytes().i32(2).text("n").text("c").text("t3").text("mk").text("d"), 300, 1)
                .append(picture).f64(0.3),
         "n", 1.25, "old material", 77, 1},
        {3, Figures(Bytes().i32(3).text("n").text("c").text("t3").text("mk").text("d"), 300, 1)
                .append(picture).f64(0.3).text("wool").text("matt"),
         "n", 1.25, "wool", 77, 1},
        {4, Figures(Bytes().i32(4).text("n").text("c").text("t3").text("mk").text("d"), 300, 1)
                .append(picture).f64(0.3).u16(1200).u8(0x82).u8(4).u8(0x83).text("wool").text("matt"),
         "n", 1.25, "wool", 1200, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        Yarn y = before;
        auto stream = c.bytes.stream();
        EXPECT_TRUE(ReadYarnRecord(y, stream));
        EXPECT_EQ(stream.remaining(), 0);
        EXPECT_EQ(y.Name, c.name);
        EXPECT_EQ(y.Code, c.version == 1 ? "" : "c");
        EXPECT_EQ(y.Text3, "t3");
        EXPECT_EQ(y.Maker, "mk");
        EXPECT_EQ(y.DateText, "d");
        EXPECT_EQ(y.UnitPrice, c.unitPrice);
        EXPECT_EQ(y.Count, 75.0);
        EXPECT_EQ(y.Filaments, 36);
        EXPECT_EQ(y.Material, c.material);
        EXPECT_EQ(y.Lustre, 3);
        EXPECT_EQ(y.Colour, 0x00336699);
        EXPECT_EQ(y.Picture, picture);
        EXPECT_EQ(y.Diameter, 0.3);
        EXPECT_EQ(y.Resolution, c.resolution);
        EXPECT_EQ(y.CountUnit.Value, c.version == 4 ? 0x83 : 0x11); // the later copy wins
        EXPECT_EQ(y.MaterialName, c.materialName);
    }
}

TEST(YarnRecordTest, RecordOfVersionZeroOrLessLeavesTheYarn)
{
    // A version of 0 or below counts as success with only the version field used; the next field
    // stays unread and the yarn untouched.
    for (std::int32_t version : {0, -1}) {
        SCOPED_TRACE(version);
        Yarn y;
        y.Name = "stays";
        auto stream = Bytes().i32(version).i32(99).stream();
        EXPECT_TRUE(ReadYarnRecord(y, stream));
        EXPECT_EQ(y.Name, "stays");
        EXPECT_EQ(stream.remaining(), 4);
    }
}

TEST(YarnRecordTest, LongTextsKeepTheirFirst255Characters)
{
    const std::string longName(300, 'x');
    Bytes b;
    // The 300-character name is longer than the 255 the field keeps, and its surplus must still be
    // skipped, since the filaments after it read correctly.
    b.i32(4).text(longName).text(std::string("ab\0cd", 5)).text("").text("").text("");
    Figures(b).text("").text("");
    Yarn y;
    auto stream = b.stream();
    ASSERT_TRUE(ReadYarnRecord(y, stream));
    EXPECT_EQ(y.Name, std::string(255, 'x'));
    EXPECT_EQ(y.Code, "ab"); // a fixed text ends at its first zero byte
    EXPECT_EQ(y.Filaments, 36);

    // Written back, a text longer than the field is cut to it too.
    Yarn big;
    big.Maker = longName;
    Yarn again;
    platform::MemoryStream written(RecordOf(big));
    ASSERT_TRUE(ReadYarnRecord(again, written));
    EXPECT_EQ(again.Maker, std::string(255, 'x'));
    // The record is the 92-byte default plus 255 text bytes, not 300.
    EXPECT_EQ(RecordOf(big).size(), 92u + 255u);
}

TEST(YarnRecordTest, ImpossibleRecordsFailAndLeaveTheYarn)
{
    // Builds a version 4 head with the given picture size, then `present` zero bytes and nothing
    // more.
    const auto withPicture = [](std::int32_t size, std::size_t present) {
        Bytes b;
        b.i32(4).text("").text("").text("").text("").text("");
        Figures(b, size).zeros(present);
        return b;
    };
    // A size of 301 is not a whole number of picture columns, 600 needs one byte more than is
    // present, and the last case has the whole picture but lacks the texts a version 4 record
    // needs after it.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"negative text length", Bytes().i32(4).i32(-1).zeros(200)},
        {"text longer than the file", Bytes().i32(4).i32(1000).zeros(200)},
        {"negative picture size", withPicture(-300, 400)},
        {"picture not whole columns", withPicture(301, 400)},
        {"picture past the end", withPicture(600, 599)},
        {"no texts after the picture", withPicture(300, 300)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Yarn y;
        y.Name = "intact";
        y.Picture.assign(300, 1);
        auto stream = c.bytes.stream();
        // Name and the old picture must survive every failure, so the reader must not change the
        // yarn before the whole record has been read.
        EXPECT_FALSE(ReadYarnRecord(y, stream));
        EXPECT_EQ(y.Name, "intact");
        EXPECT_EQ(y.Picture, std::vector<std::uint8_t>(300, 1));
    }
}

TEST(YarnRecordTest, EveryCutOfARecordFailsCleanly)
{
    const auto record = RecordOf(samples::DesignedYarn(2));
    std::vector<std::size_t> read; // cuts read as whole
    // Every prefix shorter than the record, the empty one included, must fail and leave a default
    // yarn; cuts that read as whole are collected so one failure lists them all.
    for (std::size_t cut = 0; cut < record.size(); ++cut) {
        SCOPED_TRACE(testing::Message() << "cut at " << cut);
        Yarn y;
        platform::MemoryStream stream(std::vector<std::uint8_t>(record.begin(), record.begin() + static_cast<long>(cut)));
        if (ReadYarnRecord(y, stream))
            read.push_back(cut);
        ExpectSameYarn(y, Yarn());
    }
    EXPECT_EQ(read, std::vector<std::size_t>{});
}

TEST(YarnRecordTest, FailedWritesAreReported)
{
    const auto record = RecordOf(samples::DesignedYarn(2));
    // The limits cut the write at the start, inside the version field, partway through and one
    // byte short of the end.
    for (std::size_t limit : {std::size_t{0}, std::size_t{3}, std::size_t{50}, record.size() - 1}) {
        platform::MemoryStream stream;
        stream.setWriteLimit(limit);
        EXPECT_FALSE(WriteYarnRecord(samples::DesignedYarn(2), stream)) << limit;
    }
}

TEST(YarnFileTest, SavedYarnFileHoldsExactlyOneRecord)
{
    const testenv::ScratchFolder folder;
    const std::string path = folder.file("blue.yn");
    // The file starts longer than the record, so the byte comparison shows that saving replaces
    // the whole content.
    folder.write("blue.yn", std::string(5000, 'z'));
    const Yarn yarn = samples::DesignedYarn(3);
    ASSERT_TRUE(SaveYarnFile(path, yarn));
    const auto record = RecordOf(yarn);
    EXPECT_EQ(folder.read("blue.yn"), std::string(record.begin(), record.end()));

    Yarn back;
    ASSERT_TRUE(LoadYarnFile(path, back));
    ExpectSameYarn(back, yarn);
    EXPECT_FALSE(LoadYarnFile(folder.file("missing.yn"), back));
    // A 100-byte prefix fails to load, and back keeps the yarn from the earlier load.
    folder.write("short.yn", std::string(record.begin(), record.begin() + 100));
    EXPECT_FALSE(LoadYarnFile(folder.file("short.yn"), back));
    ExpectSameYarn(back, yarn);
}

} // namespace
