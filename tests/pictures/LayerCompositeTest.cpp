#include "pictures/LayerComposite.h"

#include "pictures/Imaging.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// 4 x 2: the yarn's pixel (x, y) has blue 10 x x, green 100 + y, red 0; the
// layer's is all red 200; the mask shows the layer at (1, 0) and (2, 1).
struct Layers {
    Layers()
    {
        imaging::create(yarn, 4, 2, 24);
        imaging::create(layer, 4, 2, 24);
        imaging::create(mask, 4, 2, 1);
        for (std::int32_t y = 0; y < 2; ++y)
            for (std::int32_t x = 0; x < 4; ++x) {
                imaging::setPixelValue(yarn, x, y, std::uint32_t(10 * x) | std::uint32_t(100 + y) << 8);
                imaging::setPixelValue(layer, x, y, 200u << 16);
                imaging::setPixelValue(mask, x, y, (x == 1 && y == 0) || (x == 2 && y == 1) ? 0 : 1);
            }
    }
    ImageRecord yarn, layer, mask;
};

std::uint32_t Yarn(std::int32_t x, std::int32_t y) { return std::uint32_t(10 * x) | std::uint32_t(100 + y) << 8; }
constexpr std::uint32_t kLayer = 200u << 16;

TEST(LayerCompositeTest, LayerShowsWhereTheMaskIsBlack)
{
    const Layers l;
    ImageRecord dest;
    imaging::create(dest, 10, 6, 24);
    // Doubled at (1, 1): destination (i, j) takes source (i / 2, j / 2).
    ASSERT_TRUE(imaging::composeYarnLayers(dest, 1, 1, 8, 4, l.yarn, l.layer, l.mask, false));
    for (std::int32_t j = 0; j < 4; ++j)
        for (std::int32_t i = 0; i < 8; ++i) {
            const std::int32_t sx = i / 2, sy = j / 2;
            const bool shown = (sx == 1 && sy == 0) || (sx == 2 && sy == 1);
            EXPECT_EQ(imaging::pixelValue(dest, 1 + i, 1 + j), shown ? kLayer : Yarn(sx, sy)) << i << " " << j;
        }
    EXPECT_EQ(imaging::pixelValue(dest, 0, 0), 0u);
    EXPECT_EQ(imaging::pixelValue(dest, 9, 5), 0u);

    // Cut to the destination; a mask of another size is refused.
    ImageRecord small;
    imaging::create(small, 3, 1, 24);
    EXPECT_TRUE(imaging::composeYarnLayers(small, -1, 0, 4, 2, l.yarn, l.layer, l.mask, false));
    EXPECT_EQ(imaging::pixelValue(small, 0, 0), kLayer);  // source (1, 0)
    ImageRecord wrong;
    imaging::create(wrong, 3, 2, 1);
    EXPECT_FALSE(imaging::composeYarnLayers(small, 0, 0, 3, 1, l.yarn, l.layer, wrong, false));
}

TEST(LayerCompositeTest, ThinYarnsAreShrunkByBoxAverage)
{
    const Layers l;
    ImageRecord dest;
    imaging::create(dest, 2, 1, 24);
    // 4 x 2 into 2 x 1: boxes of 2 x 2. Left box: yarn (0,0), layer, yarn
    // (0,1), yarn (1,1): blue (0 + 0 + 0 + 10) / 4 = 2.5 -> 3, green
    // (100 + 0 + 101 + 101) / 4 = 75.5 -> 76, red 200 / 4 = 50.
    // Right box: yarn (2,0), (3,0), layer, yarn (3,1): blue 80 / 4 = 20,
    // green (100 + 100 + 101) / 4 = 75.25 -> 75, red 50.
    ASSERT_TRUE(imaging::composeYarnLayers(dest, 0, 0, 2, 1, l.yarn, l.layer, l.mask, true));
    EXPECT_EQ(imaging::pixelValue(dest, 0, 0), 3u | 76u << 8 | 50u << 16);
    EXPECT_EQ(imaging::pixelValue(dest, 1, 0), 20u | 75u << 8 | 50u << 16);

    // 3 columns into 2: boxes [0, 1) and [1, 3).
    ImageRecord row, out;
    imaging::create(row, 3, 1, 24);
    imaging::setPixelValue(row, 0, 0, 9);
    imaging::setPixelValue(row, 1, 0, 20);
    imaging::setPixelValue(row, 2, 0, 41);
    imaging::create(out, 2, 1, 24);
    ASSERT_TRUE(imaging::shrinkByAverage(out, 0, 0, 2, 1, row));
    EXPECT_EQ(imaging::pixelValue(out, 0, 0), 9u);
    EXPECT_EQ(imaging::pixelValue(out, 1, 0), 31u);  // (20 + 41) / 2 = 30.5
}

// The average drawn straight from the three pictures is, byte for byte, the
// full-size composite shrunk afterwards, for boxes that divide the yarn
// evenly and unevenly, a rectangle as large as the yarn, one larger (boxes
// repeat pixels) and rectangles cut by the destination's edges.
TEST(LayerCompositeTest, TheAverageIsTheFullCompositeShrunk)
{
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<std::uint8_t>(state >> 16);
    };
    ImageRecord yarn, layer, mask;
    ASSERT_TRUE(imaging::create(yarn, 37, 23, 24));
    ASSERT_TRUE(imaging::create(layer, 37, 23, 24));
    ASSERT_TRUE(imaging::create(mask, 37, 23, 1));
    for (std::int32_t y = 0; y < 23; ++y) {
        for (std::int64_t b = 0; b < yarn.bytesPerRow; ++b) {
            yarn.row(y)[b] = next();
            layer.row(y)[b] = next();
        }
        for (std::int64_t b = 0; b < mask.bytesPerRow; ++b)
            mask.row(y)[b] = next();
    }
    // The old way: the composite at full size, then the shrink.
    ImageRecord full;
    ASSERT_TRUE(imaging::create(full, 37, 23, 24));
    ASSERT_TRUE(imaging::composeYarnLayers(full, 0, 0, 37, 23, yarn, layer, mask, false));

    const struct {
        std::int32_t destWidth, destHeight, x, y, width, height;
    } cases[] = {
        {5, 3, 0, 0, 5, 3},       // uneven boxes
        {7, 7, 0, 0, 7, 7},
        {10, 10, 1, 2, 6, 4},     // inside a larger destination
        {37, 23, 0, 0, 37, 23},   // one pixel a box
        {36, 22, 0, 0, 36, 22},
        {80, 50, 0, 0, 80, 50},   // larger than the yarn
        {9, 5, -3, -2, 13, 9},    // cut on the left and top
        {9, 5, 2, 1, 13, 9},      // cut on the right and bottom
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.x << ", " << c.y);
        ImageRecord expected, drawn;
        const bool made = imaging::create(expected, c.destWidth, c.destHeight, 24)
                          && imaging::create(drawn, c.destWidth, c.destHeight, 24);
        EXPECT_TRUE(made);
        if (!made)
            continue;
        EXPECT_TRUE(imaging::shrinkByAverage(expected, c.x, c.y, c.width, c.height, full));
        EXPECT_TRUE(imaging::composeYarnLayers(drawn, c.x, c.y, c.width, c.height, yarn, layer, mask, true));
        EXPECT_EQ(std::vector<std::uint8_t>(drawn.row(0), drawn.row(0) + drawn.byteSize()),
                  std::vector<std::uint8_t>(expected.row(0), expected.row(0) + expected.byteSize()));
    }
}

} // namespace
