/*
 * Collects the pixels of one drawing call as (row, left, right-exclusive) spans and rasterises
 * lines, discs, ellipses, outlines, arcs and polygons. addSpan appends spans in any order and only
 * clears the normal_ flag when a span does not come strictly after the previous one. forEachSpan,
 * contains and subtract then sort and merge lazily through the const normalise, which is why the
 * span list and flag are mutable. The ellipse shapes share rowSpan, which picks the pixels whose
 * centres lie inside the ellipse, and the outline and arc both walk ForOutlineRuns. LinePixels and
 * ForLinePixelsIn yield points rather than filling a Coverage.
 */
#include "pictures/Coverage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void Coverage::addSpan(std::int32_t y, std::int32_t left, std::int32_t right)
{
    // Empty or reversed spans are dropped, so a zero-width shape adds nothing.
    if (right <= left)
        return;
    spans_.push_back({y, left, right});
    // The list stays marked normal only while each span lies strictly after the last one: a later
    // row, or the same row with a gap. Touching spans count as unordered, so (5, 0, 3) followed by
    // (5, 3, 6) clears the flag, and normalise later merges them into (5, 0, 6).
    normal_ = spans_.size() < 2 || (normal_ && (spans_[spans_.size() - 2].y < y
                                                || (spans_[spans_.size() - 2].y == y && spans_[spans_.size() - 2].right < left)));
}

// Const because read-only callers still need the sorted, merged form; it rewrites the mutable list
// in place.
void Coverage::normalise() const
{
    if (normal_)
        return;
    std::sort(spans_.begin(), spans_.end(),
              [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.left < b.left; });
    std::size_t out = 0;
    for (std::size_t i = 0; i < spans_.size(); ++i) {
        const Span& s = spans_[i];
        // A span starting at or before the previous right edge in the same row extends that span
        // instead of adding one. After sorting, (2, 4, 9) and (2, 1, 5) become (2, 1, 5), (2, 4,
        // 9), and then the single span (2, 1, 9).
        if (out > 0 && spans_[out - 1].y == s.y && s.left <= spans_[out - 1].right)
            spans_[out - 1].right = std::max(spans_[out - 1].right, s.right);
        else
            spans_[out++] = s;
    }
    spans_.resize(out);
    normal_ = true;
}

void Coverage::forEachSpan(const std::function<void(std::int32_t, std::int32_t, std::int32_t)>& fn) const
{
    normalise();
    for (const Span& s : spans_)
        fn(s.y, s.left, s.right);
}

bool Coverage::contains(std::int32_t x, std::int32_t y) const
{
    normalise();
    // The last span that starts at or before (y, x).
    auto it = std::upper_bound(spans_.begin(), spans_.end(), std::pair{y, x}, [](const auto& key, const Span& s) {
        return key.first != s.y ? key.first < s.y : key.second < s.left;
    });
    // Nothing starts at or before (y, x), so the point lies before every span.
    if (it == spans_.begin())
        return false;
    // Spans are disjoint and sorted, so only this span can hold x. With spans (3, 0, 4) and (3, 6,
    // 8), the point (5, 3) lands on (3, 0, 4) and fails x < right.
    --it;
    return it->y == y && x < it->right;
}

void Coverage::subtract(const Coverage& other)
{
    // Both lists are normalised first, so each row's cuts come sorted and disjoint, which the
    // single left-to-right pass per span relies on.
    normalise();
    other.normalise();
    std::vector<Span> out;
    out.reserve(spans_.size());
    std::size_t k = 0;
    for (Span s : spans_) {
        // k only moves forward because this list is sorted by row too. It never moves past the
        // current row, so later spans of the same row see the same cuts again.
        while (k < other.spans_.size() && other.spans_[k].y < s.y)
            ++k;
        // The cuts of this row, left to right and disjoint.
        for (std::size_t c = k; c < other.spans_.size() && other.spans_[c].y == s.y; ++c) {
            const Span& cut = other.spans_[c];
            if (cut.right <= s.left || cut.left >= s.right)
                continue;
            // The part before the cut is kept, and the loop carries on with what lies right of the
            // cut. Span (0, 0, 10) with cuts (0, 2, 4) and (0, 6, 12) gives (0, 0, 2), then (0, 4,
            // 6); the second cut reaches past the end, so nothing else is left.
            if (cut.left > s.left)
                out.push_back({s.y, s.left, cut.left});
            s.left = std::max(s.left, cut.right);
            if (s.left >= s.right)
                break;
        }
        if (s.left < s.right)
            out.push_back(s);
    }
    // The pieces come out sorted and separated by cuts of positive width, so the normal_ flag set
    // by normalise still holds.
    spans_.swap(out);
}

