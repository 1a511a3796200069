#include "colour/DIB256Palette.h"

#include "../kit/ViewTestUtil.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using viewtest::EventLog;
using viewtest::Screen;

// Entry i of the test palette is (i, 255 - i, 100).
TColor EntryColour(int i) { return RGBColor(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 100); }

struct GridTest : ::testing::Test {
    GridTest()
    {
        for (int i = 0; i < 256; ++i)
            palette.SetNormal(i, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 100);
    }
    // 7 columns by 4 rows of 20-pixel cells: (156 - 16) / 7 = 20, 80 / 4 = 20.
    void LayOut7x4()
    {
        grid.SetBounds(0, 0, 156, 80);
        grid.Resized();
        grid.SetNumXSquares(7);
        grid.SetNumYSquares(4);
        grid.SetPalette(&palette);
    }
    void Log()
    {
        grid.OnChoiceIndexChange = [this](TGraphicControl*) { log.add("choice"); };
        grid.OnColorChange = [this](TGraphicControl*) { log.add("colour"); };
        grid.OnCursorIndexChange = [this](TGraphicControl*) { log.add("cursor"); };
        grid.OnUseColorChange = [this](TGraphicControl*) { log.add("use"); };
        grid.OnMouseDown = [this](TGraphicControl*, TMouseButton, TShiftState, int, int) { log.add("down"); };
        grid.OnMouseMove = [this](TGraphicControl*, TShiftState, int, int) { log.add("move"); };
    }
    TPalette palette;
    TDIB256Palette grid;
    EventLog log;
};

TEST_F(GridTest, StartValuesAndScrollRange)
{
    EXPECT_EQ(grid.ChoiceIndex, 2);
    EXPECT_EQ(grid.CursorIndex, 2);
    EXPECT_EQ(grid.FirstVisible(), 2);
    EXPECT_EQ(grid.XSquares(), 8);
    EXPECT_EQ(grid.YSquares(), 6);
    // 100 pixels wide: (100 - 16) / 8 = 10; the range is 0 until a palette is bound.
    EXPECT_EQ(grid.CellWidth(), 10);
    EXPECT_EQ(grid.ScrollBar().Max, 0);
    grid.SetPalette(&palette);
    // 250 / 8 - 6 + 1 = 26.
    EXPECT_EQ(grid.ScrollBar().Max, 26);
    EXPECT_EQ(grid.ScrollBar().Left, 85);

    LayOut7x4();
    // 250 / 7 - 4 + 1 = 32; at 32 the first entry is 7 x 32 + 2 = 226, the last square 253.
    EXPECT_EQ(grid.ScrollBar().Max, 32);
    grid.SBScroll(32);
    EXPECT_EQ(grid.FirstVisible(), 226);

    // A change of size keeps the range at 0 until the next SetPalette.
    grid.Resized();
    EXPECT_EQ(grid.ScrollBar().Max, 0);
}

TEST_F(GridTest, SettersRefuseValuesOutOfRange)
{
    grid.SetNumXSquares(0);
    grid.SetNumXSquares(17);
    grid.SetNumYSquares(0);
    grid.SetTab(7);
    grid.SetTab(0);
    EXPECT_EQ(grid.XSquares(), 8);
    EXPECT_EQ(grid.YSquares(), 6);
    EXPECT_EQ(grid.Tab(), 2);
    grid.SetTab(6);
    EXPECT_EQ(grid.Tab(), 6);
}

TEST_F(GridTest, ChoiceScrollsIntoViewAndRaisesUseColor)
{
    LayOut7x4();
    palette.UseColor = 40;
    Log();
    grid.SetChoiceIndex(200);
    // Row (200 - 1) / 7 - 4 / 2 = 26: first entry 26 x 7 + 2 = 184, so 200 is in the third row.
    EXPECT_EQ(grid.FirstVisible(), 184);
    EXPECT_EQ(grid.ScrollBar().Position(), 26);
    EXPECT_EQ(grid.MouseCoord(2 * 20 + 5, 2 * 20 + 5), 200);
    EXPECT_EQ(palette.UseColor, 200);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"choice"}));

    grid.SetChoiceIndex(100);
    grid.SetChoiceIndex(30);
    EXPECT_EQ(grid.ChoiceIndex, 30);
    EXPECT_EQ(palette.UseColor, 200);

    TDIB256Palette unbound;
    unbound.SetChoiceIndex(9);
    EXPECT_EQ(unbound.ChoiceIndex, 2);
}

