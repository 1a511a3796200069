#pragma once
// The design chart window's arithmetic, apart from the window: cell sizes by
// zoom, the size of the chart bitmap (the point-paper background), the scroll
// maxima, which part of the chart a redraw shows and where, the print
// picture's size, the course entry (fields Y, X 1 and X 2) and the status
// bar's text.
//
// The chart's origin is its bottom right: scroll position = maximum shows
// course 0 and needle column 0 in the bottom right corner. The chart bitmap
// is as wide as the needle number of cells and at most kChartBitmapRows high;
// the lapping itself is drawn over the full chart height (course count x cell
// height) and only the rows in view are rendered.

#include "document/Kiv.h"

#include <cstdint>
#include <optional>
#include <string>

inline constexpr std::int32_t kChartBitmapRows = 1000;
// The zoom values: X 1/4, X 1/2 and X 1.
inline constexpr std::int32_t kZoomQuarter = 1;
inline constexpr std::int32_t kZoomHalf = 2;
inline constexpr std::int32_t kZoomFull = 4;
// The ruler's band along the chart's bottom and right edges.
inline constexpr std::int32_t kChartRulerThick = 28;

// zoom x 5 pixels: 5, 10 or 20.
std::int32_t ChartCellSize(std::int32_t zoom);

struct ChartBitmapSize {
    std::int64_t Width = 0;      // cell width x needle number
    std::int64_t Height = 0;     // min(full height, kChartBitmapRows)
    std::int64_t FullHeight = 0; // course count x cell height
    bool operator==(const ChartBitmapSize&) const = default;
};
ChartBitmapSize ChartBitmapSizeFor(std::int32_t cellWidth, std::int32_t cellHeight, std::int32_t needleNumber,
                                   std::int32_t courseCount);

// max(extent - visible, 0), within the 32-bit range.
std::int32_t ChartScrollMaximum(std::int64_t extent, std::int32_t visible);

// Where ChartRulerPanel (holding the chart image) goes inside the ruler: as
// high as the bitmap with its bottom on the ruler's inner bottom edge when the
// bitmap is shorter than the ruler less its band, else filling that height;
// the same across against the inner right edge.
struct ChartPanelPlace {
    std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const ChartPanelPlace&) const = default;
};
ChartPanelPlace ChartPanelPlacement(std::int64_t bitmapWidth, std::int64_t bitmapHeight, std::int32_t rulerWidth,
                                    std::int32_t rulerHeight, std::int32_t thick = kChartRulerThick);

// What one redraw shows: the view bitmap (bitmap width x ViewHeight), the
// row of the chart bitmap its background starts at, the top of the lapping
// rectangle {0, Top, bitmap width, full height}, and the copy of the view
// onto the chart image (SourceX of the view to DestX, at DestY).
struct ChartViewPlan {
    std::int32_t ViewHeight = 0;
    std::int32_t BackgroundRow = 0;
    std::int64_t Top = 0;
    std::int32_t SourceX = 0;
    std::int32_t DestX = 0;
    std::int32_t DestY = 0;
    bool operator==(const ChartViewPlan&) const = default;
};
ChartViewPlan PlanChartView(const ChartBitmapSize& bitmap, std::int32_t cellHeight, std::int32_t chartWidth,
                            std::int32_t chartHeight, std::int32_t vMax, std::int32_t vPos, std::int32_t hMax,
                            std::int32_t hPos);

// The print picture: the chart bitmap's size, at X 1/2 and X 1 with a white
// margin of cell height x 3 / 2 pixels to the right and below.
struct PrintImageGeometry {
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    std::int32_t Margin = 0; // 0 at X 1/4
    bool operator==(const PrintImageGeometry&) const = default;
};
PrintImageGeometry PrintImageGeometryFor(const ChartBitmapSize& bitmap, std::int32_t zoom, std::int32_t cellHeight);

// A number field of the chart: digits only, not empty. Larger numbers than
// 64 bits can hold stay very large (they are refused by the bounds anyway).
std::optional<std::int64_t> ChartDigits(const std::string& text);
// The floating input's number: an optional sign, then digits.
std::optional<std::int64_t> ChartInteger(const std::string& text);

// The vertical scroll position that brings course entry Y (from 1) into view:
// maximum - maximum x Y / course count, at least 0.
std::int32_t ChartPositionForCourse(std::int32_t vMax, std::int64_t y, std::int32_t courseCount);

// The X 2 entry: course Y (from 1; 0 means the last course, a Y beyond the
// course count wraps) gets a := X 1 and b := X 2 and every c of the bar is
// recomputed. Refused (OutOfBounds) when X 1 or X 2 lies beyond plus or minus
// `limit`, and nothing (Unchanged) for a bar without courses.
enum class CourseEntryStatus { Done, Unchanged, OutOfBounds };
struct CourseEntryResult {
    CourseEntryStatus Status = CourseEntryStatus::Unchanged;
    std::int32_t Course = 0; // the course index written
    std::int64_t NextY = 1;  // what the Y field shows next: Y + 1, or 1 after the last course
};
CourseEntryResult EnterCourseLap(Kiv& bar, std::int64_t y, std::int64_t x1, std::int64_t x2, std::int64_t limit);

// The status bar: "X <unit>  "c c+1"     Y <unit>  "course"", with one
// number for X while Alt or Ctrl is held (a gap).
std::string ChartStatusText(const std::string& unit, std::int32_t column, std::int32_t course, bool gap);

// The point paper's picture file of a background (0 black, 1 grey, 2 white;
// any other counts as 0) in the data folder: the tile DrawPointPaperTile
// (lapping/PointPaper.h) draws, which the chart takes when the file is
// missing.
const char* PointPaperFile(std::int32_t background);
