/*
 * Checks that KivVersion packs its three fields into one 32-bit value, and that FillRect writes
 * only inside a bitmap's row bytes, padding included. The static_assert shows the layout: the
 * third argument times 65536, plus the second times 256, plus the first.
 */
#include "kit/KitRoutines.h"

#include "pictures/DravinaBitmap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KitRoutines, KivVersionPacksThreeFields)
{
    static_assert(KivVersion(2, 1, 2022) == 2022u * 65536 + 1 * 256 + 2);
    EXPECT_EQ(KivVersion(255, 255, 65535), 0xFFFFFFFFu);
    EXPECT_EQ(KivVersion(0, 0, 1), 0x10000u);
}

// The picture's rows as text, '#' where value 1 was written, '.' elsewhere.
std::string Rows(TDravinaBitmap& b)
{
    // Walks bytesPerRow rather than Width, so the padding bytes at the end of each row show in the
    // text too.
    std::string text;
    const ImageRecord* image = b.GetHandle();
    for (int y = 0; y < b.Height; ++y) {
        for (int x = 0; x < image->bytesPerRow; ++x)
            text += image->row(y)[x] == 1 ? '#' : '.';
        text += '\n';
    }
    return text;
}

TEST(KitRoutines, FillRectWritesBytesOfRows)
{
    struct Case {
        const char* name;
        TRect r;
        const char* rows;
    };
    // A 10 x 4 bitmap at 8 bits has rows of 12 bytes, so column 10 and column 11 are padding.
    // Reversed edges are put in order: {10, 1, 4, 3} fills columns 4 to 9 of rows 1 and 2.
    const Case cases[] = {
        {"left above right", {10, 1, 4, 3},
         "............\n....######..\n....######..\n............\n"},
        {"top below bottom", {0, 4, 2, 3},
         "............\n............\n............\n##..........\n"},
        {"clipped to the picture", {-5, -2, 100, 100},
         "############\n############\n############\n############\n"},
        {"padding bytes of a row are row bytes", {9, 0, 12, 1},
         ".........###\n............\n............\n............\n"},
        {"empty", {3, 1, 3, 4},
         "............\n............\n............\n............\n"},
        {"wholly outside", {20, 0, 30, 4},
         "............\n............\n............\n............\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDravinaBitmap b;
        EXPECT_TRUE(b.Create(10, 4, 8));
        EXPECT_EQ(b.BytesPerRow(), 12);
        FillRect(&b, c.r, 1);
        EXPECT_EQ(Rows(b), c.rows);
    }
    // FillRect on a bitmap with no pixels, and on a null pointer, only has to return without
    // writing.
    TDravinaBitmap empty;
    FillRect(&empty, {0, 0, 5, 5}, 1);
    FillRect(nullptr, {0, 0, 5, 5}, 1);
}

} // namespace
