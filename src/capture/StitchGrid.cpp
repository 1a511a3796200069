/*
 * Turns the typed counts into a grid size, keeps the grid's points in one vector row by row, and
 * builds, picks and moves those points. It also writes a bar's chain links from clicks on the grid
 * and turns those links into the segments of the traced path. Build copies the four old corners
 * before Clear empties the points, so a rebuild without reset can span the new counts between
 * them. MovePoint uses the same spanning when a corner moves. TraceOverlap and PathSegments count
 * columns from the right and rows from the bottom, and they index the chain links modulo their
 * number, so a bar with fewer links than the grid has rows repeats.
 */
#include "capture/StitchGrid.h"

#include "document/Kiv.h"
#include "lapping/ChainLinks.h"
#include "platform/sys/Convert.h"

#include <algorithm>
#include <new>

// Both texts must parse before anything is clamped.
std::optional<GridCounts> ParseGridCounts(const std::string& wales, const std::string& courses,
                                          std::int32_t pictureWidth, std::int32_t pictureHeight)
{
    const auto w = platform::TryStrToInt(wales);
    const auto c = platform::TryStrToInt(courses);
    if (!w || !c)
        return std::nullopt;
    GridCounts counts{*w, *c};
    // A count below 2 on either side resets both counts: wales "1" with courses "50" gives 2 x 2,
    // not 2 x 50.
    if (counts.wales < 2 || counts.courses < 2)
        return GridCounts{2, 2};
    // Each count is capped by kMaxGridCount and by the picture's side, with the side taken as at
    // least 2. Wales "5000" on a picture 640 wide gives 640; on a picture 0 wide it gives 2.
    counts.wales = std::min({counts.wales, kMaxGridCount, std::max(pictureWidth, 2)});
    counts.courses = std::min({counts.courses, kMaxGridCount, std::max(pictureHeight, 2)});
    return counts;
}

GridPoint StitchGrid::At(std::int32_t column, std::int32_t row) const
{
    // The index wales * row + column is computed in 64 bits before the cast.
    return points_[static_cast<std::size_t>(std::int64_t{wales_} * row + column)];
}

void StitchGrid::Clear()
{
    points_.clear();
    // shrink_to_fit gives the memory back, and zero wales makes Exists false until Build sets new
    // counts.
    points_.shrink_to_fit();
    wales_ = courses_ = 0;
}

