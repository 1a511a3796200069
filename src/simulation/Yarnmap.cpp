/*
 * Turns the solved stitch grid into the depth lists of thick segments. Build first gives every
 * stitch a loop vector from the jittered point of the stitch below, then runs the same
 * per-wale-group code twice: a counting pass that only tallies segments per list and bar, and a
 * placing pass that writes each segment into a slot reserved for it. Between the passes the
 * tallies become running offsets, so each list holds its segments bar by bar and, within a bar, in
 * wale order, whatever the number of workers. Each loop becomes eight segments and each underlap
 * or in-lay three.
 */
#include "simulation/Yarnmap.h"

#include "common/Helpers.h"
#include "common/Random.h"
#include "pictures/DravinaBitmap.h"
#include "simulation/RowBands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

double YarnThickness(double count, std::int32_t filaments)
{
    // Example: 90 denier in 1 filament has log 0 and area 180 / 3,899,880, about 4.6e-5, so a
    // width of about 0.0136 cm, or about 0.56 pixels at zoom 1 once multiplied by 41.
    const double log = filaments > 1 ? std::log(static_cast<double>(filaments)) : 0.0;
    const double area = count * (3 * log + 2) / (1.38 * 3.14 * 9000 * 100);
    // A count of 0 or less (or none at all) gives no yarn.
    if (!(area > 0))
        return 0;
    return 2 * std::sqrt(area);
}

Yarnmap::Yarnmap(std::int32_t width, std::int32_t height, double zoom, bool backView, bool colorOnColor,
                 std::int32_t fuzz, TColor backgroundColor)
    : Width(width),
      Height(height),
      Fuzz(fuzz),
      Zoom(TruncToInt(zoom)),
      BackView(backView ? 1 : 0),
      ColorOnColor(colorOnColor ? 1 : 0),
      BackgroundColor(backgroundColor)
{
}

Yarnmap::~Yarnmap() = default;

// Swapped by position: List1 with Lists[0] through List5 with Lists[4].
void Yarnmap::SwapBuffers(YarnmapBuffers& kept)
{
    for (int list = 1; list <= kListCount; ++list)
        ListAt(list).swap(kept.Lists[static_cast<std::size_t>(list - 1)]);
    spareTiles_.swap(kept.Tiles);
}

SegmentList& Yarnmap::ListAt(int list)
{
    switch (list) {
    case 1: return List1;
    case 2: return List2;
    case 3: return List3;
    case 4: return List4;
    // Any other number, 0 and 6 included, selects List5.
    default: return List5;
    }
}

const SegmentList& Yarnmap::List(int list) const
{
    return const_cast<Yarnmap*>(this)->ListAt(list);
}

std::int64_t Yarnmap::SegmentCount() const
{
    std::int64_t total = 0;
    for (int list = 1; list <= kListCount; ++list)
        total += static_cast<std::int64_t>(List(list).size());
    return total;
}

