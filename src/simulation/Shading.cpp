/*
 * Carries out both shading passes over a block of per-cell records. Each pass marks the stitches
 * from the grid, completes the quads, sets a height per cell, adds noise or smoothing, turns the
 * heights into a light factor and lastly multiplies the tile's pixels by it. Marking comes first
 * because the height steps read IsStitch, HasSpandex and Weight, and the light steps read the
 * heights. Both operations return Unchanged, without touching progress, when there is nothing to
 * shade.
 */
#include "simulation/Shading.h"

#include "common/ProgressReport.h"
#include "simulation/LitCell.h"
#include "simulation/Yarnmap.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A grid with fewer than two wales or courses is left unshaded.
bool UsableGrid(const Tricot* grid)
{
    return grid != nullptr && grid->Wales() >= 2 && grid->Courses() >= 2;
}

// The counter of a wave walk: 0 on a spandex stitch, one more at every
// further step; the cell's height is multiplied by it.
void WalkFrom(CellBlock<ShadeCell>& cells, std::int64_t wale, std::int64_t course, std::int32_t stepWale,
              std::int32_t stepCourse, std::int32_t steps)
{
    // Started on a spandex stitch, as WalkWave does, the walk multiplies that stitch by 0. The
    // cells after it get 1, 2, 3 and so on, until the next spandex stitch sets the counter back to
    // 0.
    std::int32_t counter = 0;
    for (std::int32_t k = 0; k < steps; ++k) {
        ShadeCell& cell = cells.At(wale + std::int64_t(k) * stepWale, course + std::int64_t(k) * stepCourse);
        counter = cell.HasSpandex ? 0 : counter + 1;
        cell.Elevation *= counter;
    }
}

} // namespace

bool SpandexWeight(const Octopus& cell, std::int32_t& weight)
{
    // A false result always leaves the weight at 0.
    weight = 0;
    if (!cell.HasOverlap)
        return false;
    const auto first = std::find_if(cell.Overlaps.begin(), cell.Overlaps.end(),
                                    [](const OverlapRecord& r) { return IsSpandex(r.Yarn); });
    if (first == cell.Overlaps.end())
        return false;
    // The highest spandex bar. Example: spandex at bar 2 and other yarn at bars 1, 3, 3 and 4 give
    // top 2 and weight 2, with bar 3 counted once and bar 1 left out.
    std::int32_t top = first->Bar;
    for (auto r = first; r != cell.Overlaps.end(); ++r)
        if (IsSpandex(r->Yarn))
            top = std::max(top, r->Bar);
    std::vector<std::int32_t> above;
    for (const OverlapRecord& r : cell.Overlaps)
        if (r.Bar > top && !IsSpandex(r.Yarn) && std::find(above.begin(), above.end(), r.Bar) == above.end())
            above.push_back(r.Bar);
    weight = static_cast<std::int32_t>(above.size());
    return true;
}

void MarkSpandexStitches(CellBlock<ShadeCell>& cells, const Tricot& grid)
{
    cells.MarkStitches(grid, [](ShadeCell& cell, const Octopus& octopus, std::int32_t) {
        cell.HasSpandex = SpandexWeight(octopus, cell.Weight) ? 1 : 0;
    });
}

void SetSolidElevations(CellBlock<ShadeCell>& cells, std::int32_t intensity, std::uint8_t invert)
{
    const double sign = invert ? -1.0 : 1.0;
    // With intensity 4, a spandex stitch of weight 2 rises to 1 + 0.2 x 4 x 3 = 3.4, against a
    // plain stitch's 1.
    for (std::int32_t i = 0; i < cells.Wales(); ++i)
        for (std::int32_t j = 0; j < cells.Courses(); ++j) {
            ShadeCell& cell = cells.At(i, j);
            if (!cell.IsStitch)
                cell.Elevation = 0;
            else if (cell.HasSpandex)
                cell.Elevation = sign * (1 + 0.2 * intensity * (cell.Weight + 1));
            else
                cell.Elevation = sign;
        }
}

void WalkWave(CellBlock<ShadeCell>& cells)
{
    const std::int32_t wales = cells.Wales();
    const std::int32_t courses = cells.Courses();
    // A cell whose wale and course both hold spandex is multiplied by four step counts. A line
    // without spandex is skipped and adds no factor.
    for (std::int32_t i = 0; i < wales; ++i) {
        std::int32_t first = 0;
        while (first < courses && !cells.At(i, first).HasSpandex)
            ++first;
        if (first == courses)
            continue;
        WalkFrom(cells, i, first, 0, 1, courses);
        WalkFrom(cells, i, first, 0, -1, courses);
    }
    for (std::int32_t j = 0; j < courses; ++j) {
        std::int32_t first = 0;
        while (first < wales && !cells.At(first, j).HasSpandex)
            ++first;
        if (first == wales)
            continue;
        WalkFrom(cells, first, j, 1, 0, wales);
        WalkFrom(cells, first, j, -1, 0, wales);
    }
}