bool StitchGrid::Build(const GridCounts& counts, bool reset, std::int32_t width, std::int32_t height)
{
    // The corners are copied here because Clear, two steps on, empties points_.
    const bool had = Exists();
    GridPoint tl, tr, bl, br;
    if (had) {
        tl = At(0, 0);
        tr = At(wales_ - 1, 0);
        bl = At(0, courses_ - 1);
        br = At(wales_ - 1, courses_ - 1);
    }
    Clear();
    try {
        // The product is taken in 64 bits. On bad_alloc, Clear leaves wales and courses at 0, so
        // the window sees no grid at all.
        points_.resize(static_cast<std::size_t>(std::int64_t{counts.wales} * counts.courses));
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
    wales_ = counts.wales;
    courses_ = counts.courses;
    // Points are spread as (width - 2mx) * i / wales + mx, dividing by the count and not by count
    // - 1. For width 640 and 10 wales, mx is 20, column 0 lands at 20 and column 9 at 560, so the
    // last column stops short of the right margin. For width 30, mx is 7; a negative width gives a
    // margin of 0.
    if (reset || !had) {
        // A margin of 20 pixels, less on a picture too small for it.
        const std::int64_t mx = width >= 40 ? 20 : std::max(width, 0) / 4;
        const std::int64_t my = height >= 40 ? 20 : std::max(height, 0) / 4;
        for (std::int32_t j = 0; j < courses_; ++j)
            for (std::int32_t i = 0; i < wales_; ++i)
                points_[static_cast<std::size_t>(std::int64_t{wales_} * j + i)] = {
                    static_cast<std::int32_t>((width - 2 * mx) * i / wales_ + mx),
                    static_cast<std::int32_t>((height - 2 * my) * j / courses_ + my)};
    } else {
        // Without reset the old corners are kept even when the counts changed; only the inner
        // points are placed anew.
        SpanCorners(tl, tr, bl, br);
    }
    return true;
}

// For each column, this interpolates a point on the top edge and one on the bottom edge in
// integers, then fills the rows between them in doubles, truncating each result. Since lastColumn
// and lastRow are divisors, it needs at least two columns and two rows, as ParseGridCounts yields.
// Example: with corners (0,0), (100,0), (0,200), (100,200) and a 3 x 3 grid, column 1 gets topX 50
// and row 1 gets y (200 + 0) / 2 = 100.
void StitchGrid::SpanCorners(GridPoint topLeft, GridPoint topRight, GridPoint bottomLeft, GridPoint bottomRight)
{
    const std::int64_t lastColumn = wales_ - 1;
    const std::int64_t lastRow = courses_ - 1;
    for (std::int32_t i = 0; i < wales_; ++i) {
        const std::int64_t left = lastColumn - i;
        const std::int64_t topX = (topLeft.x * left + topRight.x * std::int64_t{i}) / lastColumn;
        const std::int64_t topY = (topLeft.y * left + topRight.y * std::int64_t{i}) / lastColumn;
        const std::int64_t bottomX = (bottomLeft.x * left + bottomRight.x * std::int64_t{i}) / lastColumn;
        const std::int64_t bottomY = (bottomLeft.y * left + bottomRight.y * std::int64_t{i}) / lastColumn;
        for (std::int32_t j = 0; j < courses_; ++j) {
            const double up = static_cast<double>(lastRow - j);
            const double down = static_cast<double>(j);
            points_[static_cast<std::size_t>(std::int64_t{wales_} * j + i)] = {
                static_cast<std::int32_t>((up * topX + down * bottomX) / lastRow),
                static_cast<std::int32_t>((up * topY + down * bottomY) / lastRow)};
        }
    }
}

GridPick StitchGrid::Nearest(std::int32_t x, std::int32_t y) const
{
    GridPick best;
    // bestDistance has no meaning until the first point sets it; the check best.column < 0 lets
    // that first point win.
    std::int64_t bestDistance = 0;
    for (std::int32_t i = 0; i < wales_; ++i)
        for (std::int32_t j = 0; j < courses_; ++j) {
            const GridPoint p = At(i, j);
            const std::int64_t dx = std::int64_t{p.x} - x, dy = std::int64_t{p.y} - y;
            const std::int64_t d = dx * dx + dy * dy;
            // The strict < keeps the earlier point of any tie. Columns are the outer loop, so the
            // lower column wins a tie.
            if (best.column < 0 || d < bestDistance) {
                best = {i, j};
                bestDistance = d;
            }
        }
    return best;
}

bool StitchGrid::IsCorner(const GridPick& pick) const
{
    return (pick.column == 0 || pick.column == wales_ - 1) && (pick.row == 0 || pick.row == courses_ - 1);
}

void StitchGrid::MovePoint(const GridPick& pick, std::int32_t x, std::int32_t y)
{
    // Picks outside the grid, including (-1, -1), change nothing.
    if (pick.column < 0 || pick.column >= wales_ || pick.row < 0 || pick.row >= courses_)
        return;
    points_[static_cast<std::size_t>(std::int64_t{wales_} * pick.row + pick.column)] = {x, y};
    // Moving a corner re-spans every point, so inner points placed by hand are replaced.
    if (IsCorner(pick))
        SpanCorners(At(0, 0), At(wales_ - 1, 0), At(0, courses_ - 1), At(wales_ - 1, courses_ - 1));
}

bool TraceOverlap(Kiv& bar, const StitchGrid& grid, const GridPick& pick)
{
    if (pick.column < 0 || !grid.Exists() || bar.ChainLinks.empty())
        return false;
    // m is the needle position of the picked column: with 10 wales, column 7 gives m = 2.
    const std::int32_t m = grid.Wales() - 1 - pick.column;
    const std::int64_t count = static_cast<std::int64_t>(bar.ChainLinks.size());
    // The bottom row is course 0. With 20 courses and 4 links, row 19 uses link 0 and row 0 uses
    // link 19 % 4 = 3.
    ChainLink& link = bar.ChainLinks[static_cast<std::size_t>((grid.Courses() - 1 - pick.row) % count)];
    // When b already equals m, the link becomes m to m + 1; otherwise it becomes m + 1 to m.
    // Repeated clicks on one point therefore alternate between (3, 2) and (2, 3) when m is 2.
    if (link.b == m) {
        link.a = m;
        link.b = m + 1;
    } else {
        link.a = m + 1;
        link.b = m;
    }
    // UpdateChainLinks runs over the whole bar after the one link has changed.
    UpdateChainLinks(bar);
    return true;
}

std::vector<PathSegment> PathSegments(const StitchGrid& grid, const std::vector<ChainLink>& links)
{
    std::vector<PathSegment> segments;
    if (links.empty() || !grid.Exists())
        return segments;
    const std::size_t n = links.size();
    const std::int32_t w = grid.Wales(), c = grid.Courses();
    // There is one segment per pair of neighbouring courses, so there are at most courses - 1
    // segments.
    for (std::int32_t i = 0; i + 1 < c; ++i) {
        const ChainLink& r = links[static_cast<std::size_t>(i) % n];
        // Only the lower needle of each link is followed, whichever of a or b holds it.
        const std::int32_t p = std::min(r.a, r.b);
        if (p < 0 || p >= w)
            continue;
        const ChainLink& s = links[static_cast<std::size_t>(i + 1) % n];
        const std::int32_t q = std::min(s.a, s.b);
        if (q < 0 || q >= w)
            continue;
        // With 10 wales and 5 courses, links (1, 2) then (3, 2) give, for i = 0, a segment from
        // column 8 of row 4 to column 7 of row 3.
        segments.push_back({grid.At(w - 1 - p, c - 1 - i), grid.At(w - 1 - q, c - 2 - i)});
    }
    return segments;
}
