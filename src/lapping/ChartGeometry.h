#pragma once
// Where the lapping chart puts gaps, needles and courses, and how much of a
// destination a drawing can reach.
//
// A chart picture has its origin at the bottom right: gap p of needle column
// g lies at x = (right - 1) - (p + g) x W, larger gaps further left; course j
// has its centre line at y = (bottom - 1) - top - j x H - H / 2, later courses
// higher. The rectangle is kept in 64 bits because the strip of the repeat
// view is wider than 32 bits can say when the lapping or the repeat is wide;
// coordinates are worked out in doubles (exact for every chart within the
// renderer's budget) and truncated toward zero only where they are passed to
// a drawing call, clamped to the 32-bit range so that no value overflows.
//
// A picture may hold only part of the chart across: OriginX is the chart x of
// its left edge. Coordinates are truncated in the chart's own space and moved
// by the origin afterwards, so the part holds exactly the pixels the whole
// would hold there (truncation toward zero is not the same on both sides of 0).

#include "pictures/DrawContext.h"
#include "pictures/ImageRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// A computed coordinate truncated toward zero, kept within +/- 2^62.
inline std::int64_t ChartTrunc(double v)
{
    constexpr double kLimit = 4.611686018427387904e18;
    return v != v ? 0 : static_cast<std::int64_t>(std::trunc(std::clamp(v, -kLimit, kLimit)));
}

// A coordinate as a drawing call takes it, clamped to the 32-bit range.
inline std::int32_t ChartCoord(std::int64_t v)
{
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
inline std::int32_t ChartCoord(double v)
{
    return ChartCoord(ChartTrunc(v));
}

struct ChartGeometry {
    std::int64_t Left = 0;
    std::int64_t Top = 0;
    std::int64_t Right = 0;
    std::int64_t Bottom = 0;
    std::int32_t W = 1; // cell width
    std::int32_t H = 1; // cell height
    std::int64_t OriginX = 0;

    static ChartGeometry FromRect(const TRect& rect, std::int32_t w, std::int32_t h)
    {
        return {rect.Left, rect.Top, rect.Right, rect.Bottom, w, h, 0};
    }

    // x of gap p of needle column g.
    double GapX(std::int64_t p, std::int64_t g) const
    {
        return static_cast<double>(Right - 1) - (static_cast<double>(p) + static_cast<double>(g)) * W;
    }
    // x of the centre of needle k of column g.
    double NeedleX(std::int64_t k, std::int64_t g) const { return GapX(k, g) - W / 2.0; }
    // y of the centre line of course j.
    double CourseY(std::int64_t j) const
    {
        return static_cast<double>(Bottom - 1 - Top) - static_cast<double>(j) * H - H / 2.0;
    }
    // The radius of every needle loop.
    double Quarter() const { return W / 4.0; }
    // A chart x in the picture.
    std::int32_t PictureX(double x) const { return ChartCoord(ChartTrunc(x) - OriginX); }
};

// The rows and columns of a destination that a drawing can change: the size
// of the picture behind the context, or no limit for a context without one
// (a recording context sees every call).
struct DrawReach {
    std::int64_t Columns = std::numeric_limits<std::int64_t>::max();
    std::int64_t Rows = std::numeric_limits<std::int64_t>::max();
    bool Bounded = false;

    static DrawReach Of(const DrawContext& dc)
    {
        DrawReach reach;
        if (const ImageRecord* picture = dc.surface(); picture && picture->allocated) {
            reach.Columns = picture->width;
            reach.Rows = picture->height;
            reach.Bounded = true;
        }
        return reach;
    }
};

// A solid one-pixel pen of one colour and a hollow brush for the length of a
// scope; the context's pen and brush are put back at its end.
class ChartPen {
public:
    ChartPen(DrawContext& dc, TColor colour) : dc_(dc), pen_(dc.pen()), brush_(dc.brush())
    {
        dc.selectPen({PenStyle::Solid, 1, colour});
        dc.selectBrush({BrushStyle::Clear, clWhite});
    }
    ~ChartPen()
    {
        dc_.selectPen(pen_);
        dc_.selectBrush(brush_);
    }
    ChartPen(const ChartPen&) = delete;
    ChartPen& operator=(const ChartPen&) = delete;

private:
    DrawContext& dc_;
    PenSpec pen_;
    BrushSpec brush_;
};
