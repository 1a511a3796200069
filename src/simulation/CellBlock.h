#pragma once
// The per-cell work records of one renderer pass over a stitch grid: one
// record per grid cell, course by course, in ordinary heap memory taken for
// the pass and freed at its end. `Cell` derives from QuadCell.
//
// The block builds the cells' quads and walks their pixels. A pass first
// marks its stitch cells (MarkStitch) and fills its own fields; CompleteQuads
// then gives every other cell a corner 0 from the stitches of its wale and
// course, and every cell its other corners (its neighbours' corner 0, pushed
// one tile across at the last wale and one tile up at the last course, so the
// quads at the repeat edge reach over it), the spacings and the edge lines.

#include "common/Helpers.h"
#include "common/ProgressReport.h"
#include "simulation/QuadCell.h"
#include "simulation/RenderResult.h"
#include "simulation/TileEffect.h"
#include "simulation/Tricot.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>

template <class Cell>
class CellBlock {
public:
    // Zeroed records for every cell of a wales x courses grid; false when the
    // memory cannot be had.
    bool Take(std::int32_t wales, std::int32_t courses)
    {
        cells_.reset();
        wales_ = courses_ = 0;
        if (wales < 1 || courses < 1)
            return false;
        cells_.reset(new (std::nothrow) Cell[static_cast<std::size_t>(wales) * static_cast<std::size_t>(courses)]());
        if (!cells_)
            return false;
        wales_ = wales;
        courses_ = courses;
        return true;
    }

    std::int32_t Wales() const { return wales_; }
    std::int32_t Courses() const { return courses_; }
    // Any indices, wrapped into the grid.
    Cell& At(std::int64_t wale, std::int64_t course) { return cells_[Index(wale, course)]; }
    const Cell& At(std::int64_t wale, std::int64_t course) const { return cells_[Index(wale, course)]; }

    // A stitch cell: corner 0 is the stitch point, cut to whole pixels.
    void MarkStitch(std::int32_t wale, std::int32_t course, const Tricot& grid)
    {
        Cell& cell = At(wale, course);
        const Octopus& octopus = grid.GetCell(wale, course);
        cell.IsStitch = 1;
        cell.Corners[0] = {TruncToInt(grid.CellX(octopus, wale, course)),
                           TruncToInt(grid.CellY(octopus, wale, course))};
    }

    // Marks every stitch of the grid, wales outer and courses inner, and lets
    // fill(cell, octopus, course) set the pass's own fields.
    template <class Fill>
    void MarkStitches(const Tricot& grid, Fill&& fill)
    {
        for (std::int32_t i = 0; i < wales_; ++i)
            for (std::int32_t j = 0; j < courses_; ++j) {
                const Octopus& octopus = grid.GetCell(i, j);
                if (octopus.Stitch != 1)
                    continue;
                MarkStitch(i, j, grid);
                fill(At(i, j), octopus, j);
            }
    }

    void CompleteQuads(const Tricot& grid, std::int32_t tileWidth, std::int32_t tileHeight)
    {
        for (std::int32_t i = 0; i < wales_; ++i)
            for (std::int32_t j = 0; j < courses_; ++j)
                if (!At(i, j).IsStitch)
                    At(i, j).Corners[0] = {TruncToInt(i * grid.WaleSpacing()), TruncToInt(j * grid.CourseSpacing())};
        // A cell without a stitch takes its x from the first stitch up its
        // wale and its y from the first stitch to the right along its course.
        for (std::int32_t i = 0; i < wales_; ++i)
            TakeFromNextStitch(courses_, [&](std::int64_t k) -> Cell& { return At(i, k); }, &QuadPoint::X);
        for (std::int32_t j = 0; j < courses_; ++j)
            TakeFromNextStitch(wales_, [&](std::int64_t k) -> Cell& { return At(k, j); }, &QuadPoint::Y);
        for (std::int32_t i = 0; i < wales_; ++i)
            for (std::int32_t j = 0; j < courses_; ++j) {
                Cell& cell = At(i, j);
                cell.Corners[1] = At(i + 1, j).Corners[0];
                cell.Corners[2] = At(i + 1, j + 1).Corners[0];
                cell.Corners[3] = At(i, j + 1).Corners[0];
                if (i == wales_ - 1) {
                    cell.Corners[1].X = Shifted(cell.Corners[1].X, tileWidth);
                    cell.Corners[2].X = Shifted(cell.Corners[2].X, tileWidth);
                }
                if (j == courses_ - 1) {
                    cell.Corners[2].Y = Shifted(cell.Corners[2].Y, tileHeight);
                    cell.Corners[3].Y = Shifted(cell.Corners[3].Y, tileHeight);
                }
                cell.WaleSpacing = grid.WaleSpacing();
                cell.CourseSpacing = grid.CourseSpacing();
                cell.SetEdges();
            }
    }

