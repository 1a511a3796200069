/*
 * Implements the wrapping stitch grid. The constructor sets each cell on its regular point.
 * Reserve packs one kind of per-cell record list into a single block that this grid owns, so every
 * list moves whenever room is made. Placement and solving are handed to YarnPlacement,
 * StitchSolver and PullSolver working on this grid. StitchLength measures one bar's yarn through a
 * stitch from its overlaps, underlaps and in-lays, in unwrapped coordinates.
 */
#include "simulation/Tricot.h"

#include "simulation/PullSolver.h"
#include "simulation/StitchSolver.h"
#include "simulation/YarnPlacement.h"
#include "document/YarnCountUnit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <type_traits>

Tricot::Tricot(std::int32_t wales, std::int32_t courses, double waleSpacing, double courseSpacing)
    : wales_(wales), courses_(courses), waleSpacing_(waleSpacing), courseSpacing_(courseSpacing)
{
    // Every wrap divides by the two counts; an empty repeat has no cell to wrap to.
    if (!IsUsableSize(wales, courses))
        throw std::invalid_argument("a stitch grid needs at least one wale and one course");
    // Cells are numbered in 32 bits where the solver lists them.
    if (std::int64_t{wales} * courses > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("a stitch grid holds fewer than 2^32 cells");
    // Laid out course by course, matching CellIndex. Example: wale 3 at spacing 4.5 starts at x
    // 13.5.
    cells_.resize(static_cast<std::size_t>(wales) * static_cast<std::size_t>(courses));
    for (std::int32_t c = 0; c < courses; ++c)
        for (std::int32_t w = 0; w < wales; ++w) {
            Octopus& cell = GetCell(w, c);
            cell.X = w * waleSpacing;
            cell.Y = c * courseSpacing;
        }
}

template <class T>
void Tricot::Reserve(std::unique_ptr<T[]>& block, RecordList<T> Octopus::*list,
                     const std::vector<std::uint32_t>& counts)
{
    // An empty count vector leaves the block and every list untouched.
    if (counts.empty())
        return;
    if (counts.size() != cells_.size())
        throw std::invalid_argument("one record count per cell");
    std::size_t total = 0;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        // Checked in 64 bits because each list's new capacity must fit 32 bits.
        const std::uint64_t room = std::uint64_t{(cells_[i].*list).size_} + counts[i];
        if (room > std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("too many records in one cell");
        total += static_cast<std::size_t>(room);
    }
    // Plain records: the room is filled by the appends, not beforehand.
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>);
    // The memory is left unset, which the static_assert allows. Slots past a list's size stay
    // unset until records are appended.
    auto grown = std::make_unique_for_overwrite<T[]>(total);
    T* at = grown.get();
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        RecordList<T>& records = cells_[i].*list;
        // Example: sizes 2 and 0 with counts 3 and 1 give a total of 6. Cell 0 sits at offset 0
        // with capacity 5, and cell 1 at offset 5 with capacity 1.
        std::copy(records.begin(), records.end(), at);
        records.data_ = at;
        records.capacity_ = records.size_ + counts[i];
        at += records.capacity_;
    }
    // The old block is freed only after every list has been repointed, so the copies above still
    // read valid records.
    block.swap(grown);
}

void Tricot::ReserveRecords(const std::vector<std::uint32_t>& underlaps, const std::vector<std::uint32_t>& inlays,
                            const std::vector<std::uint32_t>& overlaps)
{
    Reserve(underlaps_, &Octopus::Underlaps, underlaps);
    Reserve(inlays_, &Octopus::Inlays, inlays);
    Reserve(overlaps_, &Octopus::Overlaps, overlaps);
}

void Tricot::ReserveLinks(const std::vector<std::uint32_t>& links)
{
    Reserve(links_, &Octopus::Links, links);
}

void Tricot::PlaceYarns(KivLayer& layer, const BarFlags& brightness, IProgressReport* progress, unsigned workers)
{
    YarnPlacement(*this, layer, brightness, progress, workers).Run();
}

void Tricot::Optimize(std::uint8_t optimise, std::int32_t effect, const BarFlags& noTension,
                      IProgressReport* progress, unsigned workers)
{
    // One solver builds the links, relaxes and shapes the loops. Its links are added, not
    // replaced, so Optimize runs once per grid.
    StitchSolver solver(*this, noTension, workers);
    solver.BuildTensionLinks();
    // With optimise at 0 the points stay where placement put them, but the loop shades are still
    // updated.
    if (optimise)
        solver.Relax(effect != 0, progress);
    solver.UpdateLoopShapes();
}

void Tricot::BuildTensionLinks(const BarFlags& noTension)
{
    StitchSolver(*this, noTension).BuildTensionLinks();
}

double Tricot::SolveX(const Octopus& cell, std::int32_t w, std::int32_t c, const BarFlags& noTension) const
{
    return PullSolver(*this, noTension).SolveX(cell, w, c);
}

double Tricot::SolveY(const Octopus& cell, std::int32_t w, std::int32_t c, const BarFlags& noTension) const
{
    return PullSolver(*this, noTension).SolveY(cell, w, c);
}

void Tricot::UpdateLoopShapes()
{
    // Loop shapes are recomputed with every bar's No Tension flag clear.
    StitchSolver(*this, BarFlags{}).UpdateLoopShapes();
}

