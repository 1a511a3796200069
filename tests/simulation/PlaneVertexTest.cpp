#include "simulation/PlaneVertex.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct Quad {
    QuadPoint c0, c1, c2, c3;
};

// The pixels of the box (widened by one all round) that the vertex contains.
std::vector<QuadPoint> Contained(const TPlaneVertex& v)
{
    std::vector<QuadPoint> inside;
    for (std::int32_t y = v.MinY - 1; y <= v.MaxY + 1; ++y)
        for (std::int32_t x = v.MinX - 1; x <= v.MaxX + 1; ++x)
            if (v.ContainsPoint(x, y))
                inside.push_back({x, y});
    return inside;
}

std::vector<QuadPoint> Box(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    std::vector<QuadPoint> box;
    for (std::int32_t y = y0; y <= y1; ++y)
        for (std::int32_t x = x0; x <= x1; ++x)
            box.push_back({x, y});
    return box;
}

// Both ways of answering, the mask and the geometry, agree on the square,
// outline rows included (the horizontal edges are filled last), and on a
// quad whose corners coincide.
TEST(PlaneVertexTest, SquareAndSinglePointByMaskAndByGeometry)
{
    struct Case {
        const char* name;
        Quad quad;
        std::vector<QuadPoint> inside;
    };
    const Case cases[] = {
        {"square", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, Box(0, 0, 4, 4)},
        {"square the other way round", {{0, 4}, {4, 4}, {4, 0}, {0, 0}}, Box(0, 0, 4, 4)},
        {"shifted rectangle", {{-3, 7}, {2, 7}, {2, 9}, {-3, 9}}, Box(-3, 7, 2, 9)},
        {"one point", {{5, -2}, {5, -2}, {5, -2}, {5, -2}}, {{5, -2}}},
    };
    for (const Case& t : cases)
        for (const bool mask : {true, false}) {
            SCOPED_TRACE(testing::Message() << t.name << (mask ? " by mask" : " by geometry"));
            TPlaneVertex v;
            if (!mask)
                v.FreeMask();
            v.SetQuad(t.quad.c0, t.quad.c1, t.quad.c2, t.quad.c3);
            EXPECT_EQ(v.HasMask(), mask);
            EXPECT_EQ(Contained(v), t.inside);
        }
}

TEST(PlaneVertexTest, OnePointQuadHasAOneByOneMask)
{
    TPlaneVertex v;
    v.SetQuad({5, -2}, {5, -2}, {5, -2}, {5, -2});
    ASSERT_TRUE(v.HasMask());
    EXPECT_EQ(v.Mask->Width, 1);
    EXPECT_EQ(v.Mask->Height, 1);
}

// A slanted quad: the mask follows the rounded outline, so it may differ from
// the geometry only next to the outline; well inside and well outside both
// agree, and a point exactly on a slanted edge is inside by geometry.
TEST(PlaneVertexTest, SlantedQuadMaskAgreesWithGeometryAwayFromTheOutline)
{
    const Quad q{{0, 0}, {10, 3}, {12, 14}, {1, 9}};
    TPlaneVertex masked, exact;
    exact.FreeMask();
    masked.SetQuad(q.c0, q.c1, q.c2, q.c3);
    exact.SetQuad(q.c0, q.c1, q.c2, q.c3);
    ASSERT_TRUE(masked.HasMask());
    const std::vector<QuadPoint> surely_inside = {{5, 5}, {8, 6}, {6, 9}, {10, 11}, {3, 6}};
    const std::vector<QuadPoint> surely_outside = {{0, 8}, {11, 1}, {12, 3}, {-1, 0}, {13, 14}, {3, 13}};
    for (const QuadPoint& p : surely_inside) {
        EXPECT_TRUE(masked.ContainsPoint(p.X, p.Y)) << p.X << "," << p.Y;
        EXPECT_TRUE(exact.ContainsPoint(p.X, p.Y)) << p.X << "," << p.Y;
    }
    for (const QuadPoint& p : surely_outside) {
        EXPECT_FALSE(masked.ContainsPoint(p.X, p.Y)) << p.X << "," << p.Y;
        EXPECT_FALSE(exact.ContainsPoint(p.X, p.Y)) << p.X << "," << p.Y;
    }
    // (0, 0) to (10, 3) passes through no other whole point, (10, 3) to
    // (12, 14) neither; (12, 14) to (1, 9) neither; (1, 9) to (0, 0) neither.
    // A diamond's edges do: (0, 5) to (5, 0) passes (2, 3).
    TPlaneVertex diamond;
    diamond.FreeMask();
    diamond.SetQuad({0, 5}, {5, 0}, {10, 5}, {5, 10});
    EXPECT_TRUE(diamond.ContainsPoint(2, 3));
    EXPECT_TRUE(diamond.ContainsPoint(7, 8));
    EXPECT_FALSE(diamond.ContainsPoint(1, 3));
}

