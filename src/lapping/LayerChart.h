#pragma once
// The lapping chart of a whole design: all shown bars of a layer rendered
// into a chart picture, and the chart's cached copy with the green frame
// around the cursor cell or the selected range.
//
// Bars in repeat view are drawn once into a strip, one complete needle repeat
// of it is cut out as a tile with a one-bit mask of its black (transparent)
// pixels, and the tile is laid across the chart from the right edge leftwards;
// bars in single-line view are drawn straight into the chart. Black yarns come
// last and on top: the chart is inverted, they are drawn in white, and it is
// inverted back.
//
// The layer owns the renderer's pictures (repeat tile, chart cache, strip and
// mask) and keeps them from call to call. They cover only the rows of the
// destination and, across, only the part of the repeat that reaches the
// chart, so their size follows the visible chart and not the course count or
// the repeat width.
//
// The renderer's budget: a chart beyond it is refused as a whole before
// anything is drawn, and the chart shows its out-of-memory message:
// - cells from 1 to kMaxChartCell pixels wide and high;
// - the rectangle's coordinates within +/- kMaxChartCoordinate;
// - the chain-link positions (a and b) of every shown bar within
//   +/- kMaxChartPosition gaps;
// - the strip, tile, mask and chart cache within kChartPictureBudget bytes
//   together.
// Within it every coordinate of the lapping passed to a drawing call stays
// below 2^30 in size; the frame's corners, which come from the cursor and the
// selection, are clamped to the 32-bit range.

#include "document/KivLayer.h"
#include "pictures/DrawContext.h"

#include <cstdint>

inline constexpr std::int32_t kMaxChartCell = 1024;
inline constexpr std::int64_t kMaxChartCoordinate = std::int64_t{1} << 28;
inline constexpr std::int64_t kMaxChartPosition = 1024;
inline constexpr std::int64_t kChartPictureBudget = std::int64_t{512} << 20;

// The colour of the cursor and selection frame.
inline constexpr TColor kChartFrameColour = 0x008000;

// Draws all shown bars of the layer into dc. A firstCoursePixel below 0 counts
// as 0, a height below 1 as the rectangle's height. True when the bars were
// drawn (or the layer has none); false, with dc unchanged, when the chart is
// beyond the budget or a picture of the renderer cannot be made.
bool RenderLayerBars(KivLayer& layer, DrawContext& dc, int W, int firstCoursePixel, int height, int H,
                     const TRect& rect);

// Renders the layer into dc and keeps a copy in the chart cache (rebuild), or
// copies the cache back (no rebuild), then frames the selected range or the
// cursor cell when drawFrame is set. The design chart passes {0, top, chart
// width, full chart height}. False as for RenderLayerBars (also when the cache
// cannot be made); dc is then unchanged.
bool RenderLayerChart(KivLayer& layer, DrawContext& dc, int W, std::uint8_t drawFrame, std::uint8_t rebuild, int H,
                      const TRect& rect);