namespace {

// The yarn diameter of a run-in formula: d2 from the filaments (d1 when the
// yarn gives none), d1 and d3 from the count.
double FormulaDiameter(const Yarn* yarn, std::int32_t formula)
{
    if (yarn == nullptr)
        return 0;
    // Example: one filament gives 0.019 * sqrt(9) / 3 = 0.019. Formula 1 without filaments falls
    // through to the 0.01371 coefficient.
    if (formula == 1 && yarn->Filaments > 0)
        return 0.019 * std::sqrt(12.0 * yarn->Filaments - 3.0) / 3.0;
    const double coefficient = formula == 2 ? 0.0114 : 0.01371;
    return coefficient * std::sqrt(YarnCountInDenier(*yarn));
}

struct Point {
    double x;
    double y;
};

double Distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Where an in-lay crosses the wale line of a cell, by its code: the share of
// the left neighbour's point in the crossing.
constexpr double kLeftShare[] = {0.0, 0.2, 0.5, 0.8, 1.0};

} // namespace

void Tricot::InlayCrossing(std::int64_t w, std::int64_t c, std::uint8_t code, double& x, double& y) const
{
    const Octopus& at = GetCell(w, c);
    // The neighbour is wrapped for its record but keeps w - 1 for its point. At wale 0 it is the
    // last wale, shifted one repeat to the left.
    const Octopus& left = GetCell(w - 1, c);
    const double px = CellX(at, w, c);
    const double py = CellY(at, w, c);
    const double qx = left.Stitch ? CellX(left, w - 1, c) : px;
    const double qy = left.Stitch ? CellY(left, w - 1, c) : py;
    // Example: code 2 with p at (10, 0) and q at (4, 0) gives x 7. Codes past the table give share
    // 0.
    const double share = code < std::size(kLeftShare) ? kLeftShare[code] : 0.0;
    x = (1 - share) * px + share * qx;
    y = (1 - share) * py + share * qy;
}

std::int32_t Tricot::StitchLength(const Octopus& cell, std::int32_t wale, std::int32_t course, std::int32_t bar,
                                  std::int32_t formula) const
{
    // The records are kept in the frame in which the cell sits at its own
    // indices.
    const std::int32_t w = WrapWale(wale);
    // Wrapped, so stored targets line up with this cell's own frame.
    const std::int32_t c = WrapCourse(course);
    const auto pointOf = [this](const Octopus& at, std::int64_t wale, std::int64_t course) {
        return Point{CellX(at, wale, course), CellY(at, wale, course)};
    };
    const auto looped = [](Point p, const Octopus& at, bool plus) {
        return plus ? Point{p.x + at.LoopX, p.y + at.LoopY} : Point{p.x - at.LoopX, p.y - at.LoopY};
    };
    const auto crossing = [this](std::int64_t wale, std::int64_t course, std::uint8_t code) {
        Point p;
        InlayCrossing(wale, course, code, p.x, p.y);
        return p;
    };

    double diameter = 0;
    bool diameterSet = false;
    // Only the first matching record's yarn sets the diameter; later records of the bar do not
    // change it.
    const auto measure = [&](const Yarn* yarn) {
        if (!diameterSet) {
            diameter = FormulaDiameter(yarn, formula);
            diameterSet = true;
        }
    };

    const Point p = pointOf(cell, w, c);
    double length = 0;
    if (cell.HasOverlap) {
        // Course c + 1 stays unwrapped, so from the top course the cell above is course 0, shifted
        // up one repeat.
        const Octopus& above = GetCell(w, std::int64_t{c} + 1);
        for (const OverlapRecord& r : cell.Overlaps)
            if (r.Bar == bar && above.Stitch) {
                measure(r.Yarn);
                const Point a = pointOf(above, w, std::int64_t{c} + 1);
                const double d = Distance(a, p);
                // Example: d 3 and diameter 2 give 2.05 * sqrt(9 + 16) = 10.25.
                length += 2.05 * std::sqrt(d * d + 4 * diameter * diameter);
            }
    }
    for (const UnderlapRecord& r : cell.Underlaps)
        if (r.Bar == bar && r.Kind != kKindDisabled) {
            measure(r.Yarn);
            const Octopus& target = GetCell(r.TargetWale, r.TargetCourse);
            // Sides 2 and 3 add the loop vector at the start, sides 1 and 3 at the target; any
            // other side subtracts it.
            const Point from = looped(p, cell, r.Side == 2 || r.Side == 3);
            const Point to = looped(pointOf(target, r.TargetWale, r.TargetCourse), target, r.Side == 1 || r.Side == 3);
            length += Distance(from, to);
        }
    for (const InlayRecord& r : cell.Inlays)
        if (r.Bar == bar && r.Kind != kKindDisabled) {
            measure(r.Yarn);
            length += Distance(crossing(w, c, r.StartCode), crossing(r.TargetWale, r.TargetCourse, r.EndCode));
        }

    // A yarn without a usable count gives no number; an integer is never made
    // from one.
    const double result = (length + 7.28 * diameter) * 480;
    if (!std::isfinite(result))
        return 0;
    // Results out of range are clamped to the int32 limits rather than converted.
    if (result >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (result <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(result);
}
