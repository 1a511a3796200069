/*
 * Works out the sizes and places of the lapping chart: the bitmap's size in cells, scroll maxima,
 * where the chart panel sits beside the ruler strips and which part of the bitmap a scrolled view
 * copies. It also reads the number fields, stores a course's lap entered as two positions and
 * builds the status-bar text. The functions share no state; each takes everything it needs as
 * arguments and clamps its results to 32 bits.
 */
#include "lapping/ChartLayout.h"

#include "lapping/ChainLinks.h"
#include "lapping/ChartPicking.h"

#include <algorithm>
#include <limits>

namespace {

std::int32_t ClampToInt(std::int64_t v)
{
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Digits to a number, staying at a value far beyond every bound once it gets
// there, so that a long row of digits cannot overflow.
std::optional<std::int64_t> Digits(const std::string& text, std::size_t from)
{
    // Because the value never passes 2^50, value * 10 + 9 stays far below the 64-bit limit.
    constexpr std::int64_t kHuge = std::int64_t{1} << 50;
    // An empty field or a lone sign has no digits and is refused.
    if (from >= text.size())
        return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = std::min(value * 10 + (c - '0'), kHuge);
    }
    return value;
}

} // namespace

// Five pixels per zoom step: zoom 3 gives 15-pixel cells.
std::int32_t ChartCellSize(std::int32_t zoom) { return zoom * 5; }

ChartBitmapSize ChartBitmapSizeFor(std::int32_t cellWidth, std::int32_t cellHeight, std::int32_t needleNumber,
                                   std::int32_t courseCount)
{
    ChartBitmapSize size;
    // Negative counts act as 0; the products are 64-bit so that wide charts do not wrap.
    size.Width = std::int64_t{cellWidth} * std::max(needleNumber, 0);
    size.FullHeight = std::int64_t{cellHeight} * std::max(courseCount, 0);
    // Height is capped at kChartBitmapRows, while FullHeight keeps the chart's real height for
    // scrolling.
    size.Height = std::min<std::int64_t>(size.FullHeight, kChartBitmapRows);
    return size;
}

std::int32_t ChartScrollMaximum(std::int64_t extent, std::int32_t visible)
{
    // Extent 1000 with 300 visible gives 700; an extent that fits gives 0.
    return ClampToInt(std::max<std::int64_t>(extent - visible, 0));
}

ChartPanelPlace ChartPanelPlacement(std::int64_t bitmapWidth, std::int64_t bitmapHeight, std::int32_t rulerWidth,
                                    std::int32_t rulerHeight, std::int32_t thick)
{
    // The panel sits against the bottom-right of the area left free by the strips: ruler 500 wide,
    // Thick 24, bitmap 300 wide gives innerW 476, Width 300, Left 176.
    const std::int64_t innerW = std::max(rulerWidth - thick, 0), innerH = std::max(rulerHeight - thick, 0);
    ChartPanelPlace place;
    place.Width = ClampToInt(std::min(std::max<std::int64_t>(bitmapWidth, 0), innerW));
    place.Height = ClampToInt(std::min(std::max<std::int64_t>(bitmapHeight, 0), innerH));
    place.Left = ClampToInt(innerW - place.Width);
    place.Top = ClampToInt(innerH - place.Height);
    return place;
}

ChartViewPlan PlanChartView(const ChartBitmapSize& bitmap, std::int32_t cellHeight, std::int32_t chartWidth,
                            std::int32_t chartHeight, std::int32_t vMax, std::int32_t vPos, std::int32_t hMax,
                            std::int32_t hPos)
{
    ChartViewPlan plan;
    const std::int64_t h = std::max(cellHeight, 1);
    plan.ViewHeight = ClampToInt(std::max<std::int64_t>(std::min<std::int64_t>(chartHeight, bitmap.Height), 0));
    // Offsets counted back from the maximum position, so vPos = vMax gives 0.
    const std::int64_t vOff = std::int64_t{vMax} - vPos;
    const std::int64_t hOff = std::int64_t{hMax} - hPos;
    // A remainder kept in [0, h): vOff 7 with h 5 gives (-2 + 5) % 5 = 3.
    const std::int64_t rem = ((-vOff) % h + h) % h;
    // FullHeight 1000, ViewHeight 300, vOff 100 gives Top 600.
    plan.Top = std::max<std::int64_t>(bitmap.FullHeight - plan.ViewHeight - vOff, 0);
    // The point paper repeats every cell: starting the copy at this row keeps
    // its grid in step with the scrolled lapping. A row above the bitmap's top
    // starts at the top.
    if (chartHeight != bitmap.Height)
        plan.BackgroundRow = ClampToInt(std::max<std::int64_t>(bitmap.Height + rem - plan.ViewHeight - h, 0));
    // A wider bitmap is copied from the scrolled offset; a narrower one is placed against the
    // chart's right edge.
    if (bitmap.Width > chartWidth) {
        plan.SourceX = ClampToInt(bitmap.Width - chartWidth - hOff);
        plan.DestX = 0;
    } else {
        plan.SourceX = 0;
        plan.DestX = ClampToInt(std::int64_t{chartWidth} - bitmap.Width);
    }
    // The view is placed against the chart's bottom edge.
    plan.DestY = chartHeight - plan.ViewHeight;
    return plan;
}

