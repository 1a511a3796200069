#include "app/ViewerScroll.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(ViewerScroll, RangeIsThePictureBeyondTheClientAreaPlusTheScrollBar)
{
    EXPECT_EQ(viewer::ScrollRange(1800, 1000), 816);
    EXPECT_EQ(viewer::ScrollRange(1000, 1000), 16);
    EXPECT_EQ(viewer::ScrollRange(984, 1000), 0);
    EXPECT_EQ(viewer::ScrollRange(500, 1000), -484);
}

struct DragCase {
    const char* name;
    int position, offset, start, current, range;
    int expected;
};

TEST(ViewerScroll, DragPositions)
{
    const DragCase cases[] = {
        {"50 pixels left on 1800 in 1000", 0, 0, 500, 450, 816, 6},
        {"50 pixels right from the start stays at 0", 0, 0, 450, 500, 816, 0},
        {"back from 48 pixels scrolled", 6, 48, 450, 500, 816, 0},
        {"on from 48 pixels scrolled", 6, 48, 500, 400, 816, 18},
        {"truncated toward zero", 0, 0, 9, 0, 816, 1},
        {"beyond the end is kept at 100", 90, 734, 900, 0, 816, 100},
        {"picture as wide as the window, hidden bars", 0, 0, 500, 450, 16, 100},
        {"picture 16 narrower than the window: no scrolling", 40, 0, 500, 450, 0, 0},
        {"picture much narrower than the window: no scrolling", 40, 0, 500, 450, -484, 0},
        {"a click where the press was keeps the position", 6, 48, 300, 300, 816, 6},
        {"a click at a position that does not round-trip", 7, 57, 10, 10, 816, 7},
        {"huge drag does not overflow", 0, 0, INT_MAX / 2, -(INT_MAX / 2), 1000, 100},
    };
    for (const DragCase& c : cases)
        EXPECT_EQ(viewer::DragPosition(c.position, c.offset, c.start, c.current, c.range), c.expected) << c.name;
}

TEST(ViewerScroll, OffsetsOfPositions)
{
    EXPECT_EQ(viewer::ScrollOffset(6, 816, true), 48);
    EXPECT_EQ(viewer::ScrollOffset(100, 816, true), 816);
    EXPECT_EQ(viewer::ScrollOffset(5, 816, true), 40);
    EXPECT_EQ(viewer::ScrollOffset(100, 16, true), 16);
    EXPECT_EQ(viewer::ScrollOffset(50, 816, false), 0);
    EXPECT_EQ(viewer::ScrollOffset(50, 0, true), 0);
    EXPECT_EQ(viewer::ScrollOffset(50, -484, true), 0);
    EXPECT_EQ(viewer::ScrollOffset(100, INT_MAX, true), INT_MAX);
}

} // namespace
