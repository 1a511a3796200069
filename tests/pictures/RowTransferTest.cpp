/*
 * Tests moving TDravinaBitmap rows to and from caller buffers. GetRows and PutRows move the whole
 * picture at a caller stride, top-down or bottom-up. GetRectRows and PutRectRows move only the
 * whole bytes a rectangle's columns touch, and GetRectRowsPacked repacks 1-bit columns from the
 * top bit. Other tests cover clipping of rectangles that reach outside, and the size of the block
 * WriteRectBlock writes.
 */
#include "pictures/DravinaBitmap.h"
#include "pictures/PictureTestUtil.h"
#include "platform/sys/MemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace testpictures;

namespace {

TEST(RowTransfer, GetRowsAndPutRowsTopDownAndBottomUp)
{
    TDravinaBitmap b;
    ASSERT_TRUE(b.Create(3, 3, 8));
    fillPattern(b);
    const std::int64_t stride = b.BytesPerRow();
    std::vector<std::uint8_t> top(std::size_t(stride * 3)), bottom(std::size_t(stride * 3));
    b.GetRows(top.data(), stride, false);
    // With the flag set, picture row 2 comes first in the buffer, so buffer row 2 - y holds
    // picture row y.
    b.GetRows(bottom.data(), stride, true);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(top[std::size_t(y * stride + x)], value(b, x, y));
            EXPECT_EQ(bottom[std::size_t((2 - y) * stride + x)], value(b, x, y));
        }
    TDravinaBitmap c;
    ASSERT_TRUE(c.Create(3, 3, 8));
    // The bottom-up buffer written back with the same flag reproduces the picture exactly.
    c.PutRows(bottom.data(), stride, true);
    EXPECT_EQ(pixelBytes(c), pixelBytes(b));
}

struct RectCase {
    const char* name;
    int bits;
    TRect rect;
    std::int64_t rowBytes;   // bytes that one rectangle row covers
    std::int64_t firstByte;  // first byte of the picture row that it copies
};

