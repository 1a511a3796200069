/*
 * Tests a tile effect that maps picture coordinates into a repeating tile, changes tile pixels by
 * scaling or painting, and copies the tile back over a 24-bit picture. Each test calls Create
 * first, with the tile size and a view flag, before reading Column and Row or changing pixels and
 * calling CopyInto.
 */
#include "simulation/TileEffect.h"

#include "simulation/RenderSamples.h"

#include <gtest/gtest.h>

namespace {

using samples::Bgr;

TEST(TileEffectTest, GridPixelsWrapIntoTheTileMirroredInTheFrontView)
{
    auto picture = samples::MakePicture(10, 4, [](std::int32_t, std::int32_t) { return Bgr{}; });
    TileEffect front, back;
    ASSERT_TRUE(front.Create(*picture, 10, 4, false));
    ASSERT_TRUE(back.Create(*picture, 10, 4, true));
    struct Case {
        std::int64_t x, y;
        std::int32_t frontColumn, backColumn, row;
    };
    // With false as the view flag, columns count from the right. For example, x = 23 wraps to 23
    // mod 10 = 3, so the front column is 9 - 3 = 6 and the back column is 3. In the front view
    // rows count from the bottom: y = 6 wraps to 2, giving row 3 - 2 = 1. Negative indices wrap
    // too, so -1 lands on the last column before mirroring.
    const Case cases[] = {
        {0, 0, 9, 0, 3}, {9, 3, 0, 9, 0}, {10, 4, 9, 0, 3}, {-1, -1, 0, 9, 0}, {23, 6, 6, 3, 1},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << t.x << ", " << t.y);
        EXPECT_EQ(front.Column(t.x), t.frontColumn);
        EXPECT_EQ(back.Column(t.x), t.backColumn);
        EXPECT_EQ(front.Row(t.y), t.row);
    }
    TileEffect none;
    // A tile zero pixels wide is refused.
    EXPECT_FALSE(none.Create(*picture, 0, 4, false));
}

// The tile starts as the picture's top-left 2 x 2 pixels; every factor a
// pixel is given applies in turn, each cut to whole bytes, and painting
// overrides. The picture is then refilled with the tile everywhere, also in
// the clipped tiles at the right and bottom edges.
TEST(TileEffectTest, EveryFactorAppliesAndTheTileRefillsThePicture)
{
    auto picture = samples::MakePicture(5, 3, [](std::int32_t x, std::int32_t y) {
        return Bgr{100, 200, std::uint8_t(10 * x + y)};
    });
    TileEffect tile;
    ASSERT_TRUE(tile.Create(*picture, 2, 2, true));
    tile.Multiply(0, 0, 1.5); // 100, 200, 0 -> 150, 255 (300 kept in range), 0
    tile.Multiply(0, 0, 0.5); //             -> 75, 127, 0
    tile.Multiply(1, 0, 0.5); // 100, 200, 10 -> 50, 100, 5
    tile.Multiply(0, 1, 2.0);
    tile.Paint(0, 1, 1, 2, 3);
    tile.Multiply(1, 1, 0.01); // 100, 200, 11 -> 1, 2, 0 (the double 0.01 x 100 is 1)
    ASSERT_TRUE(tile.CopyInto(*picture));
    // Indexed by tile row, then column. The 5 x 3 picture repeats the tile, so x = 4 and y = 2
    // take column 0 and row 0 again.
    const Bgr expected[2][2] = {{Bgr{75, 127, 0}, Bgr{50, 100, 5}}, {Bgr{1, 2, 3}, Bgr{1, 2, 0}}};
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 5; ++x) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            EXPECT_EQ(samples::PixelOf(*picture, x, y), expected[y % 2][x % 2]);
        }
}

TEST(TileEffectTest, BytesAreCutTowardZeroAndKeptInRange)
{
    // 100 x 1.305 = 130.5 is cut to 130 and 3 x 0.99 = 2.97 to 2; a product of 280 is held at 255
    // and a negative one at 0.
    EXPECT_EQ(ScaledByte(100, 1.305), 130);
    EXPECT_EQ(ScaledByte(3, 0.99), 2);
    EXPECT_EQ(ScaledByte(200, 1.4), 255);
    EXPECT_EQ(ScaledByte(200, -0.3), 0);
}

TEST(TileEffectTest, PictureWithout24BitPixelsIsRefusedAndKept)
{
    TileEffect tile;
    TDravinaBitmap empty;
    EXPECT_FALSE(tile.Create(empty, 2, 2, false));
    EXPECT_FALSE(tile.CopyInto(empty));
    TDravinaBitmap indexed;
    ASSERT_TRUE(indexed.Create(4, 4, 8));
    EXPECT_FALSE(tile.Create(indexed, 2, 2, false));
    auto picture = samples::MakePicture(2, 2, [](std::int32_t, std::int32_t) { return Bgr{9, 9, 9}; });
    ASSERT_TRUE(tile.Create(*picture, 2, 2, false));
    tile.Multiply(0, 0, 2);
    EXPECT_FALSE(tile.CopyInto(indexed));
    EXPECT_EQ(indexed.GetPixel(1, 1), 0u);
}

} // namespace
