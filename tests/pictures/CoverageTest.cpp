// The rasterising functions against plain reference versions: spans kept as
// a set of pixels, every pixel of a line walked, and ring and arc pixels
// decided one by one from the same ellipse rows.

#include "pictures/Coverage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <utility>

namespace {

using Pixels = std::set<std::pair<std::int32_t, std::int32_t>>; // (y, x)

// Expands every span [l, r) of a coverage into its single pixels, so that coverages built in
// different ways compare as plain sets; a span with l equal to r adds nothing.
Pixels PixelsOf(const Coverage& c)
{
    Pixels out;
    c.forEachSpan([&](std::int32_t y, std::int32_t l, std::int32_t r) {
        for (std::int32_t x = l; x < r; ++x)
            out.insert({y, x});
    });
    return out;
}

// Builds random coverages in a 13×13 window with spans up to 5 long and compares them against sets
// filled with the same pixels; seed 7 makes every run the same.
TEST(Coverage, SpansBehaveAsSetsOfPixels)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coord(-6, 6), len(0, 5);
    for (int round = 0; round < 300; ++round) {
        Coverage a, b;
        Pixels pa, pb;
        for (int k = 0; k < 12; ++k) {
            // len may be 0, so empty spans are added too and must leave no trace; overlapping and
            // repeated spans must count each pixel once.
            const int y = coord(random), l = coord(random), r = l + len(random);
            a.addSpan(y, l, r);
            for (int x = l; x < r; ++x)
                pa.insert({y, x});
            const int y2 = coord(random), l2 = coord(random), r2 = l2 + len(random);
            b.addSpan(y2, l2, r2);
            for (int x = l2; x < r2; ++x)
                pb.insert({y2, x});
        }
        ASSERT_EQ(PixelsOf(a), pa);
        // The probe reaches one row beyond -6..6 and out to x 12, past the furthest possible pixel
        // at x 10 (l 6 plus len 5 gives r 11).
        for (int y = -7; y <= 7; ++y)
            for (int x = -7; x <= 12; ++x)
                ASSERT_EQ(a.contains(x, y), pa.count({y, x}) == 1) << x << "," << y;
        // Spans come rows from the top, left to right, never touching.
        std::pair<std::int32_t, std::int32_t> last{INT32_MIN, INT32_MIN};
        a.forEachSpan([&](std::int32_t y, std::int32_t l, std::int32_t r) {
            // last holds the previous span's row and right end. Requiring l to be strictly greater
            // than that r means touching spans on one row are merged, so [0,3) and [3,5) must come
            // out as the single span [0,5).
            EXPECT_TRUE(y > last.first || (y == last.first && l > last.second));
            last = {y, r};
        });
        // After the subtraction, exactly the pixels of a that are not in b must remain, and
        // isEmpty must agree with that.
        a.subtract(b);
        Pixels rest;
        for (const auto& p : pa)
            if (!pb.count(p))
                rest.insert(p);
        ASSERT_EQ(PixelsOf(a), rest);
        EXPECT_EQ(a.isEmpty(), rest.empty());
    }
}

TEST(Coverage, ClippedLinesAreTheVisiblePixelsOfTheWholeLine)
{
    std::mt19937 random(11);
    // One round in four puts one end up to 100000 pixels away, so the clipped walk must find the
    // visible part of very long lines.
    std::uniform_int_distribution<int> coord(-60, 60), far(-100000, 100000);
    // The clip is half-open: Left and Top lie inside, Right and Bottom outside, as the filter
    // below checks.
    const TRect clip{-10, -5, 20, 25};
    for (int round = 0; round < 4000; ++round) {
        const bool longLine = round % 4 == 0;
        const int x0 = longLine ? far(random) : coord(random), y0 = coord(random);
        const int x1 = coord(random), y1 = longLine ? far(random) : coord(random);
        for (bool includeEnd : {false, true}) {
            std::vector<TPoint> expected;
            // The reference walks every pixel of the unclipped line and keeps the visible ones in
            // order, so the clipped version must give the same pixels in the same order under both
            // end rules.
            for (const TPoint& p : LinePixels(x0, y0, x1, y1, includeEnd))
                if (p.x >= clip.Left && p.x < clip.Right && p.y >= clip.Top && p.y < clip.Bottom)
                    expected.push_back(p);
            std::vector<TPoint> got;
            ForLinePixelsIn(x0, y0, x1, y1, includeEnd, clip, [&](std::int32_t x, std::int32_t y) { got.push_back({x, y}); });
            ASSERT_EQ(got, expected) << x0 << "," << y0 << " to " << x1 << "," << y1 << " end " << includeEnd;
        }
    }
}

