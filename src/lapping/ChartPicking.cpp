/*
 * Turns chart pixels into cells and applies mouse clicks and popup-menu edits to one bar's chain
 * links and threading. Pixels become cells through CellWithHalf, which counts from the rectangle's
 * right and bottom edges. Hover and click store the cursor, the selection corners and the
 * selection mode in the layer. The region edits read those back through EditedCourses. Shift and
 * invert each have a Check function that works out the same result without writing; the writing
 * function calls it first and changes nothing unless it returns Done, so a refused edit leaves
 * every course as it was.
 */
#include "lapping/ChartPicking.h"

#include "lapping/ChainLinks.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Narrows to 32 bits by saturating, not wrapping: 2^40 becomes 2147483647.
std::int32_t ClampToInt(std::int64_t v)
{
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

ChartCell CellWithHalf(int x, int y, int W, int H, const TRect& rect, std::int64_t half)
{
    // Because division truncates toward zero, a point up to one cell beyond the right or bottom
    // edge still maps to column or course 0. Example with W = 10, Right = 200: x = 185 gives 15 /
    // 10 = 1, with a half step of 5 it gives 20 / 10 = 2, and x = 205 gives -5 / 10 = 0.
    const std::int64_t w = std::max(W, 1), h = std::max(H, 1);
    // C++ division truncates toward zero, as the chart's does.
    return {ClampToInt((std::int64_t{rect.Right} - x + half) / w), ClampToInt((std::int64_t{rect.Bottom} - y) / h)};
}

Kiv* BarAt(const KivLayer& layer, int bar)
{
    // A bar index outside the layer gives null, which every caller treats as "nothing to do".
    return bar >= 0 && static_cast<std::size_t>(bar) < layer.Bars.size() ? layer.Bars[static_cast<std::size_t>(bar)].get()
                                                                          : nullptr;
}

// Far beyond any limit; keeps the sums within 64 bits.
std::int64_t BoundedOffset(std::int64_t offset)
{
    return std::clamp<std::int64_t>(offset, -(std::int64_t{1} << 40), std::int64_t{1} << 40);
}

// The largest of 0 and every value of the courses.
std::int64_t MirrorEdge(const Kiv& bar, std::int64_t y1, std::int64_t y2)
{
    // Starting from 0 keeps the mirror edge non-negative. A lapping that lies wholly at negative
    // positions is mirrored about 0: a = -2, b = -1, c = 0 give M = 0 and become 2, 1, 0.
    std::int64_t m = 0;
    for (std::int64_t k = y1; k <= y2; ++k) {
        // The caller passes a range checked by EditedCourses, so k indexes an existing chain link.
        const ChainLink& link = bar.ChainLinks[static_cast<std::size_t>(k)];
        m = std::max<std::int64_t>({m, link.a, link.b, link.c});
    }
    return m;
}

// The courses a region edit works on: the selected range (mode 0; none when
// it reaches past the last course) or every course (mode 1); none in mode 2.
std::optional<std::pair<std::int64_t, std::int64_t>> EditedCourses(const KivLayer& layer, const Kiv& bar)
{
    const std::int64_t count = bar.GetCourseCount();
    if (layer.SelectionMode == 0) {
        // The corners may have been set in either order by Shift clicks and Shift drags, so they
        // are sorted first.
        const std::int64_t y1 = std::min(layer.SelectionCourse1, layer.SelectionCourse2);
        const std::int64_t y2 = std::max(layer.SelectionCourse1, layer.SelectionCourse2);
        if (y1 < 0 || y2 >= count)
            return std::nullopt;
        return std::make_pair(y1, y2);
    }
    if (layer.SelectionMode == 1 && count > 0)
        return std::make_pair(std::int64_t{0}, count - 1);
    return std::nullopt;
}

bool SameRun(const WaleState& a, const WaleState& b)
{
    return a.YarnIndex == b.YarnIndex && a.Threaded == b.Threaded && a.Mark == b.Mark;
}

} // namespace

ChartModifiers ChartClickModifiers(bool shift, bool alt, bool ctrl)
{
    // Only Alt survives, so the click goes to the half-step branch that sets b. Shift is cleared,
    // so PickChartCell starts no selection.
    if (shift && ctrl)
        return {false, true, false};
    return {shift, alt, ctrl};
}

bool PositionsWithin(std::int64_t a, std::int64_t b, std::int64_t limit)
{
    return a >= -limit && a <= limit && b >= -limit && b <= limit;
}

ChartCell CellAtPoint(const KivLayer& layer, int x, int y, int W, int H, const TRect& rect)
{
    // The flag is tested as a whole byte, so any nonzero value means half step. Half of a cell is
    // rounded down, so 5 for W = 10 or 11.
    return CellWithHalf(x, y, W, H, rect, layer.HalfStep ? std::max(W, 1) / 2 : 0);
}

