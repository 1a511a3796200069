#pragma once
// The stitch grid of the capture window: wales x courses points laid over a
// fabric picture, moved onto the stitches by hand, and the tracing of a
// bar's lapping by clicks on its points.
//
// Column i stands for needle position wales - 1 - i (the rightmost column is
// position 0); row j for course courses - 1 - j (the bottom row is course 0).

#include "document/ChainLink.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Kiv;

struct GridPoint {
    std::int32_t x = 0, y = 0;
    bool operator==(const GridPoint&) const = default;
};

struct GridPick {
    std::int32_t column = -1, row = -1;
    bool operator==(const GridPick&) const = default;
};

// The counts typed for a grid, as the grid will be built: each at least 2 and
// at most 1,000 and the picture's size that way (never below 2).
struct GridCounts {
    std::int32_t wales = 0, courses = 0;
    bool operator==(const GridCounts&) const = default;
};
inline constexpr std::int32_t kMaxGridCount = 1000;
// Nothing when either text is not a whole number.
std::optional<GridCounts> ParseGridCounts(const std::string& wales, const std::string& courses,
                                          std::int32_t pictureWidth, std::int32_t pictureHeight);

class StitchGrid {
public:
    bool Exists() const { return wales_ > 0; }
    std::int32_t Wales() const { return wales_; }
    std::int32_t Courses() const { return courses_; }
    const std::vector<GridPoint>& Points() const { return points_; }
    GridPoint At(std::int32_t column, std::int32_t row) const;

    void Clear();
    // Builds a grid of the counts: spread evenly over an area of width x
    // height (the smaller of the view and the picture) with the reset flag or
    // when there was none, otherwise spanned between the old grid's corners.
    // False, with no grid, when its memory cannot be had.
    bool Build(const GridCounts& counts, bool reset, std::int32_t width, std::int32_t height);
    // The point nearest to (x, y): columns outside, rows inside, the first of
    // equally near ones; (-1, -1) without a grid.
    GridPick Nearest(std::int32_t x, std::int32_t y) const;
    bool IsCorner(const GridPick& pick) const;
    // Moves a picked point; a corner re-spans the whole grid between the
    // corners.
    void MovePoint(const GridPick& pick, std::int32_t x, std::int32_t y);

private:
    void SpanCorners(GridPoint topLeft, GridPoint topRight, GridPoint bottomLeft, GridPoint bottomRight);
    std::int32_t wales_ = 0, courses_ = 0;
    std::vector<GridPoint> points_; // row by row: column i of row j at wales * j + i
};

// A click on a grid point in path mode: writes the overlap of that point's
// course into the bar's chain links (a click on the same point again reverses
// it) and recomputes the third values. False, with nothing written, when the
// pick found no point or the bar has no chain links.
bool TraceOverlap(Kiv& bar, const StitchGrid& grid, const GridPick& pick);

struct PathSegment {
    GridPoint from, to;
    bool operator==(const PathSegment&) const = default;
};
// The traced path: course by course from the bottom row upward, the lower
// needle of each overlap joined to the next course's; courses whose position
// lies off the grid are skipped, and a bar shorter than the grid repeats.
std::vector<PathSegment> PathSegments(const StitchGrid& grid, const std::vector<ChainLink>& links);
