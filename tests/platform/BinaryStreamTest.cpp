/*
 * Writes one value of each kind through the BinaryStream interface and reads them back in the same
 * order, against a stream in memory and against a file, so both must lay the values out alike. The
 * other checks make reads and writes past an end or a limit fail and leave things as they were.
 */
#include "platform/sys/BinaryFile.h"
#include "platform/sys/MemoryStream.h"
#include "support/TestEnv.h"

#include <filesystem>
#include <gtest/gtest.h>

using platform::BinaryFile;
using platform::MemoryStream;

namespace {

void writeAllKinds(platform::BinaryStream& s)
{
    ASSERT_TRUE(s.writeI8(-2));
    ASSERT_TRUE(s.writeU8(200));
    ASSERT_TRUE(s.writeI16(-3));
    ASSERT_TRUE(s.writeU16(0xBEEF));
    ASSERT_TRUE(s.writeI32(-5));
    ASSERT_TRUE(s.writeU32(0xDEADBEEF));
    ASSERT_TRUE(s.writeI64(-7));
    ASSERT_TRUE(s.writeF32(1.5f));
    ASSERT_TRUE(s.writeF64(2.25));
}

void readAllKinds(platform::BinaryStream& s)
{
    std::int8_t a; std::uint8_t b; std::int16_t c; std::uint16_t d; std::int32_t e; std::uint32_t f;
    std::int64_t g; float h; double i;
    ASSERT_TRUE(s.readI8(a) && s.readU8(b) && s.readI16(c) && s.readU16(d) && s.readI32(e) && s.readU32(f)
                && s.readI64(g) && s.readF32(h) && s.readF64(i));
    EXPECT_EQ(a, -2); EXPECT_EQ(b, 200); EXPECT_EQ(c, -3); EXPECT_EQ(d, 0xBEEF); EXPECT_EQ(e, -5);
    EXPECT_EQ(f, 0xDEADBEEFu); EXPECT_EQ(g, -7); EXPECT_EQ(h, 1.5f); EXPECT_EQ(i, 2.25);
}

TEST(MemoryStream, LittleEndianLayoutAndRoundTrip)
{
    MemoryStream m;
    writeAllKinds(m);
    // Nine values of 1, 1, 2, 2, 4, 4, 8, 4 and 8 bytes make 34, with nothing between them; the
    // file test expects the same 34.
    ASSERT_EQ(m.size(), 1 + 1 + 2 + 2 + 4 + 4 + 8 + 4 + 8);
    EXPECT_EQ(m.bytes()[4], 0xEF); // low byte of 0xBEEF first
    EXPECT_EQ(m.bytes()[5], 0xBE);
    ASSERT_TRUE(m.seek(0));
    readAllKinds(m);
    EXPECT_EQ(m.remaining(), 0);
}

TEST(MemoryStream, NeverReadsPastTheEnd)
{
    MemoryStream m(std::vector<std::uint8_t>{1, 2, 3});
    std::int32_t v = 77;
    // Three bytes cannot hold a 32-bit value: the read fails, leaving the value and the position
    // untouched.
    EXPECT_FALSE(m.readI32(v));
    EXPECT_EQ(v, 77);
    EXPECT_EQ(m.position(), 0);
    // A seek beyond the end succeeds; only the read there fails.
    ASSERT_TRUE(m.seek(10));
    std::uint8_t b;
    EXPECT_FALSE(m.readU8(b));
    std::string s;
    ASSERT_TRUE(m.seek(1));
    // From position 1 only two bytes remain, so a string of three fails and one of two succeeds.
    EXPECT_FALSE(m.readString(s, 3));
    EXPECT_TRUE(m.readString(s, 2));
    EXPECT_EQ(s, std::string("\x02\x03"));
}

TEST(MemoryStream, WriteLimitActsLikeAFullDisk)
{
    MemoryStream m;
    // With a limit of 6 the first 4-byte write fits, and the second, which would end at 8, is
    // refused.
    m.setWriteLimit(6);
    EXPECT_TRUE(m.writeI32(1));
    EXPECT_FALSE(m.writeI32(2));
}

TEST(BinaryFile, RoundTripSeekTruncate)
{
    testenv::ScratchFolder dir;
    BinaryFile f(dir.file("x.bin"), BinaryFile::Mode::CreateAlways);
    ASSERT_TRUE(f.isOpen());
    writeAllKinds(f);
    EXPECT_EQ(f.size(), 34);
    ASSERT_TRUE(f.seek(0));
    readAllKinds(f);
    ASSERT_TRUE(f.seek(4));
    // Truncating at position 4 keeps the two single bytes and the 16-bit value.
    ASSERT_TRUE(f.truncate());
    EXPECT_EQ(f.size(), 4);
    std::int32_t v;
    EXPECT_FALSE(f.readI32(v));
    ASSERT_TRUE(f.writeI32(9)); // writing after a failed read continues at the position
    ASSERT_TRUE(f.close());

    BinaryFile r(dir.file("x.bin"), BinaryFile::Mode::Read);
    // The 4 bytes kept and the 4 written after them.
    ASSERT_EQ(r.size(), 8);
    ASSERT_TRUE(r.seek(4));
    ASSERT_TRUE(r.readI32(v));
    EXPECT_EQ(v, 9);
    EXPECT_FALSE(r.writeI32(1));
}

TEST(BinaryFile, OpenFailures)
{
    testenv::ScratchFolder dir;
    BinaryFile f;
    EXPECT_FALSE(f.open(dir.file("missing"), BinaryFile::Mode::Read));
    EXPECT_FALSE(f.open(dir.path(), BinaryFile::Mode::Read)); // a folder is not a file
}

} // namespace
