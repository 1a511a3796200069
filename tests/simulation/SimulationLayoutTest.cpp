// Where the simulation window and its controls go, the part of the picture
// the view shows, and the whole viewer's tiles.

#include "simulation/SimulationLayout.h"

#include <gtest/gtest.h>

namespace {

// Each case gives the client width and height, whether the capture is shown, and the expected
// rect. With the capture, the window keeps its width and takes the lower half of the no-capture
// height: 696 gives top 348 and height 348, and 401 gives top 200 and height 200, rounded down.
TEST(SimulationLayoutTest, TheWindowTakesTheLeftHalfOrItsLowerHalfBesideTheCapture)
{
    const struct {
        int width, height;
        bool capture;
        LayoutRect expected;
    } cases[] = {
        {1000, 700, true, {0, 348, 394, 348}},
        {1000, 700, false, {0, 0, 394, 696}},
        {1211, 405, true, {0, 200, 500, 200}},
        {1211, 405, false, {0, 0, 500, 401}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SimulationWindowBounds(c.width, c.height, c.capture), c.expected)
            << c.width << " x " << c.height << (c.capture ? " with capture" : "");
}

// Fixed control sizes for a 500 x 400 client, so every layout case below differs only in whether
// the capture is shown.
SimulationControlSizes Sizes(bool capture)
{
    SimulationControlSizes s;
    s.ClientWidth = 500;
    s.ClientHeight = 400;
    s.FrameWidth = 150;
    s.FrameHeight = 30;
    s.GroupWidth = 150;
    s.GroupHeight = 200;
    s.HorzBarHeight = 16;
    s.VertBarWidth = 16;
    s.SystemLabelRight = 200;
    s.CaptureShown = capture;
    return s;
}

// Traced from the gaps: box 2..328, 2-pixel gap, vertical bar 330..346, gap, then frame and group
// at x 348. The button sits 2 pixels inside the frame (150 - 4 = 146 wide), and the group starts
// at 2 + 30 + 2 = 34. Horizontally, 2 + 376 + 2 gives the horizontal bar at 380, which ends at
// 396, inside the 400-pixel client.
TEST(SimulationLayoutTest, HalfHighTheViewIsBesideTheSettings)
{
    const SimulationControlLayout l = ArrangeSimulationControls(Sizes(true));
    EXPECT_EQ(l.Frame, (LayoutRect{348, 2, 150, 30}));
    EXPECT_EQ(l.Button, (LayoutRect{350, 4, 146, 26}));
    EXPECT_EQ(l.Group, (LayoutRect{348, 34, 150, 200}));
    EXPECT_EQ(l.Box, (LayoutRect{2, 2, 326, 376}));
    EXPECT_EQ(l.HorzBar, (LayoutRect{2, 380, 326, 16}));
    EXPECT_EQ(l.VertBar, (LayoutRect{330, 2, 16, 376}));
    EXPECT_FALSE(l.AboutShown);
}

// Without the capture, the box starts at 236, just below the group's end at 34 + 200 = 234. It
// then spans the width: 2 + 478 = 480, with the bar at 482..498.
TEST(SimulationLayoutTest, FullHighTheViewIsBelowTheSettingsAndTheProgramInformation)
{
    SimulationControlLayout l = ArrangeSimulationControls(Sizes(false));
    EXPECT_EQ(l.Group, (LayoutRect{348, 34, 150, 200}));
    EXPECT_EQ(l.About, (LayoutRect{2, 2, 344, 230}));
    EXPECT_TRUE(l.AboutShown);
    EXPECT_TRUE(l.AboutContentsShown);
    EXPECT_EQ(l.Box, (LayoutRect{2, 236, 478, 142}));
    EXPECT_EQ(l.HorzBar, (LayoutRect{2, 380, 478, 16}));
    EXPECT_EQ(l.VertBar, (LayoutRect{482, 236, 16, 142}));

    // A panel narrower than the system label hides its contents.
    SimulationControlSizes narrow = Sizes(false);
    // At 350 wide, the About panel shrinks to 194, below SystemLabelRight 200.
    narrow.ClientWidth = 350;
    l = ArrangeSimulationControls(narrow);
    EXPECT_EQ(l.About.Width, 194);
    EXPECT_TRUE(l.AboutShown);
    EXPECT_FALSE(l.AboutContentsShown);
}

// Each axis shows the smaller of the picture and the box, and the scroll maximum is the excess.
// For 800 against 400, that gives 400 shown and 400 to scroll. A non-positive box (-4 x 0) shows
// nothing and scrolls over the whole picture.
TEST(SimulationLayoutTest, TheViewShowsAtMostTheBoxAndScrollsOverTheRest)
{
    const struct {
        int pictureWidth, pictureHeight, boxWidth, boxHeight;
        PictureWindow expected;
    } cases[] = {
        {800, 300, 400, 350, {400, 300, 400, 0}},
        {100, 900, 400, 350, {100, 350, 0, 550}},
        {400, 350, 400, 350, {400, 350, 0, 0}},
        {0, 0, 400, 350, {0, 0, 0, 0}},
        {800, 600, -4, 0, {0, 0, 800, 600}},
    };
    for (const auto& c : cases) {
        const PictureWindow v = PictureWindowOf(c.pictureWidth, c.pictureHeight, c.boxWidth, c.boxHeight);
        SCOPED_TRACE(std::to_string(c.pictureWidth) + " x " + std::to_string(c.pictureHeight));
        EXPECT_EQ(v.Width, c.expected.Width);
        EXPECT_EQ(v.Height, c.expected.Height);
        EXPECT_EQ(v.HorzMax, c.expected.HorzMax);
        EXPECT_EQ(v.VertMax, c.expected.VertMax);
    }
}

// Tiles are listed column by column, so index 3 is column 0, row 3 and index 8 is column 2, row 0.
// The area traced here is 1800 x 1500: 700 + 700 + 400 across and 3 x 400 + 300 down.
TEST(SimulationLayoutTest, TheWholeViewerRepeatsThePictureOverItsAreaCuttingTheLastTiles)
{
    // 700 x 400: 3 columns and 4 rows, the last column 400 wide, the last row 300 high.
    ViewerTiling t = ViewerTilingOf(700, 400);
    EXPECT_EQ(t.Columns, 3);
    EXPECT_EQ(t.Rows, 4);
    EXPECT_FALSE(t.TooLarge);
    // Without ASSERT, indexing Tiles would run on a shorter vector.
    ASSERT_EQ(t.Tiles.size(), 12u);
    EXPECT_EQ(t.Tiles[0], (ViewerTile{0, 0, 700, 400}));
    EXPECT_EQ(t.Tiles[3], (ViewerTile{0, 1200, 700, 300}));
    EXPECT_EQ(t.Tiles[8], (ViewerTile{1400, 0, 400, 400}));
    EXPECT_EQ(t.Tiles[11], (ViewerTile{1400, 1200, 400, 300}));

    // Wider than the area: one column, cut at 1800, and the viewer says so.
    t = ViewerTilingOf(2500, 700);
    EXPECT_EQ(t.Columns, 1);
    EXPECT_EQ(t.Rows, 3);
    EXPECT_TRUE(t.TooLarge);
    ASSERT_EQ(t.Tiles.size(), 3u);
    EXPECT_EQ(t.Tiles[2], (ViewerTile{0, 1400, 1800, 100}));

    // A picture that fills the area exactly gives no empty tiles.
    t = ViewerTilingOf(900, 1500);
    EXPECT_FALSE(t.TooLarge);
    EXPECT_EQ(t.Tiles, (std::vector<ViewerTile>{{0, 0, 900, 1500}, {900, 0, 900, 1500}}));

    EXPECT_TRUE(ViewerTilingOf(0, 400).Tiles.empty());
}

} // namespace
