#include "simulation/StitchSolver.h"

#include "common/ProgressReport.h"
#include "simulation/RowBands.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

void StitchSolver::BuildTensionLinks()
{
    // A loop with no stitch above it has nothing to hang on.
    for (std::int32_t c = 0; c < grid_.Courses(); ++c)
        for (std::int32_t w = 0; w < grid_.Wales(); ++w) {
            Octopus& cell = grid_.GetCell(w, c);
            if (cell.Stitch && !grid_.GetCell(w, std::int64_t{c} + 1).Stitch)
                cell.HasOverlap = 0;
        }
    // Counted first, so that every cell's list is made once at its final
    // size. Each worker lists the links of one kind from a group of courses
    // into its own places in every cell, after those of the groups before
    // it: the lists come out as one thread makes them.
    const unsigned workers = RowBands::WorkersOr(workers_);
    const std::uint32_t groups =
        RowBands::Groups(static_cast<std::int64_t>(grid_.CellCount()), workers, grid_.Courses());
    const std::uint32_t tasks = 2 * groups;
    std::vector<std::vector<std::uint32_t>> places(tasks, std::vector<std::uint32_t>(grid_.CellCount(), 0));
    const auto run = [&](std::uint32_t task, auto sink) {
        const std::uint32_t group = task % groups;
        ForEachLink(static_cast<int>(task / groups), FirstCourse(group, groups), FirstCourse(group + 1, groups),
                    [&](std::size_t cell, const TensionLink& link) { sink(places[task][cell], cell, link); });
    };
    RunTasks(tasks, groups, [&](std::uint32_t task) {
        run(task, [](std::uint32_t& count, std::size_t, const TensionLink&) { ++count; });
    });
    std::vector<std::uint32_t> counts(grid_.CellCount(), 0);
    for (std::size_t i = 0; i < counts.size(); ++i)
        for (std::vector<std::uint32_t>& taskPlaces : places)
            counts[i] += std::exchange(taskPlaces[i], counts[i]);
    grid_.ReserveLinks(counts);
    RunTasks(tasks, groups, [&](std::uint32_t task) {
        run(task, [this](std::uint32_t& place, std::size_t cell, const TensionLink& link) {
            grid_.CellAt(cell).Links.PutAhead(place++, link);
        });
    });
    for (std::size_t i = 0; i < counts.size(); ++i)
        grid_.CellAt(i).Links.Grow(counts[i]);
}

std::int32_t StitchSolver::FirstCourse(std::uint32_t k, std::uint32_t groups) const
{
    return static_cast<std::int32_t>(std::int64_t{k} * grid_.Courses() / groups);
}

template <class Sink>
void StitchSolver::ForEachLink(int kind, std::int32_t first, std::int32_t last, Sink sink) const
{
    // The link to (to) in the cell at (from), in the frame of that cell.
    const auto link = [&](std::int64_t fromWale, std::int64_t fromCourse, std::int64_t toWale, std::int64_t toCourse,
                          ::Yarn* yarn, std::uint8_t kind, std::int32_t runIn) {
        TensionLink l;
        l.Yarn = yarn;
        l.Wale = static_cast<std::int32_t>(grid_.WrapWale(fromWale) + toWale - fromWale);
        l.Course = static_cast<std::int32_t>(grid_.WrapCourse(fromCourse) + toCourse - fromCourse);
        l.Kind = kind;
        l.RunIn = runIn;
        sink(grid_.CellIndex(fromWale, fromCourse), l);
    };
    // The start cell of an underlap reads its own record; only the target
    // learns of it through a link.
    if (kind == 0) {
        for (std::int32_t c = first; c < last; ++c)
            for (std::int32_t w = 0; w < grid_.Wales(); ++w) {
                const Octopus& cell = grid_.GetCell(w, c);
                if (!cell.Stitch)
                    continue;
                for (const UnderlapRecord& r : cell.Underlaps)
                    if (r.Kind != kKindDisabled && !BarFlag(noTension_, r.Bar))
                        link(r.TargetWale, r.TargetCourse, w, c, r.Yarn, r.Kind, r.RunIn);
            }
        return;
    }
    // An in-lay pulls on both of its ends, each moved to the left neighbour
    // when it crosses the wale line near that one. An in-lay that crosses
    // midway (a bar that never moves) pulls on neither.
    const auto movedLeft = [](std::uint8_t code) { return code == 3 || code == 4; };
    for (std::int32_t c = first; c < last; ++c)
        for (std::int32_t w = 0; w < grid_.Wales(); ++w) {
            const Octopus& cell = grid_.GetCell(w, c);
            if (!cell.Stitch)
                continue;
            for (const InlayRecord& r : cell.Inlays) {
                if (r.Kind == kKindDisabled || BarFlag(noTension_, r.Bar) || r.StartCode == 2 || r.EndCode == 2)
                    continue;
                const std::int64_t startWale = movedLeft(r.StartCode) ? std::int64_t{w} - 1 : w;
                const std::int64_t endWale = movedLeft(r.EndCode) ? std::int64_t{r.TargetWale} - 1 : r.TargetWale;
                link(startWale, c, endWale, r.TargetCourse, r.Yarn, r.Kind, r.RunIn);
                link(endWale, r.TargetCourse, startWale, c, r.Yarn, r.Kind, r.RunIn);
            }
        }
}

