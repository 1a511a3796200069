#pragma once
// The pulls on one stitch and the step it takes towards their balance.
//
// Every underlap, in-lay link and vertical neighbour pulls a stitch towards
// its other end with a weight; the stitch settles where the sum of
// weight x (distance)^3 is zero, a cubic solved in closed form. One solve is
// one step of 80 % of the way there; the relaxation repeats it over the grid.
//
// The pulls of a stitch depend only on the records and flags of the grid, not
// on the points, so the relaxation lists them once and reuses them in every
// sweep; a single solve lists them on the spot. Both sum them in Balance and
// step with StitchBalance::Step, so a stitch moves the same either way.

#include "simulation/Tricot.h"

#include <cstdint>
#include <vector>

enum class PullAxis { X, Y };

// The sums of the pulls on one stitch, each pull as its weight and its other
// end's offset u in wale (course) spacings.
class StitchBalance {
public:
    void Add(double weight, double u)
    {
        const double wu = weight * u;
        w_ += weight;
        wu_ += wu;
        wu2_ += wu * u;
        wu3_ += wu * u * u;
    }
    double TotalWeight() const { return w_; }
    // The offset s where the sum of weight x (u - s)^3 is zero; 0 without any
    // weight.
    double Offset() const;
    // From x0, 80 % of the way to the balance; x0 itself without any weight or
    // when the balance is no finite number.
    double Step(double x0, double spacing) const;

private:
    double w_ = 0;
    double wu_ = 0;
    double wu2_ = 0;
    double wu3_ = 0;
};

// 1 / cbrt(v) for v above 0, to the last bit or two.
double InverseCubeRoot(double v);

// The weight of an underlap or link whose ends lie `waleDistance` wales apart.
double RecordWeight(PullAxis axis, std::int64_t waleDistance, std::uint8_t kind, const Yarn* yarn,
                    std::int32_t runIn);
// The weight between a stitch and its vertical neighbour, from the lower of
// the two cells.
double VerticalWeight(PullAxis axis, const Octopus& lower);

// One pull: its weight and the other end, a cell of the grid seen a whole
// number of repeats away along the axis, which shifts its coordinate.
struct StitchPull {
    double Weight;
    double Shift;
    std::uint32_t Target; // index of the cell (a grid holds fewer than 2^32 cells)
};

class PullSolver {
public:
    PullSolver(const Tricot& grid, const BarFlags& noTension) : grid_(grid), noTension_(noTension) {}

    double SolveX(const Octopus& cell, std::int32_t w, std::int32_t c) const { return Solve<PullAxis::X>(cell, w, c); }
    double SolveY(const Octopus& cell, std::int32_t w, std::int32_t c) const { return Solve<PullAxis::Y>(cell, w, c); }

    // Hands the pulls on the stitch at (w, c) to sink(StitchPull) in the
    // order they are summed.
    template <PullAxis A, class Sink>
    void CollectPulls(const Octopus& cell, std::int64_t w, std::int64_t c, Sink&& sink) const
    {
        const auto pull = [&](double weight, std::int64_t wale, std::int64_t course) {
            const double shift = A == PullAxis::X ? grid_.WaleShift(Tricot::FloorDiv(wale, grid_.Wales()))
                                                  : grid_.CourseShift(Tricot::FloorDiv(course, grid_.Courses()));
            sink(StitchPull{weight, shift, static_cast<std::uint32_t>(grid_.CellIndex(wale, course))});
        };
        for (const UnderlapRecord& r : cell.Underlaps)
            if (r.Kind != kKindDisabled && !BarFlag(noTension_, r.Bar))
                pull(RecordWeight(A, w - r.TargetWale, r.Kind, r.Yarn, r.RunIn), r.TargetWale, r.TargetCourse);
        for (const TensionLink& link : cell.Links)
            if (link.Kind != kKindDisabled)
                pull(RecordWeight(A, w - link.Wale, link.Kind, link.Yarn, link.RunIn), link.Wale, link.Course);
        // The vertical neighbours; the lower cell of the two gives the weight.
        if (cell.HasOverlap || grid_.GetCell(w, c + 1).Stitch)
            pull(VerticalWeight(A, cell), w, c + 1);
        const Octopus& below = grid_.GetCell(w, c - 1);
        if (below.HasOverlap && below.Stitch)
            pull(VerticalWeight(A, below), w, c - 1);
    }
    // The sums of the pulls from begin to end on a stitch at x0: read(pull)
    // gives the StitchPull a listed pull stands for, coordinate(cell index)
    // the current x (y) of a cell.
    template <PullAxis A, class It, class Read, class Coordinates>
    StitchBalance Balance(double x0, It begin, It end, const Read& read, const Coordinates& coordinate) const
    {
        // Offsets in spacings; a multiplication is much quicker than a
        // division on this path.
        const double perSpacing = 1 / Spacing<A>();
        StitchBalance balance;
        for (It it = begin; it != end; ++it) {
            const StitchPull p = read(*it);
            balance.Add(p.Weight, (coordinate(p.Target) + p.Shift - x0) * perSpacing);
        }
        return balance;
    }
    template <PullAxis A>
    double Spacing() const
    {
        return A == PullAxis::X ? grid_.WaleSpacing() : grid_.CourseSpacing();
    }
    template <PullAxis A>
    double Coordinate(const Octopus& cell, std::int64_t w, std::int64_t c) const
    {
        return A == PullAxis::X ? grid_.CellX(cell, w, c) : grid_.CellY(cell, w, c);
    }

private:
    template <PullAxis A>
    double Solve(const Octopus& cell, std::int32_t w, std::int32_t c) const;

    const Tricot& grid_;
    const BarFlags& noTension_;
};
