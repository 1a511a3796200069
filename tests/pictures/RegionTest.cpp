/*
 * Tests of Region and of the region an ImageRecord carries through imaging. They cover set
 * operations, point membership, transforms through RegionTransform, the combine modes of
 * setRectRegion, clipping to the picture, and frames. Areas are measured by summing span widths,
 * and frames are drawn as rows of '#' in a small box so they can be compared as text.
 */
#include "pictures/Imaging.h"
#include "pictures/Region.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int area(const Region& r)
{
    int n = 0;
    // Adds right minus left for each span. Rectangles are half-open, so {0, 0, 4, 4} spans 4
    // columns on each of 4 rows, an area of 16.
    r.forEachSpan([&](std::int32_t, std::int32_t l, std::int32_t rr) { n += rr - l; });
    return n;
}

TEST(Region, SetOperationsOnTwoOverlappingRectangles)
{
    const Region a = Region::fromRect({0, 0, 4, 4});
    const Region b = Region::fromRect({2, 2, 6, 6});
    struct Case { Region::Op op; int area; bool in11, in33, in55; };
    // The two 16-pixel squares share the 2 x 2 block [2, 4). That gives And 4, Or 16 + 16 - 4 =
    // 28, Xor 28 - 4 = 24 and Diff 16 - 4 = 12.
    const Case cases[] = {
        {Region::Op::And, 4, false, true, false},
        {Region::Op::Or, 28, true, true, true},
        {Region::Op::Xor, 24, true, false, true},
        {Region::Op::Diff, 12, true, false, false},
    };
    for (const auto& c : cases) {
        const Region r = Region::combine(a, b, c.op);
        EXPECT_EQ(area(r), c.area) << int(c.op);
        EXPECT_EQ(r.contains(1, 1), c.in11);
        EXPECT_EQ(r.contains(3, 3), c.in33);
        EXPECT_EQ(r.contains(5, 5), c.in55);
    }
    EXPECT_TRUE(Region::combine(a, Region::fromRect({10, 10, 12, 12}), Region::Op::And).isEmpty());
    // A rectangle with equal left and right is empty whatever its height.
    EXPECT_TRUE(Region::fromRect({3, 3, 3, 9}).isEmpty());
}

TEST(Region, TheSevenIntegerTransformScalesAndOffsets)
{
    const Region r = Region::fromRect({1, 2, 3, 4});
    RegionTransform zoom;
    zoom.xScaleNum = 4;
    zoom.yScaleNum = 2;
    zoom.xOffset = -3;
    zoom.yOffset = 10;
    // Each edge is scaled and then offset: x 1 * 4 - 3 = 1 and 3 * 4 - 3 = 9, y 2 * 2 + 10 = 14
    // and 4 * 2 + 10 = 18. That gives 8 x 4 = 32 pixels, and untransformed maps them back.
    const Region device = r.transformed(zoom);
    EXPECT_EQ(device.bounds(), (TRect{1, 14, 9, 18}));
    EXPECT_EQ(area(device), 32);
    EXPECT_EQ(device.untransformed(zoom), r);
    EXPECT_EQ(r.transformed(RegionTransform::identity()), r);
}

TEST(Region, CombineModesOnAPicture)
{
    struct Case { RegionCombine mode; int area; };
    // Existing region: columns 0..3 of a 8 x 2 picture; new: columns 2..5.
    const Case cases[] = {
        {RegionCombine::And, 4},  {RegionCombine::Set, 8},           {RegionCombine::AndNotPicture, 4},
        {RegionCombine::AndNotRegion, 4}, {RegionCombine::Or, 12}, {RegionCombine::Xor, 8},
        {RegionCombine::SetNot, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        ImageRecord record;
        EXPECT_TRUE(imaging::create(record, 8, 2, 24));
        EXPECT_TRUE(imaging::setRectRegion(record, RegionTransform::identity(), {0, 0, 4, 2}, RegionCombine::Set));
        EXPECT_TRUE(imaging::setRectRegion(record, RegionTransform::identity(), {2, 0, 6, 2}, c.mode));
        EXPECT_TRUE(imaging::hasRegion(record));
        if (!imaging::hasRegion(record))
            continue;
        EXPECT_EQ(area(*imaging::getRegion(record, RegionTransform::identity())), c.area);
    }
    // A region never reaches outside its picture, and an empty one is none.
    ImageRecord record;
    ASSERT_TRUE(imaging::create(record, 8, 2, 24));
    // A rectangle far larger than the 8 x 2 picture is cut to the picture's bounds.
    ASSERT_TRUE(imaging::setRectRegion(record, RegionTransform::identity(), {-5, -5, 50, 50}, RegionCombine::Set));
    EXPECT_EQ(imaging::getRegion(record, RegionTransform::identity())->bounds(), (TRect{0, 0, 8, 2}));
    ASSERT_TRUE(imaging::setRectRegion(record, RegionTransform::identity(), {20, 20, 30, 30}, RegionCombine::Set));
    EXPECT_FALSE(imaging::hasRegion(record));
}

} // namespace

namespace {

// Rows of a region inside a small box, '#' for a pixel in it.
std::vector<std::string> picture(const Region& r, int w, int h)
{
    // Every cell starts as '.', and only pixels the region contains become '#'.
    std::vector<std::string> rows(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '.'));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (r.contains(x, y))
                rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
    return rows;
}

TEST(Region, TheFrameIsTheBorderOfTheGivenWidthAndHeight)
{
    // An L of two rectangles: the frame follows the inner corner too.
    const Region l = Region::combine(Region::fromRect({1, 1, 7, 3}), Region::fromRect({1, 3, 4, 6}), Region::Op::Or);
    // With width and height 1, the frame is each pixel of the L that touches its outside. This
    // includes the pixels along the inner corner at columns 3..6 of row 2 and column 3 of rows
    // 3..4.
    EXPECT_EQ(picture(l.frame(1, 1), 8, 7), (std::vector<std::string>{
                                                 "........",
                                                 ".######.",
                                                 ".#..###.",
                                                 ".#.#....",
                                                 ".#.#....",
                                                 ".###....",
                                                 "........",
                                             }));
    // A rectangle's frame is as wide and as high as asked.
    const Region box = Region::fromRect({0, 0, 7, 6});
    // frame(2, 1) gives side borders two columns wide and top and bottom borders one row high.
    EXPECT_EQ(picture(box.frame(2, 1), 7, 6), (std::vector<std::string>{
                                                  "#######",
                                                  "##...##",
                                                  "##...##",
                                                  "##...##",
                                                  "##...##",
                                                  "#######",
                                              }));
    EXPECT_TRUE(Region().frame(1, 1).isEmpty());
}

} // namespace
