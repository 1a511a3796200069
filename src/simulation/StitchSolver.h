#pragma once
// The stitch geometry solver over a placed grid: it links every underlap and
// in-lay into the cells it pulls on, relaxes the stitch points in 32 sweeps
// and sets each loop's shade from the settled geometry.
//
// The sweeps run course by course and wale by wale, each stitch seeing the
// points already moved in the same sweep, so they run on one thread: the order
// is part of the result. Linking and shading run on several. Short runs of stitches that do not pull on each
// other are solved side by side, which gives the same points.

#include "simulation/PullSolver.h"
#include "simulation/Tricot.h"

#include <cstdint>
#include <vector>

class IProgressReport;

class StitchSolver {
public:
    static constexpr int kSweeps = 32;

    // Linking and the loop shades run on up to `workers` threads (0: as
    // many as the machine allows), with the result of one.
    StitchSolver(Tricot& grid, const BarFlags& noTension, unsigned workers = 0)
        : grid_(grid), noTension_(noTension), pulls_(grid, noTension), workers_(workers)
    {
    }

    // Adds the links once; a second call would double them.
    void BuildTensionLinks();
    // Moves every stitch kSweeps times, in y too when `moveY` is set.
    void Relax(bool moveY, IProgressReport* progress);
    void UpdateLoopShapes();

private:
    // Stitches solved side by side, at most.
    static constexpr std::size_t kRunLength = 4;

    // A pull as the sweeps keep it: its target and the index of its weight
    // and shift among the few different ones of the grid, half the memory
    // of a StitchPull, which the sweeps read 32 times over.
    struct PackedPull {
        std::uint32_t Target;
        std::uint32_t Kind;
    };
    // The pulls of every cell in one list; cell i's are Ends[i - 1] to Ends[i].
    struct SweepPulls {
        std::vector<PackedPull> Pulls;
        std::vector<std::size_t> Ends;
        std::vector<StitchPull> Kinds; // weight and shift; the target unused

        bool PullsOn(std::uint32_t cell, std::uint32_t other) const;
    };

    // Calls sink(cell index, link) for every link of the courses first to
    // last - 1 to add, in order: kind 0 the links of the underlaps, 1 those
    // of the in-lays. All underlaps' links come before all in-lays'.
    template <class Sink>
    void ForEachLink(int kind, std::int32_t first, std::int32_t last, Sink sink) const;
    void UpdateLoopShapes(std::int32_t first, std::int32_t last);
    // The first course of group k of `groups` groups of courses.
    std::int32_t FirstCourse(std::uint32_t k, std::uint32_t groups) const;
    // Where the cells of course c (0 to Courses) start in the list.
    std::size_t FirstCell(std::int32_t c) const;
    template <PullAxis A>
    void ListPulls(SweepPulls& list) const;
    // Moves a run of stitches none of which pulls on one before it.
    template <PullAxis A>
    void StepRun(const SweepPulls& list, std::vector<double>& coordinates, const std::uint32_t* cells,
                 std::size_t length) const;

    Tricot& grid_;
    const BarFlags& noTension_;
    PullSolver pulls_;
    unsigned workers_;
};
