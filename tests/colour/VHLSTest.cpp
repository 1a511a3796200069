#include "colour/VHLS.h"

#include "../kit/ViewTestUtil.h"

#include <gtest/gtest.h>

namespace {

using viewtest::EventLog;
using viewtest::Screen;

TShiftState LeftHeld()
{
    TShiftState s;
    s.Left = true;
    return s;
}

struct HlsTest : ::testing::Test {
    HlsTest()
    {
        hls.OnColorChange = [this](TGraphicControl*) { log.add("colour"); };
        hls.OnHueChange = [this](TGraphicControl*) { log.add("hue"); };
        hls.OnLigChange = [this](TGraphicControl*) { log.add("lig"); };
        hls.OnSatChange = [this](TGraphicControl*) { log.add("sat"); };
    }
    TVHLS hls;
    EventLog log;
};

TEST(HlsLayout, SeparatedLayouts)
{
    struct Case {
        TKindHLS kind;
        int width, height;
        TRect a, b;
        int r;
    };
    const Case cases[] = {
        // u = 300 / 7 = 42, W = 126 (even): R = (126 - 2) / 2 = 62.
        {HSeparation, 300, 200, {0, 0, 126, 126}, {168, 0, 294, 126}, 62},
        // u = 24, W = 72: R = 35.
        {HSeparation, 174, 80, {0, 0, 72, 72}, {96, 0, 168, 72}, 35},
        // u = 202 / 7 = 28, W = 84: R = 41.
        {VSeparation, 86, 202, {0, 0, 84, 84}, {0, 112, 84, 196}, 41},
        // u = 21 / 7 = 3, W = 9 (odd): R = 4.
        {VSeparation, 50, 21, {0, 0, 9, 9}, {0, 12, 9, 21}, 4},
    };
    for (const Case& c : cases) {
        const HlsLayout l = CalculateHlsLayout(c.kind, c.width, c.height);
        EXPECT_EQ(l.a, c.a) << c.width;
        EXPECT_EQ(l.b, c.b) << c.width;
        EXPECT_EQ(l.r, c.r) << c.width;
        EXPECT_TRUE(l.valid);
    }
    EXPECT_FALSE(CalculateHlsLayout(HSeparation, 6, 200).valid);
}

TEST(HlsLayout, UnionLayout)
{
    // m = 77 (odd): W = 72, R = 36, Ri = trunc(28.8) = 28, RW = 4, RM = 32,
    // T = trunc(sqrt(28^2 - 14^2) - 0.5) = trunc(23.75) = 23, X0 = 8 + 14 = 22,
    // slope = 23 / (36 + 28 - 22) = 23/42, K = trunc(22 x 23/42 - 13 + 36) = 35.
    const HlsLayout l = CalculateHlsLayout(Union, 185, 77);
    EXPECT_EQ(l.size, 72);
    EXPECT_EQ(l.r, 36);
    EXPECT_EQ(l.ri, 28);
    EXPECT_EQ(l.rw, 4);
    EXPECT_EQ(l.rm, 32);
    EXPECT_EQ(l.t, 23);
    EXPECT_EQ(l.x0, 22);
    EXPECT_DOUBLE_EQ(l.slope, 23.0 / 42.0);
    EXPECT_EQ(l.k, 35);
    EXPECT_EQ(l.a, (TRect{2, 2, 74, 74}));
    // Too small for a triangle: no slope to divide by.
    EXPECT_FALSE(CalculateHlsLayout(Union, 8, 8).valid);
}

TEST_F(HlsTest, SetColorReadsHueLightnessSaturation)
{
    hls.SetColor(RGBColor(255, 0, 0));
    EXPECT_EQ(hls.Hue(), 0);
    EXPECT_EQ(hls.Lig(), 50);
    EXPECT_EQ(hls.Sat(), 100);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"colour", "hue", "lig", "sat"}));

    hls.SetHue(77);
    // Grey: saturation 0, lightness 128 / 255 = 0.502 -> 50, hue kept.
    hls.SetColor(RGBColor(128, 128, 128));
    EXPECT_EQ(hls.Sat(), 0);
    EXPECT_EQ(hls.Lig(), 50);
    EXPECT_EQ(hls.Hue(), 77);
    hls.SetColor(0);
    EXPECT_EQ(hls.Sat(), 0);
    EXPECT_EQ(hls.Lig(), 0);
    EXPECT_EQ(hls.Hue(), 77);

    // The same colour again fires the four events and repaints, changing nothing.
    log.entries.clear();
    const int repaints = hls.InvalidateCount;
    hls.SetColor(0);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"colour", "hue", "lig", "sat"}));
    EXPECT_EQ(hls.InvalidateCount, repaints + 1);
}

TEST_F(HlsTest, SettersHoldTheirRanges)
{
    struct Case {
        int given, expected;
    };
    for (const Case c : {Case{361, 359}, Case{360, 360}, Case{-5, 0}, Case{200, 200}}) {
        TVHLS v;
        v.SetHue(c.given);
        EXPECT_EQ(v.Hue(), c.expected) << c.given;
    }
    hls.SetLig(150);
    hls.SetSat(-1);
    EXPECT_EQ(hls.Lig(), 100);
    EXPECT_EQ(hls.Sat(), 0);
    log.entries.clear();
    hls.SetHue(120);
    hls.SetHue(120);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"hue", "colour"}));
    // Hue 120, lightness 1: white.
    EXPECT_EQ(hls.Color(), clWhite);
}