PrintImageGeometry PrintImageGeometryFor(const ChartBitmapSize& bitmap, std::int32_t zoom, std::int32_t cellHeight)
{
    PrintImageGeometry g;
    // Zoom 2 or more adds one and a half cells: cell height 10 gives a margin of 15.
    g.Margin = zoom < 2 ? 0 : cellHeight * 3 / 2;
    g.Width = bitmap.Width + g.Margin;
    g.Height = bitmap.Height + g.Margin;
    return g;
}

std::optional<std::int64_t> ChartDigits(const std::string& text) { return Digits(text, 0); }

std::optional<std::int64_t> ChartInteger(const std::string& text)
{
    // Blanks around the number are allowed, as in every other number field.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    // The trimmed text is never empty here, so t[0] exists.
    const std::string t = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (t[0] == '-' || t[0] == '+') {
        const std::optional<std::int64_t> v = Digits(t, 1);
        // "-12" gives -12; "+" alone has no digits and is refused.
        return v && t[0] == '-' ? std::optional<std::int64_t>(-*v) : v;
    }
    return Digits(t, 0);
}

std::int32_t ChartPositionForCourse(std::int32_t vMax, std::int64_t y, std::int32_t courseCount)
{
    // Without courses the view stays at the maximum.
    if (courseCount < 1)
        return vMax;
    // vMax 100, 50 courses, y 10 gives 100 - 20 = 80; a y past the last course gives 0.
    return ClampToInt(std::clamp<std::int64_t>(vMax - std::int64_t{vMax} * std::min<std::int64_t>(y, courseCount) / courseCount,
                                               0, vMax));
}

CourseEntryResult EnterCourseLap(Kiv& bar, std::int64_t y, std::int64_t x1, std::int64_t x2, std::int64_t limit)
{
    CourseEntryResult result;
    const std::int64_t count = bar.GetCourseCount();
    if (count < 1)
        return result;
    if (!PositionsWithin(x1, x2, limit)) {
        result.Status = CourseEntryStatus::OutOfBounds;
        return result;
    }
    // y counts courses from 1 and wraps: with 10 courses y 1 gives link 0, y 0 and y 10 give link
    // 9, y 11 gives link 0.
    const std::int64_t course = ((count + y - 1) % count + count) % count;
    ChainLink& link = bar.ChainLinks[static_cast<std::size_t>(course)];
    link.a = static_cast<std::int32_t>(x1);
    link.b = static_cast<std::int32_t>(x2);
    UpdateChainLinks(bar);
    result.Status = CourseEntryStatus::Done;
    result.Course = static_cast<std::int32_t>(course);
    // After the last course the entry goes back to course 1.
    result.NextY = y == count ? 1 : y + 1;
    return result;
}

std::string ChartStatusText(const std::string& unit, std::int32_t column, std::int32_t course, bool gap)
{
    // Unit "mm", column 3, course 7, not a gap gives X mm  "3 4"     Y mm  "7".
    std::string text = "X " + unit + "  " + '"';
    text += std::to_string(column);
    if (!gap) {
        text += ' ';
        text += std::to_string(std::int64_t{column} + 1);
    }
    text += '"';
    text += "     Y " + unit + "  " + '"' + std::to_string(course) + '"';
    return text;
}

const char* PointPaperFile(std::int32_t background)
{
    // Values other than 1 and 2 take the default file.
    switch (background) {
    case 1: return "cellg.bmp";
    case 2: return "cellw.bmp";
    default: return "cell.bmp";
    }
}