ChartCell GapAtPoint(const KivLayer&, int x, int y, int W, int H, const TRect& rect)
{
    return CellWithHalf(x, y, W, H, rect, std::max(W, 1) / 2);
}

bool HoverChartCell(KivLayer& layer, int bar, ChartModifiers shift, int x, int y, int W, int H, const TRect& rect)
{
    const Kiv* kiv = BarAt(layer, bar);
    if (!kiv || !kiv->Shown)
        return true;
    const ChartCell cell = CellAtPoint(layer, x, y, W, H, rect);
    if (shift.Shift) {
        // Dragging with Shift moves only the second corner; the first stays where PickChartCell
        // put it.
        layer.SelectionMode = 0;
        layer.SelectionColumn2 = cell.Column;
        layer.SelectionCourse2 = cell.Course;
    } else {
        // The mode is updated even when the cursor does not move, so it follows the bar's view on
        // every hover.
        layer.SelectionMode = kiv->RepeatShown ? 2 : 1;
    }
    if (layer.CursorColumn == cell.Column && layer.CursorCourse == cell.Course)
        return true;
    SetChartCursor(layer, cell.Column, cell.Course);
    return false;
}

bool PickChartCell(KivLayer& layer, int bar, ChartModifiers shift, int x, int y, int W, int H, const TRect& rect,
                   std::int64_t limit, LapEdit* edit)
{
    Kiv* kiv = BarAt(layer, bar);
    // Reset before the bar check, so a caller passing `edit` also sees Unchanged for a hidden or
    // absent bar.
    if (edit)
        *edit = LapEdit::Unchanged;
    if (!kiv || !kiv->Shown)
        return true;
    const ChartCell cell = CellAtPoint(layer, x, y, W, H, rect);
    if (shift.Shift) {
        layer.SelectionMode = 0;
        layer.SelectionColumn1 = layer.SelectionColumn2 = cell.Column;
        layer.SelectionCourse1 = layer.SelectionCourse2 = cell.Course;
    } else {
        const LapEdit result = SetLapAtCell(*kiv, shift, cell.Column, layer.HalfStep, cell.Course, limit);
        if (edit)
            *edit = result;
        layer.SelectionMode = 1;
    }
    return false;
}

namespace {

// The overlap a click on `column` gives a course of the bar, and whether it
// may be written.
struct LapAtCell {
    LapEdit Result = LapEdit::Unchanged;
    std::int64_t A = 0;
    std::int64_t B = 0;
};

LapAtCell ProposeLapAtCell(const Kiv& bar, ChartModifiers shift, int column, std::uint8_t halfStep, int course,
                           std::int64_t limit)
{
    // Course indexes outside the bar give the default result: Unchanged, with no positions.
    if (course < 0 || course >= bar.GetCourseCount())
        return {};
    const ChainLink& link = bar.ChainLinks[static_cast<std::size_t>(course)];
    const std::int64_t pos = std::int64_t{column} - bar.ThreadingShift;
    std::int64_t a = link.a, b = link.b;
    // With the half-step flag, Ctrl wins over Alt. With neither key pressed, a and b stay as they
    // are and the result only reports whether they already lie within the limit.
    if (halfStep) {
        if (shift.Ctrl)
            a = pos;
        else if (shift.Alt)
            b = pos;
    } else if (link.a < link.b) {
        // Example: column 7, threading shift 2, so pos is 5. With a = 3 and b = 4 the link becomes
        // a = 6, b = 5; clicking the same cell again gives a = 5, b = 6.
        a = pos + 1;
        b = pos;
    } else {
        a = pos;
        b = pos + 1;
    }
    return {PositionsWithin(a, b, limit) ? LapEdit::Done : LapEdit::OutOfBounds, a, b};
}

} // namespace

LapEdit CheckPickChartCell(const KivLayer& layer, int bar, ChartModifiers shift, int x, int y, int W, int H,
                           const TRect& rect, std::int64_t limit)
{
    const Kiv* kiv = BarAt(layer, bar);
    // A Shift click only selects, so it never edits the lapping.
    if (!kiv || !kiv->Shown || shift.Shift)
        return LapEdit::Unchanged;
    const ChartCell cell = CellAtPoint(layer, x, y, W, H, rect);
    return ProposeLapAtCell(*kiv, shift, cell.Column, layer.HalfStep, cell.Course, limit).Result;
}

