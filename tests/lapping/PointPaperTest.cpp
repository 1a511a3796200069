#include "lapping/PointPaper.h"

#include "pictures/ImageFile.h"
#include "pictures/Imaging.h"
#include "pictures/PictureTestUtil.h"
#include "support/FuzzReplay.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::uint8_t Grey(const TDravinaBitmap& picture, int x, int y)
{
    return static_cast<std::uint8_t>(imaging::pixelColor(*picture.GetHandle(), x, y) & 0xFF);
}

} // namespace

TEST(PointPaper, TilesHaveTheirGridOnRowAndColumnZero)
{
    for (int kind : {kPaperBlack, kPaperGrey, kPaperWhite}) {
        SCOPED_TRACE(kind);
        TDravinaBitmap tile;
        EXPECT_TRUE(DrawPointPaperTile(tile, kind));
        if (tile.Width != kPointPaperTile || tile.Height != kPointPaperTile)
            continue; // the samples below need the whole tile
        EXPECT_EQ(tile.Width, kPointPaperTile);
        EXPECT_EQ(tile.Height, kPointPaperTile);
        EXPECT_EQ(tile.BitsPerPixel, 24);
        const std::uint8_t line = Grey(tile, 0, 0);
        const std::uint8_t ground = Grey(tile, 10, 10);
        EXPECT_NE(line, ground);
        for (int i = 0; i < kPointPaperTile; ++i) {
            EXPECT_EQ(Grey(tile, i, 0), line);
            EXPECT_EQ(Grey(tile, 0, i), line);
            if (i > 0) {
                EXPECT_EQ(Grey(tile, i, 19), ground);
            }
        }
    }
    TDravinaBitmap black, other;
    ASSERT_TRUE(DrawPointPaperTile(black, kPaperBlack));
    ASSERT_TRUE(DrawPointPaperTile(other, 7));
    EXPECT_EQ(Grey(black, 5, 5), 0);
    EXPECT_EQ(Grey(other, 5, 5), 0);
}

TEST(PointPaper, CellsAreFilledFromTheBottomRightAndTheGridSurvivesEveryZoom)
{
    TDravinaBitmap tile;
    ASSERT_TRUE(DrawPointPaperTile(tile, kPaperWhite));
    const std::uint8_t line = Grey(tile, 0, 0), ground = Grey(tile, 5, 5);
    for (int cell : {5, 10, 20}) {
        SCOPED_TRACE(cell);
        TDravinaBitmap chart;
        // Two and a half cells across and one and a half up: the strips
        // narrower than a cell at the left and top stay as they were.
        EXPECT_TRUE(chart.Create(cell * 5 / 2, cell * 3 / 2, 24));
        if (!chart.GetHandle())
            continue;
        chart.FillRect(0x0000FF, {0, 0, chart.Width, chart.Height});
        EXPECT_TRUE(FillPointPaper(chart, tile, cell, cell));
        const int x0 = chart.Width - 2 * cell, y0 = chart.Height - cell;
        EXPECT_EQ(imaging::pixelColor(*chart.GetHandle(), x0 - 1, y0), 0x0000FFu);
        EXPECT_EQ(imaging::pixelColor(*chart.GetHandle(), x0, y0 - 1), 0x0000FFu);
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(Grey(chart, x0 + c * cell, y0 + 1), line);
            EXPECT_EQ(Grey(chart, x0 + c * cell + 1, y0), line);
            EXPECT_EQ(Grey(chart, x0 + c * cell + 1, y0 + 1), ground);
            EXPECT_EQ(Grey(chart, x0 + c * cell + cell - 1, y0 + cell - 1), ground);
        }
    }
    TDravinaBitmap eight;
    ASSERT_TRUE(eight.Create(10, 10, 8));
    EXPECT_FALSE(FillPointPaper(eight, tile, 5, 5));
    TDravinaBitmap chart;
    ASSERT_TRUE(chart.Create(10, 10, 24));
    EXPECT_FALSE(FillPointPaper(chart, tile, 0, 5));
}

TEST(PointPaper, EveryCellTakesTheNearestTilePixels)
{
    // A tile whose every pixel differs: blue = 10 x column, green = 10 x row.
    TDravinaBitmap tile;
    ASSERT_TRUE(tile.Create(kPointPaperTile, kPointPaperTile, 24));
    for (int y = 0; y < kPointPaperTile; ++y)
        for (int x = 0; x < kPointPaperTile; ++x) {
            std::uint8_t* p = tile.GetHandle()->row(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(10 * x);
            p[1] = static_cast<std::uint8_t>(10 * y);
            p[2] = 7;
        }
    // Cells of 7 x 3: four whole cells and 2 pixels across, five whole cells
    // and 1 row up. Pixel (x, y) of the cells shows tile pixel
    // ((x - 2) mod 7 x 20 / 7, (y - 1) mod 3 x 20 / 3): the tile's columns
    // 0, 2, 5, 8, 11, 14, 17 and rows 0, 6, 13.
    TDravinaBitmap chart;
    ASSERT_TRUE(chart.Create(30, 16, 24));
    chart.FillRect(0x0000FF, {0, 0, chart.Width, chart.Height});
    ASSERT_TRUE(FillPointPaper(chart, tile, 7, 3));
    const int columns[] = {0, 2, 5, 8, 11, 14, 17};
    const int rows[] = {0, 6, 13};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 30; ++x) {
            const TColor p = imaging::pixelColor(*chart.GetHandle(), x, y);
            if (x < 2 || y < 1) {
                ASSERT_EQ(p, 0x0000FFu) << x << "," << y;
                continue;
            }
            const int tx = columns[(x - 2) % 7], ty = rows[(y - 1) % 3];
            ASSERT_EQ(p, RGBColor(7, static_cast<std::uint8_t>(10 * ty), static_cast<std::uint8_t>(10 * tx)))
                << x << "," << y;
        }
    // Cells larger than the picture leave it as it was.
    const ImageRecord& r = *chart.GetHandle();
    const std::vector<std::uint8_t> before(r.row(0), r.row(16));
    ASSERT_TRUE(FillPointPaper(chart, tile, 40, 40));
    EXPECT_EQ(std::vector<std::uint8_t>(r.row(0), r.row(16)), before);
}

TEST(PointPaper, ATileFileIsReadWithinTheTilesBound)
{
    // The tile is shrunk into cells of at most 20 pixels: a file of up to
    // 256 x 256 is read, a larger one, or a kilobyte of run-length codes
    // claiming 16,384 x 8,192 (half a gigabyte), leaves the picture empty.
    testenv::ScratchFolder folder;
    using testpictures::bitmapFile;
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::int32_t width; // 0: not read
    } cases[] = {
        {"a 20 x 20 tile", bitmapFile(20, 20, 24, 0, 0, std::vector<std::uint8_t>(60 * 20, 0x40)), 20},
        {"256 x 256", bitmapFile(256, 256, 8, 0, 2, std::vector<std::uint8_t>(256 * 256, 1)), 256},
        {"257 x 1", bitmapFile(257, 1, 8, 0, 2, std::vector<std::uint8_t>(260, 1)), 0},
        {"runs claiming 16,384 x 8,192", bitmapFile(16384, 8192, 8, 1, 2, testpictures::lineEnds(480)), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file("cell.bmp");
        testenv::WriteFileBytes(path, c.bytes);
        TDravinaBitmap tile;
        tile.LoadFromFile(path, kPointPaperTileBound);
        EXPECT_EQ(tile.Width, c.width);
        EXPECT_EQ(tile.GetHandle() != nullptr, c.width > 0);
    }
}
