/*
 * Tests the yarn colour helpers on raw blocks of 300 bytes per column, 100 pixels each. Averaging
 * skips white pixels, and blocks that are not whole columns average to white. Shifting moves only
 * the non-white pixels and clamps each channel.
 */
#include "yarn/YarnColorChange.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A block of `columns` x 100 white pixels.
std::vector<std::uint8_t> WhiteBlock(int columns) { return std::vector<std::uint8_t>(std::size_t(columns) * 300, 255); }

// Stores the colour with blue in the lowest byte, the order the helpers read.
void Put(std::vector<std::uint8_t>& block, std::size_t pixel, int r, int g, int b)
{
    block[pixel * 3] = std::uint8_t(b);
    block[pixel * 3 + 1] = std::uint8_t(g);
    block[pixel * 3 + 2] = std::uint8_t(r);
}

} // namespace

// The packed average has red in the low byte and blue in the high byte, as the expected 15 + 30 x
// 256 + 45 x 65536 shows.
TEST(YarnColorChange, AverageSkipsWhiteAndDividesWhole)
{
    auto block = WhiteBlock(1);
    Put(block, 3, 10, 20, 30);
    Put(block, 50, 20, 40, 60);
    // (10 + 20) / 2 = 15, (20 + 40) / 2 = 30, (30 + 60) / 2 = 45.
    EXPECT_EQ(AverageYarnColor(block.data(), 300), 15 + 30 * 256 + 45 * 65536);
    Put(block, 51, 21, 40, 60);
    // (10 + 20 + 21) / 3 = 17 (integer division).
    EXPECT_EQ(AverageYarnPixels(block.data(), 300).Red, 17);
}

TEST(YarnColorChange, BlocksWithoutAverageGiveWhite)
{
    const auto white = WhiteBlock(2);
    EXPECT_EQ(AverageYarnColor(white.data(), 600), 0xFFFFFF);
    std::vector<std::uint8_t> black(299, 0);
    EXPECT_EQ(AverageYarnColor(black.data(), 299), 0xFFFFFF); // not 100 rows of whole pixels
    // Here 0 and 450 (one and a half columns) are refused, and 900 (three columns) is accepted.
    EXPECT_FALSE(IsYarnPictureBlock(0));
    EXPECT_FALSE(IsYarnPictureBlock(450));
    EXPECT_TRUE(IsYarnPictureBlock(900));
}

TEST(YarnColorChange, ShiftMovesYarnPixelsAndKeepsBackground)
{
    struct Case {
        int r, g, b, dR, dG, dB, er, eg, eb;
    } cases[] = {
        {100, 150, 200, 100 - 110, 150 - 140, 0, 110, 140, 200}, // to the chosen colour
        {250, 10, 128, -20, 20, 0, 255, 0, 128},                 // clamped
        {250, 250, 250, -10, -10, -10, 254, 254, 254},           // white stays the background's
    };
    for (const Case& c : cases) {
        auto source = WhiteBlock(1);
        Put(source, 7, c.r, c.g, c.b);
        auto result = source;
        ShiftYarnColors(source.data(), result.data(), 300, c.dR, c.dG, c.dB);
        // Pixel 7 starts at byte 21, with blue first.
        EXPECT_EQ(result[21], c.eb);
        EXPECT_EQ(result[22], c.eg);
        EXPECT_EQ(result[23], c.er);
        EXPECT_EQ(result[0], 255); // background untouched
        // Only the one coloured pixel counts as yarn afterwards, so the shift left the white
        // background alone.
        EXPECT_EQ(AverageYarnPixels(result.data(), 300).Count, 1);
    }
}
