/*
 * Tests whether a pixel lies in an integer quadrilateral, mainly by a 1-bit mask over the quad's
 * bounding box. SetQuad stores the corners and the box, then rasterises. Rasterise first draws
 * each edge's outline bits, then joins the bits of each interior row into spans, and last fills
 * the horizontal edges. ContainsPoint reads the bit at the point's offset from MinX and MinY. If
 * the mask cannot be made, it is freed and never made again, because SetQuad only rasterises while
 * Mask exists. Containment then falls back to an exact outline test and a winding-angle sum.
 */
#include "simulation/PlaneVertex.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace {

// A corner in box-relative coordinates.
struct BoxPoint {
    std::int64_t x, y;
};

} // namespace

TPlaneVertex::TPlaneVertex() : Mask(std::make_unique<TVBitmap>()) {}

void TPlaneVertex::FreeMask()
{
    Mask.reset();
}

void TPlaneVertex::SetQuad(QuadPoint c0, QuadPoint c1, QuadPoint c2, QuadPoint c3)
{
    Corners = {c0, c1, c2, c3};
    MinX = std::min({c0.X, c1.X, c2.X, c3.X});
    MaxX = std::max({c0.X, c1.X, c2.X, c3.X});
    MinY = std::min({c0.Y, c1.Y, c2.Y, c3.Y});
    MaxY = std::max({c0.Y, c1.Y, c2.Y, c3.Y});
    // A failed Create or Lock drops the mask for good, and every later call answers by geometry.
    if (Mask && !Rasterise())
        FreeMask();
}

void TPlaneVertex::SetBit(std::int64_t column, std::int64_t row)
{
    if (column < 0 || row < 0 || column >= Mask->Width || row >= Mask->Height)
        return;
    // Bits run from the high bit down: column 10 is byte 1 under mask 0x80 >> 2 = 0x20. Columns or
    // rows outside the mask were dropped above, so callers may pass unchecked values.
    Mask->ScanLine(static_cast<std::int32_t>(row))[column / 8] |= static_cast<std::uint8_t>(0x80u >> (column % 8));
}

bool TPlaneVertex::GetBit(std::int64_t column, std::int64_t row) const
{
    if (column < 0 || row < 0 || column >= Mask->Width || row >= Mask->Height)
        return false;
    return (Mask->ScanLine(static_cast<std::int32_t>(row))[column / 8] & (0x80u >> (column % 8))) != 0;
}

void TPlaneVertex::FillRow(std::int64_t row, std::int64_t from, std::int64_t to)
{
    for (std::int64_t column = from; column <= to; ++column)
        SetBit(column, row);
}

bool TPlaneVertex::Rasterise()
{
    // The box is inclusive, so MinX 3 and MaxX 7 give 5 columns. The width is computed in 64 bits
    // so that MaxX - MinX cannot overflow.
    const std::int64_t width = std::int64_t(MaxX) - MinX + 1;
    const std::int64_t height = std::int64_t(MaxY) - MinY + 1;
    if (width > INT32_MAX || height > INT32_MAX
        || !Mask->Create(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), 1) || !Mask->Lock())
        return false;

    std::array<BoxPoint, 4> c{};
    for (std::size_t k = 0; k < 4; ++k)
        c[k] = {std::int64_t(Corners[k].X) - MinX, std::int64_t(Corners[k].Y) - MinY};

    // The outline: every edge sets at most one bit per row, a horizontal edge
    // only its two end points.
    for (std::size_t k = 0; k < 4; ++k) {
        const BoxPoint a = c[k];
        const BoxPoint b = c[(k + 1) % 4];
        const std::int64_t top = std::min(a.y, b.y);
        const std::int64_t bottom = std::max(a.y, b.y);
        if (a.x != b.x && a.y != b.y) {
            // Gives one bit per row at the edge's column, rounded half up. Box coordinates are
            // never negative, so truncating after adding 0.5 rounds. For a = (0,0) and b = (4,2),
            // the slope is 0.5, and row 1 gives 1/0.5 + 0.5 = 2.5, which becomes column 2.
            const double slope = double(b.y - a.y) / double(b.x - a.x);
            for (std::int64_t y = top; y <= bottom; ++y)
                SetBit(static_cast<std::int64_t>(double(y - a.y) / slope + double(a.x) + 0.5), y);
        } else if (a.y == b.y && a.x != b.x) {
            // A horizontal edge sets only its ends here. This keeps a run of bits out of the span
            // search; its inside is filled at the end.
            SetBit(a.x, a.y);
            SetBit(b.x, b.y);
        } else {
            // A vertical edge, or an edge that collapses to one point, sets its column on every
            // row it spans.
            for (std::int64_t y = top; y <= bottom; ++y)
                SetBit(a.x, y);
        }
    }

    // Interior rows: join the outline bits into spans. The first and last
    // rows keep only their outline bits (and the horizontal edges below).
    for (std::int64_t row = 1; row < height - 1; ++row) {
        // Up to five set bits are listed per row. A row with one bit, or with five or more,
        // matches no case below and keeps only its outline bits.
        std::array<std::int64_t, 5> list{};
        int n = 0;
        const std::uint8_t* line = Mask->ScanLine(static_cast<std::int32_t>(row));
        for (std::int64_t byte = 0; byte < (width + 7) / 8 && n < 5; ++byte) {
            if (line[byte] == 0)
                continue;
            for (std::int64_t column = byte * 8; column < std::min(width, byte * 8 + 8) && n < 5; ++column)
                if (line[byte] & (0x80u >> (column % 8)))
                    list[static_cast<std::size_t>(n++)] = column;
        }
        int d = -1; // the last listed bit that lies on a corner
        for (int i = 0; i < n && n <= 4; ++i)
            for (const BoxPoint& corner : c)
                if (corner.x == list[static_cast<std::size_t>(i)] && corner.y == row)
                    d = i;
        if (n == 2) {
            // Two crossings bound one span: bits at 2 and 9 fill columns 2 to 9.
            FillRow(row, list[0], list[1]);
        } else if (n == 4) {
            FillRow(row, list[0], list[1]);
            FillRow(row, list[2], list[3]);
        } else if (n == 3) {
            if (d == 0)
                FillRow(row, list[1], list[2]);
            else if (d == 2)
                FillRow(row, list[0], list[1]);
            else
                FillRow(row, list[0], list[2]);
        }
    }

    for (std::size_t k = 0; k < 4; ++k) {
        const BoxPoint a = c[k];
        const BoxPoint b = c[(k + 1) % 4];
        // The ends are left out because the outline pass already set them.
        if (a.y == b.y && a.x != b.x)
            FillRow(a.y, std::min(a.x, b.x) + 1, std::max(a.x, b.x) - 1);
    }
    return true;
}