std::vector<TPoint> LinePixels(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, bool includeEnd)
{
    std::vector<TPoint> points;
    // Differences are taken in 64 bits so that extreme int32 endpoints do not overflow. From (0,
    // 0) to (4, 2), the loop gives (0, 0), (1, 0), (2, 1), (3, 1), and includeEnd adds (4, 2). A
    // line to its own start gives no point unless includeEnd is set.
    const std::int64_t dx = std::llabs(std::int64_t(x1) - x0), dy = std::llabs(std::int64_t(y1) - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    const std::int64_t steps = std::max(dx, dy);
    points.reserve(static_cast<std::size_t>(steps + 1));
    std::int64_t err = (dx > dy ? dx : -dy) / 2;
    std::int32_t x = x0, y = y0;
    for (std::int64_t i = 0; i < steps; ++i) {
        points.push_back({x, y});
        const std::int64_t e = err;
        if (e > -dx) { err -= dy; x += sx; }
        if (e < dy) { err += dx; y += sy; }
    }
    if (includeEnd)
        points.push_back({x1, y1});
    return points;
}

void ForLinePixelsIn(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, bool includeEnd,
                     const TRect& clip, const std::function<void(std::int32_t, std::int32_t)>& fn)
{
    // LinePixels steps the major axis every time and the minor one at
    // ceil((i * minor - major / 2) / major) after i steps (both every time for
    // a diagonal), so the steps inside the clip's range of the major axis can
    // be had without walking the rest.
    const std::int64_t dx = std::llabs(std::int64_t(x1) - x0), dy = std::llabs(std::int64_t(y1) - y0);
    const std::int64_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // The end pixel, when included, sits at i = max(dx, dy), one step past the last index
    // LinePixels loops over.
    const std::int64_t steps = std::max(dx, dy) + (includeEnd ? 1 : 0);
    const bool xMajor = dx >= dy;
    const std::int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    const std::int64_t start = xMajor ? x0 : y0, step = xMajor ? sx : sy;
    // hi is made inclusive because the clip's Right and Bottom are exclusive.
    const std::int64_t lo = xMajor ? clip.Left : clip.Top, hi = std::int64_t(xMajor ? clip.Right : clip.Bottom) - 1;
    // start + i * step within [lo, hi].
    std::int64_t first = step > 0 ? lo - start : start - hi;
    std::int64_t last = step > 0 ? hi - start : start - lo;
    // Clamping to the line's own index range: if first ends above last, the clip misses the line
    // and fn is never called. For example, starting at 10, stepping down, with clip [0, 99]: first
    // = 10 - 99 clamps to 0, and last = 10 - 0 = 10.
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, steps - 1);
    // Ceiling division for a positive b. For a negative a, C++ truncation toward zero already
    // gives the ceiling, so ceilDiv(-2, 4) = 0.
    const auto ceilDiv = [](std::int64_t a, std::int64_t b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); };
    for (std::int64_t i = first; i <= last; ++i) {
        std::int64_t k = i;  // minor steps so far
        // Skipping the formula for equal axes also avoids dividing by zero when both lengths are
        // 0. For (0, 0) to (4, 2), i = 2 gives ceil((4 - 2) / 4) = 1, matching the (2, 1) that
        // LinePixels gives.
        if (dx != dy)
            k = ceilDiv(i * minor - major / 2, major);
        const std::int64_t x = xMajor ? x0 + i * sx : x0 + k * sx;
        const std::int64_t y = xMajor ? y0 + k * sy : y0 + i * sy;
        // Only the major axis was clipped by the index range, so the minor coordinate is tested
        // here.
        if (x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom)
            fn(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
    }
}

void AddDisc(Coverage& coverage, std::int32_t x, std::int32_t y, std::int32_t diameter)
{
    // A diameter of 1, 0 or less gives the single centre pixel.
    if (diameter <= 1) {
        coverage.addPixel(x, y);
        return;
    }
    // The box starts lo pixels before (x, y), so an odd diameter centres the disc on that pixel:
    // diameter 3 gives the box x - 1 to x + 2, with its centre at x + 0.5. An even diameter such
    // as 4 gives x - 1 to x + 3, and the centre falls on the corner at x + 1.
    const std::int32_t lo = (diameter - 1) / 2;
    AddEllipse(coverage, x - lo, y - lo, x - lo + diameter, y - lo + diameter);
}

