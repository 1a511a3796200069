// The colour change window over a small picture block.
#include "yarn/forms/YarnArrangeForm.h"

#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

// Two columns x 100 rows: white, with a few pixels of (100, 150, 200).
std::vector<std::uint8_t> Block()
{
    // 600 bytes make 200 pixels, two per row over 100 rows, every byte 255 for white.
    std::vector<std::uint8_t> block(600, 255);
    // Pixels are counted row by row two to a row: 7 is row 3, column 1, and 120 is row 60, column
    // 0.
    for (int p : {0, 7, 120}) {
        block[std::size_t(p) * 3] = 200;     // blue
        block[std::size_t(p) * 3 + 1] = 150; // green
        block[std::size_t(p) * 3 + 2] = 100; // red
    }
    return block;
}

} // namespace

TEST(YarnArrangeForm, ShiftsToTheChosenColourAndResets)
{
    const auto block = Block();
    TYarnArrangeForm* form = platform::CreateForm<TYarnArrangeForm>(nullptr, 600, block.data());
    // The ResultColor value packs red in the low byte, then green, then blue: 100 + 150 × 256 +
    // 200 × 65536.
    EXPECT_EQ(form->AverageRed, 100);
    EXPECT_EQ(form->ResultColor, 100 + 150 * 256 + 200 * 65536);
    EXPECT_EQ(form->seCyan.value(), 155); // 255 - red
    EXPECT_EQ(form->caption(), "Yarn Color Change");

    form->VHLS2.SetColor(110 + 140 * 256 + 200 * 65536);
    auto rows = form->ResultRows();
    // Bytes 21 to 23 are pixel 7 in blue, green, red order, now carrying the new colour.
    EXPECT_EQ(rows[21], 200);
    EXPECT_EQ(rows[22], 140);
    EXPECT_EQ(rows[23], 110);
    // Byte 3 is pixel 1, which was white and is left untouched.
    EXPECT_EQ(rows[3], 255); // background stays white
    EXPECT_EQ(form->ResultColor, 110 + 140 * 256 + 200 * 65536);

    // CMY (0, 255, 255) is red.
    form->seCyan.setValue(0);
    form->seMagenta.setValue(255);
    form->seYellow.setValue(255);
    // 0x0000FF puts 255 in the red byte and nothing in green or blue.
    EXPECT_EQ(form->ResultColor, 0x0000FF);

    // Image2Click gives back the block exactly as passed in, along with its first colour.
    form->Image2Click();
    EXPECT_EQ(form->ResultRows(), block);
    EXPECT_EQ(form->ResultColor, 100 + 150 * 256 + 200 * 65536);

    // Label7Click switches the value boxes from HLS to CMY and relabels the caption.
    form->Label7Click();
    EXPECT_FALSE(form->HLSShown);
    EXPECT_EQ(form->Label7.caption(), "CMY");
    platform::Form::Free(form);
}

TEST(YarnArrangeForm, RefusesABrokenBlock)
{
    // 450 bytes are 150 pixels, a column and a half of 100 rows, so construction throws.
    std::vector<std::uint8_t> block(450, 255);
    EXPECT_THROW(platform::CreateForm<TYarnArrangeForm>(nullptr, 450, block.data()), std::invalid_argument);
}

TEST(YarnArrangeForm, BothPicturesShowFramedInBlackBesideTheBevel)
{
    // The block of two columns shows at the images' left: pixel 0 of row 0
    // is (100, 150, 200) and is covered by the frame; row 3, column 1 is
    // pixel 7, inside the frame.
    const auto block = Block();
    TYarnArrangeForm* form = platform::CreateForm<TYarnArrangeForm>(nullptr, 600, block.data());
    form->VHLS2.SetColor(110 + 140 * 256 + 200 * 65536);
    const struct {
        const platform::Image& image;
        std::uint8_t inside[3]; // blue, green, red of pixel 7
    } cases[] = {{form->Image1, {200, 140, 110}}, {form->Image2, {200, 150, 100}}};
    for (const auto& c : cases) {
        // The check below skips the pixel tests when the size is wrong, since the indexing assumes
        // 109 × 100.
        EXPECT_EQ(c.image.pictureWidth(), 109) << c.image.name;
        EXPECT_EQ(c.image.pictureHeight(), 100) << c.image.name;
        if (c.image.pictureWidth() != 109 || c.image.pictureHeight() != 100)
            continue;
        const auto bgr = c.image.pictureBgr();
        // The lambda at points to pixel (x, y) in rows of 109 three-byte pixels.
        const auto at = [&bgr](int x, int y) { return bgr.begin() + (std::ptrdiff_t{y} * 109 + x) * 3; };
        // The four points lie on the top-left corner, the right edge, the bottom edge and the left
        // edge, all expected black.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{108, 50}, std::pair{54, 99}, std::pair{0, 50}})
            EXPECT_TRUE(std::all_of(at(x, y), at(x, y) + 3, [](std::uint8_t b) { return b == 0; }))
                << c.image.name << " frame at " << x << "," << y;
        // Image1 carries the shifted colour and Image2 the original one.
        EXPECT_TRUE(std::equal(c.inside, c.inside + 3, at(1, 3))) << c.image.name;
        // Column 50 lies past the two-column block, in the white area.
        EXPECT_TRUE(std::all_of(at(50, 50), at(50, 50) + 3, [](std::uint8_t b) { return b == 255; }))
            << c.image.name;
    }
    EXPECT_TRUE(form->Bevel1.visible());
    // Together with the next check, the bevel must span Label7 from its left edge to its right
    // edge.
    EXPECT_LE(form->Bevel1.left(), form->Label7.left());
    EXPECT_GE(form->Bevel1.left() + form->Bevel1.width(), form->Label7.left() + form->Label7.width());
    platform::Form::Free(form);
}