void Yarnmap::Build(Tricot& grid)
{
    Grid = &grid;
    Fuzz = std::clamp(Fuzz, 0, 99);

    // The jitter of the previous course's point, in hundredths of a pixel:
    // n values centred on 0. The range may be wider than one draw of the
    // generator; Below covers all of it.
    const double e = Zoom * 12.3;
    // Example: Zoom 1 and Fuzz 10 give e = 12.3, n = 124 and centre 61.5, a jitter within ±0.615
    // pixel. Fuzz 0 gives n = 1 and centre 0, so there is no jitter, though the generator is still
    // drawn.
    const double spread = std::min(std::floor(Fuzz * e + 1), static_cast<double>(std::numeric_limits<int>::max()));
    const int n = std::max(1, static_cast<int>(spread));
    const double centre = Fuzz * e / 2;
    // Runs on one thread, wale by wale, so the generator's values fall to the stitches in a fixed
    // order, and finishes before either segment pass reads the loop vectors.
    for (std::int32_t i = 0; i < grid.Wales(); ++i)
        for (std::int32_t j = 0; j < grid.Courses(); ++j) {
            Octopus& c = grid.GetCell(i, j);
            if (!c.Stitch)
                continue;
            c.LoopX = 0;
            c.LoopY = 0;
            // For the first course this is course -1, passed to GetCell and CellX as it is. A
            // stitch with no stitch below keeps a zero loop vector and takes no values from the
            // generator.
            const std::int64_t below = std::int64_t{j} - 1;
            const Octopus& p = grid.GetCell(i, below);
            if (!p.Stitch)
                continue;
            const double jx = grid.CellX(p, i, below) + (ProgramRandom::Below(n) - centre) * 0.01;
            const double jy = grid.CellY(p, i, below) + (ProgramRandom::Below(n) - centre) * 0.01;
            double nx = 0;
            double ny = 0;
            SegmentNormal(jx, jy, c.X, c.Y, nx, ny);
            // The loop vector is the normal of the segment from the jittered lower point to this
            // stitch, scaled by 0.05 plus 0.2 times the lower stitch's Shade.
            const double scale = 0.05 + 0.2 * p.Shade;
            c.LoopX = scale * nx;
            c.LoopY = scale * ny;
        }

    // Counted first, so that every list is made once at its final size,
    // bar by bar. Each worker makes the segments of a group of wales into
    // its own slots, placed after those of the groups before it: the lists
    // come out as the wales one after another make them.
    const unsigned workers = RowBands::WorkersOr(Workers);
    const std::uint32_t groups =
        RowBands::Groups(static_cast<std::int64_t>(grid.CellCount()), workers, grid.Wales());
    std::vector<SegmentSlots> slots(groups);
    // Splits the wales evenly: 10 wales in 3 groups start at 0, 3 and 6, and the start of group 3
    // is 10, the end of the last group.
    const auto firstWale = [&](std::uint32_t group) {
        return static_cast<std::int32_t>(std::int64_t{group} * grid.Wales() / groups);
    };
    const auto build = [&](std::uint32_t group) { BuildWales(firstWale(group), firstWale(group + 1), slots[group]); };
    RunTasks(groups, workers, build);
    // Turns counts into offsets per list, bar by bar and within a bar group by group. With bar 0
    // counting 4 and 2 in two groups and bar 1 counting 3 and 1, the slots become 0, 4, 6 and 9
    // and the list is 10 long.
    for (std::size_t list = 0; list < kListCount; ++list) {
        std::size_t total = 0;
        for (std::size_t bar = 0; bar <= kMaxBarCount; ++bar)
            for (SegmentSlots& group : slots) {
                group.Counting = false;
                total += std::exchange(group.At[list][bar], total);
            }
        // Every slot is written below: the list is not cleared first.
        SegmentList& segments = ListAt(static_cast<int>(list) + 1);
        segments.clear();
        segments.resize(total);
    }
    // This pass must call Slot for exactly the lists and bars the first pass counted, cell by
    // cell, or segments land in another bar's slots or past the end of the list.
    RunTasks(groups, workers, build);
}

void Yarnmap::BuildWales(std::int32_t first, std::int32_t last, SegmentSlots& slots)
{
    for (std::int32_t i = first; i < last; ++i)
        for (std::int32_t j = 0; j < Grid->Courses(); ++j) {
            const Octopus& c = Grid->GetCell(i, j);
            if (c.Stitch)
                BuildCellSegments(c, i, j, slots);
        }
}