bool TPlaneVertex::OnOutline(std::int32_t x, std::int32_t y) const
{
    // Edge p to c holds the point when the point lies inside the edge's span on both axes and the
    // cross product is zero. For p = (0,0), c = (4,2) and point (2,1), both sides equal 4. The
    // 64-bit products avoid overflow.
    for (std::size_t i = 0; i < 4; ++i) {
        const QuadPoint& c = Corners[i];
        const QuadPoint& p = Corners[(i + 3) % 4];
        const std::int64_t spanX = std::abs(std::int64_t(c.X) - p.X);
        const std::int64_t spanY = std::abs(std::int64_t(c.Y) - p.Y);
        if (std::abs(std::int64_t(x) - c.X) <= spanX && std::abs(std::int64_t(x) - p.X) <= spanX
            && std::abs(std::int64_t(y) - c.Y) <= spanY && std::abs(std::int64_t(y) - p.Y) <= spanY
            && (std::int64_t(y) - c.Y) * (std::int64_t(p.X) - c.X)
                   == (std::int64_t(x) - c.X) * (std::int64_t(p.Y) - c.Y))
            return true;
    }
    return false;
}

bool TPlaneVertex::ContainsPoint(std::int32_t x, std::int32_t y) const
{
    if (Mask)
        return GetBit(std::int64_t(x) - MinX, std::int64_t(y) - MinY);
    if (OnOutline(x, y))
        return true;
    // Corners are visited in the order 0, 3, 2, 1. Taking the absolute value makes the direction
    // irrelevant: an inside point sums to ±2π and an outside one to about 0. Outline points are
    // answered earlier because the angles there become ambiguous.
    double sum = 0.0;
    AddWindingAngle(*this, 0, 3, x, y, sum);
    AddWindingAngle(*this, 3, 2, x, y, sum);
    AddWindingAngle(*this, 2, 1, x, y, sum);
    AddWindingAngle(*this, 1, 0, x, y, sum);
    return std::abs(std::abs(sum) - 2.0 * std::numbers::pi) < 1e-10;
}

void AddWindingAngle(const TPlaneVertex& vertex, int a, int b, std::int32_t x, std::int32_t y, double& sum)
{
    const QuadPoint& ca = vertex.Corners[static_cast<std::size_t>(a)];
    const QuadPoint& cb = vertex.Corners[static_cast<std::size_t>(b)];
    const double rx = double(ca.X) - x;
    const double ry = double(ca.Y) - y;
    const double sx = double(cb.X) - x;
    const double sy = double(cb.Y) - y;
    const double lengths = std::sqrt(rx * rx + ry * ry) * std::sqrt(sx * sx + sy * sy);
    if (lengths <= 0.0)
        return; // the point is a corner, which the outline test answers first
    // Rounding can push the cosine of a straight angle just past -1.
    const double angle = std::acos(std::clamp((rx * sx + ry * sy) / lengths, -1.0, 1.0));
    // A zero cross product, at an angle of 0 or π, counts as negative.
    sum += rx * sy - sx * ry > 0 ? angle : -angle;
}