TEST_F(GridTest, MouseCoordStaysOnTheSquaresShown)
{
    LayOut7x4();
    struct Case {
        const char* name;
        int scroll, x, y, expected;
    };
    const Case cases[] = {
        {"top-left square", 0, 0, 0, 2},
        {"second row, third column", 0, 45, 25, 2 + 7 + 2},
        {"left of the control", 0, -30, 5, 2},
        {"right of the control: width - 16, last column", 0, 500, 5, 8},
        {"below the control: the last row", 0, 5, 900, 2 + 21},
        {"last position, lowest row, empty square", 32, 6 * 20 + 5, 3 * 20 + 5, 251},
        {"last position, below the control", 32, 5 * 20 + 5, 400, 251},
    };
    for (const Case& c : cases) {
        grid.SBScroll(c.scroll);
        EXPECT_EQ(grid.MouseCoord(c.x, c.y), c.expected) << c.name;
    }

    // Slack below the last row (a height of 90 holds 4 rows of 22 and 2
    // pixels more) maps into the last row, never past the grid.
    grid.SetBounds(0, 0, 156, 90);
    grid.Resized();
    grid.SBScroll(0);
    EXPECT_EQ(grid.CellHeight(), 22);
    EXPECT_EQ(grid.MouseCoord(5, 89), 2 + 21);
}

TEST_F(GridTest, TooSmallGridMapsNoPoint)
{
    grid.SetBounds(0, 0, 16, 100);
    grid.Resized();
    grid.SetPalette(&palette);
    Log();
    EXPECT_EQ(grid.MouseCoord(0, 3), -1);
    grid.MouseDown(mbLeft, {}, 0, 3);
    grid.MouseMove({}, 0, 50);
    EXPECT_EQ(grid.ChoiceIndex, 2);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"down", "move"}));

    Screen screen(16, 100);
    grid.SetPaintContext(screen.dc);
    grid.Paint();
    EXPECT_EQ(screen.at(0, 50), clBlack);
}

TEST_F(GridTest, EventsInOrder)
{
    Log();
    grid.SetPalette(&palette);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"colour", "cursor", "use"}));

    log.entries.clear();
    testenv::ScratchFolder folder;
    EXPECT_FALSE(grid.LoadFromFile(folder.file("missing.fcr")));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"colour", "cursor", "use"}));

    log.entries.clear();
    grid.SetNormal(5, 1, 2, 3);
    EXPECT_EQ(palette.GetColor(5), RGBColor(1, 2, 3));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"colour"}));

    // A press with the left button chooses the entry first; every move
    // reports the cursor, also when it did not change.
    log.entries.clear();
    grid.MouseDown(mbLeft, {}, 15, 15);
    grid.MouseMove({}, 15, 15);
    grid.MouseMove({}, 15, 15);
    EXPECT_EQ(grid.ChoiceIndex, 3);
    EXPECT_EQ(grid.CursorIndex, 3);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"choice", "down", "cursor", "move", "cursor", "move"}));

    // The right button chooses nothing.
    log.entries.clear();
    grid.MouseDown(mbRight, {}, 25, 15);
    EXPECT_EQ(grid.ChoiceIndex, 3);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"down"}));

    log.entries.clear();
    grid.SetCursorIndex(3);
    grid.SetUseColor(9);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"use"}));
    palette.UseColor = 0;
    grid.SetUseColor(9);
    EXPECT_EQ(palette.UseColor, 0);
}