void Yarnmap::BuildCellSegments(const Octopus& cell, std::int32_t i, std::int32_t j, SegmentSlots& slots)
{
    const Tricot& grid = *Grid;
    const Point c{cell.X, cell.Y};
    const Point v{cell.LoopX, cell.LoopY};
    const auto pointOf = [&grid](std::int64_t w, std::int64_t k) {
        const Octopus& at = grid.GetCell(w, k);
        return Point{grid.CellX(at, w, k), grid.CellY(at, w, k)};
    };

    if (cell.HasOverlap) {
        // The loops of later bars at a stitch are drawn larger: each bar takes
        // the next order number where it first appears, marked records too.
        std::array<std::int32_t, 64> bars{};
        std::size_t barCount = 0;
        // A bar not yet seen takes the next entry; once 64 bars are held, every further new bar
        // gets order 63.
        const auto orderOf = [&](std::int32_t bar) {
            for (std::size_t k = 0; k < barCount; ++k)
                if (bars[k] == bar)
                    return static_cast<std::int32_t>(k);
            if (barCount < bars.size())
                bars[barCount++] = bar;
            return static_cast<std::int32_t>(barCount - 1);
        };
        const std::int64_t above = std::int64_t{j} + 1;
        const Octopus& next = grid.GetCell(i, above);
        const Point s = pointOf(i, above);
        const Point w{next.LoopX, next.LoopY};
        for (const OverlapRecord& r : cell.Overlaps) {
            const std::int32_t order = orderOf(r.Bar);
            if (r.Mark == 0 && next.Stitch && r.Yarn != nullptr)
                AddLoopSegments(r.Bar, r.Yarn, order, r.LapCode, c, v, s, w, slots);
        }
    }

    for (const UnderlapRecord& r : cell.Underlaps) {
        if (r.Kind == kKindDisabled || r.Mark != 0 || r.Yarn == nullptr || r.Side > 3)
            continue;
        const Octopus& target = grid.GetCell(r.TargetWale, r.TargetCourse);
        const Point t = pointOf(r.TargetWale, r.TargetCourse);
        // Sides 2 and 3 leave from the plus side of this loop, 1 and 3 reach
        // the plus side of the target's.
        const double from = r.Side >= 2 ? 1.0 : -1.0;
        const double to = r.Side == 1 || r.Side == 3 ? 1.0 : -1.0;
        AddRunSegments(r.Bar, r.Yarn, {c.x + from * v.x, c.y + from * v.y},
                       {t.x + to * target.LoopX, t.y + to * target.LoopY}, r.Kind, slots);
    }

    for (const InlayRecord& r : cell.Inlays) {
        if (r.Kind == kKindDisabled || r.Mark != 0 || r.Yarn == nullptr)
            continue;
        Point start;
        Point end;
        // An in-lay runs between crossing points the grid gives for a cell and a code, so loop
        // vectors play no part in it.
        grid.InlayCrossing(i, j, r.StartCode, start.x, start.y);
        grid.InlayCrossing(r.TargetWale, r.TargetCourse, r.EndCode, end.x, end.y);
        AddRunSegments(r.Bar, r.Yarn, start, end, r.Kind, slots);
    }
}

std::size_t& Yarnmap::SegmentSlots::Slot(int list, std::int32_t bar)
{
    // Bars below 0 or from kMaxBarCount up all share the extra last group.
    const std::size_t group = bar >= 0 && bar < kMaxBarCount ? static_cast<std::size_t>(bar) : kMaxBarCount;
    return At[static_cast<std::size_t>(list - 1)][group];
}

void Yarnmap::Append(int list, const YarnSegment& segment, SegmentSlots& slots)
{
    ListAt(list)[slots.Slot(list, segment.Bar)++] = segment;
}

void Yarnmap::AddRunSegments(std::int32_t bar, ::Yarn* yarn, Point p, Point q, std::uint8_t kind,
                             SegmentSlots& slots)
{
    // Floats of the last bar put their middle piece into List1 and floats of the first bar into
    // List5; every other run uses List3.
    const int middle = kind == kKindLastFloat || kind == kKindLastForced     ? 1
                       : kind == kKindFirstFloat || kind == kKindFirstForced ? 5
                                                                             : 3;
    if (slots.Counting) {
        ++slots.Slot(2, bar);
        ++slots.Slot(middle, bar);
        ++slots.Slot(3, bar);
        return;
    }
    const double t = YarnThickness(yarn->Count, yarn->Filaments) * kPixelsPerCm * Zoom;
    // Cut at one tenth and nine tenths of the way: p = (0, 0) and q = (100, 0) give the pieces
    // 0–10, 10–90 and 90–100.
    const Point a{0.9 * p.x + 0.1 * q.x, 0.9 * p.y + 0.1 * q.y};
    const Point b{0.1 * p.x + 0.9 * q.x, 0.1 * p.y + 0.9 * q.y};
    Append(2, {bar, t, p.x, p.y, a.x, a.y, yarn}, slots);
    Append(middle, {bar, t, a.x, a.y, b.x, b.y, yarn}, slots);
    Append(3, {bar, t, b.x, b.y, q.x, q.y, yarn}, slots);
}

