#include "lapping/CourseLap.h"

#include "lapping/RunIn.h"

#include <algorithm>

namespace {

// 1 / 1.414: the diagonal points of the loops sit a little inside the circle.
constexpr double kDiagonal = 0.70721;

struct Offset {
    double dx;
    double dy;
};

// The points of the shapes as offsets from the needle centre for an overlap
// toward smaller gaps (entry from the left); the other direction mirrors dx
// and runs every arc the other way round.
struct ShapeDrawing {
    bool hasEntry;
    Offset entry;     // first point: the underlap line ends here
    bool hasLine;
    Offset line;      // a line from the entry point
    Offset arcFrom;   // the counter-clockwise arc, as the table gives it
    Offset arcTo;
    bool hasTail;     // the far end's move and line after the arc
    Offset tailFrom;
    Offset tailTo;
    Offset exit;      // where the pen is left
};

ShapeDrawing ShapeOf(LoopShape shape, double r)
{
    const double o = r * kDiagonal;
    switch (shape) {
    case LoopShape::SideStart:
        return {true, {-r, -0.4 * r}, true, {-o, -o}, {0, -r}, {-o, -o}, false, {}, {}, {0, -r}};
    case LoopShape::BelowStart:
        return {true, {-0.4 * r, r}, true, {-o, o}, {0, -r}, {-o, o}, false, {}, {}, {0, -r}};
    case LoopShape::LevelStart:
        return {true, {-r, 0}, false, {}, {0, -r}, {-r, 0}, false, {}, {}, {0, -r}};
    case LoopShape::OpenEnd:
        return {false, {}, false, {}, {r, 0}, {0, -r}, false, {}, {}, {r, 0}};
    case LoopShape::NearEnd:
        return {false, {}, false, {}, {-r, 0}, {0, -r}, false, {}, {}, {-r, 0}};
    case LoopShape::FarEnd:
        return {false, {}, false, {}, {-o, o}, {0, -r}, true, {-o, o}, {-r, 0.4 * r}, {-r, 0.4 * r}};
    }
    return {};
}

} // namespace

LoopShape CourseStartShape(const Kiv& bar, const ChainLink& link, int course)
{
    if (course == 0)
        return LoopShape::LevelStart;
    const ChainLink& previous = LinkAt(bar, course - 1);
    if (previous.c == link.a)
        return LoopShape::LevelStart;
    const std::int64_t mn = std::min({link.a, link.b, link.c});
    const std::int64_t mx = std::max({link.a, link.b, link.c});
    // a < (mn + mx) / 2 in real numbers: a is the smaller end of the overlap.
    const bool smallerEnd = 2 * std::int64_t{link.a} < mn + mx;
    const bool side = smallerEnd ? previous.b <= link.a : previous.b >= link.a;
    return side ? LoopShape::SideStart : LoopShape::BelowStart;
}

LoopShape CourseEndShape(const Kiv& bar, const ChainLink& link, int course)
{
    if (link.b == link.c)
        return LoopShape::OpenEnd;
    if (LinkAt(bar, course + 1).a == link.c)
        return LoopShape::NearEnd;
    return LoopShape::FarEnd;
}

void DrawLoopShape(DrawContext& dc, LoopShape shape, bool towardRight, std::int64_t x, std::int64_t y, double r,
                   bool lineIn, std::int64_t originX)
{
    const ShapeDrawing s = ShapeOf(shape, r);
    const double side = towardRight ? 1.0 : -1.0;
    const double cx = static_cast<double>(x), cy = static_cast<double>(y);
    const auto atX = [&](double v) { return ChartCoord(ChartTrunc(v) - originX); };
    const auto px = [&](const Offset& p) { return atX(cx + side * p.dx); };
    const auto py = [&](const Offset& p) { return ChartCoord(cy + p.dy); };
    if (s.hasEntry) {
        if (lineIn)
            dc.lineTo(px(s.entry), py(s.entry));
        else
            dc.moveTo(px(s.entry), py(s.entry));
    }
    if (s.hasLine)
        dc.lineTo(px(s.line), py(s.line));
    const Offset& from = towardRight ? s.arcFrom : s.arcTo;
    const Offset& to = towardRight ? s.arcTo : s.arcFrom;
    dc.arc(atX(cx - r), ChartCoord(cy - r), atX(cx + r), ChartCoord(cy + r), px(from), py(from), px(to), py(to));
    if (s.hasTail) {
        dc.moveTo(px(s.tailFrom), py(s.tailFrom));
        dc.lineTo(px(s.tailTo), py(s.tailTo));
    } else {
        dc.moveTo(px(s.exit), py(s.exit));
    }
}

void DrawCourseLap(Kiv& bar, DrawContext& dc, const ChainLink& link, int xBit, int yBit, const ChartGeometry& chart,
                   int course, std::int64_t column)
{
    const std::int64_t a = link.a, b = link.b;
    const std::int64_t mn = std::min({a, b, std::int64_t{link.c}});
    const std::int64_t mx = std::max({a, b, std::int64_t{link.c}});
    const bool towardRight = a >= b;
    const std::int64_t startNeedle = towardRight ? a - 1 : a;
    const std::int64_t endNeedle = towardRight ? b : b - 1;
    const double q = chart.Quarter();
    const double y = chart.CourseY(course);
    const std::int32_t gapX = chart.PictureX(chart.GapX(a, column));
    // The loops' centres: truncated first, then moved by the bar's offset.
    const std::int64_t loopY = ChartTrunc(y) + (yBit ? 1 : 0);
    const auto loopX = [&](std::int64_t needle) { return ChartTrunc(chart.NeedleX(needle, column)) + (xBit ? 1 : 0); };

    if (bar.FirstCourse)
        dc.moveTo(gapX, ChartCoord(y + q));
    if (mn != mx) {
        const bool lineIn = course != 0 && !bar.FirstCourse;
        bar.FirstCourse = 0;
        DrawLoopShape(dc, CourseStartShape(bar, link, course), towardRight, loopX(startNeedle), loopY, q, lineIn,
                      chart.OriginX);
    }
    if (mn == mx) {
        // No overlap: a vertical mark half a cell high on the gap.
        if (course == 0)
            dc.moveTo(gapX, ChartCoord(y + q));
        else
            dc.lineTo(gapX, ChartCoord(y + q));
        dc.lineTo(gapX, ChartCoord(y - q));
    } else if (mx - mn >= 2) {
        // The tops of the loops of the first and last needle, joined.
        dc.moveTo(chart.PictureX(chart.NeedleX(mx - 1, column)), ChartCoord(y - q));
        dc.lineTo(chart.PictureX(chart.NeedleX(mn, column)), ChartCoord(y - q));
    }
    if (mn != mx)
        DrawLoopShape(dc, CourseEndShape(bar, link, course), towardRight, loopX(endNeedle), loopY, q, true,
                      chart.OriginX);
}
