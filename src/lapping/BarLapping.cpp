#include "lapping/BarLapping.h"

#include "lapping/ChainLinks.h"
#include "lapping/CourseLap.h"
#include "lapping/RunIn.h"

#include <algorithm>

namespace {

// Pixels around the extent of a course or a column that a drawing may still
// touch: the loops' one-pixel bar offsets and truncation.
constexpr std::int64_t kSlack = 2;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if (a % b != 0 && (a < 0) != (b < 0))
        --q;
    return q;
}

// Inclusive.
struct Span {
    std::int64_t lo;
    std::int64_t hi;
};

// The courses of [first, end) whose drawing can reach the picture's rows. A
// course draws within W + 2 pixels of its centre line, and its underlap comes
// from the course below. The course just below the first that reaches the
// picture is drawn too, so that the pen starts from where it leaves it.
Span ReachableCourses(const ChartGeometry& chart, const DrawReach& reach, std::int64_t first, std::int64_t end)
{
    Span courses{first, end - 1};
    if (!reach.Bounded)
        return courses;
    const std::int64_t base = chart.Bottom - 1 - chart.Top;
    const std::int64_t margin = chart.H + chart.W + kSlack;
    const std::int64_t lowest = FloorDiv(base - margin - reach.Rows, chart.H) + 1;
    const std::int64_t highest = FloorDiv(base + margin, chart.H);
    courses.lo = std::max(courses.lo, lowest - 1);
    courses.hi = std::min(courses.hi, highest);
    return courses;
}

// The needle columns of [-o, o] whose drawing can reach the picture's columns
// (chart x from the origin on): column g draws between gaps lowest - 1 and
// highest + 1 of the bar's lapping.
Span ReachableColumns(const ChartGeometry& chart, const DrawReach& reach, std::int64_t o, std::int64_t lowest,
                      std::int64_t highest)
{
    Span columns{-o, o};
    if (!reach.Bounded)
        return columns;
    const std::int64_t right = chart.Right - 1 - chart.OriginX;
    columns.lo = std::max(columns.lo, FloorDiv(right - kSlack - reach.Columns, chart.W) - highest);
    columns.hi = std::min(columns.hi, FloorDiv(right + kSlack, chart.W) - lowest + 1);
    return columns;
}

} // namespace

bool DrawBarLapping(Kiv& bar, DrawContext& dc, const YarnList& yarns, int firstCoursePixel, int xBit, int yBit,
                    const ChartGeometry& chart, bool blackPass)
{
    if (bar.ChainLinks.empty() || chart.W < 1 || chart.H < 1)
        return false;
    UpdateChainLinks(bar);
    const std::int64_t o = (chart.Right - chart.Left) / chart.W;
    const std::int64_t t = (chart.Bottom - chart.Top) / chart.H;
    bar.ExpandThreading();
    const std::int64_t needles = bar.ExpandedCount();
    if (needles == 0)
        return false;

    std::int64_t lowest = bar.ChainLinks.front().a, highest = lowest;
    for (const ChainLink& link : bar.ChainLinks) {
        lowest = std::min<std::int64_t>({lowest, link.a, link.b});
        highest = std::max<std::int64_t>({highest, link.a, link.b});
    }
    const DrawReach reach = DrawReach::Of(dc);
    const std::int64_t first = std::max<std::int64_t>(firstCoursePixel / chart.H - 1, 0);
    const std::int64_t end = std::min(chart.Bottom / chart.H, t + 1);
    const Span courses = ReachableCourses(chart, reach, first, end);
    const Span columns = ReachableColumns(chart, reach, o, lowest, highest);
    const std::int64_t shift = bar.ThreadingShift;
    const bool singleLine = bar.RepeatShown == 0;

    bool blackLeftOut = false;
    const auto drawColumn = [&](std::int64_t needle) {
        // Needle i of the threading is chart column i + shift; the repeat view
        // wraps it into the threading, the single line asks for needle 0 only.
        const std::int64_t wrapped = singleLine ? needle : ((needle % needles) + needles) % needles;
        const Yarn* yarn = bar.YarnAtNeedle(yarns, static_cast<int>(wrapped), singleLine ? 1 : 0);
        if (!yarn)
            return;
        const bool black = yarn->Colour == 0;
        if (black != blackPass) {
            blackLeftOut = blackLeftOut || black;
            return;
        }
        const ChartPen pen(dc, blackPass ? clWhite : static_cast<TColor>(yarn->Colour));
        bar.FirstCourse = 1;
        for (std::int64_t j = courses.lo; j <= courses.hi; ++j) {
            if (j > courses.lo)
                bar.FirstCourse = 0;
            const int course = static_cast<int>(j);
            DrawCourseLap(bar, dc, LinkAt(bar, course), xBit, yBit, chart, course, needle + shift);
        }
    };
    if (singleLine) {
        if (shift >= columns.lo && shift <= columns.hi)
            drawColumn(0);
    } else {
        for (std::int64_t g = columns.lo; g <= columns.hi; ++g)
            drawColumn(g - shift);
    }
    return blackLeftOut;
}

bool DrawBarLapping(Kiv& bar, DrawContext& dc, const YarnList& yarns, int firstCoursePixel, int xBit, int yBit, int H,
                    int W, const TRect& rect)
{
    return DrawBarLapping(bar, dc, yarns, firstCoursePixel, xBit, yBit, ChartGeometry::FromRect(rect, W, H), false);
}

void DrawBarBlackLapping(Kiv& bar, DrawContext& dc, const YarnList& yarns, int firstCoursePixel, int xBit, int yBit,
                         int H, int W, const TRect& rect)
{
    DrawBarLapping(bar, dc, yarns, firstCoursePixel, xBit, yBit, ChartGeometry::FromRect(rect, W, H), true);
}