TEST_F(HlsTest, SeparatedDragsPickFromTheDiscAndTheTriangle)
{
    // 300 x 200: disc of R 62 at (0, 0), lightness picture at (168, 0).
    struct Case {
        const char* name;
        int x, y, hue, sat;
    };
    const Case cases[] = {
        {"centre", 62, 62, 180, 0},
        {"right on the centre row", 124, 62, 360, 100},
        {"straight up", 62, 31, 90, 50},
        {"straight left", 0, 62, 180, 100},
        {"straight down", 62, 93, 270, 50},
        {"corner, outside the disc", 125, 125, 315, 100},
    };
    for (const Case& c : cases) {
        TVHLS v;
        v.MouseMove(LeftHeld(), c.x, c.y);
        EXPECT_EQ(v.Hue(), c.hue) << c.name;
        EXPECT_EQ(v.Sat(), c.sat) << c.name;
    }

    hls.MouseMove(LeftHeld(), 168 + 10, 0);
    EXPECT_EQ(hls.Lig(), 100);
    hls.MouseMove(LeftHeld(), 168 + 10, 124);
    EXPECT_EQ(hls.Lig(), 0);
    hls.MouseMove(LeftHeld(), 168 + 10, 125);
    EXPECT_EQ(hls.Lig(), 0);
    // y = 31: 100 - 3100 / 124 = 75.
    log.entries.clear();
    hls.MouseMove(LeftHeld(), 168 + 10, 31);
    EXPECT_EQ(hls.Lig(), 75);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"lig", "colour"}));

    // Without exactly the left button, a move only repaints.
    log.entries.clear();
    TShiftState withShift = LeftHeld();
    withShift.Shift = true;
    hls.MouseMove(withShift, 62, 62);
    hls.MouseMove({}, 62, 62);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(hls.Lig(), 75);

    // Between the pictures: no value, but the colour is made again.
    hls.MouseMove(LeftHeld(), 140, 10);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"colour"}));
}

TEST_F(HlsTest, UnionDragsFollowThePress)
{
    hls.SetHLSKind(Union);
    hls.SetBounds(0, 0, 185, 77);
    // Centre of the picture at (38, 38) on the control; the ring from 28 to 36.
    hls.MouseDown(mbLeft, LeftHeld(), 38 + 30, 38);
    EXPECT_TRUE(hls.RingDragged());
    // Straight up on the ring's middle: hue 90.
    hls.MouseMove(LeftHeld(), 38, 38 - 32);
    EXPECT_EQ(hls.Hue(), 90);

    // A press in the triangle, then a move over the ring: only the events.
    hls.MouseDown(mbLeft, LeftHeld(), 38 + 5, 38);
    EXPECT_TRUE(hls.TriangleDragged());
    EXPECT_FALSE(hls.RingDragged());
    log.entries.clear();
    hls.MouseMove(LeftHeld(), 38 - 32, 38);
    EXPECT_EQ(hls.Hue(), 90);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"hue", "colour"}));

    // In the triangle, on the centre row at the grey side: x' = 0, y' = T:
    // Lig = (46 - 23) x 100 / 46 = 50, Sat 0.
    hls.MouseMove(LeftHeld(), 22 + 2, 36 + 2);
    EXPECT_EQ(hls.Lig(), 50);
    EXPECT_EQ(hls.Sat(), 0);
    // A press outside the ring changes no drag flag.
    hls.MouseDown(mbLeft, LeftHeld(), 73, 73);
    EXPECT_TRUE(hls.TriangleDragged());
}

TEST_F(HlsTest, TooSmallControlChangesNoValue)
{
    hls.SetBounds(0, 0, 6, 200);
    hls.MouseMove(LeftHeld(), 1, 1);
    EXPECT_TRUE(log.entries.empty());
    Screen screen(6, 200);
    hls.SetPaintContext(screen.dc);
    hls.Paint();
    EXPECT_EQ(screen.at(3, 3), clBtnFace);
}

TEST_F(HlsTest, PaintsDiscTriangleAndXorMarkers)
{
    hls.SetHue(120);
    Screen screen(300, 200);
    hls.SetPaintContext(screen.dc);
    hls.Paint();
    // The disc's rim on the centre row: hue 0 (red) at the right, 180 (cyan) at the left.
    EXPECT_EQ(screen.at(124, 62), RGBColor(255, 0, 0));
    EXPECT_EQ(screen.at(0, 62), RGBColor(0, 255, 255));
    // Outside the disc the picture is the button face.
    EXPECT_EQ(screen.at(2, 2), clBtnFace);
    // The lightness triangle: white at the top of its left side, the pure hue
    // (green) at its tip; the lightness marker (Lig 0) runs along row 124 in
    // XOR white, turning the black at the bottom of the side white.
    EXPECT_EQ(screen.at(168, 0), clWhite);
    EXPECT_EQ(screen.at(168 + 124, 62), RGBColor(0, 255, 0));
    EXPECT_EQ(screen.at(168, 124), clWhite);
    // Right of the pictures nothing is drawn.
    EXPECT_EQ(screen.at(298, 150), viewtest::kScreenFill);

    TVHLS ring;
    ring.SetHLSKind(Union);
    ring.SetBounds(0, 0, 185, 77);
    ring.SetHue(200);
    Screen small(185, 77);
    ring.SetPaintContext(small.dc);
    ring.Paint();
    // The ring's rightmost pixel on the centre row is red (hue 0): column R + 35.
    EXPECT_EQ(small.at(2 + 36 + 35, 2 + 36), RGBColor(255, 0, 0));
    // The layout change filled the control with the button face first.
    EXPECT_EQ(small.at(150, 50), clBtnFace);
}

} // namespace