void SetWaveElevations(CellBlock<ShadeCell>& cells, std::int32_t intensity)
{
    // Heights start at 1 because the walks only multiply.
    for (std::int32_t i = 0; i < cells.Wales(); ++i)
        for (std::int32_t j = 0; j < cells.Courses(); ++j)
            cells.At(i, j).Elevation = 1;
    WalkWave(cells);
    for (std::int32_t i = 0; i < cells.Wales(); ++i)
        for (std::int32_t j = 0; j < cells.Courses(); ++j) {
            ShadeCell& cell = cells.At(i, j);
            // The fourth root brings four counts back to their geometric mean. Counts 2, 2, 8 and
            // 8 give 256 and root 4, and intensity 5 makes 4 x 5 x 0.1 = 2. A spandex stitch ends
            // at 0.
            cell.Elevation = std::pow(cell.Elevation, 0.25) * intensity * 0.1;
        }
}

void SetSpandexLight(CellBlock<ShadeCell>& cells)
{
    const Vector light = LightDirection(-8, 15, 30);
    for (std::int32_t i = 0; i < cells.Wales(); ++i)
        for (std::int32_t j = 0; j < cells.Courses(); ++j) {
            const double facing = FacingLight(cells, i, j, light);
            // A facing of 0.6 gives 0.9, and a surface turned away gets 0.
            cells.At(i, j).Light = facing > 0 ? 1.5 * facing : 0.0;
        }
}

RenderResult Yarnmap::ShadeSpandex(TDravinaBitmap& picture, std::int32_t effect, std::int32_t intensity,
                                   std::uint8_t invert, IProgressReport* progress) const
{
    // Effect 1 builds solid heights with noise, and effect 2 builds wave heights.
    if (effect == 0 || !UsableGrid(Grid))
        return RenderResult::Unchanged;
    if (progress)
        progress->SetPercent(0);
    const Tricot& grid = *Grid;
    return RenderThroughCells<ShadeCell>(
        grid, Width, Height, BackView != 0, picture, progress, [&](CellBlock<ShadeCell>& cells, TileEffect& tile) {
            MarkSpandexStitches(cells, grid);
            cells.CompleteQuads(grid, Width, Height);
            if (effect == 1) {
                SetSolidElevations(cells, intensity, invert);
                AddElevationNoise(cells);
            } else if (effect == 2) {
                SetWaveElevations(cells, intensity);
            }
            SmoothElevations(cells);
            SetSpandexLight(cells);
            MultiplyByLight(cells, tile, false, progress);
        });
}

void MarkRunInStitches(CellBlock<ShadeCell>& cells, const Tricot& grid)
{
    cells.MarkStitches(grid, [](ShadeCell& cell, const Octopus& octopus, std::int32_t) {
        // A total of 14 is kept at 10.
        cell.Weight = std::clamp(octopus.Brightness, -10, 10);
    });
}

void SetRunInElevations(CellBlock<ShadeCell>& cells, std::uint8_t backView)
{
    const double half = backView ? -0.5 : 0.5;
    for (std::int32_t i = 0; i < cells.Wales(); ++i)
        for (std::int32_t j = 0; j < cells.Courses(); ++j) {
            ShadeCell& cell = cells.At(i, j);
            // Weight 10 gives height 5 at the front and -5 at the back.
            cell.Elevation = cell.IsStitch ? cell.Weight * half : 0.0;
        }
}

void SetRunInLight(CellBlock<ShadeCell>& cells)
{
    for (std::int32_t i = 0; i < cells.Wales(); ++i)
        for (std::int32_t j = 0; j < cells.Courses(); ++j) {
            ShadeCell& cell = cells.At(i, j);
            // Height 5 gives light 20 / 15 = 1.33, and -5 gives 0.67. Noise is added to the
            // heights first, so a light can stray a little beyond that range.
            cell.Light = (cell.Elevation + 15) / 15;
        }
}

RenderResult Yarnmap::ShadeRunIn(TDravinaBitmap& picture, const BarFlags& brightness, IProgressReport* progress) const
{
    // Nothing is shaded when no flag in brightness is set or when no stitch of the grid has a
    // nonzero brightness total.
    if (!UsableGrid(Grid) || std::none_of(brightness.begin(), brightness.end(), [](std::uint8_t f) { return f != 0; }))
        return RenderResult::Unchanged;
    const Tricot& grid = *Grid;
    bool anyBrightness = false;
    for (std::size_t k = 0; k < grid.CellCount() && !anyBrightness; ++k)
        anyBrightness = grid.CellAt(k).Brightness != 0;
    if (!anyBrightness)
        return RenderResult::Unchanged;
    if (progress)
        progress->SetPercent(0);
    return RenderThroughCells<ShadeCell>(grid, Width, Height, BackView != 0, picture, progress,
                                         [&](CellBlock<ShadeCell>& cells, TileEffect& tile) {
                                             MarkRunInStitches(cells, grid);
                                             cells.CompleteQuads(grid, Width, Height);
                                             SetRunInElevations(cells, BackView);
                                             AddElevationNoise(cells);
                                             SetRunInLight(cells);
                                             MultiplyByLight(cells, tile, false, progress);
                                         });
}
