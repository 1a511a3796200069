#include "colour/ColorSelector.h"

#include "../kit/ViewTestUtil.h"
#include "colour/Palette.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using viewtest::Screen;

struct SelectorTest : ::testing::Test {
    SelectorTest()
    {
        for (int i = 0; i < 256; ++i)
            palette.SetNormal(i, static_cast<std::uint8_t>(i), 0, 200);
        // 96 x 96 with the defaults: cells (96 - 16) / 5 = 16 wide, 96 / 4 = 24 high.
        selector.SetPalette(&palette);
    }
    TPalette palette;
    TColorSelector selector;
};

TEST_F(SelectorTest, ScrollRangeFollowsTheCount)
{
    EXPECT_EQ(selector.CellWidth(), 16);
    EXPECT_EQ(selector.CellHeight(), 24);
    for (int code = 10; code < 30; ++code)
        selector.AddColor(code);
    EXPECT_EQ(selector.Count(), 20);
    EXPECT_EQ(selector.ScrollBar().Max, 0);
    selector.AddColor(30);
    // (21 - 1) / 5 - 4 + 1 = 1.
    EXPECT_EQ(selector.ScrollBar().Max, 1);
    EXPECT_FALSE(selector.AddColor(30));

    // Every change of the grid brings the scroll bar up to date, as a
    // repaint does: 21 colours fit 5 x 5 squares.
    selector.SetNumYSquares(5);
    EXPECT_EQ(selector.ScrollBar().Max, 0);
    EXPECT_EQ(selector.ScrollBar().LargeChange, 5);
    selector.SetNumYSquares(4);
    selector.SetNumXSquares(4);
    // (21 - 1) / 4 - 4 + 1 = 2.
    EXPECT_EQ(selector.ScrollBar().Max, 2);
    selector.SetNumXSquares(5);
    selector.SetTab(3);
    EXPECT_EQ(selector.ScrollBar().Max, 1);
    // A new size: new cells and the scroll bar along the new right edge.
    selector.SetBounds(0, 0, 116, 120);
    selector.Resized();
    EXPECT_EQ(selector.CellWidth(), 20);
    EXPECT_EQ(selector.CellHeight(), 30);
    EXPECT_EQ(selector.ScrollBar().Left, 101);
    EXPECT_EQ(selector.ScrollBar().Height, 120);

    TColorSelector unbound;
    EXPECT_FALSE(unbound.AddColor(3));
    EXPECT_EQ(unbound.Count(), 0);
}

TEST_F(SelectorTest, ClickRemovesTheColourUnderIt)
{
    selector.AddColor(7);
    selector.AddColor(3);
    // A click on an empty square (the third) changes nothing.
    selector.MouseDown(mbLeft, {}, 2 * 16 + 5, 5);
    EXPECT_EQ(selector.Count(), 2);
    // The first square holds code 7.
    selector.MouseDown(mbRight, {}, 5, 5);
    EXPECT_EQ(selector.Count(), 1);
    EXPECT_EQ(selector.GetCode(0), 3);
    EXPECT_EQ(selector.GetNumber(3), 0);
    EXPECT_EQ(selector.GetNumber(7), 255);
}

TEST_F(SelectorTest, SettersAndChange)
{
    int changes = 0;
    selector.OnChange = [&](TGraphicControl*) { ++changes; };
    selector.AddColor(5);
    palette.SetNormal(5, 1, 2, 3);
    selector.SetPalette(&palette);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(selector.GetColorMap(0).Rgb, (RGBQUAD{3, 2, 1, 0}));
    selector.SetNumXSquares(17);
    selector.SetNumYSquares(0);
    selector.SetTab(7);
    EXPECT_EQ(selector.XSquares(), 5);
    EXPECT_EQ(selector.YSquares(), 4);
    EXPECT_EQ(selector.Tab(), 2);
    selector.SetNumXSquares(8);
    EXPECT_EQ(selector.CellWidth(), 10);
}

TEST_F(SelectorTest, IniFilesKeepTheList)
{
    testenv::ScratchFolder folder;
    selector.AddColor(9);
    selector.AddColor(4);
    ASSERT_TRUE(selector.SaveToFile(folder.file("sel.ini"), "Sel"));
    TColorSelector other;
    other.SetPalette(&palette);
    ASSERT_TRUE(other.LoadFromFile(folder.file("sel.ini"), "Sel"));
    EXPECT_EQ(other.Count(), 2);
    EXPECT_EQ(other.GetCode(1), 4);
    other.Initial();
    EXPECT_EQ(other.Count(), 0);
}

TEST_F(SelectorTest, PaintsChosenColoursAndWhiteSquares)
{
    selector.AddColor(100);
    Screen screen(96, 96);
    selector.SetPaintContext(screen.dc);
    selector.Paint();
    // Square 0: (2, 2) to (14, 22) in the colour of entry 100, framed black.
    EXPECT_EQ(screen.at(8, 12), RGBColor(100, 0, 200));
    EXPECT_EQ(screen.at(2, 12), clBlack);
    // Square 1 is empty: white, no frame.
    EXPECT_EQ(screen.at(16 + 2, 12), clWhite);
    EXPECT_EQ(screen.at(16 + 8, 12), clWhite);
}

} // namespace
