/*
 * Renders the loop-raising effect of a treatment through one block of RaiseCell values per tile.
 * Each stitch is first marked raised or not from its course's treatment record, and floats then
 * force the cells of their wale back down. Raised stitches get a height of 2, which is roughened
 * and smoothed. A fixed light then turns each cell's height into a brightness that multiplies the
 * tile. The steps must run in the order RenderRaising gives them, since the heights read IsRaised
 * and the light reads the heights.
 */
#include "simulation/LoopRaising.h"

#include "simulation/LitCell.h"
#include "simulation/TreatmentEffect.h"
#include "simulation/Tricot.h"

#include <algorithm>

namespace {

bool IsFloat(std::uint8_t kind)
{
    // Only floats of the last bar count, forced or not; first-bar floats (3 and 5), ordinary steps
    // and disabled records leave their wale alone.
    return kind == kKindLastFloat || kind == kKindLastForced;
}

} // namespace

void MarkRaising(CellBlock<RaiseCell>& cells, const Tricot& grid, const TreatmentData& treatment)
{
    // With no course records there is nothing for CourseRecordOf to return, so the function
    // returns and IsRaised is left untouched.
    if (treatment.Courses.empty())
        return;
    cells.MarkStitches(grid, [&](RaiseCell& cell, const Octopus& octopus, std::int32_t course) {
        cell.IsRaised = DecidingFlag(octopus, *CourseRecordOf(treatment, course)) ? 1 : 0;
    });
}

void KeepFloatsDown(CellBlock<RaiseCell>& cells, const Tricot& grid)
{
    const auto keepDown = [&](std::int32_t wale, std::int32_t course, std::int32_t target) {
        // Beyond one repeat every course of the wale is down already.
        const std::int64_t end = std::min<std::int64_t>(target, std::int64_t(course) + cells.Courses());
        // With 10 courses, a float at course 7 and target 25 gives end = min(25, 17) = 17, so
        // courses 7 to 16 are lowered. A target at or below the start course lowers nothing.
        for (std::int64_t k = course; k < end; ++k)
            cells.At(wale, k).IsRaised = 0;
    };
    for (std::int32_t i = 0; i < cells.Wales(); ++i)
        for (std::int32_t j = 0; j < cells.Courses(); ++j) {
            const Octopus& octopus = grid.GetCell(i, j);
            // Only cells whose Stitch is exactly 1 have their floats looked at.
            if (octopus.Stitch != 1)
                continue;
            for (const UnderlapRecord& underlap : octopus.Underlaps)
                if (IsFloat(underlap.Kind))
                    keepDown(i, j, underlap.TargetCourse);
            for (const InlayRecord& inlay : octopus.Inlays)
                if (IsFloat(inlay.Kind))
                    keepDown(i, j, inlay.TargetCourse);
        }
}

void SetRaisingElevations(CellBlock<RaiseCell>& cells)
{
    for (std::int32_t i = 0; i < cells.Wales(); ++i)
        for (std::int32_t j = 0; j < cells.Courses(); ++j) {
            RaiseCell& cell = cells.At(i, j);
            // A cell needs both flags, so a raised cell that is not a stitch stays flat at 0.
            cell.Elevation = cell.IsStitch && cell.IsRaised ? 2.0 : 0.0;
        }
}

void SetRaisingLight(CellBlock<RaiseCell>& cells)
{
    const Vector light = LightDirection(-5, 10, 30);
    for (std::int32_t i = 0; i < cells.Wales(); ++i)
        for (std::int32_t j = 0; j < cells.Courses(); ++j) {
            const double facing = FacingLight(cells, i, j, light);
            RaiseCell& cell = cells.At(i, j);
            // A cell turned away from the light goes fully dark. With facing 0.5, a raised cell
            // gets 0.4 - 0.4 + 0.75 = 0.75 and a flat one gets 0.35, so plateaus come out
            // brighter.
            cell.Light = facing > 0 ? 0.2 * cell.Elevation - 0.4 + 1.5 * facing : 0.0;
        }
}

RenderResult RenderRaising(const TreatmentData& treatment, const Tricot& grid, TDravinaBitmap& picture,
                           std::int32_t width, std::int32_t height, IProgressReport* progress)
{
    return RenderThroughCells<RaiseCell>(grid, width, height, false, picture, progress,
                                         [&](CellBlock<RaiseCell>& cells, TileEffect& tile) {
                                             MarkRaising(cells, grid, treatment);
                                             KeepFloatsDown(cells, grid);
                                             cells.CompleteQuads(grid, width, height);
                                             SetRaisingElevations(cells);
                                             AddElevationNoise(cells);
                                             SmoothElevations(cells);
                                             SetRaisingLight(cells);
                                             MultiplyByLight(cells, tile, true, progress);
                                         });
}