LapEdit SetLapAtCell(Kiv& bar, ChartModifiers shift, int column, std::uint8_t halfStep, int course, std::int64_t limit)
{
    const LapAtCell lap = ProposeLapAtCell(bar, shift, column, halfStep, course, limit);
    if (lap.Result != LapEdit::Done)
        return lap.Result;
    // The proposal has already checked the course index and both positions, so the course is
    // written directly.
    ChainLink& link = bar.ChainLinks[static_cast<std::size_t>(course)];
    link.a = static_cast<std::int32_t>(lap.A);
    link.b = static_cast<std::int32_t>(lap.B);
    // Runs after a and b are stored, because c is derived from them.
    UpdateChainLinks(bar);
    return LapEdit::Done;
}

void SetChartCursor(KivLayer& layer, int column, int course)
{
    layer.CursorColumn = column;
    layer.CursorCourse = course;
}

LapEdit RepeatLapping(KivLayer& layer, int bar, std::int64_t n)
{
    Kiv* kiv = BarAt(layer, bar);
    // Cursor mode (1) has no pattern to copy from, so only a range selection repeats.
    if (!kiv || layer.SelectionMode != 0)
        return LapEdit::Unchanged;
    const auto courses = EditedCourses(layer, *kiv);
    if (!courses)
        return LapEdit::Unchanged;
    const auto [y1, y2] = *courses;
    const std::int64_t count = kiv->GetCourseCount();
    const std::int64_t pattern = y2 - y1 + 1;
    // More copies than courses cannot fit anyway; the bound keeps the product
    // within 64 bits.
    const std::int64_t copies = std::min(n, count);
    // Example: selection 2..4 (P = 3), 20 courses, n = 2 gives end = min(4 + 6 + 1, 20) = 11.
    // Courses 5..10 take 2, 3, 4, 2, 3, 4. A negative n makes end at most y2, so the loop copies
    // nothing yet the result is still Done.
    const std::int64_t end = copies == 0 ? count : std::min(y2 + copies * pattern + 1, count);
    for (std::int64_t k = y2 + 1; k < end; ++k) {
        // The source index wraps within y1..y2, so copied courses are never read back as sources.
        const ChainLink& from = kiv->ChainLinks[static_cast<std::size_t>(y1 + (k - y1) % pattern)];
        kiv->ChainLinks[static_cast<std::size_t>(k)] = from;
    }
    return LapEdit::Done;
}

LapEdit CheckShiftLapping(const KivLayer& layer, std::int64_t offset, int bar, std::int64_t limit)
{
    const Kiv* kiv = BarAt(layer, bar);
    const auto courses = kiv ? EditedCourses(layer, *kiv) : std::nullopt;
    if (!courses)
        return LapEdit::Unchanged;
    // The clamp is applied the same way here and in ShiftLapping, so the checked sums equal the
    // ones written.
    offset = BoundedOffset(offset);
    for (std::int64_t k = courses->first; k <= courses->second; ++k) {
        const ChainLink& link = kiv->ChainLinks[static_cast<std::size_t>(k)];
        // c is tested on its own, with 0 standing in for a second value that is always within the
        // bound.
        if (!PositionsWithin(link.a + offset, link.b + offset, limit) || !PositionsWithin(link.c + offset, 0, limit))
            return LapEdit::OutOfBounds;
    }
    return LapEdit::Done;
}

LapEdit ShiftLapping(KivLayer& layer, std::int64_t offset, int bar, std::int64_t limit)
{
    const LapEdit check = CheckShiftLapping(layer, offset, bar, limit);
    if (check != LapEdit::Done)
        return check;
    // Safe to dereference, because the check returns Done only when the bar exists and
    // EditedCourses found courses.
    Kiv& kiv = *BarAt(layer, bar);
    const auto [y1, y2] = *EditedCourses(layer, kiv);
    offset = BoundedOffset(offset);
    for (std::int64_t k = y1; k <= y2; ++k) {
        ChainLink& link = kiv.ChainLinks[static_cast<std::size_t>(k)];
        link.a = ClampToInt(link.a + offset);
        link.b = ClampToInt(link.b + offset);
        link.c = ClampToInt(link.c + offset);
    }
    return LapEdit::Done;
}

LapEdit CheckInvertLapping(const KivLayer& layer, int bar, std::int64_t limit)
{
    const Kiv* kiv = BarAt(layer, bar);
    const auto courses = kiv ? EditedCourses(layer, *kiv) : std::nullopt;
    if (!courses)
        return LapEdit::Unchanged;
    // M comes from the same course range that is later written, so check and edit mirror about the
    // same edge. Example: a = 3, b = 4, c = 5 give M = 5 and become 2, 1, 0.
    const std::int64_t m = MirrorEdge(*kiv, courses->first, courses->second);
    for (std::int64_t k = courses->first; k <= courses->second; ++k) {
        const ChainLink& link = kiv->ChainLinks[static_cast<std::size_t>(k)];
        if (!PositionsWithin(m - link.a, m - link.b, limit) || !PositionsWithin(m - link.c, 0, limit))
            return LapEdit::OutOfBounds;
    }
    return LapEdit::Done;
}

