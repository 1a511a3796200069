/*
 * Tests for the TVCMY control, which turns a colour into cyan, magenta and yellow values of 0 to
 * 255, each the complement of one byte of the colour. The tests cover setting the colour or one
 * component at a time, the bar layout, turning mouse drags into values, and painting. The fixture
 * routes all four change events into one EventLog, so each test can check both which events fire
 * and in what order.
 */
#include "colour/VCMY.h"

#include "../kit/ViewTestUtil.h"

#include <gtest/gtest.h>

namespace {

using viewtest::EventLog;
using viewtest::Screen;

// Each handler appends a fixed name to the log, so the order of the entries is the order in which
// the control raised its events.
struct CmyTest : ::testing::Test {
    CmyTest()
    {
        cmy.OnColorChange = [this](TGraphicControl*) { log.add("colour"); };
        cmy.OnCyanChange = [this](TGraphicControl*) { log.add("cyan"); };
        cmy.OnMagentaChange = [this](TGraphicControl*) { log.add("magenta"); };
        cmy.OnYellowChange = [this](TGraphicControl*) { log.add("yellow"); };
    }
    // Builds a shift state with only the left button held, which the drag tests pass to MouseDown
    // and MouseMove.
    TShiftState left() const
    {
        TShiftState s;
        s.Left = true;
        return s;
    }
    TVCMY cmy;
    EventLog log;
};

TEST_F(CmyTest, SetColorSplitsIntoComplements)
{
    EXPECT_EQ(cmy.Width, 300);
    EXPECT_EQ(cmy.Height, 150);
    // Setting colour 0 on a fresh control is expected to log nothing, so no event fires for it.
    cmy.SetColor(0);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(cmy.Label(0), "0%");

    // White: all three stay 0 but the colour changed, so all four events fire.
    cmy.SetColor(0x00FFFFFF);
    EXPECT_EQ(cmy.Cyan(), 0);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"colour", "cyan", "magenta", "yellow"}));

    // Red (red in the low byte): cyan 0, magenta and yellow 255.
    cmy.SetColor(0x000000FF);
    EXPECT_EQ(cmy.Cyan(), 0);
    EXPECT_EQ(cmy.Magenta(), 255);
    EXPECT_EQ(cmy.Yellow(), 255);
    EXPECT_EQ(cmy.Label(0), "0%");
    EXPECT_EQ(cmy.Label(1), "100%");
    EXPECT_EQ(cmy.Label(2), "100%");
}

TEST_F(CmyTest, ComponentSettersMakeTheColour)
{
    cmy.SetColor(0x00FFFFFF);
    log.entries.clear();
    cmy.SetCyan(128);
    // 128 x 100 / 255 = 50; red = 255 - 128 = 127.
    EXPECT_EQ(cmy.Label(0), "50%");
    EXPECT_EQ(cmy.Color(), RGBColor(127, 255, 255));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"colour", "cyan"}));

    log.entries.clear();
    // 300 and 256 lie above 255 and -1 lies below 0; none of them changes a value or fires an
    // event, and 128 repeats the current cyan, so the log stays empty.
    for (int v : {300, -1, 128})
        cmy.SetCyan(v);
    cmy.SetMagenta(256);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(cmy.Cyan(), 128);
    cmy.SetYellow(255);
    // Yellow is the complement of the high byte, so yellow 255 gives a blue of 255 - 255 = 0.
    EXPECT_EQ(cmy.Color(), RGBColor(127, 255, 0));
}

TEST_F(CmyTest, Layouts)
{
    struct Case {
        TKindCMY kind;
        int width, height, unit, length;
        TRect cyan, yellow;
    };
    // Horizontal: each bar is two units tall (cyan 0..36, yellow 108..144 with unit 18) and starts
    // 5 pixels in from each end, so the length is 300 - 10 = 290. Vertical: the bars are 20 wide
    // and run from y 5 to 195.
    const Case cases[] = {
        {Horizontal, 300, 150, 18, 290, {5, 0, 295, 36}, {5, 108, 295, 144}},
        {Vertical, 80, 200, 10, 190, {0, 5, 20, 195}, {60, 5, 80, 195}},
    };
    for (const Case& c : cases) {
        const CmyLayout l = CalculateCmyLayout(c.kind, c.width, c.height);
        EXPECT_EQ(l.unit, c.unit);
        EXPECT_EQ(l.length, c.length);
        EXPECT_EQ(l.bars[0], c.cyan);
        EXPECT_EQ(l.bars[2], c.yellow);
    }
}

