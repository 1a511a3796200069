#pragma once
// A quadrilateral of integer pixel corners that answers, fast, whether a pixel
// lies inside it or on its outline. The renderers cover a repeat tile quad by
// quad, one quad per stitch cell, and ask about every pixel of a quad's box;
// so the quad is rasterised once into a 1-bit mask over its bounding box.
// When no mask memory can be had, the vertex answers by exact geometry for
// the rest of its life.

#include "pictures/VBitmap.h"

#include <array>
#include <cstdint>
#include <memory>

struct QuadPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool operator==(const QuadPoint&) const = default;
};

class TPlaneVertex {
public:
    TPlaneVertex();
    TPlaneVertex(const TPlaneVertex&) = delete;
    TPlaneVertex& operator=(const TPlaneVertex&) = delete;

    // Stores the corners in outline order, sets the box and rasterises the
    // mask at the box size (again at each call).
    void SetQuad(QuadPoint c0, QuadPoint c1, QuadPoint c2, QuadPoint c3);
    // Inside the quad or on its outline.
    bool ContainsPoint(std::int32_t x, std::int32_t y) const;

    // Frees the mask; the vertex answers by geometry from then on.
    void FreeMask();
    bool HasMask() const { return Mask != nullptr; }

    std::array<QuadPoint, 4> Corners{};
    std::unique_ptr<TVBitmap> Mask;
    std::int32_t MinX = 0;
    std::int32_t MinY = 0;
    std::int32_t MaxX = 0; // inclusive
    std::int32_t MaxY = 0;

private:
    bool Rasterise();
    void SetBit(std::int64_t column, std::int64_t row);
    bool GetBit(std::int64_t column, std::int64_t row) const;
    void FillRow(std::int64_t row, std::int64_t from, std::int64_t to);
    bool OnOutline(std::int32_t x, std::int32_t y) const;
};

// Adds to sum the signed angle under which corners a and b of the vertex are
// seen from (x, y): positive when b lies counter-clockwise of a.
void AddWindingAngle(const TPlaneVertex& vertex, int a, int b, std::int32_t x, std::int32_t y, double& sum);
