#pragma once
// The pixels one drawing call covers, as spans per row, and the pure
// rasterising functions that fill it: lines without their end pixel, discs for
// wide pens, ellipses, arcs and polygons. Every pixel of a call is covered once,
// so mixing modes such as XOR apply once per pixel.

#include "pictures/GdiTypes.h"

#include <cstdint>
#include <functional>
#include <vector>

class Coverage {
public:
    void addSpan(std::int32_t y, std::int32_t left, std::int32_t right);
    void addPixel(std::int32_t x, std::int32_t y) { addSpan(y, x, x + 1); }
    bool isEmpty() const { return spans_.empty(); }
    // Calls fn(y, left, right) for disjoint spans, rows from the top.
    void forEachSpan(const std::function<void(std::int32_t, std::int32_t, std::int32_t)>& fn) const;
    bool contains(std::int32_t x, std::int32_t y) const;
    // Removes the pixels that other covers.
    void subtract(const Coverage& other);

private:
    struct Span {
        std::int32_t y, left, right;
    };
    // Sorts by row and left edge and merges spans that overlap or touch.
    void normalise() const;
    mutable std::vector<Span> spans_;
    mutable bool normal_ = true;
};

// The pixels of a line from (x0, y0) towards (x1, y1), the end pixel left out
// unless includeEnd.
std::vector<TPoint> LinePixels(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, bool includeEnd);
// Calls fn(x, y) for those pixels of LinePixels that lie in clip, in the same
// order, without stepping through the others: a long line across a small
// picture costs what the picture holds of it.
void ForLinePixelsIn(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, bool includeEnd,
                     const TRect& clip, const std::function<void(std::int32_t, std::int32_t)>& fn);
// A filled disc of the given diameter centred on pixel (x, y).
void AddDisc(Coverage& coverage, std::int32_t x, std::int32_t y, std::int32_t diameter);
// The inside of the ellipse in the box (right and bottom exclusive).
void AddEllipse(Coverage& coverage, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
// The outline ring of that ellipse, `width` pixels thick.
void AddEllipseOutline(Coverage& coverage, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                       std::int32_t width);
// The part of the outline ring that lies counter-clockwise (as seen on screen)
// from the ray through the start point to the ray through the end point.
void AddArc(Coverage& coverage, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
            std::int32_t xStart, std::int32_t yStart, std::int32_t xEnd, std::int32_t yEnd, std::int32_t width);
// The inside of a polygon by the alternate (even-odd) rule, sampled at pixel
// centres, so right and bottom edges are left out.
void AddPolygon(Coverage& coverage, const std::vector<TPoint>& points);