void Yarnmap::AddLoopSegments(std::int32_t bar, ::Yarn* yarn, std::int32_t order, std::uint8_t lapCode, Point c,
                              Point v, Point s, Point w, SegmentSlots& slots)
{
    if (slots.Counting) {
        slots.Slot(2, bar) += 2;
        slots.Slot(3, bar) += 2;
        slots.Slot(4, bar) += 4;
        return;
    }
    const double t = YarnThickness(yarn->Count, yarn->Filaments) * kPixelsPerCm * Zoom;
    // 0.8 for the first bar at the stitch, 0.2 more for each further one.
    const double f = 0.8 + 0.2 * order;
    const Point plus{c.x + v.x, c.y + v.y};
    const Point minus{c.x - v.x, c.y - v.y};
    // A closed lap stands on one foot, an open lap on both.
    const Point f1 = lapCode == 0 ? minus : plus;
    // Code 0 puts both feet at c − v, code 2 puts both at c + v, and any other code puts one at
    // each.
    const Point f2 = lapCode == 2 ? plus : minus;
    // d runs from the midpoint of the feet to the top point s. When w is zero, u is zero too, and
    // both halves of the loop fall on one line.
    const Point d{s.x - (f1.x + f2.x) / 2, s.y - (f1.y + f2.y) / 2};
    const double wLength = std::hypot(w.x, w.y);
    const Point u = wLength > 0 ? Point{w.x / wLength, w.y / wLength} : Point{0, 0};

    // The apex lies past s along d and the head a little nearer; the head, shoulder and leg points
    // spread out along w. Every offset grows with f, and those along u also with t, so thicker
    // yarn draws a wider loop.
    const Point apex{s.x + 0.2 * f * d.x, s.y + 0.2 * f * d.y};
    const Point headOut{0.8 * f * w.x + 0.2 * f * t * u.x, 0.8 * f * w.y + 0.2 * f * t * u.y};
    const Point head{s.x + 0.1 * f * d.x, s.y + 0.1 * f * d.y};
    const Point h1{head.x + headOut.x, head.y + headOut.y};
    const Point h2{head.x - headOut.x, head.y - headOut.y};
    const Point shoulderOut{f * w.x + 0.3 * f * t * u.x, f * w.y + 0.3 * f * t * u.y};
    const Point k1{s.x + shoulderOut.x, s.y + shoulderOut.y};
    const Point k2{s.x - shoulderOut.x, s.y - shoulderOut.y};
    const Point legOut{0.5 * f * w.x + 0.2 * f * t * u.x, 0.5 * f * w.y + 0.2 * f * t * u.y};
    const Point m1{(s.x + f1.x) / 2 + legOut.x, (s.y + f1.y) / 2 + legOut.y};
    const Point m2{(s.x + f2.x) / 2 - legOut.x, (s.y + f2.y) / 2 - legOut.y};

    // Each half runs apex, head, shoulder, leg middle, foot, adding to the same lists the counting
    // branch reserved.
    const auto add = [&](int list, Point from, Point to) {
        Append(list, {bar, t, from.x, from.y, to.x, to.y, yarn}, slots);
    };
    add(2, apex, h1);
    add(3, h1, k1);
    add(4, k1, m1);
    add(4, m1, f1);
    add(2, apex, h2);
    add(3, h2, k2);
    add(4, k2, m2);
    add(4, m2, f2);
}
