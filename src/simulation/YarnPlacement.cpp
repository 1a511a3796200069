#include "simulation/YarnPlacement.h"

#include "common/ProgressReport.h"
#include "document/KivLayer.h"
#include "simulation/RowBands.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <utility>

namespace {

// Adds the run-in of a bar that asks for it to the cell's brightness, kept
// within 32 bits whatever ratios a damaged design holds.
void AddBrightness(Octopus& cell, const BarFlags& brightness, std::int32_t bar, std::int32_t runIn)
{
    if (!BarFlag(brightness, bar))
        return;
    const std::int64_t sum = std::int64_t{cell.Brightness} + runIn - 100;
    cell.Brightness = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

PlacementMemories& ProgramPlacementMemories()
{
    static PlacementMemories memories;
    return memories;
}

BarLapping::BarLapping(const Kiv& bar, std::int32_t gridCourses)
    : links_(static_cast<std::int64_t>(bar.ChainLinks.size()))
{
    if (links_ == 0)
        return;
    courses_.resize(static_cast<std::size_t>(gridCourses));
    for (std::size_t k = 0; k < courses_.size(); ++k) {
        const std::size_t i = k % bar.ChainLinks.size();
        Course& at = courses_[k];
        at.A = bar.ChainLinks[i].a;
        at.B = bar.ChainLinks[i].b;
        at.RunIn = i < bar.CourseStates.size() ? bar.CourseStates[i].RunInRatio : CourseState2{}.RunInRatio;
        at.Raised = i < bar.RaiseFlags.size() && bar.RaiseFlags[i] != 0;
        at.Forced = i < bar.ForceFlags.size() && bar.ForceFlags[i] != 0;
    }
}

void YarnPlacement::Run()
{
    if (progress_)
        progress_->SetPercent(0);
    // The memories every bar starts with are worked out first, bar after
    // bar, by moving them as placing will; every pass of a bar then starts
    // from its own.
    PlacementMemories& program = ProgramPlacementMemories();
    inlayMemory_ = program.Inlay;
    chainMemory_ = program.Chain;
    const std::size_t bars = layer_.Bars.size();
    std::vector<std::unique_ptr<YarnPlacement>> perBar;
    mode_ = Mode::Memory;
    for (std::size_t b = 0; b < bars; ++b) {
        auto bar = std::make_unique<YarnPlacement>(grid_, layer_, brightness_, nullptr);
        bar->inlayMemory_ = inlayMemory_;
        bar->chainMemory_ = chainMemory_;
        bar->counts_.Underlaps.assign(grid_.CellCount(), 0);
        bar->counts_.Inlays.assign(grid_.CellCount(), 0);
        bar->counts_.Overlaps.assign(grid_.CellCount(), 0);
        perBar.push_back(std::move(bar));
        PlaceBar(b);
    }
    const PlacementMemories after{inlayMemory_, chainMemory_};

    // The first pass only counts the records of every bar in every cell.
    // Every list is then made once, at its final size and in the order of
    // the cells (the order in which the solver and the drawing read them),
    // and every cell that takes a record gets its stitch at its regular
    // point.
    const unsigned workers = RowBands::Groups(static_cast<std::int64_t>(grid_.CellCount() * bars),
                                              RowBands::WorkersOr(workers_), static_cast<std::int64_t>(bars));
    const auto pass = [&](Mode mode, const std::function<void(std::uint32_t)>& done) {
        RunTasks(
            static_cast<std::uint32_t>(bars), workers,
            [&](std::uint32_t b) {
                YarnPlacement& bar = *perBar[b];
                const PlacementMemories start{bar.inlayMemory_, bar.chainMemory_};
                bar.mode_ = mode;
                bar.PlaceBar(b);
                bar.inlayMemory_ = start.Inlay;
                bar.chainMemory_ = start.Chain;
            },
            done);
    };
    pass(Mode::Count, nullptr);
    RecordCounts totals;
    totals.Underlaps.assign(grid_.CellCount(), 0);
    totals.Inlays.assign(grid_.CellCount(), 0);
    totals.Overlaps.assign(grid_.CellCount(), 0);
    // Each bar's counts become its first places in the cells.
    for (const std::unique_ptr<YarnPlacement>& bar : perBar)
        for (std::size_t i = 0; i < grid_.CellCount(); ++i) {
            totals.Underlaps[i] += std::exchange(bar->counts_.Underlaps[i], totals.Underlaps[i]);
            totals.Inlays[i] += std::exchange(bar->counts_.Inlays[i], totals.Inlays[i]);
            totals.Overlaps[i] += std::exchange(bar->counts_.Overlaps[i], totals.Overlaps[i]);
        }
    grid_.ReserveRecords(totals.Underlaps, totals.Inlays, totals.Overlaps);
    const auto wales = static_cast<std::size_t>(grid_.Wales());
    for (std::size_t i = 0; i < grid_.CellCount(); ++i) {
        if (totals.Underlaps[i] + totals.Inlays[i] + totals.Overlaps[i] == 0)
            continue;
        Octopus& cell = grid_.CellAt(i);
        cell.X = static_cast<std::int32_t>(i % wales) * grid_.WaleSpacing();
        cell.Y = static_cast<std::int32_t>(i / wales) * grid_.CourseSpacing();
        cell.Stitch = 1;
    }

    std::int32_t reported = 0;
    pass(Mode::Place, [&](std::uint32_t finished) {
        const auto percent = static_cast<std::int32_t>(std::int64_t{finished} * 99 / static_cast<std::int64_t>(bars));
        if (progress_ && percent != reported)
            progress_->SetPercent(reported = percent);
    });
    for (std::size_t i = 0; i < grid_.CellCount(); ++i) {
        Octopus& cell = grid_.CellAt(i);
        cell.Underlaps.Grow(totals.Underlaps[i]);
        cell.Inlays.Grow(totals.Inlays[i]);
        cell.Overlaps.Grow(totals.Overlaps[i]);
        if (totals.Overlaps[i] > 0)
            cell.HasOverlap = 1;
    }
    AddBrightness();
    program = after;
    if (progress_)
        progress_->SetPercent(100);
}

void YarnPlacement::AddBrightness()
{
    // In the order one thread meets them: bar by bar, each bar's loops before
    // its in-lays (a bar's in-lay chains are handed over after its loops).
    for (std::size_t i = 0; i < grid_.CellCount(); ++i) {
        Octopus& cell = grid_.CellAt(i);
        const OverlapRecord* overlap = cell.Overlaps.begin();
        const InlayRecord* inlay = cell.Inlays.begin();
        while (overlap != cell.Overlaps.end() || inlay != cell.Inlays.end()) {
            const bool loopFirst =
                overlap != cell.Overlaps.end() && (inlay == cell.Inlays.end() || overlap->Bar <= inlay->Bar);
            const std::int32_t bar = loopFirst ? overlap->Bar : inlay->Bar;
            for (; overlap != cell.Overlaps.end() && overlap->Bar == bar; ++overlap)
                ::AddBrightness(cell, brightness_, overlap->Bar, overlap->RunIn);
            for (; inlay != cell.Inlays.end() && inlay->Bar == bar; ++inlay)
                ::AddBrightness(cell, brightness_, inlay->Bar, inlay->RunIn);
        }
    }
}

void YarnPlacement::PlaceBar(std::size_t b)
{
    Kiv* bar = layer_.Bars[b].get();
    if (bar == nullptr)
        return;
    // Expanded once, before the bars are placed side by side.
    if (mode_ == Mode::Memory)
        bar->ExpandThreading();
    if (bar->Expanded.empty())
        return;
    const std::int64_t courses = grid_.Courses();
    const BarLapping lap(*bar, grid_.Courses());
    // A bar without courses has no lapping to follow.
    if (lap.Courses() == 0)
        return;
    const auto barCount = static_cast<std::int64_t>(layer_.Bars.size());
    BarPlan plan{lap, static_cast<std::int32_t>(b), false, true, b == 0,
                 b != 0 && static_cast<std::int64_t>(b) == barCount - 1};
    for (std::int64_t k = 0; k < courses; ++k) {
        plan.AnyOverlap = plan.AnyOverlap || lap.HasOverlap(k);
        plan.NeverMoves = plan.NeverMoves && lap.A(k) == lap.A(k + 1) && lap.A(k) == lap.B(k + 1);
    }

    std::vector<Needle> needles;
    for (std::int32_t i = 0; i < grid_.Wales(); ++i)
        if (::Yarn* yarn = bar->YarnAtNeedle(layer_.Yarns, i, 0))
            needles.push_back(Needle{yarn, bar->NeedleMark(i), std::int64_t{i} + bar->ThreadingShift, needles.size()});
    // The memory every needle starts with, and the one the bar leaves behind.
    bool& memory = plan.AnyOverlap ? chainMemory_ : inlayMemory_;
    const bool after[2] = {MemoryAfterNeedle(plan, false), MemoryAfterNeedle(plan, true)};
    std::vector<std::uint8_t> state(needles.size());
    for (std::uint8_t& s : state) {
        s = memory;
        memory = after[s];
    }
    if (mode_ == Mode::Memory)
        return;
    if (mode_ == Mode::Place)
        chains_.assign(needles.size(), {});

    for (std::int64_t k = 0; k < courses; ++k)
        for (const Needle& n : needles) {
            bool m = state[n.Slot];
            PlaceCourse(plan, n, k, m);
            state[n.Slot] = m;
        }
    for (const std::vector<ChainStep>& steps : chains_)
        for (const ChainStep& step : steps)
            PushInlay(step.Cell, step.Record);
    chains_.clear();
}

bool YarnPlacement::MemoryAfterNeedle(const BarPlan& plan, bool start)
{
    const Mode mode = mode_;
    mode_ = Mode::Dry;
    bool memory = start;
    for (std::int64_t k = 0; k < grid_.Courses(); ++k)
        PlaceCourse(plan, Needle{nullptr, 0, 0, 0}, k, memory);
    mode_ = mode;
    return memory;
}

std::uint8_t YarnPlacement::InlayStartCode(const BarLapping& lap, std::int64_t k, bool memory)
{
    const std::int32_t before = lap.B(k - 1);
    const std::int32_t a = lap.A(k);
    if (before < a)
        return 3;
    if (a < before)
        return 1;
    return memory ? 3 : 1;
}

std::uint8_t YarnPlacement::InlayEndCode(const BarLapping& lap, std::int64_t k, std::int64_t next, bool& memory)
{
    const std::int32_t b = lap.B(k);
    const std::int32_t after = lap.A(next);
    if (b < after)
        memory = true;
    else if (after < b)
        memory = false;
    return memory ? 3 : 1;
}

void YarnPlacement::PlaceCourse(const BarPlan& plan, const Needle& n, std::int64_t k, bool& memory)
{
    const BarLapping& lap = plan.Lap;
    if (!plan.AnyOverlap) {
        std::uint8_t start = 2;
        std::uint8_t end = 2;
        if (!plan.NeverMoves) {
            // The start code is decided before the end code moves the memory.
            start = InlayStartCode(lap, k, memory);
            end = InlayEndCode(lap, k, k + 1, memory);
        }
        AddInlay(plan, n, lap.Entry(k, n.Base), k, lap.Entry(k + 1, n.Base), k + 1, kKindOrdinary, start, end, false);
        return;
    }
    // Courses without an overlap are reached from the overlap before them.
    if (!lap.HasOverlap(k))
        return;
    const std::int32_t a = lap.A(k);
    const std::int32_t b = lap.B(k);
    const std::int32_t next = lap.A(k + 1);
    const bool toRight = a < b;
    std::uint8_t lapCode = 1;
    if (toRight && next < b)
        lapCode = 2;
    else if (!toRight && b < next)
        lapCode = 0;
    const std::uint8_t side = next < b ? 2 : b < next ? 1 : b < a ? 3 : 0;

    const std::int64_t last = lap.Last(k, n.Base);
    const std::int64_t step = toRight ? 1 : -1;
    for (std::int64_t p = lap.Entry(k, n.Base); p != last; p += step) {
        AddOverlap(plan, n, p, k, lapCode);
        AddUnderlap(plan, n, p, k, p + step, k, kKindOrdinary, side);
    }
    AddOverlap(plan, n, last, k, lapCode);

    if (lap.HasOverlap(k + 1)) {
        AddUnderlap(plan, n, last, k, lap.Entry(k + 1, n.Base), k + 1, kKindOrdinary, side);
        return;
    }
    // A float over courses without a loop, to the next course with one.
    const std::int64_t courses = grid_.Courses();
    std::int64_t l = 2;
    while (l < courses && !lap.HasOverlap(k + l))
        ++l;
    const bool forced = lap.Forced(k + 1);
    std::uint8_t kind;
    if (plan.FirstBar)
        kind = forced ? kKindFirstForced : kKindFirstFloat;
    else if (plan.LastBar)
        kind = forced ? kKindLastForced : kKindLastFloat;
    else {
        bool allRaised = true;
        for (std::int64_t j = k + 1; j < k + l && allRaised; ++j)
            allRaised = lap.Raised(j);
        if (!allRaised) {
            // A middle bar lays in through the courses it is not raised.
            PlaceInlayChain(plan, n, k, memory);
            return;
        }
        kind = forced ? kKindLastForced : kKindLastFloat;
    }
    AddUnderlap(plan, n, last, k, lap.Entry(k + l, n.Base), k + l, kind, side);
}

void YarnPlacement::PlaceInlayChain(const BarPlan& plan, const Needle& n, std::int64_t k, bool& memory)
{
    const BarLapping& lap = plan.Lap;
    const std::int64_t courses = grid_.Courses();
    std::int64_t t = k;
    do {
        std::int64_t e = t + 1;
        while (e < k + courses && lap.Raised(e) && !lap.HasOverlap(e))
            ++e;
        std::uint8_t kind = kKindOrdinary;
        if (e != t + 1)
            kind = lap.Forced(t + 1) ? kKindLastForced : kKindLastFloat;
        std::uint8_t start = InlayStartCode(lap, t, memory);
        std::uint8_t end = InlayEndCode(lap, t, e, memory);
        // Where the yarn loops it leaves or enters at the stitch itself.
        if (lap.HasOverlap(t))
            start = 0;
        if (lap.HasOverlap(e))
            end = 0;
        AddInlay(plan, n, lap.Entry(t, n.Base), t, lap.Entry(e, n.Base), e, kind, start, end, true);
        t = e;
    } while (t - k < courses && !lap.HasOverlap(t));
}

std::optional<std::size_t> YarnPlacement::CellToFill(std::vector<std::uint32_t>& counts, std::int64_t p,
                                                     std::int64_t k)
{
    if (mode_ == Mode::Dry)
        return std::nullopt;
    const std::size_t index = grid_.CellIndex(p, k);
    if (mode_ == Mode::Count) {
        ++counts[index];
        return std::nullopt;
    }
    return index;
}

// Target indices are kept in the frame in which the cell sits at its own
// wrapped indices.
YarnPlacement::Frame YarnPlacement::TargetFrom(std::int64_t p, std::int64_t k, std::int64_t toP,
                                               std::int64_t toK) const
{
    return {static_cast<std::int32_t>(grid_.WrapWale(p) + (toP - p)),
            static_cast<std::int32_t>(grid_.WrapCourse(k) + (toK - k))};
}

void YarnPlacement::AddOverlap(const BarPlan& plan, const Needle& n, std::int64_t p, std::int64_t k,
                               std::uint8_t lapCode)
{
    const std::optional<std::size_t> index = CellToFill(counts_.Overlaps, p, k);
    if (!index)
        return;
    // HasOverlap is set once the bars are placed: several bars may loop in
    // one cell at the same time.
    Octopus& cell = grid_.CellAt(*index);
    cell.Overlaps.PutAhead(counts_.Overlaps[*index]++, {n.Yarn, plan.Bar, plan.Lap.RunIn(k), lapCode, n.Mark});
}

void YarnPlacement::AddUnderlap(const BarPlan& plan, const Needle& n, std::int64_t p, std::int64_t k,
                                std::int64_t toP, std::int64_t toK, std::uint8_t kind, std::uint8_t side)
{
    const std::optional<std::size_t> index = CellToFill(counts_.Underlaps, p, k);
    if (!index)
        return;
    const Frame to = TargetFrom(p, k, toP, toK);
    grid_.CellAt(*index).Underlaps.PutAhead(
        counts_.Underlaps[*index]++,
        UnderlapRecord{n.Yarn, plan.Bar, to.Wale, to.Course, plan.Lap.RunIn(k), kind, side, n.Mark});
}

void YarnPlacement::AddInlay(const BarPlan& plan, const Needle& n, std::int64_t p, std::int64_t k,
                             std::int64_t toP, std::int64_t toK, std::uint8_t kind, std::uint8_t startCode,
                             std::uint8_t endCode, bool chain)
{
    const std::optional<std::size_t> index = CellToFill(counts_.Inlays, p, k);
    if (!index)
        return;
    const Frame to = TargetFrom(p, k, toP, toK);
    const InlayRecord record{n.Yarn, plan.Bar, to.Wale, to.Course, plan.Lap.RunIn(k), kind, startCode, endCode,
                             n.Mark};
    // A chain reaches courses beyond the one at work; its steps wait for the
    // end of the bar to keep the order of needles in every cell.
    if (chain)
        chains_[n.Slot].push_back(ChainStep{static_cast<std::uint32_t>(*index), record});
    else
        PushInlay(*index, record);
}

void YarnPlacement::PushInlay(std::size_t cell, const InlayRecord& record)
{
    grid_.CellAt(cell).Inlays.PutAhead(counts_.Inlays[cell]++, record);
}
