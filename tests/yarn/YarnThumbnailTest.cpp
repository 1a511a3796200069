/*
 * Checks that DrawYarnThumbnail copies a yarn picture's blue, green, red pixel bytes onto a canvas
 * at a given offset and shows white where the picture runs out. Each case fills a 100 x 104 bitmap
 * with a marker colour and draws into a 96 x 92 area at (2, 3). It then compares rows 0, 42 and 99
 * pixel by pixel and probes points just outside the area.
 */
#include "yarn/YarnThumbnail.h"

#include "pictures/Canvas.h"
#include "pictures/DravinaBitmap.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Pixel (x, y) of a block 100 pixels a row: blue x, green y, red 7.
std::vector<std::uint8_t> Block(std::int32_t rowPixels)
{
    // Each of the 100 rows holds rowPixels pixels of three bytes, so a 130-pixel row gives 39,000
    // bytes.
    std::vector<std::uint8_t> block(static_cast<std::size_t>(rowPixels) * 300);
    for (std::int32_t y = 0; y < 100; ++y)
        for (std::int32_t x = 0; x < rowPixels; ++x) {
            std::uint8_t* p = block.data() + (static_cast<std::size_t>(y) * rowPixels + x) * 3;
            // Blue is stored first, so pixel (x, y) reads back as RGBColor(7, y, x) on the canvas.
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = 7;
        }
    return block;
}

TEST(YarnThumbnailTest, ShowsTheFirstHundredColumns)
{
    const struct {
        const char* name;
        std::uint8_t dyed;
        // whiteFrom is the first column expected to be white. A 60-pixel picture leaves columns 60
        // to 95 white, and 96 means the whole width is picture.
        std::int32_t pictureWidth, blockRow, whiteFrom;
    } cases[] = {
        {"generated, 60 long", 0, 60, 100, 60},
        {"generated, 800 long", 0, 800, 100, 96},
        {"dyed, 130 long", 1, 130, 130, 96},
    };
    for (const auto& c : cases) {
        TYarnData yarn;
        yarn.Dyed = c.dyed;
        yarn.PictureWidth = c.pictureWidth;
        yarn.Picture = Block(c.blockRow);
        TDravinaBitmap cell;
        cell.Create(100, 104, 24);
        cell.FillRect(0x123456, {0, 0, 100, 104});
        TCanvas* canvas = cell.GetCanvas();
        DrawYarnThumbnail(yarn, *canvas, 96, 92, 2, 3);
        cell.ReleaseCanvas(canvas);
        // Only the inner loop tests wrong.empty(), so once a mismatch is found the later rows run
        // no columns and the first mismatch is kept.
        std::string wrong; // the first pixel not drawn as expected
        for (const std::int32_t y : {0, 42, 99})
            for (std::int32_t x = 0; x < 96 && wrong.empty(); ++x) {
                const TColor expected = x < c.whiteFrom ? RGBColor(7, std::uint8_t(y), std::uint8_t(x)) : clWhite;
                if (cell.GetPixel(2 + x, 3 + y) != expected)
                    wrong = std::to_string(x) + " " + std::to_string(y);
            }
        EXPECT_EQ(wrong, "") << c.name;
        // Outside the 96 x 100 area nothing is drawn; 100 rows, whatever the height.
        EXPECT_EQ(cell.GetPixel(98, 10), 0x123456u) << c.name;
        // Row 2 lies just above the area's top at row 3.
        EXPECT_EQ(cell.GetPixel(10, 2), 0x123456u) << c.name;
        // Row 102 is picture row 99 at offset 3: drawn although the height passed is 92.
        EXPECT_NE(cell.GetPixel(10, 102), 0x123456u) << c.name;
    }
}

} // namespace
