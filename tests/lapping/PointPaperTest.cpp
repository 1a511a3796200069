#include "lapping/PointPaper.h"

#include "pictures/Imaging.h"

#include <gtest/gtest.h>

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
        ASSERT_TRUE(DrawPointPaperTile(tile, kind));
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
        ASSERT_TRUE(chart.Create(cell * 5 / 2, cell * 3 / 2, 24));
        chart.FillRect(0x0000FF, {0, 0, chart.Width, chart.Height});
        ASSERT_TRUE(FillPointPaper(chart, tile, cell, cell));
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