TEST_F(GridTest, ColourGetters)
{
    grid.SetPalette(&palette);
    grid.SetChoiceIndex(5);
    grid.MouseMove({}, 15, 5); // second column of the first row: entry 3
    EXPECT_EQ(grid.GetFGColor(), EntryColour(5));
    EXPECT_EQ(grid.GetBGColor(), EntryColour(1));
    EXPECT_EQ(grid.GetCursorColor(), EntryColour(3));
    EXPECT_EQ(grid.GetForegroundRgb(), (RGBQUAD{100, 250, 5, 0}));
    EXPECT_EQ(grid.GetBackgroundRgb(), (RGBQUAD{100, 254, 1, 0}));
    EXPECT_EQ(grid.GetFGCOLORREF(8), 0x01000005u);
    EXPECT_EQ(grid.GetBGCOLORREF(8), 0x01000001u);
    EXPECT_EQ(grid.GetFGCOLORREF(24), EntryColour(5));
}

TEST_F(GridTest, PaintsSquaresAndLeavesEntriesAbove251Empty)
{
    LayOut7x4();
    grid.SetChoiceIndex(240);
    grid.SBScroll(32);
    Screen screen(156, 80);
    grid.SetPaintContext(screen.dc);
    grid.Paint();
    // Square of position p: left 2 + 20 x column, top 2 + 20 x row, 16 x 16.
    // Position 0 shows entry 226, position 25 entry 251, 26 and 27 are empty.
    EXPECT_EQ(screen.at(10, 10), EntryColour(226));
    EXPECT_EQ(screen.at(4 * 20 + 10, 3 * 20 + 10), EntryColour(251));
    EXPECT_EQ(screen.at(5 * 20 + 10, 3 * 20 + 10), clBlack);
    EXPECT_EQ(screen.at(6 * 20 + 10, 3 * 20 + 10), clBlack);
    // The gap between squares is the black background; a square's frame is
    // black, the chosen square's (entry 240, position 14) its own colour.
    EXPECT_EQ(screen.at(0, 10), clBlack);
    EXPECT_EQ(screen.at(3, 10), clBlack);
    EXPECT_EQ(screen.at(3, 2 * 20 + 10), EntryColour(240));
    // The scroll bar along the right edge.
    EXPECT_EQ(screen.at(150, 40), clBtnFace);
}

TEST_F(GridTest, ScrollBarClicksMoveTheView)
{
    LayOut7x4();
    // The lower arrow is the bottom 15 pixels of the strip at x 141 .. 155.
    grid.MouseDown(mbLeft, {}, 148, 75);
    EXPECT_EQ(grid.ScrollBar().Position(), 1);
    EXPECT_EQ(grid.FirstVisible(), 9);
    EXPECT_EQ(grid.ChoiceIndex, 2);
    // A press on the track below the thumb moves a page (4 rows).
    grid.MouseDown(mbLeft, {}, 148, 60);
    EXPECT_EQ(grid.ScrollBar().Position(), 5);
    EXPECT_EQ(grid.FirstVisible(), 37);
}

TEST_F(GridTest, ADoubleClickOnTheScrollBarScrollsTwiceAndIsNoEntrysDoubleClick)
{
    LayOut7x4();
    int doubleClicks = 0;
    grid.OnDblClick = [&](TGraphicControl*) { ++doubleClicks; };
    // As the host passes a double-click on the lower arrow on: press,
    // release, the second press, the double-click.
    TShiftState second;
    second.Double = true;
    grid.MouseDown(mbLeft, {}, 148, 75);
    grid.MouseUp(mbLeft, {}, 148, 75);
    grid.MouseDown(mbLeft, second, 148, 75);
    grid.DblClick();
    EXPECT_EQ(grid.ScrollBar().Position(), 2);
    EXPECT_EQ(grid.ChoiceIndex, 2);
    EXPECT_EQ(doubleClicks, 0);
    // On a square it is the entry's.
    grid.MouseDown(mbLeft, second, 15, 15);
    grid.DblClick();
    EXPECT_EQ(doubleClicks, 1);
}

} // namespace
