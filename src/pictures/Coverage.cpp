#include "pictures/Coverage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void Coverage::addSpan(std::int32_t y, std::int32_t left, std::int32_t right)
{
    if (right <= left)
        return;
    rows_[y].push_back({left, right});
    normal_ = false;
}

void Coverage::normalise() const
{
    if (normal_)
        return;
    for (auto& [y, spans] : rows_) {
        std::sort(spans.begin(), spans.end());
        std::vector<std::pair<std::int32_t, std::int32_t>> merged;
        for (const auto& s : spans) {
            if (!merged.empty() && s.first <= merged.back().second)
                merged.back().second = std::max(merged.back().second, s.second);
            else
                merged.push_back(s);
        }
        spans.swap(merged);
    }
    normal_ = true;
}

void Coverage::forEachSpan(const std::function<void(std::int32_t, std::int32_t, std::int32_t)>& fn) const
{
    normalise();
    for (const auto& [y, spans] : rows_)
        for (const auto& s : spans)
            fn(y, s.first, s.second);
}

bool Coverage::contains(std::int32_t x, std::int32_t y) const
{
    normalise();
    auto it = rows_.find(y);
    if (it == rows_.end())
        return false;
    for (const auto& s : it->second)
        if (x >= s.first && x < s.second)
            return true;
    return false;
}

void Coverage::subtract(const Coverage& other)
{
    normalise();
    other.normalise();
    for (auto& [y, spans] : rows_) {
        auto it = other.rows_.find(y);
        if (it == other.rows_.end())
            continue;
        std::vector<std::pair<std::int32_t, std::int32_t>> out;
        for (auto s : spans) {
            for (const auto& cut : it->second) {
                if (cut.second <= s.first || cut.first >= s.second)
                    continue;
                if (cut.first > s.first)
                    out.push_back({s.first, cut.first});
                s.first = std::max(s.first, cut.second);
                if (s.first >= s.second)
                    break;
            }
            if (s.first < s.second)
                out.push_back(s);
        }
        spans.swap(out);
    }
    std::erase_if(rows_, [](const auto& row) { return row.second.empty(); });
}

std::vector<TPoint> LinePixels(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, bool includeEnd)
{
    std::vector<TPoint> points;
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

void AddDisc(Coverage& coverage, std::int32_t x, std::int32_t y, std::int32_t diameter)
{
    if (diameter <= 1) {
        coverage.addPixel(x, y);
        return;
    }
    const std::int32_t lo = (diameter - 1) / 2;
    AddEllipse(coverage, x - lo, y - lo, x - lo + diameter, y - lo + diameter);
}

namespace {

// Half the width of the ellipse at row y, measured at the pixel centre.
bool rowSpan(double cx, double cy, double rx, double ry, std::int32_t y, std::int32_t& left, std::int32_t& right)
{
    if (rx <= 0 || ry <= 0)
        return false;
    const double dy = (y + 0.5 - cy) / ry;
    if (dy * dy > 1.0)
        return false;
    const double half = rx * std::sqrt(1.0 - dy * dy);
    left = static_cast<std::int32_t>(std::ceil(cx - half - 0.5));
    right = static_cast<std::int32_t>(std::floor(cx + half - 0.5)) + 1;
    return right > left;
}

void normaliseBox(std::int32_t& left, std::int32_t& top, std::int32_t& right, std::int32_t& bottom)
{
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

} // namespace

void AddEllipse(Coverage& coverage, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    normaliseBox(left, top, right, bottom);
    const double cx = (double(left) + right) / 2, cy = (double(top) + bottom) / 2;
    const double rx = (double(right) - left) / 2, ry = (double(bottom) - top) / 2;
    for (std::int32_t y = top; y < bottom; ++y) {
        std::int32_t l, r;
        if (rowSpan(cx, cy, rx, ry, y, l, r))
            coverage.addSpan(y, std::max(l, left), std::min(r, right));
    }
}

void AddEllipseOutline(Coverage& coverage, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                       std::int32_t width)
{
    normaliseBox(left, top, right, bottom);
    width = std::max(width, 1);
    Coverage outer, inner;
    AddEllipse(outer, left, top, right, bottom);
    AddEllipse(inner, left + width, top + width, right - width, bottom - width);
    // Keep the ring closed where the inner ellipse reaches past the outer's
    // neighbouring rows: a pixel stays when a 4-neighbour lies outside.
    outer.forEachSpan([&](std::int32_t y, std::int32_t l, std::int32_t r) {
        for (std::int32_t x = l; x < r; ++x) {
            bool edge = !inner.contains(x, y);
            if (!edge && width == 1)
                edge = !outer.contains(x - 1, y) || !outer.contains(x + 1, y) || !outer.contains(x, y - 1) || !outer.contains(x, y + 1);
            if (edge)
                coverage.addPixel(x, y);
        }
    });
}

void AddArc(Coverage& coverage, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
            std::int32_t xStart, std::int32_t yStart, std::int32_t xEnd, std::int32_t yEnd, std::int32_t width)
{
    normaliseBox(left, top, right, bottom);
    Coverage ring;
    AddEllipseOutline(ring, left, top, right, bottom, width);
    const double cx = (double(left) + right) / 2, cy = (double(top) + bottom) / 2;
    const double pi2 = 2 * std::acos(-1.0);
    auto angle = [&](double x, double y) {
        double a = std::atan2(cy - y, x - cx);  // y grows downwards on screen
        return a < 0 ? a + pi2 : a;
    };
    const double a0 = angle(xStart, yStart);
    double sweep = angle(xEnd, yEnd) - a0;
    if (sweep <= 0)
        sweep += pi2;  // equal rays draw the whole ellipse
    ring.forEachSpan([&](std::int32_t y, std::int32_t l, std::int32_t r) {
        for (std::int32_t x = l; x < r; ++x) {
            double d = angle(x + 0.5, y + 0.5) - a0;
            if (d < 0)
                d += pi2;
            if (d <= sweep)
                coverage.addPixel(x, y);
        }
    });
}

void AddPolygon(Coverage& coverage, const std::vector<TPoint>& points)
{
    if (points.size() < 3)
        return;
    std::int32_t top = INT32_MAX, bottom = INT32_MIN;
    for (const auto& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    std::vector<double> xs;
    for (std::int32_t y = top; y < bottom; ++y) {
        const double sy = y + 0.5;
        xs.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const TPoint& a = points[i];
            const TPoint& b = points[(i + 1) % points.size()];
            if ((a.y <= sy) == (b.y <= sy))
                continue;
            xs.push_back(a.x + (sy - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Pixel x is inside when its centre x + 0.5 lies in [xa, xb).
            const auto l = static_cast<std::int32_t>(std::ceil(xs[i] - 0.5));
            const auto r = static_cast<std::int32_t>(std::ceil(xs[i + 1] - 0.5));
            coverage.addSpan(y, l, r);
        }
    }
}