namespace {

// The different weights and shifts of the pulls of a grid, each given an
// index once; a grid holds few of them.
class PullKinds {
public:
    explicit PullKinds(std::vector<StitchPull>& kinds) : kinds_(kinds), slots_(1024, kEmpty) {}

    std::uint32_t IndexOf(const StitchPull& pull)
    {
        // Neighbouring stitches mostly pull alike.
        if (last_ < kinds_.size() && Same(kinds_[last_], pull))
            return last_;
        last_ = Find(pull);
        return last_;
    }

private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;

    // The same bits: a kind must give exactly the pull it stands for.
    static bool Same(const StitchPull& a, const StitchPull& b)
    {
        return std::memcmp(&a.Weight, &b.Weight, sizeof a.Weight) == 0
               && std::memcmp(&a.Shift, &b.Shift, sizeof a.Shift) == 0;
    }

    std::uint32_t Find(const StitchPull& pull)
    {
        std::uint64_t weight;
        std::uint64_t shift;
        std::memcpy(&weight, &pull.Weight, sizeof weight);
        std::memcpy(&shift, &pull.Shift, sizeof shift);
        const std::uint64_t key = weight ^ (shift * 31);
        std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 40) & (slots_.size() - 1);
        for (;; slot = (slot + 1) & (slots_.size() - 1)) {
            const std::uint32_t index = slots_[slot];
            if (index == kEmpty)
                break;
            if (Same(kinds_[index], pull))
                return index;
        }
        const auto index = static_cast<std::uint32_t>(kinds_.size());
        kinds_.push_back(StitchPull{pull.Weight, pull.Shift, 0});
        slots_[slot] = index;
        if (kinds_.size() * 2 > slots_.size())
            Grow();
        return index;
    }

    void Grow()
    {
        std::vector<std::uint32_t> old(slots_.size() * 2, kEmpty);
        old.swap(slots_);
        const std::vector<StitchPull> kinds = std::move(kinds_);
        kinds_.clear();
        for (const StitchPull& kind : kinds)
            Find(kind);
    }

    std::vector<StitchPull>& kinds_;
    std::vector<std::uint32_t> slots_;
    std::uint32_t last_ = kEmpty;
};

} // namespace

