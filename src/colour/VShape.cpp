/*
 * Computes outlines for TVShape and paints it. ScissorsPoints builds a zigzag polygon along the
 * four edges of a box, and RoundRectPoints approximates a rounded rectangle with a polygon. Paint
 * fits the chosen shape into the control, inset by the pen width, and draws it with the stored pen
 * and brush. Each setter stores its value and invalidates; SetShape ignores a repeat, and
 * SetSciSize ignores a size out of range.
 */
#include "colour/VShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdlib>
#include <utility>

std::vector<TPoint> ScissorsPoints(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                   std::int32_t size)
{
    // Teeth are at least 3 pixels; the box's right and bottom are made inclusive and its corners
    // put in order.
    const std::int32_t s = std::max(size, 3);
    --x2;
    --y2;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    // nH and nV count the points along the horizontal and vertical edges: one per s pixels of the
    // edge, less one tooth.
    const std::int32_t nH = std::abs(x2 - x1 - s) / s;
    const std::int32_t nV = std::abs(y2 - y1 - s) / s;
    const std::int32_t n = 2 * nV + 2 * nH;
    std::vector<TPoint> points;
    points.reserve(static_cast<std::size_t>(n));
    // Walks down the left edge, right along the bottom, up the right and left along the top, and
    // k's parity alternates the points between the edge and s pixels in. For example, box (0, 0,
    // 30, 20) with s 5 gives nH 4, nV 2 and 12 points, starting (5, 5), (0, 10), (5, 14), (10,
    // 19).
    for (std::int32_t k = 0; k < n; ++k) {
        const bool even = k % 2 == 0;
        if (k < nV)
            points.push_back({even ? x1 + s : x1, y1 + (k + 1) * s});
        else if (k < nV + nH)
            points.push_back({x1 + (k - nV + 1) * s, even ? y2 - s : y2});
        else if (k < 2 * nV + nH)
            points.push_back({even ? x2 - s : x2, y2 - (k - nV - nH + 1) * s});
        else
            points.push_back({x2 - (k - 2 * nV - nH + 1) * s, even ? y1 + s : y1});
    }
    // Shapes narrower than about two teeth: the last point of an edge may
    // pass the inner corner; keep every point inside the box.
    for (TPoint& p : points) {
        p.x = std::clamp(p.x, x1, x2);
        p.y = std::clamp(p.y, y1, y2);
    }
    return points;
}

namespace {

// The outline of a rectangle whose corners are quarters of an ellipse of
// ew x eh, as a polygon (the drawing contexts have no rounded rectangle).
std::vector<TPoint> RoundRectPoints(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                                    std::int32_t ew, std::int32_t eh)
{
    const double rx = ew / 2.0;
    const double ry = eh / 2.0;
    constexpr int kSteps = 6;
    // Corner centres in the order top-right, top-left, bottom-left, bottom-right, with right and
    // bottom made inclusive. The angle climbs from 0 to 360 through them, so the points run
    // counter-clockwise on screen.
    const double cx[4] = {right - 1 - rx, left + rx, left + rx, right - 1 - rx};
    const double cy[4] = {top + ry, top + ry, bottom - 1 - ry, bottom - 1 - ry};
    std::vector<TPoint> points;
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= kSteps; ++i) {
            const double a = (corner * 90.0 + i * 90.0 / kSteps) * std::numbers::pi / 180.0;
            points.push_back({static_cast<std::int32_t>(std::lround(cx[corner] + rx * std::cos(a))),
                              static_cast<std::int32_t>(std::lround(cy[corner] - ry * std::sin(a)))});
        }
    return points;
}

} // namespace

TVShape::TVShape()
{
    SetBounds(0, 0, 65, 65);
}

void TVShape::SetPen(const TPen& pen)
{
    pen_ = pen;
    Invalidate();
}

void TVShape::SetBrush(const TBrush& brush)
{
    brush_ = brush;
    Invalidate();
}

void TVShape::SetShape(TVShapeType shape)
{
    if (shape == shape_)
        return;
    shape_ = shape;
    Invalidate();
}

void TVShape::SetSciSize(std::int32_t v)
{
    // Only sizes 4 .. 14 are taken.
    if (v <= 3 || v >= 15)
        return;
    sciSize_ = v;
    Invalidate();
}

void TVShape::ScissorsEffect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t size)
{
    TCanvas& c = *GetCanvas();
    const std::vector<TPoint> points = ScissorsPoints(x1, y1, x2, y2, size);
    // A polygon needs three points, and small boxes give fewer.
    if (c.Handle && points.size() >= 3)
        c.Polygon(points);
}

void TVShape::Paint()
{
    TCanvas& c = *GetCanvas();
    if (!c.Handle)
        return;
    c.Pen = pen_;
    c.Brush = brush_;
    const std::int32_t w = pen_.Width;
    // The outline is placed w/2 in, so a pen of width w stays inside the control, and e gives back
    // one pixel when a pen is drawn. For example, 65 wide with pen 3 gives x 1, bw 63 and a right
    // edge at 64.
    const std::int32_t e = w != 0 ? 1 : 0;
    std::int32_t x = w / 2;
    std::int32_t y = w / 2;
    std::int32_t bw = Width - w + e;
    std::int32_t bh = Height - w + e;
    const std::int32_t s = std::min(bw, bh);
    // Square kinds use the shorter side and are centred along the longer one.
    if (shape_ == tvstSquare || shape_ == tvstRoundSquare || shape_ == tvstCircle) {
        x += (bw - s) / 2;
        y += (bh - s) / 2;
        bw = bh = s;
    }
    switch (shape_) {
    case tvstRectangle:
    case tvstSquare:
        c.Rectangle(x, y, x + bw, y + bh);
        break;
    case tvstRoundRect:
    case tvstRoundSquare:
        // Corner ellipses are a quarter of the shorter side each way.
        c.Polygon(RoundRectPoints(x, y, x + bw, y + bh, s / 4, s / 4));
        break;
    case tvstEllipse:
    case tvstCircle:
        c.Ellipse(x, y, x + bw, y + bh);
        break;
    case tvstScissors:
        ScissorsEffect(x, y, x + bw, y + bh, sciSize_);
        break;
    }
}