TEST_F(CmyTest, DraggingABar)
{
    struct Case {
        const char* name;
        TKindCMY kind;
        int width, height, pressX, pressY, moveX, moveY, expected;
    };
    // Values are clamped to 0..255 past either end. Vertical bars count upward, so the top end (y
    // 5) gives 255 and the bottom end (y 195) gives 0.
    const Case cases[] = {
        // (150 - 5) x 255 / 290 = 127.
        {"horizontal, middle", Horizontal, 300, 150, 100, 10, 150, 10, 127},
        {"horizontal, beyond the right end", Horizontal, 300, 150, 100, 10, 900, 10, 255},
        {"horizontal, left of the bar", Horizontal, 300, 150, 100, 10, -20, 10, 0},
        {"vertical, the top", Vertical, 80, 200, 10, 100, 10, 5, 255},
        {"vertical, above the bar", Vertical, 80, 200, 10, 100, 10, -50, 255},
        {"vertical, the bottom", Vertical, 80, 200, 10, 100, 10, 195, 0},
        {"vertical, below the bar", Vertical, 80, 200, 10, 100, 10, 400, 0},
    };
    for (const Case& c : cases) {
        TVCMY v;
        v.SetCMYKind(c.kind);
        v.SetBounds(0, 0, c.width, c.height);
        v.MouseDown(mbLeft, left(), c.pressX, c.pressY);
        EXPECT_EQ(v.Dragged(), 0) << c.name;
        EXPECT_EQ(v.Cyan(), 0) << c.name << ": the press changes nothing";
        v.MouseMove(left(), c.moveX, c.moveY);
        EXPECT_EQ(v.Cyan(), c.expected) << c.name;
    }
}

TEST_F(CmyTest, MovesOverABarWithoutDraggingOnlyReport)
{
    // Magenta lies at y 54 .. 90.
    cmy.MouseMove({}, 100, 60);
    cmy.MouseMove({}, 200, 60);
    EXPECT_EQ(cmy.Magenta(), 0);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"magenta", "magenta"}));

    // A drag of cyan that strays onto magenta changes neither.
    log.entries.clear();
    // The press at y 10 lands on cyan, so cyan becomes the dragged bar.
    cmy.MouseDown(mbLeft, left(), 100, 10);
    cmy.MouseMove(left(), 200, 60);
    EXPECT_EQ(cmy.Cyan(), 0);
    EXPECT_EQ(cmy.Magenta(), 0);
    cmy.MouseMove(left(), 150, 10);
    EXPECT_EQ(cmy.Cyan(), 127);
    // The move over magenta only reports magenta; the move back onto cyan logs the colour change
    // and then the cyan change.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"magenta", "colour", "cyan"}));

    // Leaving the control ends the drag.
    cmy.Dispatch(CM_MOUSELEAVE);
    cmy.MouseMove(left(), 290, 10);
    EXPECT_EQ(cmy.Cyan(), 127);
}

TEST_F(CmyTest, TooSmallControlChangesNothing)
{
    // A width of 10, less the two 5-pixel margins, leaves the bars no length. Moves therefore
    // change nothing, and painting leaves the button face.
    cmy.SetBounds(0, 0, 10, 150); // L = 0
    cmy.MouseDown(mbLeft, left(), 5, 10);
    cmy.MouseMove(left(), 5, 10);
    cmy.MouseMove(left(), 9, 10);
    EXPECT_EQ(cmy.Cyan(), 0);
    EXPECT_TRUE(log.entries.empty());
    Screen screen(10, 150);
    cmy.SetPaintContext(screen.dc);
    cmy.Paint();
    EXPECT_EQ(screen.at(5, 10), clBtnFace);
}

TEST_F(CmyTest, PaintsBarsFilledInProportion)
{
    cmy.SetColor(RGBColor(128, 255, 0)); // cyan 127, magenta 0, yellow 255
    Screen screen(300, 150);
    cmy.SetPaintContext(screen.dc);
    cmy.Paint();
    // Cyan ends at 127 x 290 / 255 + 5 = 149: aqua before, white after.
    EXPECT_EQ(screen.at(100, 3), 0xFFFF00u);
    EXPECT_EQ(screen.at(147, 3), 0xFFFF00u);
    EXPECT_EQ(screen.at(160, 3), clWhite);
    // Magenta is empty, yellow full; the bars are framed in black.
    EXPECT_EQ(screen.at(20, 58), clWhite);
    EXPECT_EQ(screen.at(250, 112), 0x00FFFFu);
    EXPECT_EQ(screen.at(100, 0), clBlack);
    // Outside the bars the control leaves the screen alone.
    EXPECT_EQ(screen.at(100, 40), viewtest::kScreenFill);
}

} // namespace
