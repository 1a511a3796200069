/*
 * Tests the block format that pictures are saved in: modes 0, 3 and 255 write the bytes alone,
 * mode 1 is refused, and mode 2 writes a 4-byte stored length followed by zlib's compress output
 * or, when that would not shrink, the raw bytes. ReadBlock must consume exactly one block even
 * when it fails, CheckBlockFits judges a block without moving the stream, and TDravinaBitmap
 * carries its pixel rows through the same format, keeping or clearing the picture on failure.
 */
#include "pictures/CompressedBlock.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/PictureTestUtil.h"
#include "platform/sys/MemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <zlib.h>

#include <cstring>

using namespace testpictures;

namespace {

// Reads the stored length at the start of a mode-2 block in host byte order; the stream must
// already hold at least 4 bytes.
std::uint32_t storedLength(const platform::MemoryStream& s)
{
    std::uint32_t v = 0;
    std::memcpy(&v, s.bytes().data(), 4);
    return v;
}

// Pseudo-random bytes from a fixed seed: every run sees the same data, and it barely compresses,
// which makes mode 2 store it raw.
std::vector<std::uint8_t> noise(std::size_t n)
{
    std::vector<std::uint8_t> out(n);
    std::uint32_t x = 12345;
    for (auto& b : out) {
        x = x * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    return out;
}

TEST(CompressedBlock, RawBlocksAreTheBytesAlone)
{
    const std::vector<std::uint8_t> data = noise(24000);
    // Modes other than 1 and 2 all act as raw: there is no length prefix, and the read consumes
    // exactly data.size() bytes.
    for (std::uint8_t mode : {std::uint8_t(0), std::uint8_t(3), std::uint8_t(255)}) {
        SCOPED_TRACE(int(mode));
        platform::MemoryStream s;
        EXPECT_TRUE(WriteBlock(s, data.data(), data.size(), mode));
        EXPECT_EQ(s.bytes(), data);
        s.seek(0);
        std::vector<std::uint8_t> back(data.size());
        EXPECT_TRUE(ReadBlock(s, back.data(), back.size(), mode));
        EXPECT_EQ(back, data);
        EXPECT_EQ(s.remaining(), 0);
    }
}

TEST(CompressedBlock, ModeOneIsRefused)
{
    std::uint8_t data[4] = {1, 2, 3, 4};
    platform::MemoryStream s;
    // Mode 1 fails on both sides with no side effects: nothing is written, the read position stays
    // 0 and the buffer is untouched.
    EXPECT_FALSE(WriteBlock(s, data, 4, 1));
    EXPECT_TRUE(s.bytes().empty());
    platform::MemoryStream r(std::vector<std::uint8_t>(4, 7));
    EXPECT_FALSE(ReadBlock(r, data, 4, 1));
    EXPECT_EQ(r.position(), 0);
    EXPECT_EQ(data[0], 1);
}

TEST(CompressedBlock, ZlibBlocksCompressWhatShrinksAndStoreTheRestRaw)
{
    struct Case { const char* name; std::vector<std::uint8_t> data; bool compressed; };
    const Case cases[] = {
        {"24,000 zeros", std::vector<std::uint8_t>(24000, 0), true},
        {"100 bytes of noise", noise(100), false},
        {"one byte", {7}, false},
        {"nothing", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::MemoryStream s;
        EXPECT_TRUE(WriteBlock(s, c.data.data(), c.data.size(), 2));
        // This guards storedLength, which always copies 4 bytes.
        if (s.bytes().size() < 4)
            continue;
        const std::uint32_t stored = storedLength(s);
        EXPECT_EQ(s.bytes().size(), 4 + stored);
        if (c.compressed) {
            // 24,000 zeros deflate far below 6,000 bytes; a stored length smaller than the data
            // size marks compressed content.
            EXPECT_LT(stored, 6000u);
        } else {
            // When compressing would not shrink the data, the stored length equals the data size
            // and the bytes follow unchanged; for example, 100 noise bytes give a length of 100
            // and 104 bytes in all.
            EXPECT_EQ(stored, c.data.size());
            EXPECT_TRUE(s.bytes().size() == 4 + c.data.size()
                        && std::equal(c.data.begin(), c.data.end(), s.bytes().begin() + 4));
        }
        // A trailing marker proves that ReadBlock stops exactly at the block's end, in both the
        // compressed and the raw form.
        s.write<std::uint8_t>(0x99);  // whatever follows must stay aligned
        s.seek(0);
        // The 0xEE fill makes any byte the read fails to overwrite show up as a mismatch.
        std::vector<std::uint8_t> back(c.data.size(), 0xEE);
        EXPECT_TRUE(ReadBlock(s, back.data(), back.size(), 2));
        EXPECT_EQ(back, c.data);
        std::uint8_t next = 0;
        EXPECT_TRUE(s.readU8(next));
        EXPECT_EQ(next, 0x99);
    }
}

TEST(CompressedBlock, TheCompressedFormIsZlibsCompress)
{
    std::vector<std::uint8_t> data(5000);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i / 40);
    platform::MemoryStream s;
    ASSERT_TRUE(WriteBlock(s, data.data(), data.size(), 2));
    std::vector<std::uint8_t> expected(compressBound(data.size()));
    uLongf n = static_cast<uLongf>(expected.size());
    // Default-level compress into a compressBound-sized buffer is the reference; the block must
    // hold exactly those bytes after its length.
    ASSERT_EQ(compress(expected.data(), &n, data.data(), data.size()), Z_OK);
    EXPECT_EQ(storedLength(s), n);
    EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + std::ptrdiff_t(n), s.bytes().begin() + 4));
}