template <PullAxis A>
void StitchSolver::ListPulls(SweepPulls& list) const
{
    // Each group of courses lists its stitches' pulls with kinds of its own,
    // by several workers at once; joined in course order, each group's kinds
    // after those of the groups before, the lists give every stitch the same
    // pulls as one list made in one go.
    const unsigned workers = RowBands::WorkersOr(workers_);
    const std::uint32_t groups =
        RowBands::Groups(static_cast<std::int64_t>(grid_.CellCount()), workers, grid_.Courses());
    std::vector<SweepPulls> parts(groups);
    list.Ends.assign(grid_.CellCount(), 0);
    RunTasks(groups, workers, [&](std::uint32_t group) {
        SweepPulls& part = parts[group];
        const std::int32_t first = FirstCourse(group, groups);
        const std::int32_t last = FirstCourse(group + 1, groups);
        // Room for them all at once: every record or link and two neighbours.
        std::size_t most = 0;
        for (std::size_t i = FirstCell(first); i < FirstCell(last); ++i)
            most += grid_.CellAt(i).Underlaps.size() + grid_.CellAt(i).Links.size() + 2;
        part.Pulls.reserve(most);
        PullKinds kinds(part.Kinds);
        for (std::int32_t c = first; c < last; ++c)
            for (std::int32_t w = 0; w < grid_.Wales(); ++w) {
                const std::size_t i = grid_.CellIndex(w, c);
                const Octopus& cell = grid_.CellAt(i);
                if (cell.Stitch)
                    pulls_.CollectPulls<A>(cell, w, c, [&](const StitchPull& p) {
                        part.Pulls.push_back(PackedPull{p.Target, kinds.IndexOf(p)});
                    });
                list.Ends[i] = part.Pulls.size();
            }
    });

    std::size_t pulls = 0;
    std::size_t kinds = 0;
    for (const SweepPulls& part : parts) {
        pulls += part.Pulls.size();
        kinds += part.Kinds.size();
    }
    list.Pulls.clear();
    list.Kinds.clear();
    list.Pulls.reserve(pulls);
    list.Kinds.reserve(kinds);
    for (std::uint32_t group = 0; group < groups; ++group) {
        const SweepPulls& part = parts[group];
        const auto kindsBefore = static_cast<std::uint32_t>(list.Kinds.size());
        const std::size_t pullsBefore = list.Pulls.size();
        list.Kinds.insert(list.Kinds.end(), part.Kinds.begin(), part.Kinds.end());
        for (const PackedPull& p : part.Pulls)
            list.Pulls.push_back(PackedPull{p.Target, p.Kind + kindsBefore});
        for (std::size_t i = FirstCell(FirstCourse(group, groups)); i < FirstCell(FirstCourse(group + 1, groups)); ++i)
            list.Ends[i] += pullsBefore;
    }
}

std::size_t StitchSolver::FirstCell(std::int32_t c) const
{
    return static_cast<std::size_t>(c) * static_cast<std::size_t>(grid_.Wales());
}

bool StitchSolver::SweepPulls::PullsOn(std::uint32_t cell, std::uint32_t other) const
{
    const std::size_t end = Ends[cell];
    for (std::size_t p = cell == 0 ? 0 : Ends[cell - 1]; p < end; ++p)
        if (Pulls[p].Target == other)
            return true;
    return false;
}

template <PullAxis A>
void StitchSolver::StepRun(const SweepPulls& list, std::vector<double>& coordinates, const std::uint32_t* cells,
                           std::size_t length) const
{
    const PackedPull* pulls = list.Pulls.data();
    const StitchPull* kinds = list.Kinds.data();
    double* current = coordinates.data();
    const auto coordinate = [current](std::uint32_t target) { return current[target]; };
    const auto read = [kinds](const PackedPull& p) {
        const StitchPull& kind = kinds[p.Kind];
        return StitchPull{kind.Weight, kind.Shift, p.Target};
    };
    // Every sum first, then every step: the steps do not wait on each other.
    StitchBalance balances[kRunLength];
    for (std::size_t j = 0; j < length; ++j) {
        const std::uint32_t i = cells[j];
        balances[j] = pulls_.Balance<A>(current[i], pulls + (i == 0 ? 0 : list.Ends[i - 1]), pulls + list.Ends[i],
                                        read, coordinate);
    }
    double moved[kRunLength];
    for (std::size_t j = 0; j < length; ++j)
        moved[j] = balances[j].Step(current[cells[j]], pulls_.Spacing<A>());
    for (std::size_t j = 0; j < length; ++j)
        current[cells[j]] = moved[j];
}