// The ring as the pictures have always drawn it: the pixels of the outer
// ellipse outside the inner one, and for a 1-pixel ring also those with a
// 4-neighbour outside the outer ellipse.
Pixels ReferenceRing(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, std::int32_t width)
{
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    width = std::max(width, 1);
    Coverage outer, inner;
    AddEllipse(outer, l, t, r, b);
    // The inner ellipse is inset by width on all four sides of the normalised box.
    AddEllipse(inner, l + width, t + width, r - width, b - width);
    const Pixels po = PixelsOf(outer), pi = PixelsOf(inner);
    Pixels ring;
    for (const auto& [y, x] : po) {
        bool edge = !pi.count({y, x});
        if (!edge && width == 1)
            edge = !po.count({y, x - 1}) || !po.count({y, x + 1}) || !po.count({y - 1, x}) || !po.count({y + 1, x});
        if (edge)
            ring.insert({y, x});
    }
    return ring;
}

TEST(Coverage, RingsAndArcsFollowTheirPixelRules)
{
    std::mt19937 random(5);
    std::uniform_int_distribution<int> coord(-12, 12), width(1, 4);
    // A full turn, 2π, taken from acos(-1).
    const double pi2 = 2 * std::acos(-1.0);
    for (int round = 0; round < 1500; ++round) {
        const int l = coord(random), t = coord(random), r = coord(random), b = coord(random), w = width(random);
        const Pixels ring = ReferenceRing(l, t, r, b, w);
        Coverage outline;
        AddEllipseOutline(outline, l, t, r, b, w);
        ASSERT_EQ(PixelsOf(outline), ring) << l << " " << t << " " << r << " " << b << " width " << w;

        const int xs = coord(random), ys = coord(random), xe = coord(random), ye = coord(random);
        // The centre of the normalised box: l 4 and r -2 give (-2 + 4) / 2 = 1.
        const double cx = (std::min(l, r) + std::max(l, r)) / 2.0, cy = (std::min(t, b) + std::max(t, b)) / 2.0;
        const auto angle = [&](double x, double y) {
            // Screen y grows downward, so cy - y makes the angle run counter-clockwise as seen on
            // screen; the result is moved into [0, 2π).
            const double a = std::atan2(cy - y, x - cx);
            return a < 0 ? a + pi2 : a;
        };
        const double a0 = angle(xs, ys);
        // A sweep of 0 or less wraps by a full turn. Equal start and end rays therefore give the
        // whole ring: start π/2 and end π/2 gives a sweep of 2π, while start 3π/2 and end π/2
        // gives π.
        double sweep = angle(xe, ye) - a0;
        if (sweep <= 0)
            sweep += pi2;
        Pixels arc;
        for (const auto& [y, x] : ring) {
            // Each ring pixel is judged by its centre, half a pixel in from its top-left corner,
            // and kept when it lies within the sweep, with both ends included.
            double d = angle(x + 0.5, y + 0.5) - a0;
            if (d < 0)
                d += pi2;
            if (d <= sweep)
                arc.insert({y, x});
        }
        Coverage drawn;
        AddArc(drawn, l, t, r, b, xs, ys, xe, ye, w);
        ASSERT_EQ(PixelsOf(drawn), arc) << l << " " << t << " " << r << " " << b;
    }
}

} // namespace