TEST(CompressedBlock, AFullDiskFailsTheWrite)
{
    const std::vector<std::uint8_t> zeros(100000, 0), random = noise(5000);
    struct Case { const char* name; const std::vector<std::uint8_t>* data; std::size_t limit; };
    // A limit of 2 fails on the length itself, 60 fails inside the compressed zeros, and 3,000
    // fails inside the 5,000 noise bytes stored raw.
    const Case cases[] = {
        {"no room for the length", &zeros, 2},
        {"compressed data cut short", &zeros, 60},
        {"raw data cut short", &random, 3000},
    };
    for (const auto& c : cases) {
        platform::MemoryStream s;
        s.setWriteLimit(c.limit);
        EXPECT_FALSE(WriteBlock(s, c.data->data(), c.data->size(), 2)) << c.name;
    }
}

TEST(CompressedBlock, CorruptAndTruncatedBlocksFail)
{
    const std::vector<std::uint8_t> data(24000, 0);
    platform::MemoryStream good;
    ASSERT_TRUE(WriteBlock(good, data.data(), data.size(), 2));
    const std::vector<std::uint8_t> block = good.bytes();

    struct Case { const char* name; std::vector<std::uint8_t> bytes; std::size_t expected; };
    std::vector<std::uint8_t> corrupt = block;
    // Offset 10 lies past the 4-byte length and zlib's 2-byte header, inside the deflate data.
    corrupt[10] ^= 0xFF;
    std::vector<std::uint8_t> badChecksum = block;
    // The last byte belongs to zlib's Adler-32 trailer, so only the checksum test can catch this
    // flip.
    badChecksum.back() ^= 0x01;
    std::vector<std::uint8_t> truncated(block.begin(), block.end() - 3);
    std::vector<std::uint8_t> noLength(block.begin(), block.begin() + 2);
    // The last two cases reuse the intact block with the wrong expected size: 24,001 would leave a
    // byte unfilled, and 23,999 cannot hold what inflates.
    const Case cases[] = {
        {"corrupt deflate data", corrupt, 24000},
        {"wrong checksum", badChecksum, 24000},
        {"truncated stream", truncated, 24000},
        {"no stored length", noLength, 24000},
        {"inflates shorter than expected", block, 24001},
        {"inflates longer than expected", block, 23999},
    };
    for (const auto& c : cases) {
        platform::MemoryStream s(c.bytes);
        std::vector<std::uint8_t> back(c.expected);
        EXPECT_FALSE(ReadBlock(s, back.data(), back.size(), 2)) << c.name;
    }
}