namespace {

// Half the width of the ellipse at row y, measured at the pixel centre.
bool rowSpan(double cx, double cy, double rx, double ry, std::int32_t y, std::int32_t& left, std::int32_t& right)
{
    // A box with no width or height gives no pixel, which also keeps the division by ry away from
    // zero.
    if (rx <= 0 || ry <= 0)
        return false;
    // dy is the row centre's offset in units of the vertical radius; a row whose centre lies
    // outside the ellipse gives no span.
    const double dy = (y + 0.5 - cy) / ry;
    if (dy * dy > 1.0)
        return false;
    const double half = rx * std::sqrt(1.0 - dy * dy);
    // left and right pick the pixels whose centres x + 0.5 lie within cx ± half, right exclusive.
    // With cx = 5 and half = 2, left = ceil(2.5) = 3 and right = floor(6.5) + 1 = 7, giving pixels
    // 3 to 6.
    left = static_cast<std::int32_t>(std::ceil(cx - half - 0.5));
    right = static_cast<std::int32_t>(std::floor(cx + half - 0.5)) + 1;
    return right > left;
}

void normaliseBox(std::int32_t& left, std::int32_t& top, std::int32_t& right, std::int32_t& bottom)
{
    // Swapping lets a box given with its corners in either order describe the same ellipse.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

} // namespace

void AddEllipse(Coverage& coverage, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    normaliseBox(left, top, right, bottom);
    // The centre and radii are in pixel-edge coordinates, so a box from 0 to 4 has its centre at
    // 2, between pixels 1 and 2.
    const double cx = (double(left) + right) / 2, cy = (double(top) + bottom) / 2;
    const double rx = (double(right) - left) / 2, ry = (double(bottom) - top) / 2;
    for (std::int32_t y = top; y < bottom; ++y) {
        std::int32_t l, r;
        if (rowSpan(cx, cy, rx, ry, y, l, r))
            coverage.addSpan(y, std::max(l, left), std::min(r, right));
    }
}

namespace {

// The one span per row that AddEllipse gives, as a table of rows.
class EllipseRows {
public:
    EllipseRows(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) : top_(top)
    {
        normaliseBox(left, top, right, bottom);
        // top_ is set again after the swap, because a box given bottom-up changes which row is the
        // top.
        top_ = top;
        const double cx = (double(left) + right) / 2, cy = (double(top) + bottom) / 2;
        const double rx = (double(right) - left) / 2, ry = (double(bottom) - top) / 2;
        rows_.reserve(static_cast<std::size_t>(std::int64_t(bottom) - top));
        for (std::int32_t y = top; y < bottom; ++y) {
            std::int32_t l = 0, r = 0;
            if (rowSpan(cx, cy, rx, ry, y, l, r))
                rows_.push_back({std::max(l, left), std::min(r, right)});
            else
                rows_.push_back({0, 0});
        }
    }

