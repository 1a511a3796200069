/*
 * Checks the viewer's scroll arithmetic as plain functions: the range a picture leaves beyond the
 * client area, the 0 to 100 bar position a drag gives, the pixel offset a position gives back, and
 * where the window sits on the screen. A position is a percent of the range, so turning pixels
 * into a position and back loses the remainder.
 */
#include "app/ViewerScroll.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(ViewerScroll, RangeIsThePictureBeyondTheClientAreaPlusTheScrollBar)
{
    // The range is picture less client plus 16: 1800 - 1000 + 16 = 816; a picture 16 narrower
    // gives 0, a smaller one a negative range.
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
    // The pixels moved (start - current) are added to the offset, scaled by 100 / range, truncated
    // and clamped to 0..100: (48 + 100) x 100 / 816 = 18. A range of 0 or less gives 0; a click
    // keeps the old position, since 57 x 100 / 816 would give 6, not 7; the last drag times 100
    // would overflow an int.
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
    // Position x range / 100, truncated: 6 x 816 / 100 = 48. A disabled bar or a range of 0 or
    // less gives 0.
    EXPECT_EQ(viewer::ScrollOffset(6, 816, true), 48);
    EXPECT_EQ(viewer::ScrollOffset(100, 816, true), 816);
    EXPECT_EQ(viewer::ScrollOffset(5, 816, true), 40);
    EXPECT_EQ(viewer::ScrollOffset(100, 16, true), 16);
    EXPECT_EQ(viewer::ScrollOffset(50, 816, false), 0);
    EXPECT_EQ(viewer::ScrollOffset(50, 0, true), 0);
    EXPECT_EQ(viewer::ScrollOffset(50, -484, true), 0);
    EXPECT_EQ(viewer::ScrollOffset(100, INT_MAX, true), INT_MAX);
}

struct FitCase {
    const char* name;
    int screenW, screenH;
    platform::Rect area;
    platform::Margins frame;
    viewer::WindowFit expected;
};

// The window's frame and both scroll bars stay inside the area it may take.
TEST(ViewerScroll, WindowFitsTheScreenWithItsFrame)
{
    // When the screen less 20 does not fit, the frame comes off the area: height 974 - 23 - 5 =
    // 946 at top 50 + 23 = 73, width 1240 - 16 = 1224 at left 48. The last case still gets a
    // client height of 32.
    const FitCase cases[] = {
        {"no frame, whole screen: the screen less 20", 1280, 1024, {0, 0, 1280, 1024}, {}, {10, 10, 1260, 1004}},
        {"caption bar below the main menu: the height shrinks", 1280, 1024, {0, 50, 1280, 974}, {1, 23, 1, 5},
         {10, 73, 1260, 946}},
        {"a panel on the left and a thick frame: the width shrinks too", 1280, 1024, {40, 0, 1240, 1024},
         {8, 30, 8, 8}, {48, 30, 1224, 986}},
        {"room enough: the screen less 20, centred", 1024, 768, {0, 0, 1024, 768}, {2, 2, 2, 2},
         {10, 10, 1004, 748}},
        {"an area smaller than the frame keeps room for the scroll bars", 1280, 1024, {0, 1000, 1280, 24},
         {1, 23, 1, 5}, {10, 1023, 1260, 32}},
    };
    for (const FitCase& c : cases) {
        const viewer::WindowFit fit = viewer::FitToScreen(c.screenW, c.screenH, c.area, c.frame);
        EXPECT_EQ(fit, c.expected) << c.name;
        // Only an area tall enough for both bars and the frame can hold the whole window, so the
        // last case is left out of these checks.
        if (c.area.height >= 2 * viewer::kScrollBarThickness + c.frame.top + c.frame.bottom) {
            // The bottom scroll bar's lower edge and the frame below it are on the screen.
            EXPECT_LE(fit.top + fit.clientHeight + c.frame.bottom, c.area.bottom()) << c.name;
            EXPECT_LE(fit.left + fit.clientWidth + c.frame.right, c.area.right()) << c.name;
            EXPECT_GE(fit.top - c.frame.top, c.area.top) << c.name;
        }
    }
}

} // namespace
