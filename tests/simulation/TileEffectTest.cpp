#include "simulation/TileEffect.h"

#include "simulation/RenderSamples.h"

#include <gtest/gtest.h>

namespace {

using samples::Bgr;

TEST(TileEffectTest, GridPixelsWrapIntoTheTileMirroredInTheFrontView)
{
    TileEffect front, back;
    ASSERT_TRUE(front.Create(10, 4, false));
    ASSERT_TRUE(back.Create(10, 4, true));
    struct Case {
        std::int64_t x, y;
        std::int32_t frontColumn, backColumn, row;
    };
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
    EXPECT_FALSE(none.Create(0, 4, false));
}

// Each picture pixel takes the effect of its place in the tile, also in the
// clipped tiles at the right and bottom edges; a pixel keeps the first factor
// it is given, and painting overrides.
TEST(TileEffectTest, AppliesAtEveryTilePositionWithTheFirstFactor)
{
    TileEffect tile;
    ASSERT_TRUE(tile.Create(2, 2, true));
    tile.Multiply(0, 0, 1.5);
    tile.Multiply(0, 0, 3.0);
    tile.Multiply(1, 0, 0.5);
    tile.Multiply(0, 1, 2.0);
    tile.Paint(0, 1, 1, 2, 3);
    auto picture = samples::MakePicture(5, 3, [](std::int32_t x, std::int32_t) {
        return Bgr{100, 200, std::uint8_t(x)};
    });
    ASSERT_TRUE(tile.ApplyTo(*picture));
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 5; ++x) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            const auto r = std::uint8_t(x);
            const Bgr expected = x % 2 == 0 && y % 2 == 0   ? Bgr{150, 255, ScaledByte(r, 1.5)}
                                 : x % 2 == 1 && y % 2 == 0 ? Bgr{50, 100, ScaledByte(r, 0.5)}
                                 : x % 2 == 0               ? Bgr{1, 2, 3}
                                                            : Bgr{100, 200, r};
            EXPECT_EQ(samples::PixelOf(*picture, x, y), expected);
        }
}

TEST(TileEffectTest, BytesAreCutTowardZeroAndKeptInRange)
{
    EXPECT_EQ(ScaledByte(100, 1.305), 130);
    EXPECT_EQ(ScaledByte(3, 0.99), 2);
    EXPECT_EQ(ScaledByte(200, 1.4), 255);
    EXPECT_EQ(ScaledByte(200, -0.3), 0);
}

TEST(TileEffectTest, PictureWithout24BitPixelsIsRefusedAndKept)
{
    TileEffect tile;
    ASSERT_TRUE(tile.Create(2, 2, false));
    tile.Multiply(0, 0, 2);
    TDravinaBitmap empty;
    EXPECT_FALSE(tile.ApplyTo(empty));
    TDravinaBitmap indexed;
    ASSERT_TRUE(indexed.Create(4, 4, 8));
    EXPECT_FALSE(tile.ApplyTo(indexed));
    EXPECT_EQ(indexed.GetPixel(1, 1), 0u);
}

} // namespace