    std::int32_t top() const { return top_; }
    std::int64_t count() const { return static_cast<std::int64_t>(rows_.size()); }
    const std::pair<std::int32_t, std::int32_t>& row(std::int64_t i) const { return rows_[static_cast<std::size_t>(i)]; }
    bool contains(std::int32_t x, std::int32_t y) const
    {
        // Rows above or below the box contain nothing.
        const std::int64_t i = std::int64_t(y) - top_;
        if (i < 0 || i >= count())
            return false;
        const auto& span = row(i);
        return x >= span.first && x < span.second;
    }

private:
    std::int32_t top_;
    std::vector<std::pair<std::int32_t, std::int32_t>> rows_;
};

// Calls fn(y, left, right) for the runs of the outline ring of the ellipse in
// the box, `width` pixels thick, rows from the top.
template <class Fn>
void ForOutlineRuns(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, std::int32_t width,
                    Fn fn)
{
    normaliseBox(left, top, right, bottom);
    // A width below 1 draws a one-pixel ring.
    width = std::max(width, 1);
    const EllipseRows outer(left, top, right, bottom);
    // The ring is what the outer ellipse covers and the ellipse of the box shrunk by width on
    // every side does not.
    const EllipseRows inner(left + width, top + width, right - width, bottom - width);
    for (std::int64_t i = 0; i < outer.count(); ++i) {
        const std::int32_t y = static_cast<std::int32_t>(outer.top() + i);
        const auto [l, r] = outer.row(i);
        std::int32_t runStart = 0;
        bool inRun = false;
        for (std::int32_t x = l; x < r; ++x) {
            // Keep the ring closed where the inner ellipse reaches past the
            // outer's neighbouring rows: a pixel stays when a 4-neighbour lies
            // outside.
            bool edge = !inner.contains(x, y);
            if (!edge && width == 1)
                edge = x == l || x + 1 == r || !outer.contains(x, y - 1) || !outer.contains(x, y + 1);
            // Runs open and close where edge changes, so each row yields disjoint runs from left
            // to right, and a run still open at the row's end is closed at r.
            if (edge && !inRun) {
                runStart = x;
                inRun = true;
            } else if (!edge && inRun) {
                fn(y, runStart, x);
                inRun = false;
            }
        }
        if (inRun)
            fn(y, runStart, r);
    }
}

} // namespace

void AddEllipseOutline(Coverage& coverage, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                       std::int32_t width)
{
    ForOutlineRuns(left, top, right, bottom, width,
                   [&](std::int32_t y, std::int32_t l, std::int32_t r) { coverage.addSpan(y, l, r); });
}

void AddArc(Coverage& coverage, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
            std::int32_t xStart, std::int32_t yStart, std::int32_t xEnd, std::int32_t yEnd, std::int32_t width)
{
    normaliseBox(left, top, right, bottom);
    const double cx = (double(left) + right) / 2, cy = (double(top) + bottom) / 2;
    const double pi2 = 2 * std::acos(-1.0);
    // Angles run counter-clockwise from the positive x axis around the box centre and are wrapped
    // into [0, 2π). The start and end points only give directions.
    auto angle = [&](double x, double y) {
        double a = std::atan2(cy - y, x - cx);  // y grows downwards on screen
        return a < 0 ? a + pi2 : a;
    };
    const double a0 = angle(xStart, yStart);
    double sweep = angle(xEnd, yEnd) - a0;
    if (sweep <= 0)
        sweep += pi2;  // equal rays draw the whole ellipse
    ForOutlineRuns(left, top, right, bottom, width, [&](std::int32_t y, std::int32_t l, std::int32_t r) {
        std::int32_t runStart = 0;
        bool inRun = false;
        for (std::int32_t x = l; x < r; ++x) {
            // Each pixel is tested at its centre by its angle past the start ray, wrapped the same
            // way. With the start ray to the right (0) and the end ray straight up (π/2), the
            // sweep is π/2, and a pixel below and to the right, near 7π/4, is left out.
            double d = angle(x + 0.5, y + 0.5) - a0;
            if (d < 0)
                d += pi2;
            const bool on = d <= sweep;
            if (on && !inRun) {
                runStart = x;
                inRun = true;
            } else if (!on && inRun) {
                coverage.addSpan(y, runStart, x);
                inRun = false;
            }
        }
        if (inRun)
            coverage.addSpan(y, runStart, r);
    });
}

void AddPolygon(Coverage& coverage, const std::vector<TPoint>& points)
{
    // Fewer than three points enclose nothing.
    if (points.size() < 3)
        return;
    std::int32_t top = INT32_MAX, bottom = INT32_MIN;
    for (const auto& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    std::vector<double> xs;
    for (std::int32_t y = top; y < bottom; ++y) {
        // Rows are sampled at their centres. Vertices have whole coordinates and never lie on sy,
        // so every crossing is clean, and horizontal edges, whose ends lie on the same side, are
        // skipped.
        const double sy = y + 0.5;
        xs.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const TPoint& a = points[i];
            // The modulo closes the polygon from the last point back to the first.
            const TPoint& b = points[(i + 1) % points.size()];
            if ((a.y <= sy) == (b.y <= sy))
                continue;
            xs.push_back(a.x + (sy - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y));
        }
        std::sort(xs.begin(), xs.end());
        // The sorted crossings pair up into inside stretches by the even-odd rule; addSpan drops
        // any pair that rounding leaves empty. The square (0, 0), (4, 0), (4, 4), (0, 4) crosses
        // row 0 at 0 and 4, giving pixels 0 to 3 on rows 0 to 3.
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Pixel x is inside when its centre x + 0.5 lies in [xa, xb).
            const auto l = static_cast<std::int32_t>(std::ceil(xs[i] - 0.5));
            const auto r = static_cast<std::int32_t>(std::ceil(xs[i + 1] - 0.5));
            coverage.addSpan(y, l, r);
        }
    }
}
