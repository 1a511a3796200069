#pragma once
// What every per-cell work record of the renderers shares: whether the grid
// cell holds a stitch, the four corners of the cell's quad in tile pixels and
// the lines of its edges, from which a pixel's position inside the quad is
// measured.
//
// Corner 0 is the cell's own point, corner 1 that of the next wale, corner 2
// of the next wale and course, corner 3 of the next course. Edge 0 runs from
// corner 0 to 1 (the cell's course side), edge 1 from corner 2 to 3 (the next
// course's side), edge 2 from corner 3 to 0 (the cell's wale side) and edge 3
// from corner 1 to 2 (the next wale's side).

#include "simulation/PlaneVertex.h"

#include <array>
#include <cstdint>

struct QuadCell {
    std::uint8_t IsStitch = 0;
    std::array<QuadPoint, 4> Corners{};
    double WaleSpacing = 0;
    double CourseSpacing = 0;
    // Edge k is the line EdgeA x + EdgeB y + EdgeC = 0.
    std::array<double, 4> EdgeLength{};
    std::array<double, 4> EdgeA{};
    std::array<double, 4> EdgeB{};
    std::array<double, 4> EdgeC{};

    void SetEdge(int k, QuadPoint from, QuadPoint to);
    void SetEdges();
    // A quad with an edge of length 0 covers no pixel of its own.
    bool HasEdges() const;
    // The pixel's position in the quad in whole pixels: u from 0 at the wale
    // side to the wale spacing at the next wale's side, v likewise between
    // the course sides; (0, 0) when the distances to two opposite sides add
    // up to 0.
    void LocalPosition(std::int32_t x, std::int32_t y, double& u, double& v) const;
    // The same as fractions of the spacings (0 for a spacing of 0).
    void LocalFraction(std::int32_t x, std::int32_t y, double& s, double& t) const;
};
