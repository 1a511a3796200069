/*
 * Tests TRuler's painting, marker and setters in two ways. One is a RecordingDC whose calls
 * SplitAtFills breaks into parts, the second holding the ruler's lines and labels. The other is a
 * Screen whose pixels are read back. Configure sets bounds, unit, zoom, layout and start, and each
 * test gives the ruler a paint context before Paint or PositionBar. The marker is drawn with an
 * inverting raster operation, so drawing it again over itself restores the picture, and any setter
 * that changes something asks for one repaint and forgets the marker.
 */
#include "kit/Ruler.h"

#include "kit/RulerTestUtil.h"
#include "pictures/BoxGlyphs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace rulertest;
using namespace viewtest;

namespace {

// DPI is left at the ruler's default of 160 unless a test sets it.
void Configure(TRuler& ruler, TUnit unit, double zoom, TROrientations layout, int w, int h, int start)
{
    ruler.SetBounds(0, 0, w, h);
    ruler.SetUnit(unit);
    ruler.SetZoom(zoom);
    ruler.SetOrientations(layout);
    ruler.SetStart(start);
}

TEST(Ruler, TicksAndLabelsForEachUnitZoomAndLayout)
{
    // Labels use the box glyphs of the default 8-point font: 5 pixels a
    // character, 11 high.
    testpictures::ScopedBoxGlyphs glyphs;
    struct Case {
        const char* name;
        TUnit unit;
        double zoom;
        TROrientations layout;
        int w, h, start;
        std::vector<Line> edges;
        std::size_t ticks;
        std::vector<Line> first;
        std::vector<Label> labels;
    };
    // The edges of a 200 by 24 horizontal ruler: the top row, the bottom row and the row above it.
    const std::vector<Line> across200x24{{0, 0, 200, 0}, {0, 23, 200, 23}, {0, 22, 200, 22}};
    // Tick counts include both ends when a tick lands there: 200 / 20 gives 11, 200 / 5 gives 41,
    // and 400 / 10.08 gives ticks 0 to 39. Horizontal labels sit at y 1, 3 pixels right of their
    // tick; vertical ones sit at x 1, 2 pixels below a downward tick or, upward, at y 86 for the
    // tick at y 99.
    const Case cases[] = {
        {"inches at zoom 1: whole inches reach a third of the height, the tick at x = W is drawn",
         uInch, 1, soRHori, 200, 24, 0, across200x24,
         11, {{0, 24, 0, 8}, {20, 24, 20, 16}}, {{3, 1, "0"}, {163, 1, "1"}}},
        {"centimetres at zoom 16: 0.01 cm every 10.08 pixels",
         uCm, 16, soRHori, 400, 20, 0, {{0, 0, 400, 0}, {0, 19, 400, 19}, {0, 18, 400, 18}},
         40, {{0, 20, 0, 0}, {10, 20, 10, 15}, {20, 20, 20, 15}},
         {{3, 1, "0.00"}, {103, 1, "0.10"}, {204, 1, "0.20"}, {305, 1, "0.30"}}},
        {"dots upward from the bottom row",
         uDot, 1, soBVert, 20, 100, 0, {{0, 0, 0, 100}, {19, 0, 19, 100}, {18, 0, 18, 100}},
         10, {{20, 99, 0, 99}, {20, 89, 15, 89}, {20, 79, 15, 79}}, {{1, 86, "0.00"}}},
        {"dots at zoom 0.5 downward from a negative start",
         uDot, 0.5, soRVert, 20, 120, -200, {{0, 0, 0, 120}, {19, 0, 19, 120}, {18, 0, 18, 120}},
         3, {{20, 0, 15, 0}, {20, 50, 15, 50}, {20, 100, 0, 100}}, {{1, 102, "0.00"}}},
        {"inches at zoom 2 downward: 1/64 inch every 5 pixels",
         uInch, 2, soRVert, 24, 200, 0, {{0, 0, 0, 200}, {23, 0, 23, 200}, {22, 0, 22, 200}},
         41, {{24, 0, 8, 0}, {24, 5, 16, 5}},
         {{1, 2, "0"}, {1, 42, "1/8"}, {1, 82, "1/4"}, {1, 122, "3/8"}, {1, 162, "1/2"}, {1, 202, "5/8"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDC dc;
        TRuler ruler;
        Configure(ruler, c.unit, c.zoom, c.layout, c.w, c.h, c.start);
        ruler.SetPaintContext(&dc);
        ruler.Paint();
        const std::vector<Drawn> parts = SplitAtFills(dc);
        EXPECT_EQ(parts.size(), 2u);
        // Skipping instead of asserting lets the remaining cases run when one case's drawing has
        // the wrong shape.
        if (parts.size() != 2u)
            continue;
        const std::vector<Line>& lines = parts[1].lines;
        EXPECT_GE(lines.size(), 3u);
        if (lines.size() < 3u)
            continue;
        // The first three lines are the edges; every line after them is one tick.
        EXPECT_EQ(std::vector<Line>(lines.begin(), lines.begin() + 3), c.edges);
        const std::vector<Line> ticks(lines.begin() + 3, lines.end());
        EXPECT_EQ(ticks.size(), c.ticks);
        for (std::size_t k = 0; k < c.first.size() && k < ticks.size(); ++k)
            EXPECT_EQ(ticks[k], c.first[k]) << "tick " << k;
        EXPECT_EQ(parts[1].labels, c.labels);
    }
}

TEST(Ruler, LabelsCloserThanTheirWidthAreThinned)
{
    testpictures::ScopedBoxGlyphs glyphs;
    // Inches at 8 DPI: a major every 8 pixels from x = 0 to 200, labels 0 to
    // 25; the widest, "25", is 10 wide: k = ceil((10 + 4) / 8) = 2, so the
    // even inches keep their labels, 3 pixels right of their tick.
    RecordingDC dc;
    TRuler ruler;
    Configure(ruler, uInch, 1, soRHori, 200, 24, 0);
    ruler.SetDPI(8);
    ruler.SetPaintContext(&dc);
    ruler.Paint();
    const std::vector<Drawn> parts = SplitAtFills(dc);
    ASSERT_EQ(parts.size(), 2u);
    // Every tick stays: steps of 1 pixel from x = 0 to 200.
    EXPECT_EQ(parts[1].lines.size() - 3, 201u);
    std::vector<Label> expected;
    // x = 200 is inch 25, which is odd, so the last label kept is 24.
    for (int inch = 0; inch <= 24; inch += 2)
        expected.push_back({8 * inch + 3, 1, std::to_string(inch)});
    EXPECT_EQ(parts[1].labels, expected);
}

TEST(Ruler, PaintedPixels)
{
    testpictures::ScopedBoxGlyphs glyphs;
    Screen screen(200, 24);
    TRuler ruler;
    Configure(ruler, uInch, 1, soRHori, 200, 24, 0);
    ruler.SetPaintContext(screen.dc);
    ruler.Paint();
    // Rows 0, 22 and 23 are the three edge lines.
    EXPECT_EQ(screen.at(10, 0), clWhite);
    EXPECT_EQ(screen.at(10, 22), clBtnShadow);
    EXPECT_EQ(screen.at(10, 23), clBlack);
    EXPECT_EQ(screen.at(10, 12), clWhite);  // the canvas brush
    // The tick at x = 20 runs from the bottom edge up to row 16, which it leaves out.
    EXPECT_EQ(screen.at(20, 17), clBlack);
    EXPECT_EQ(screen.at(20, 16), clWhite);
    EXPECT_EQ(screen.at(160, 9), clBlack);
    EXPECT_EQ(screen.at(160, 8), clWhite);
    // Label "1" at (163, 1).
    EXPECT_EQ(screen.at(164, 5), clBlack);

    // The background is whatever brush the host gave the canvas.
    Screen tinted(200, 24);
    TRuler other;
    Configure(other, uInch, 1, soRHori, 200, 24, 0);
    // The brush is set before Paint, and the background is filled with it.
    other.GetCanvas()->Brush.Color = RGBColor(200, 220, 240);
    other.SetPaintContext(tinted.dc);
    other.Paint();
    EXPECT_EQ(tinted.at(10, 12), RGBColor(200, 220, 240));
}

TEST(Ruler, MarkerLinesOfEachLayout)
{
    struct Case {
        TROrientations layout;
        int w, h;
        Line line;
    };
    // Start 10, zoom 2, position 30: 40 pixels from the origin.
    const Case cases[] = {
        {soRHori, 200, 24, {40, 0, 40, 24}},
        {soBVert, 20, 100, {0, 59, 20, 59}},
        {soRVert, 20, 100, {0, 40, 20, 40}},
    };
    // soBVert counts up from the bottom row, 99 - 40 = 59; soRVert counts down from row 0.
    for (const Case& c : cases) {
        RecordingDC dc;
        TRuler ruler;
        Configure(ruler, uDot, 2, c.layout, c.w, c.h, 10);
        ruler.SetPaintContext(&dc);
        ruler.PositionBar(30);
        EXPECT_EQ(SplitAtFills(dc)[0].lines, std::vector<Line>{c.line}) << int(c.layout);
        // The marker pen is a dotted, 1-pixel fuchsia line drawn with R2_NOT, which inverts what
        // lies under it.
        EXPECT_EQ(dc.callsNamed("selectPen").back().args,
                  (std::vector<std::int64_t>{static_cast<std::int64_t>(PenStyle::Dot), 1, clFuchsia}));
        EXPECT_EQ(dc.callsNamed("setRop2").back().args, std::vector<std::int64_t>{R2_NOT});
        EXPECT_EQ(ruler.BarPos(), 30);
        // Afterwards the canvas pen mode is back to pmCopy.
        EXPECT_EQ(ruler.GetCanvas()->Pen.Mode, pmCopy);
    }
}

TEST(Ruler, MarkerDrawnTwiceGivesBackThePicture)
{
    testpictures::ScopedBoxGlyphs glyphs;
    for (TROrientations layout : {soRHori, soBVert, soRVert}) {
        SCOPED_TRACE(int(layout));
        const bool across = layout == soRHori;
        Screen screen(across ? 200 : 24, across ? 24 : 200);
        TRuler ruler;
        Configure(ruler, uCm, 1, layout, screen.picture.Width, screen.picture.Height, 0);
        ruler.SetPaintContext(screen.dc);
        ruler.Paint();
        const std::vector<TColor> plain = Snapshot(screen);

        ruler.PositionBar(37);
        const std::vector<TColor> marked = Snapshot(screen);
        EXPECT_NE(marked, plain);
        // Moving to the same position erases the marker and draws it again in the same place,
        // leaving the picture as it was.
        ruler.PositionBar(37);
        EXPECT_EQ(Snapshot(screen), marked);
        ruler.PositionBar(-5000);  // a marker outside the control
        // Erasing at 37 and drawing off the control brings back the unmarked picture.
        EXPECT_EQ(Snapshot(screen), plain);

        // A repaint keeps the marker on screen; the next move removes it.
        ruler.PositionBar(37);
        ruler.Paint();
        EXPECT_EQ(Snapshot(screen), marked);
        ruler.PositionBar(-5000);
        EXPECT_EQ(Snapshot(screen), plain);
    }
}

TEST(Ruler, SetVisibleForgetsTheMarker)
{
    RecordingDC dc;
    TRuler ruler;
    ruler.SetPaintContext(&dc);
    ruler.PositionBar(20);
    ruler.SetVisible(true);  // no change of visibility, no repaint
    EXPECT_EQ(ruler.InvalidateCount, 0);
    // Even without a change, SetVisible forgets the marker, so the next move erases nothing.
    EXPECT_FALSE(ruler.BarShown());
    dc.clear();
    ruler.PositionBar(50);
    EXPECT_EQ(SplitAtFills(dc)[0].lines.size(), 1u);  // nothing erased
    // A real change of visibility asks for one repaint and again leaves no marker.
    ruler.SetVisible(false);
    EXPECT_FALSE(ruler.GetVisible());
    EXPECT_EQ(ruler.InvalidateCount, 1);
    EXPECT_FALSE(ruler.BarShown());
}

TEST(Ruler, SettersStoreAndAskForARepaintOnlyOnChange)
{
    RecordingDC dc;
    TRuler ruler;
    // Defaults: 200 by 20, 160 DPI, horizontal, start 0, dots at zoom 1.
    EXPECT_EQ(ruler.Width, 200);
    EXPECT_EQ(ruler.Height, 20);
    EXPECT_EQ(ruler.DPI(), 160);
    EXPECT_EQ(ruler.Orientations(), soRHori);
    EXPECT_EQ(ruler.Start(), 0);
    EXPECT_EQ(ruler.AUnit(), uDot);
    EXPECT_EQ(ruler.Zoom(), 1.0);
    ruler.SetPaintContext(&dc);

    struct Case {
        const char* name;
        std::function<void(TRuler&)> set;
        bool changes;
    };
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    // Zero or negative DPI, and a zoom that is zero, negative, NaN or infinite, are refused like a
    // repeat of the current value: no repaint, and the marker stays.
    const Case cases[] = {
        {"same DPI", [](TRuler& r) { r.SetDPI(160); }, false},
        {"DPI 0", [](TRuler& r) { r.SetDPI(0); }, false},
        {"negative DPI", [](TRuler& r) { r.SetDPI(-1); }, false},
        {"new DPI", [](TRuler& r) { r.SetDPI(300); }, true},
        {"same zoom", [](TRuler& r) { r.SetZoom(1.0); }, false},
        {"zoom 0", [](TRuler& r) { r.SetZoom(0.0); }, false},
        {"negative zoom", [](TRuler& r) { r.SetZoom(-16); }, false},
        {"zoom NaN", [nan](TRuler& r) { r.SetZoom(nan); }, false},
        {"zoom infinite", [inf](TRuler& r) { r.SetZoom(inf); }, false},
        {"new zoom", [](TRuler& r) { r.SetZoom(16); }, true},
        {"same start", [](TRuler& r) { r.SetStart(0); }, false},
        {"new start", [](TRuler& r) { r.SetStart(-40); }, true},
        {"same layout", [](TRuler& r) { r.SetOrientations(soRHori); }, false},
        {"new layout", [](TRuler& r) { r.SetOrientations(soBVert); }, true},
        {"same unit", [](TRuler& r) { r.SetUnit(uDot); }, false},
        {"new unit", [](TRuler& r) { r.SetUnit(uCm); }, true},
    };
    for (const Case& c : cases) {
        // Each case starts with a marker shown at 5, so BarShown tells whether the setter dropped
        // it.
        ruler.PositionBar(5);
        const std::int32_t before = ruler.InvalidateCount;
        c.set(ruler);
        EXPECT_EQ(ruler.InvalidateCount - before, c.changes ? 1 : 0) << c.name;
        EXPECT_EQ(ruler.BarShown(), !c.changes) << c.name;
    }
    // The values left are those of the last accepted setter for each property.
    EXPECT_EQ(ruler.DPI(), 300);
    EXPECT_EQ(ruler.Zoom(), 16.0);
    EXPECT_EQ(ruler.Start(), -40);
    EXPECT_EQ(ruler.Orientations(), soBVert);
    EXPECT_EQ(ruler.AUnit(), uCm);
}

} // namespace
