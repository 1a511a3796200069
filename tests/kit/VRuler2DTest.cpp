#include "kit/VRuler2D.h"

#include "kit/RulerTestUtil.h"
#include "pictures/BoxGlyphs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace rulertest;
using namespace viewtest;

namespace {

// Every ruler here is 200 x 160 with strips 24 wide; the labels use the box
// glyphs of the default 8-point font: 5 pixels a character, 11 high.
constexpr std::int32_t kW = 200, kH = 160;

void Configure(TVRuler2D& ruler, TUnit unit, double zoom, TCoordinateSystem system, int startX, int startY)
{
    ruler.SetBounds(0, 0, kW, kH);
    ruler.SetUnit(unit);
    ruler.SetZoom(zoom);
    ruler.SetCoordinateSystem(system);
    ruler.SetStartX(startX);
    ruler.SetStartY(startY);
}

struct StripExpect {
    std::size_t ticks;             // tick lines drawn
    std::vector<Line> first;       // the first tick lines, in order
    std::vector<Label> labels;     // every label, in order
};

void ExpectStrip(const Drawn& strip, const StripExpect& e)
{
    ASSERT_GE(strip.lines.size(), 4u);  // the outline comes first
    const std::vector<Line> ticks(strip.lines.begin() + 4, strip.lines.end());
    EXPECT_EQ(ticks.size(), e.ticks);
    for (std::size_t k = 0; k < e.first.size() && k < ticks.size(); ++k)
        EXPECT_EQ(ticks[k], e.first[k]) << "tick " << k;
    EXPECT_EQ(strip.labels, e.labels);
}

TEST(VRuler2D, TicksAndLabelsForEachUnitZoomAndCorner)
{
    testpictures::ScopedBoxGlyphs glyphs;
    struct Case {
        const char* name;
        TUnit unit;
        double zoom;
        TCoordinateSystem system;
        int startX, startY;
        StripExpect across, upright;
    };
    const Case cases[] = {
        {"inches at zoom 1, top-left: a tick every 20 pixels from the strip's inner end",
         uInch, 1, csTopLeft, 0, 0,
         {9, {{24, 23, 24, 8}, {44, 23, 44, 16}}, {{27, 1, "0"}, {187, 1, "1"}}},
         {7, {{23, 24, 8, 24}, {23, 44, 16, 44}}, {{1, 26, "0"}}}},
        {"inches at zoom 4 scrolled, top-left: 1/64 inch every 10 pixels, a negative start keeps its sign",
         uInch, 4, csTopLeft, 50, -30,
         {18, {{24, 23, 24, 16}, {34, 23, 34, 16}}, {{67, 1, "3/8"}, {147, 1, "1/2"}}},
         {14, {{23, 24, 16, 24}, {23, 34, 16, 34}}, {{1, 66, "-1/8"}, {1, 146, "0"}}}},
        {"centimetres at zoom 1, bottom-left: 6.3 pixels a millimetre, positions truncated",
         uCm, 1, csBottomLeft, 0, 0,
         {28, {{24, 136, 24, 160}, {30, 136, 30, 142}}, {{27, 148, "0.00"}, {89, 148, "1.00"}, {152, 148, "2.00"}}},
         {22, {{23, 135, 0, 135}, {23, 128, 18, 128}}, {{1, 122, "0.00"}, {1, 59, "1.00"}, {1, -4, "2.00"}}}},
        {"dots at zoom 2 scrolled, bottom-right: scales run left and up, labels centred",
         uDot, 2, csBottomRight, 40, 0,
         {9, {{176, 136, 176, 142}, {156, 136, 156, 148}}, {{46, 148, "1.00"}}},
         {7, {{176, 135, 200, 135}, {176, 115, 182, 115}}, {{177, 130, "0.00"}}}},
        {"inches at zoom 0.1, bottom-right: a tick per inch, labels every 8 inches",
         uInch, 0.1, csBottomRight, 0, 0,
         {12, {{176, 136, 176, 152}, {160, 136, 160, 144}}, {{174, 148, "0"}, {46, 148, "8"}}},
         {9, {{176, 135, 192, 135}, {176, 119, 184, 119}}, {{177, 130, "0"}, {177, 2, "8"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDC dc;
        TVRuler2D ruler;
        Configure(ruler, c.unit, c.zoom, c.system, c.startX, c.startY);
        ruler.SetPaintContext(&dc);
        ruler.Paint();
        const std::vector<Drawn> parts = SplitAtFills(dc);
        EXPECT_EQ(parts.size(), 4u);  // client, across strip, upright strip
        if (parts.size() != 4u)
            continue;
        {
            SCOPED_TRACE("across");
            ExpectStrip(parts[2], c.across);
        }
        {
            SCOPED_TRACE("upright");
            ExpectStrip(parts[3], c.upright);
        }
    }
}

TEST(VRuler2D, ChartRulerAtSmallCellsLabelsEveryKthCell)
{
    // The design chart's ruler: inches of one cell (DPI = cell width), bottom
    // right, strips 28 wide. Box glyphs: 5 pixels a character, 11 high.
    testpictures::ScopedBoxGlyphs glyphs;
    struct Case {
        const char* name;
        int cell;
        bool degree;
        std::size_t acrossTicks;
        std::vector<Label> across;  // the first labels across
        std::size_t acrossLabels;
        std::vector<Label> upright;  // the first labels upright
    };
    // Across: majors at x = 172 - m x cell (172 = 200 - 28), leftward to x = 0;
    // labels centred on their tick (x - width / 2), at y = 160 - 11 - 1 = 148.
    // Upright: majors at y = 131 - m x cell (131 = 160 - 28 - 1), labels at
    // y - 11 / 2 = y - 5.
    const Case cases[] = {
        // Cell 20: majors 0..8; the widest label "8" is 5 wide, 5 + 4 <= 20.
        {"X 1: every cell labelled", 20, false, 0, {{170, 148, "0"}, {150, 148, "1"}, {130, 148, "2"}}, 9,
         {{173, 126, "0"}, {173, 106, "1"}}},
        // Cell 10: majors 0..17; widest "17" is 10, k = ceil(14 / 10) = 2;
        // upright labels are 11 high, k = ceil(15 / 10) = 2.
        {"X 1/2: every second cell", 10, false, 0, {{170, 148, "0"}, {150, 148, "2"}, {130, 148, "4"}}, 9,
         {{173, 126, "0"}, {173, 106, "2"}}},
        // Cell 5: majors 0..34; widest "34", k = ceil(14 / 5) = 3; upright
        // k = ceil(15 / 5) = 3. Label "12" at 172 - 60 - 5.
        {"X 1/4: every third cell", 5, false, 0,
         {{170, 148, "0"}, {155, 148, "3"}, {140, 148, "6"}, {125, 148, "9"}, {107, 148, "12"}}, 12,
         {{173, 126, "0"}, {173, 111, "3"}}},
        // With tick lines every tick stays: steps of 5 / 8 pixel from x = 172
        // to x = trunc(172 - 276 x 0.625) = trunc(-0.5) = 0: 277 ticks.
        {"X 1/4 with ticks: all ticks, the same labels", 5, true, 277,
         {{170, 148, "0"}, {155, 148, "3"}}, 12, {{173, 126, "0"}, {173, 111, "3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDC dc;
        TVRuler2D ruler;
        Configure(ruler, uInch, 1, csBottomRight, 0, 0);
        ruler.SetThick(28);
        ruler.SetDPI(c.cell);
        ruler.SetDegree(c.degree);
        ruler.SetPaintContext(&dc);
        ruler.Paint();
        const std::vector<Drawn> parts = SplitAtFills(dc);
        EXPECT_EQ(parts.size(), 4u);
        if (parts.size() != 4u)
            continue;
        const Drawn& across = parts[2];
        const Drawn& upright = parts[3];
        EXPECT_EQ(across.lines.size() - 4, c.acrossTicks);
        EXPECT_EQ(across.labels.size(), c.acrossLabels);
        for (std::size_t k = 0; k < c.across.size(); ++k) {
            EXPECT_LT(k, across.labels.size());
            if (k < across.labels.size()) {
                EXPECT_EQ(across.labels[k], c.across[k]) << k;
            }
        }
        for (std::size_t k = 0; k < c.upright.size(); ++k) {
            EXPECT_LT(k, upright.labels.size());
            if (k < upright.labels.size()) {
                EXPECT_EQ(upright.labels[k], c.upright[k]) << k;
            }
        }
        // No two labels drawn closer than the gap, across or upright.
        for (std::size_t k = 1; k < across.labels.size(); ++k) {
            const Label& right = across.labels[k - 1];
            const Label& left = across.labels[k];
            EXPECT_GE(right.x - (left.x + 5 * std::int64_t(left.text.size())), 4) << left;
        }
        for (std::size_t k = 1; k < upright.labels.size(); ++k)
            EXPECT_GE(upright.labels[k - 1].y - (upright.labels[k].y + 11), 4) << upright.labels[k];
    }
}

TEST(VRuler2D, StripsAndOutlinesOfEachCorner)
{
    struct Case {
        TCoordinateSystem system;
        std::vector<std::int64_t> fills;  // client, across strip, upright strip: left, top, right, bottom
        Line acrossFirstEdge, uprightFirstEdge;
    };
    const Case cases[] = {
        {csTopLeft, {0, 0, 200, 160, 24, 0, 200, 24, 0, 24, 24, 160}, {24, 0, 199, 0}, {0, 24, 0, 159}},
        {csBottomLeft, {0, 0, 200, 160, 24, 136, 200, 160, 0, 0, 24, 136}, {24, 136, 199, 136}, {0, 0, 0, 136}},
        {csBottomRight, {0, 0, 200, 160, 0, 136, 176, 160, 176, 0, 200, 136}, {0, 136, 176, 136}, {176, 0, 199, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.system));
        RecordingDC dc;
        TVRuler2D ruler;
        Configure(ruler, uInch, 1, c.system, 0, 0);
        ruler.SetPaintContext(&dc);
        ruler.Paint();
        std::vector<std::int64_t> fills;
        for (const DrawCall& f : dc.callsNamed("fillRect"))
            fills.insert(fills.end(), f.args.begin(), f.args.begin() + 4);
        EXPECT_EQ(fills, c.fills);
        const std::vector<Drawn> parts = SplitAtFills(dc);
        EXPECT_EQ(parts.size(), 4u);
        if (parts.size() != 4u)
            continue;
        EXPECT_EQ(parts[2].lines.front(), c.acrossFirstEdge);
        EXPECT_EQ(parts[3].lines.front(), c.uprightFirstEdge);
        // The outline closes on its first point.
        EXPECT_EQ(parts[2].lines[3].x1, c.acrossFirstEdge.x0);
        EXPECT_EQ(parts[2].lines[3].y1, c.acrossFirstEdge.y0);
    }
}

TEST(VRuler2D, PaintedPixelsLeaveOutTheEndOfEachTick)
{
    testpictures::ScopedBoxGlyphs glyphs;
    Screen screen(kW, kH);
    TVRuler2D ruler;
    Configure(ruler, uInch, 1, csTopLeft, 0, 0);
    ruler.SetPaintContext(screen.dc);
    ruler.Paint();

    EXPECT_EQ(screen.at(5, 5), clBtnFace);      // the corner
    EXPECT_EQ(screen.at(100, 100), clBtnFace);  // the framed drawing's place
    EXPECT_EQ(screen.at(60, 5), clWhite);       // inside the strip
    EXPECT_EQ(screen.at(60, 0), clBlack);       // its outline
    EXPECT_EQ(screen.at(60, 23), clBlack);
    // The minor tick at x = 44 runs from row 23 up to row 16, which it leaves out.
    EXPECT_EQ(screen.at(44, 17), clBlack);
    EXPECT_EQ(screen.at(44, 16), clWhite);
    // The whole inch at x = 184 reaches row 9; its label "1" starts at x = 187.
    EXPECT_EQ(screen.at(184, 9), clBlack);
    EXPECT_EQ(screen.at(184, 8), clWhite);
    EXPECT_EQ(screen.at(188, 5), clBlack);
    EXPECT_EQ(screen.at(186, 5), clWhite);
    // The upright strip: the tick at y = 44 reaches column 17.
    EXPECT_EQ(screen.at(17, 44), clBlack);
    EXPECT_EQ(screen.at(16, 44), clWhite);

    // Bottom-right labels have no background: the whole unit at x = 56 shows
    // through the empty top row of its label "1.00" at (46, 148).
    Screen corner(kW, kH);
    TVRuler2D right;
    Configure(right, uDot, 2, csBottomRight, 40, 0);
    right.SetPaintContext(corner.dc);
    right.Paint();
    EXPECT_EQ(corner.at(56, 148), clBlack);
    EXPECT_EQ(corner.at(57, 148), clWhite);
    EXPECT_EQ(corner.at(57, 149), clBlack);  // the label's ink
}

TEST(VRuler2D, WithoutDegreeOnlyTheLabelsAreDrawn)
{
    testpictures::ScopedBoxGlyphs glyphs;
    RecordingDC with, without;
    TVRuler2D ruler;
    Configure(ruler, uCm, 1, csBottomLeft, 0, 0);
    ruler.SetPaintContext(&with);
    ruler.Paint();
    ruler.SetDegree(false);
    ruler.SetPaintContext(&without);
    ruler.Paint();
    const std::vector<Drawn> a = SplitAtFills(with), b = SplitAtFills(without);
    ASSERT_EQ(b.size(), 4u);
    for (std::size_t k : {2u, 3u}) {
        EXPECT_EQ(b[k].lines.size(), 4u);  // the outline alone
        EXPECT_EQ(b[k].labels, a[k].labels);
    }
}

TEST(VRuler2D, MarkerLinesOfEachCorner)
{
    struct Case {
        TCoordinateSystem system;
        Line across, upright;
    };
    // Start (10, 20), zoom 2, point (30, 25): 40 pixels across, 10 up or down.
    const Case cases[] = {
        {csTopLeft, {64, 0, 64, 23}, {0, 34, 23, 34}},
        {csBottomLeft, {64, 135, 64, 159}, {0, 125, 23, 125}},
        {csBottomRight, {136, 135, 136, 159}, {176, 125, 199, 125}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.system));
        RecordingDC dc;
        TVRuler2D ruler;
        Configure(ruler, uDot, 2, c.system, 10, 20);
        ruler.SetPaintContext(&dc);
        ruler.PositionBar({30, 25});
        const std::vector<Drawn> parts = SplitAtFills(dc);
        EXPECT_EQ(parts[0].lines, (std::vector<Line>{c.across, c.upright}));
        const std::vector<DrawCall> pens = dc.callsNamed("selectPen");
        EXPECT_FALSE(pens.empty());
        if (pens.empty())
            continue;
        EXPECT_EQ(pens.back().args, (std::vector<std::int64_t>{static_cast<std::int64_t>(PenStyle::Dot), 1, clFuchsia}));
        EXPECT_EQ(dc.callsNamed("setRop2").back().args, std::vector<std::int64_t>{R2_NOT});
        EXPECT_EQ(ruler.BarPos(), (TPoint{30, 25}));
        EXPECT_TRUE(ruler.BarShown());
        // The canvas pen is given back.
        EXPECT_EQ(ruler.GetCanvas()->Pen.Mode, pmCopy);
        EXPECT_EQ(ruler.GetCanvas()->Pen.Style, PenStyle::Solid);
    }
}

TEST(VRuler2D, MarkerDrawnTwiceGivesBackThePicture)
{
    testpictures::ScopedBoxGlyphs glyphs;
    for (TCoordinateSystem system : {csTopLeft, csBottomLeft, csBottomRight}) {
        SCOPED_TRACE(int(system));
        Screen screen(kW, kH);
        TVRuler2D ruler;
        Configure(ruler, uInch, 1, system, 0, 0);
        ruler.SetPaintContext(screen.dc);
        ruler.Paint();
        const std::vector<TColor> plain = Snapshot(screen);

        ruler.PositionBar({30, 40});
        const std::vector<TColor> marked = Snapshot(screen);
        EXPECT_NE(marked, plain);
        // The same point again: removed and drawn again, one marker.
        ruler.PositionBar({30, 40});
        EXPECT_EQ(Snapshot(screen), marked);
        // A point whose marker lies outside the control: the old one is
        // removed and the picture is as painted.
        ruler.PositionBar({100000, -100000});
        EXPECT_EQ(Snapshot(screen), plain);

        // A setter forgets the marker; after its repaint the next marker
        // erases nothing.
        ruler.PositionBar({30, 40});
        ruler.SetStartX(1);
        ruler.SetStartX(0);
        EXPECT_FALSE(ruler.BarShown());
        ruler.Paint();
        ruler.PositionBar({30, 40});
        EXPECT_EQ(Snapshot(screen), marked);
        // A repaint for another reason keeps the marker on screen, so the
        // next move leaves no stray line behind.
        ruler.Paint();
        EXPECT_EQ(Snapshot(screen), marked);
        ruler.PositionBar({100000, -100000});
        EXPECT_EQ(Snapshot(screen), plain);
    }
}

TEST(VRuler2D, SettersStoreAndAskForARepaintOnlyOnChange)
{
    RecordingDC dc;
    TVRuler2D ruler;
    EXPECT_EQ(ruler.Width, 200);
    EXPECT_EQ(ruler.Height, 200);
    EXPECT_EQ(ruler.DPI(), 160);
    EXPECT_EQ(ruler.CoordinateSystem(), csTopLeft);
    EXPECT_EQ(ruler.Thick(), 24);
    EXPECT_EQ(ruler.AUnit(), uDot);
    EXPECT_EQ(ruler.Zoom(), 1.0);
    EXPECT_TRUE(ruler.Degree());
    EXPECT_FALSE(ruler.BarShown());
    ruler.SetPaintContext(&dc);

    struct Case {
        const char* name;
        std::function<void(TVRuler2D&)> set;
        bool changes;
    };
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"same DPI", [](TVRuler2D& r) { r.SetDPI(160); }, false},
        {"DPI 0", [](TVRuler2D& r) { r.SetDPI(0); }, false},
        {"negative DPI", [](TVRuler2D& r) { r.SetDPI(-96); }, false},
        {"new DPI", [](TVRuler2D& r) { r.SetDPI(96); }, true},
        {"same zoom", [](TVRuler2D& r) { r.SetZoom(1.0); }, false},
        {"zoom 0", [](TVRuler2D& r) { r.SetZoom(0); }, false},
        {"negative zoom", [](TVRuler2D& r) { r.SetZoom(-2); }, false},
        {"zoom NaN", [nan](TVRuler2D& r) { r.SetZoom(nan); }, false},
        {"zoom infinite", [inf](TVRuler2D& r) { r.SetZoom(inf); }, false},
        {"new zoom", [](TVRuler2D& r) { r.SetZoom(0.5); }, true},
        {"same corner", [](TVRuler2D& r) { r.SetCoordinateSystem(csTopLeft); }, false},
        {"new corner", [](TVRuler2D& r) { r.SetCoordinateSystem(csBottomRight); }, true},
        {"same start x", [](TVRuler2D& r) { r.SetStartX(0); }, false},
        {"new start x", [](TVRuler2D& r) { r.SetStartX(-7); }, true},
        {"same start y", [](TVRuler2D& r) { r.SetStartY(0); }, false},
        {"new start y", [](TVRuler2D& r) { r.SetStartY(12); }, true},
        {"same thickness", [](TVRuler2D& r) { r.SetThick(24); }, false},
        {"negative thickness", [](TVRuler2D& r) { r.SetThick(-1); }, false},
        {"new thickness", [](TVRuler2D& r) { r.SetThick(28); }, true},
        {"same unit", [](TVRuler2D& r) { r.SetUnit(uDot); }, false},
        {"new unit", [](TVRuler2D& r) { r.SetUnit(uInch); }, true},
        {"same degree", [](TVRuler2D& r) { r.SetDegree(true); }, false},
        {"new degree", [](TVRuler2D& r) { r.SetDegree(false); }, true},
    };
    for (const Case& c : cases) {
        ruler.PositionBar({5, 5});
        const std::int32_t before = ruler.InvalidateCount;
        c.set(ruler);
        EXPECT_EQ(ruler.InvalidateCount - before, c.changes ? 1 : 0) << c.name;
        EXPECT_EQ(ruler.BarShown(), !c.changes) << c.name;
    }
    EXPECT_EQ(ruler.DPI(), 96);
    EXPECT_EQ(ruler.Zoom(), 0.5);
    EXPECT_EQ(ruler.CoordinateSystem(), csBottomRight);
    EXPECT_EQ(ruler.StartX(), -7);
    EXPECT_EQ(ruler.StartY(), 12);
    EXPECT_EQ(ruler.Thick(), 28);
    EXPECT_EQ(ruler.AUnit(), uInch);
    EXPECT_FALSE(ruler.Degree());
}

TEST(VRuler2D, MouseEventsReachTheHandlers)
{
    TVRuler2D ruler;
    EventLog log;
    ruler.OnMouseDown = [&](TGraphicControl* sender, TMouseButton button, TShiftState, int x, int y) {
        log.add("down " + std::to_string(button) + ' ' + std::to_string(x) + ' ' + std::to_string(y)
                + (sender == &ruler ? " ruler" : ""));
    };
    ruler.OnClick = [&](TGraphicControl*) { log.add("click"); };
    // Set through the control, as a host that holds any control does: the
    // ruler keeps no double-click handler of its own beside it.
    TGraphicControl& control = ruler;
    control.OnDblClick = [&](TGraphicControl*) { log.add("double"); };
    ruler.MouseDown(mbRight, {}, 12, 190);
    ruler.Click();
    control.DblClick();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"down 1 12 190 ruler", "click", "double"}));
}

} // namespace
