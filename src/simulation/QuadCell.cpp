/*
 * Holds a quad's four edges as line equations. Edges 0 and 1 face each other, as do edges 2 and 3.
 * A pixel's place in the cell comes from its distances to each pair of opposite edges.
 */
#include "simulation/QuadCell.h"

#include <cmath>

void QuadCell::SetEdge(int k, QuadPoint from, QuadPoint to)
{
    const auto e = static_cast<std::size_t>(k);
    const double x1 = from.X, y1 = from.Y, x2 = to.X, y2 = to.Y;
    // A x + B y + C is zero at both from and to. Its size divided by EdgeLength is the distance
    // from the line.
    EdgeA[e] = y1 - y2;
    EdgeB[e] = x2 - x1;
    EdgeC[e] = x1 * y2 - x2 * y1;
    EdgeLength[e] = std::sqrt(EdgeA[e] * EdgeA[e] + EdgeB[e] * EdgeB[e]);
}

void QuadCell::SetEdges()
{
    SetEdge(0, Corners[0], Corners[1]);
    SetEdge(1, Corners[2], Corners[3]);
    SetEdge(2, Corners[3], Corners[0]);
    SetEdge(3, Corners[1], Corners[2]);
}

bool QuadCell::HasEdges() const
{
    for (const double length : EdgeLength)
        if (!(length > 0))
            return false;
    return true;
}

void QuadCell::LocalPosition(std::int32_t x, std::int32_t y, double& u, double& v) const
{
    std::array<double, 4> d{};
    for (std::size_t k = 0; k < 4; ++k)
        d[k] = EdgeLength[k] > 0 ? std::abs(EdgeA[k] * x + EdgeB[k] * y + EdgeC[k]) / EdgeLength[k] : 0.0;
    if (d[2] + d[3] != 0 && d[0] + d[1] != 0) {
        // For d2 = 3, d3 = 1 and WaleSpacing 8, u = trunc(6) = 6. A point on both edges of a pair,
        // as in a collapsed quad, gives 0 for both u and v.
        u = std::trunc(d[2] * WaleSpacing / (d[2] + d[3]));
        v = std::trunc(d[0] * CourseSpacing / (d[0] + d[1]));
    } else {
        u = 0;
        v = 0;
    }
}

void QuadCell::LocalFraction(std::int32_t x, std::int32_t y, double& s, double& t) const
{
    double u = 0, v = 0;
    LocalPosition(x, y, u, v);
    s = WaleSpacing > 0 ? u / WaleSpacing : 0.0;
    t = CourseSpacing > 0 ? v / CourseSpacing : 0.0;
}