TEST(CompressedBlock, AStoredLengthAboveTheExpectedOneIsSkippedWhole)
{
    platform::MemoryStream s;
    const std::vector<std::uint8_t> data = noise(100);
    ASSERT_TRUE(WriteBlock(s, data.data(), data.size(), 2));
    // The 104-byte block stores length 100, which is above the 60 expected, so ReadBlock fails but
    // must still skip all 100 bytes and leave this marker next.
    s.write<std::uint32_t>(0xC0FFEE);
    s.seek(0);
    std::vector<std::uint8_t> back(60);
    EXPECT_FALSE(ReadBlock(s, back.data(), back.size(), 2));
    std::uint32_t next = 0;
    ASSERT_TRUE(s.readU32(next));
    EXPECT_EQ(next, 0xC0FFEEu);
}

// A mode-2 block as bytes: the stored length, then `bytes` bytes of zeros.
std::vector<std::uint8_t> storedBlock(std::uint32_t stored, std::size_t bytes)
{
    std::vector<std::uint8_t> out(4 + bytes, 0);
    std::memcpy(out.data(), &stored, 4);
    return out;
}

TEST(CompressedBlock, TheFitCheckTellsWhetherABlockCanBeWhatFollows)
{
    const std::vector<std::uint8_t> zeros(24000, 0), random = noise(100);
    platform::MemoryStream packed, stored;
    ASSERT_TRUE(WriteBlock(packed, zeros.data(), zeros.size(), 2));
    ASSERT_TRUE(WriteBlock(stored, random.data(), random.size(), 2));
    const std::uint64_t packedLength = storedLength(packed);
    // The 1,000,000 case needs this: stored length × 1032 + 64 is taken as the most a deflate
    // stream can expand to, and that expected size must lie above it.
    ASSERT_LT(packedLength * 1032 + 64, 1000000u);
    const std::vector<std::uint8_t>& packedBytes = packed.bytes();

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::uint64_t length;
        std::uint8_t mode;
        BlockFit expected;
    };
    // Raw modes only ask that the stream hold the expected length; mode 2 also weighs the stored
    // length, so a 10-byte stored length fits at 10 × 1032 + 64 = 10,384 and is corrupt at 10,385.
    const Case cases[] = {
        {"raw, exactly the rest", std::vector<std::uint8_t>(100, 1), 100, kBlockRaw, BlockFit::Fits},
        {"raw, nothing in nothing", {}, 0, kBlockRaw, BlockFit::Fits},
        {"raw, one byte more than the rest", std::vector<std::uint8_t>(100, 1), 101, kBlockRaw, BlockFit::Truncated},
        {"raw in another mode byte", std::vector<std::uint8_t>(10, 1), 11, 7, BlockFit::Truncated},
        {"mode 1", std::vector<std::uint8_t>(100, 1), 10, kBlockRefused, BlockFit::Corrupt},
        {"compressed", packedBytes, 24000, kBlockZlib, BlockFit::Fits},
        {"stored raw", stored.bytes(), 100, kBlockZlib, BlockFit::Fits},
        {"no room for the stored length", {2, 0}, 2, kBlockZlib, BlockFit::Truncated},
        {"cut one byte short", {packedBytes.begin(), packedBytes.end() - 1}, 24000, kBlockZlib, BlockFit::Truncated},
        {"stored length above the expected one", stored.bytes(), 60, kBlockZlib, BlockFit::Corrupt},
        {"more than deflate can give", packedBytes, 1000000, kBlockZlib, BlockFit::Corrupt},
        {"10 bytes at the most deflate gives", storedBlock(10, 10), 10 * 1032 + 64, kBlockZlib, BlockFit::Fits},
        {"10 bytes, one byte more", storedBlock(10, 10), 10 * 1032 + 65, kBlockZlib, BlockFit::Corrupt},
        {"an empty block", storedBlock(0, 0), 0, kBlockZlib, BlockFit::Fits},
    };
    for (const Case& c : cases) {
        platform::MemoryStream s(c.bytes);
        EXPECT_EQ(CheckBlockFits(s, c.length, c.mode), c.expected) << c.name;
        // The position must be restored, so a caller can check a block and then read the same
        // block.
        EXPECT_EQ(s.position(), 0) << c.name << ": the check reads nothing";
    }
}