// Every row of a convex quad's mask is one unbroken span.
TEST(PlaneVertexTest, MaskRowsOfAConvexQuadAreUnbroken)
{
    const Quad quads[] = {
        {{0, 0}, {10, 3}, {12, 14}, {1, 9}},
        {{0, 5}, {5, 0}, {10, 5}, {5, 10}},
        {{3, 0}, {20, 2}, {18, 6}, {0, 4}},
    };
    for (const Quad& q : quads) {
        TPlaneVertex v;
        v.SetQuad(q.c0, q.c1, q.c2, q.c3);
        for (std::int32_t y = v.MinY; y <= v.MaxY; ++y) {
            int runs = 0;
            bool before = false;
            for (std::int32_t x = v.MinX; x <= v.MaxX; ++x) {
                const bool in = v.ContainsPoint(x, y);
                runs += in && !before ? 1 : 0;
                before = in;
            }
            EXPECT_EQ(runs, 1) << "row " << y;
        }
    }
}

TEST(PlaneVertexTest, WindingAnglesSumToAFullTurnInsideAndToNothingOutside)
{
    TPlaneVertex v;
    v.FreeMask();
    v.SetQuad({0, 0}, {4, 0}, {4, 4}, {0, 4});
    const auto sum = [&](std::int32_t x, std::int32_t y) {
        double s = 0;
        AddWindingAngle(v, 0, 3, x, y, s);
        AddWindingAngle(v, 3, 2, x, y, s);
        AddWindingAngle(v, 2, 1, x, y, s);
        AddWindingAngle(v, 1, 0, x, y, s);
        return s;
    };
    EXPECT_NEAR(sum(2, 2), -2 * std::numbers::pi, 1e-12);
    EXPECT_NEAR(sum(9, 2), 0.0, 1e-12);
    EXPECT_FALSE(v.ContainsPoint(9, 2));
    EXPECT_FALSE(v.ContainsPoint(-1, -1));
    v.SetQuad({0, 4}, {4, 4}, {4, 0}, {0, 0}); // the other way round
    EXPECT_NEAR(sum(2, 2), 2 * std::numbers::pi, 1e-12);
    EXPECT_TRUE(v.ContainsPoint(2, 2));
}

// Corners far apart (a corrupt corner set) cannot have a mask over their
// box: the vertex answers by geometry instead of asking for the memory.
TEST(PlaneVertexTest, BoxBeyondThe32BitRangeFallsBackToGeometry)
{
    TPlaneVertex v;
    v.SetQuad({INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MAX});
    EXPECT_FALSE(v.HasMask());
    EXPECT_TRUE(v.ContainsPoint(0, 0));
    EXPECT_TRUE(v.ContainsPoint(INT32_MAX, 5));
    // A vertex without a mask stays without one.
    v.SetQuad({0, 0}, {4, 0}, {4, 4}, {0, 4});
    EXPECT_FALSE(v.HasMask());
    EXPECT_TRUE(v.ContainsPoint(4, 4));
    EXPECT_FALSE(v.ContainsPoint(5, 4));
}

} // namespace