    // Calls visit(i, j, cell, x, y, column, row) for every grid pixel (x, y)
    // that the quad of cell (i, j) contains, with the pixel's tile column and
    // row; wales outer, courses inner, then x outer and y inner within a
    // quad's box. The box runs from its smallest corner up to its largest,
    // which is left out unless `withMaximum`. A quad with an edge of length 0
    // is skipped, and so is one whose box is wider or taller than the tile:
    // its corners cannot come from one repeat. The progress goes with the
    // wales.
    template <class Visit>
    void ForEachQuadPixel(const TileEffect& tile, bool withMaximum, IProgressReport* progress, Visit&& visit) const
    {
        for (std::int32_t i = 0; i < wales_; ++i) {
            if (progress)
                progress->SetPercent(static_cast<std::int32_t>(std::int64_t(i) * 100 / wales_));
            for (std::int32_t j = 0; j < courses_; ++j) {
                const Cell& cell = At(i, j);
                if (!cell.HasEdges() || !FitsTile(cell, tile))
                    continue;
                TPlaneVertex quad;
                quad.SetQuad(cell.Corners[0], cell.Corners[1], cell.Corners[2], cell.Corners[3]);
                const std::int64_t endX = std::int64_t(quad.MaxX) + (withMaximum ? 1 : 0);
                const std::int64_t endY = std::int64_t(quad.MaxY) + (withMaximum ? 1 : 0);
                for (std::int64_t x = quad.MinX; x < endX; ++x)
                    for (std::int64_t y = quad.MinY; y < endY; ++y) {
                        const auto px = static_cast<std::int32_t>(x);
                        const auto py = static_cast<std::int32_t>(y);
                        if (quad.ContainsPoint(px, py))
                            visit(i, j, cell, px, py, tile.Column(x), tile.Row(y));
                    }
            }
        }
    }

private:
    std::size_t Index(std::int64_t wale, std::int64_t course) const
    {
        return static_cast<std::size_t>(Tricot::FloorMod(course, courses_)) * static_cast<std::size_t>(wales_)
               + static_cast<std::size_t>(Tricot::FloorMod(wale, wales_));
    }
    // Along a line of `length` cells, at(0) to at(length - 1), every cell
    // without a stitch takes the coordinate of corner 0 from the first stitch
    // after it, wrapping; a line without a stitch keeps its coordinates.
    template <class At>
    static void TakeFromNextStitch(std::int32_t length, At&& at, std::int32_t QuadPoint::*coordinate)
    {
        std::optional<std::int32_t> next;
        for (std::int64_t k = 2 * std::int64_t(length) - 1; k >= 0; --k) {
            Cell& cell = at(k);
            if (cell.IsStitch)
                next = cell.Corners[0].*coordinate;
            else if (k < length && next)
                cell.Corners[0].*coordinate = *next;
        }
    }
    static std::int32_t Shifted(std::int32_t value, std::int32_t by)
    {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t(value) + by, INT32_MIN, INT32_MAX));
    }
    static bool FitsTile(const QuadCell& cell, const TileEffect& tile)
    {
        const auto& c = cell.Corners;
        const auto [minX, maxX] = std::minmax({c[0].X, c[1].X, c[2].X, c[3].X});
        const auto [minY, maxY] = std::minmax({c[0].Y, c[1].Y, c[2].Y, c[3].Y});
        return std::int64_t(maxX) - minX <= tile.Width() && std::int64_t(maxY) - minY <= tile.Height();
    }

    std::unique_ptr<Cell[]> cells_;
    std::int32_t wales_ = 0;
    std::int32_t courses_ = 0;
};

// One renderer pass over the picture: copies the picture's top-left tile and
// takes the cell block, lets render(cells, tile) work on the tile, and copies
// the tile into the picture at every tile position. Whatever fails, the
// picture is left as it was and the progress ends at 100.
template <class Cell, class Render>
RenderResult RenderThroughCells(const Tricot& grid, std::int32_t tileWidth, std::int32_t tileHeight, bool backView,
                                TDravinaBitmap& picture, IProgressReport* progress, Render&& render)
{
    if (tileWidth < 1 || tileHeight < 1)
        return RenderResult::Unchanged;
    TileEffect tile;
    CellBlock<Cell> cells;
    bool done = tile.Create(picture, tileWidth, tileHeight, backView) && cells.Take(grid.Wales(), grid.Courses());
    if (done) {
        render(cells, tile);
        done = tile.CopyInto(picture);
    }
    if (progress)
        progress->SetPercent(100);
    return done ? RenderResult::Rendered : RenderResult::NoMemory;
}