// An empty picture writes nothing in mode 0 and only a zero stored length in mode 2; reading that
// back consumes the 4 bytes and leaves no handle.
TEST(CompressedBlock, AnEmptyPictureWritesAndReadsAnEmptyBlock)
{
    TDravinaBitmap empty;
    platform::MemoryStream s;
    ASSERT_TRUE(empty.WriteBlock(s, 0));
    EXPECT_TRUE(s.bytes().empty());
    ASSERT_TRUE(empty.WriteBlock(s, 2));
    EXPECT_EQ(s.bytes(), std::vector<std::uint8_t>(4, 0));
    s.seek(0);
    EXPECT_TRUE(empty.ReadBlock(s, 2));
    EXPECT_EQ(s.remaining(), 0);
    EXPECT_EQ(empty.GetHandle(), nullptr);
}

TEST(CompressedBlock, APictureBlockRoundTripsAndAFailedReadKeepsThePicture)
{
    TDravinaBitmap b;
    ASSERT_TRUE(b.Create(80, 100, 24));
    platform::MemoryStream raw;
    ASSERT_TRUE(b.WriteBlock(raw, 0));
    // 80 × 100 pixels × 3 bytes = 24,000, so the raw block here is just the pixel rows.
    EXPECT_EQ(raw.bytes().size(), 24000u);

    for (int bits : {1, 8, 24}) {
        for (std::uint8_t mode : {std::uint8_t(0), std::uint8_t(2)}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, mode " << int(mode));
            TDravinaBitmap from, to, kept;
            const bool made = from.Create(37, 23, bits) && to.Create(37, 23, bits) && kept.Create(37, 23, bits);
            EXPECT_TRUE(made);
            if (!made)
                continue;
            fillPattern(from);
            platform::MemoryStream s;
            EXPECT_TRUE(from.WriteBlock(s, mode));
            s.seek(0);
            EXPECT_TRUE(to.ReadBlock(s, mode));
            EXPECT_EQ(pixelBytes(to), pixelBytes(from));
            // The truncation check below needs at least one byte to drop.
            if (s.bytes().empty())
                continue;

            // The same block cut short leaves the picture as it was.
            fillPattern(kept, 9);
            const std::vector<std::uint8_t> before = pixelBytes(kept);
            // Dropping the last byte makes the block short in either mode, and the failed read
            // must leave kept's earlier pattern in place.
            platform::MemoryStream cut(std::vector<std::uint8_t>(s.bytes().begin(), s.bytes().end() - 1));
            EXPECT_FALSE(kept.ReadBlock(cut, mode));
            EXPECT_EQ(pixelBytes(kept), before);
        }
    }
}

TEST(CompressedBlock, ACompressedPictureInflatesIntoItsOwnRows)
{
    TDravinaBitmap from;
    ASSERT_TRUE(from.Create(64, 40, 24));
    from.FillRect(0x123456, {0, 0, 64, 40});  // one colour: compresses well
    platform::MemoryStream s;
    ASSERT_TRUE(from.WriteBlock(s, 2));
    // One colour must compress below the raw 64 × 3 × 40 = 7,680 bytes, or the raw path would be
    // tested instead.
    ASSERT_LT(s.bytes().size(), 64u * 3 * 40);

    TDravinaBitmap to;
    ASSERT_TRUE(to.Create(64, 40, 24));
    const std::uint8_t* rows = to.GetHandle()->pixels.get();
    s.seek(0);
    ASSERT_TRUE(to.ReadBlock(s, 2));
    // Inflation writes straight into the existing pixel buffer rather than a new one.
    EXPECT_EQ(to.GetHandle()->pixels.get(), rows);
    EXPECT_EQ(pixelBytes(to), pixelBytes(from));

    // A compressed stream broken at its end: the rows it wrote are cleared,
    // never left half of one picture and half of the other.
    std::vector<std::uint8_t> broken = s.bytes();
    // size − 3 lies inside zlib's 4-byte Adler-32 trailer, so inflating runs to the end and only
    // the checksum fails.
    broken[broken.size() - 3] ^= 0xFF;  // the stream's checksum
    TDravinaBitmap kept;
    ASSERT_TRUE(kept.Create(64, 40, 24));
    fillPattern(kept, 5);
    platform::MemoryStream in(broken);
    EXPECT_FALSE(kept.ReadBlock(in, 2));
    // Unlike the cut-short block, which failed with the picture intact, this failure comes after
    // rows were written, and those rows are zeroed.
    EXPECT_EQ(pixelBytes(kept), std::vector<std::uint8_t>(pixelBytes(kept).size(), 0));
}

} // namespace