void StitchSolver::Relax(bool moveY, IProgressReport* progress)
{
    if (progress)
        progress->SetPercent(0);
    // The pulls do not change while the points move: they are listed once.
    // The points move in two plain arrays, close together in memory, and go
    // back into the cells at the end.
    const std::size_t count = grid_.CellCount();
    SweepPulls pullsX;
    SweepPulls pullsY;
    std::vector<double> xs(count);
    std::vector<double> ys;
    ListPulls<PullAxis::X>(pullsX);
    for (std::size_t i = 0; i < count; ++i)
        xs[i] = grid_.CellAt(i).X;
    if (moveY) {
        ListPulls<PullAxis::Y>(pullsY);
        ys.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            ys[i] = grid_.CellAt(i).Y;
    }

    // The stitches are swept course by course and wale by wale, each seeing
    // the points already moved in the same sweep. Neighbouring stitches of
    // which none pulls on one before it in the run see just that when they
    // are solved side by side, and the processor overlaps their work.
    std::vector<std::uint32_t> cells;
    std::vector<std::uint8_t> runs;
    for (std::size_t i = 0; i < count; ++i) {
        if (!grid_.CellAt(i).Stitch)
            continue;
        const auto cell = static_cast<std::uint32_t>(i);
        bool joins = !runs.empty() && runs.back() < kRunLength;
        for (std::size_t j = cells.size() - (joins ? runs.back() : 0); joins && j < cells.size(); ++j)
            joins = !pullsX.PullsOn(cell, cells[j]) && !(moveY && pullsY.PullsOn(cell, cells[j]));
        if (joins)
            ++runs.back();
        else
            runs.push_back(1);
        cells.push_back(cell);
    }

    const auto steps = static_cast<std::int64_t>(kSweeps * count);
    std::int32_t reported = 0;
    for (int sweep = 0; sweep < kSweeps; ++sweep) {
        const std::uint32_t* run = cells.data();
        for (const std::uint8_t length : runs) {
            // y moves from the points before the run's new x; the two do not
            // meet.
            if (moveY)
                StepRun<PullAxis::Y>(pullsY, ys, run, length);
            StepRun<PullAxis::X>(pullsX, xs, run, length);
            run += length;
            if (progress) {
                const std::int64_t k = static_cast<std::int64_t>(sweep * count) + run[-1];
                const auto percent = static_cast<std::int32_t>(k * 100 / steps);
                if (percent != reported)
                    progress->SetPercent(reported = percent);
            }
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        grid_.CellAt(i).X = xs[i];
        if (moveY)
            grid_.CellAt(i).Y = ys[i];
    }
    if (progress)
        progress->SetPercent(100);
}

void StitchSolver::UpdateLoopShapes()
{
    // Each shade is worked out from points alone and written to its own
    // cell: groups of courses are shaded at once.
    const unsigned workers = RowBands::WorkersOr(workers_);
    const std::uint32_t groups =
        RowBands::Groups(static_cast<std::int64_t>(grid_.CellCount()), workers, grid_.Courses());
    RunTasks(groups, workers, [&](std::uint32_t group) {
        UpdateLoopShapes(FirstCourse(group, groups), FirstCourse(group + 1, groups));
    });
}

void StitchSolver::UpdateLoopShapes(std::int32_t first, std::int32_t last)
{
    for (std::int32_t c = first; c < last; ++c)
        for (std::int32_t w = 0; w < grid_.Wales(); ++w) {
            Octopus& lower = grid_.GetCell(w, c);
            const std::int64_t upperCourse = std::int64_t{c} + 1;
            const Octopus& upper = grid_.GetCell(w, upperCourse);
            // The shade belongs to the lower loop: the guide-bar optimisation
            // reads it as the shade of the cell below a stitch.
            if (!lower.Stitch || !upper.Stitch || !lower.HasOverlap)
                continue;
            const double dx = std::abs(grid_.CellX(lower, w, c) - grid_.CellX(upper, w, upperCourse));
            const double dy = std::abs(grid_.CellY(lower, w, c) - grid_.CellY(upper, w, upperCourse));
            const double angle = dx == 0 ? std::numbers::pi / 2 : std::atan(dy / dx);
            // Open laps count once, closed laps to the left twice.
            const auto n = static_cast<double>(upper.Overlaps.size());
            double a = 0;
            for (const OverlapRecord& r : upper.Overlaps)
                a += r.LapCode == 1 ? 1 : r.LapCode == 0 ? 2 : 0;
            double shade = 0;
            if (n > 0) {
                const double mix = a * (2 * n - a) / (n * n);
                shade = 0.5 * (0.5 * angle * 2 / std::numbers::pi + 0.5 * mix);
            }
            lower.Shade = std::isnan(shade) ? 0 : std::clamp(shade, 0.0, 1.0);
        }
}
