#pragma once
// A region of pixels: the selection region of a picture and the value that
// takes the place of a GDI region handle. It is held as sorted, disjoint spans
// per row, which keeps set operations exact and row fills cheap.
//
// Whoever receives a Region by unique_ptr owns it, as the caller owned the
// handle that a region query returned.

#include "pictures/GdiTypes.h"

#include <cstdint>
#include <functional>
#include <vector>

// How a new region is combined with a picture's existing one.
enum class RegionCombine : int {
    And = 0,            // existing AND new
    Set = 1,            // new replaces existing
    AndNotPicture = 2,  // new AND NOT existing
    AndNotRegion = 3,   // existing AND NOT new
    Or = 4,
    Xor = 5,
    SetNot = 6,         // the picture minus new
};

// Seven integers that map picture coordinates to device coordinates:
// x' = x * xScaleNum / xScaleDen + xOffset, the same for y. The view
// perspective is kept for callers that pass it; every picture is top-left.
struct RegionTransform {
    std::int32_t viewPerspective = 1;
    std::int32_t xScaleNum = 1;
    std::int32_t xScaleDen = 1;
    std::int32_t yScaleNum = 1;
    std::int32_t yScaleDen = 1;
    std::int32_t xOffset = 0;
    std::int32_t yOffset = 0;

    static RegionTransform identity() { return {}; }
    bool isIdentity() const;
    bool isValid() const { return xScaleNum > 0 && xScaleDen > 0 && yScaleNum > 0 && yScaleDen > 0; }
};

class Region {
public:
    struct Span {
        std::int32_t left;   // inclusive
        std::int32_t right;  // exclusive
        bool operator==(const Span&) const = default;
    };
    enum class Op { And, Or, Xor, Diff };

    Region() = default;
    static Region fromRect(const TRect& rect);

    bool isEmpty() const { return rows_.empty(); }
    TRect bounds() const;
    bool contains(std::int32_t x, std::int32_t y) const;
    // The spans of row y (empty when the row holds none).
    const std::vector<Span>& spans(std::int32_t y) const;
    std::int32_t top() const { return top_; }
    std::int32_t bottom() const { return top_ + static_cast<std::int32_t>(rows_.size()); }
    // Calls fn(y, left, right) for every span, rows from the top.
    void forEachSpan(const std::function<void(std::int32_t, std::int32_t, std::int32_t)>& fn) const;

    static Region combine(const Region& a, const Region& b, Op op);
    // Picture coordinates to device coordinates, and back.
    Region transformed(const RegionTransform& t) const;
    Region untransformed(const RegionTransform& t) const;
    Region offset(std::int32_t dx, std::int32_t dy) const;
    // The border of the region: its pixels for which the pixel `width` to the
    // left or to the right, or `height` above or below, lies outside it. A
    // rectangle's border is `width` pixels wide at the sides and `height`
    // high at the top and bottom.
    Region frame(std::int32_t width, std::int32_t height) const;

    // Adds a span to row y, merging with what is there.
    void addSpan(std::int32_t y, std::int32_t left, std::int32_t right);

    bool operator==(const Region& other) const;

private:
    Region scaled(std::int32_t xNum, std::int32_t xDen, std::int32_t xOff,
                  std::int32_t yNum, std::int32_t yDen, std::int32_t yOff, bool inverse) const;
    void trim();

    std::int32_t top_ = 0;
    std::vector<std::vector<Span>> rows_;
};