TEST(RowTransfer, RectangleRowsCopyTheColumnsAsBytesByDepth)
{
    // The bytes follow from the depth. At 24 bits, columns 2..4 are bytes 6..14. At 1 bit, columns
    // 9..19 sit in bytes 1..2 and columns 8..24 in bytes 1..3, while columns 3..5 lie inside byte
    // 0.
    const RectCase cases[] = {
        {"24 bits", 24, {2, 1, 5, 3}, 9, 6},
        {"8 bits", 8, {3, 0, 7, 2}, 4, 3},
        {"1 bit, inside one byte", 1, {3, 0, 6, 2}, 1, 0},
        {"1 bit, from column 9", 1, {9, 1, 20, 4}, 2, 1},
        {"1 bit, 17 columns from 8", 1, {8, 0, 25, 1}, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDravinaBitmap b;
        EXPECT_TRUE(b.Create(32, 4, c.bits));
        if (!b.GetHandle())
            continue;
        fillPattern(b);
        const std::int64_t stride = 16;
        const int rows = c.rect.Bottom - c.rect.Top;
        // 0xEE marks bytes the call must not write, such as the byte just past each copied row.
        std::vector<std::uint8_t> buffer(std::size_t(stride * rows), 0xEE);
        EXPECT_TRUE(b.GetRectRows(buffer.data(), stride, c.rect));
        for (int r = 0; r < rows; ++r) {
            const std::uint8_t* row = b.GetHandle()->row(c.rect.Top + r);
            EXPECT_TRUE(std::equal(row + c.firstByte, row + c.firstByte + c.rowBytes, buffer.begin() + r * stride))
                << "row " << r;
            EXPECT_EQ(buffer[std::size_t(r * stride + c.rowBytes)], 0xEE) << "nothing past the rectangle";
        }
        // Put a changed buffer back and see only those bytes change.
        for (auto& v : buffer)
            v = static_cast<std::uint8_t>(v ^ 0x5A);
        const std::vector<std::uint8_t> before = pixelBytes(b);
        EXPECT_TRUE(b.PutRectRows(buffer.data(), stride, c.rect));
        const std::vector<std::uint8_t> after = pixelBytes(b);
        const std::int64_t pitch = b.BytesPerRow();
        std::vector<std::uint8_t> expected = before;
        for (std::int64_t y = c.rect.Top; y < c.rect.Bottom; ++y)
            for (std::int64_t i = c.firstByte; i < c.firstByte + c.rowBytes; ++i)
                expected[std::size_t(y * pitch + i)] ^= 0x5A;
        EXPECT_EQ(after, expected);
    }
}

TEST(RowTransfer, RectanglesReachingOutsideThePictureAreCut)
{
    TDravinaBitmap b;
    ASSERT_TRUE(b.Create(4, 2, 8));
    fillPattern(b);
    std::vector<std::uint8_t> buffer(4 * 4, 0xEE);
    // Buffer row r stands for picture row Top + r. Row -1 and picture row 2 (buffer row 3) are not
    // in the picture, and columns 4..5 are cut, so only buffer bytes 4..5 and 8..9 are written.
    ASSERT_TRUE(b.GetRectRows(buffer.data(), 4, {2, -1, 6, 3}));
    EXPECT_EQ(buffer[0], 0xEE);  // row -1 is not there
    EXPECT_EQ(buffer[4], value(b, 2, 0));
    EXPECT_EQ(buffer[5], value(b, 3, 0));
    EXPECT_EQ(buffer[6], 0xEE);  // column 4 is not there
    EXPECT_EQ(buffer[12], 0xEE);
}

TEST(RowTransfer, PackedOneBitRectanglesStartAtTheTopBit)
{
    TDravinaBitmap b;
    ASSERT_TRUE(b.Create(16, 1, 1));
    // Columns 3..10 hold 1,0,1,1,0,0,1,0.
    const int bits[] = {1, 0, 1, 1, 0, 0, 1, 0};
    for (int i = 0; i < 8; ++i)
        setValue(b, 3 + i, 0, std::uint32_t(bits[i]));
    setValue(b, 11, 0, 1);
    std::uint8_t out[4] = {0, 0, 0, 0};
    // Column 3 lands on the top bit of out[0] although it sits mid-byte in the picture. Column 11,
    // set to 1, is outside the rectangle and must not appear.
    ASSERT_TRUE(b.GetRectRowsPacked(out, 4, {3, 0, 11, 1}));
    EXPECT_EQ(out[0], 0b10110010);
    EXPECT_EQ(out[1], 0);
    // A rectangle of width 0 still yields its first bit; later bits keep
    // whatever the buffer held.
    std::uint8_t one[2] = {0x00, 0xFF};
    ASSERT_TRUE(b.GetRectRowsPacked(one, 2, {3, 0, 3, 1}));
    EXPECT_EQ(one[0], 0x80);
    EXPECT_EQ(one[1], 0xFF);
}

TEST(RowTransfer, RectangleBlocksUseThePackedRowLength)
{
    struct Case { int bits; TRect rect; std::size_t bytes; };
    const Case cases[] = {
        {1, {3, 0, 11, 2}, 2 * 4},    // 8 columns: 1 byte, rounded to 4
        {1, {0, 0, 33, 1}, 8},        // 33 columns: 5 bytes, rounded to 8
        {24, {1, 1, 4, 4}, 3 * 12},   // 3 columns: 9 bytes, rounded to 12
        {8, {0, 0, 4, 2}, 2 * 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        TDravinaBitmap b;
        EXPECT_TRUE(b.Create(40, 4, c.bits));
        if (!b.GetHandle())
            continue;
        fillPattern(b);
        platform::MemoryStream stream;
        // The block holds the rectangle's rows, each taking its packed length rounded up to a
        // multiple of 4 bytes. The 8-bit case gives 4 columns, 4 bytes, times 2 rows.
        EXPECT_TRUE(b.WriteRectBlock(stream, 0, c.rect));
        EXPECT_EQ(stream.bytes().size(), c.bytes);
    }
}

} // namespace