LapEdit InvertLapping(KivLayer& layer, int bar, std::int64_t limit)
{
    const LapEdit check = CheckInvertLapping(layer, bar, limit);
    if (check != LapEdit::Done)
        return check;
    Kiv& kiv = *BarAt(layer, bar);
    const auto [y1, y2] = *EditedCourses(layer, kiv);
    const std::int64_t m = MirrorEdge(kiv, y1, y2);
    for (std::int64_t k = y1; k <= y2; ++k) {
        ChainLink& link = kiv.ChainLinks[static_cast<std::size_t>(k)];
        link.a = ClampToInt(m - link.a);
        link.b = ClampToInt(m - link.b);
        link.c = ClampToInt(m - link.c);
    }
    return LapEdit::Done;
}

bool ToggleThreadingAtCell(Kiv& bar, ChartCell cell)
{
    const std::int64_t total = bar.ThreadingTotal();
    const int count = bar.GetCourseCount();
    // Fewer than 2 needles of threading leave nothing to split or wrap.
    if (bar.Threading.empty() || total < 2 || count < 1)
        return false;
    // The course wraps into the bar, and a negative remainder is lifted by the count: course -1 of
    // 8 courses is course 7.
    std::int64_t course = cell.Course % count;
    if (course < 0)
        course += count;
    const ChainLink& link = bar.ChainLinks[static_cast<std::size_t>(course)];
    // The needle is counted from the left edge min(a, b) of the overlap. Example: column 10, shift
    // 1, min(a, b) = 3, total 4 gives 6 % 4 = 2.
    std::int64_t needle =
        (std::int64_t{cell.Column} - bar.ThreadingShift - std::min(link.a, link.b)) % total;
    if (needle < 0)
        needle += total;

    // The run that holds the needle; runs of 0 or fewer needles hold none.
    std::size_t run = 0;
    std::int64_t first = 0;
    for (; run < bar.Threading.size(); ++run) {
        // A run with a negative count is treated as empty, so it never holds the needle. With runs
        // of 2 and 3 needles, needle 2 falls in run 1 at offset 0.
        const std::int64_t n = std::max(bar.Threading[run].Needles, 0);
        if (needle < first + n)
            break;
        first += n;
    }
    if (run == bar.Threading.size())
        return false;
    WaleState& held = bar.Threading[run];
    if (held.Needles == 1) {
        held.Threaded = held.Threaded ? 0 : 1;
    } else {
        WaleState single = held;
        single.Needles = 1;
        single.Threaded = held.Threaded ? 0 : 1;
        const std::int64_t at = needle - first;
        const auto pos = bar.Threading.begin() + static_cast<std::ptrdiff_t>(run);
        if (at == 0) {
            // The count is lowered before the insert, because inserting into the vector may
            // invalidate `held`.
            --held.Needles;
            bar.Threading.insert(pos, single);
        } else if (at == held.Needles - 1) {
            --held.Needles;
            bar.Threading.insert(pos + 1, single);
        } else {
            WaleState after = held;
            // The run is split into three parts: `at` needles before, the single needle, and the
            // rest after. For 5 needles with at = 2 that gives 2, 1, 2.
            after.Needles = static_cast<std::int32_t>(held.Needles - at - 1);
            held.Needles = static_cast<std::int32_t>(at);
            bar.Threading.insert(pos + 1, {single, after});
        }
    }
    // The new single run may equal a neighbour; for example, it may have the flag the run before
    // it already has. Merging folds such a run back into that neighbour.
    MergeEqualRuns(bar);
    bar.ExpandThreading();
    return true;
}

void MergeEqualRuns(Kiv& bar)
{
    std::vector<WaleState>& runs = bar.Threading;
    std::size_t i = 0;
    while (i < runs.size()) {
        if (i + 1 < runs.size() && SameRun(runs[i], runs[i + 1])) {
            // The count goes forward into the next run, so a chain of equal runs collects into the
            // last of them.
            runs[i + 1].Needles = ClampToInt(std::int64_t{runs[i + 1].Needles} + runs[i].Needles);
            runs[i].Needles = 0;
        }
        if (runs[i].Needles == 0 && i + 1 < runs.size()) {
            // There is no increment after the erase, so the merged run, now at i, is compared with
            // its new neighbour. Runs of A 2, A 3, B 1 become A 5, B 1.
            runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}
