#include "lapping/LayerChart.h"

#include "lapping/BarLapping.h"
#include "lapping/ChartGeometry.h"
#include "common/Helpers.h"
#include "pictures/HeldContext.h"
#include "pictures/Imaging.h"
#include "pictures/PixelLayout.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <vector>

namespace {

// What a render of the layer needs: the rows it covers, the repeat and the
// widths of strip and tile, worked out in 64 bits before anything is drawn.
struct ChartPlan {
    bool fits = false;
    std::int64_t rows = 0;       // rows of the destination the pictures cover
    std::int64_t stripWidth = 0; // the strip over the whole lapping span
    std::int64_t tileWidth = 0;  // one complete needle repeat
    std::int64_t kept = 0;       // right-most columns of strip and tile that reach the chart
};

bool InCoordinateRange(std::int64_t v)
{
    return v >= -kMaxChartCoordinate && v <= kMaxChartCoordinate;
}

std::int64_t CompleteNeedleRepeat(const KivLayer& layer)
{
    const std::int64_t repeat = layer.RepeatMode ? layer.AutomaticNeedleRepeat() : layer.NeedleRepeat;
    // A repeat of 0 or less (a manual width read from a file) would make the
    // tile empty and the tiling divide by zero: it counts as one needle.
    return std::max<std::int64_t>(repeat, 1);
}

// The plan of a render of rectangle `rect` h rows high into dc, with
// `cacheWidth` columns of chart cache beside it; fits is false beyond the
// renderer's budget.
ChartPlan PlanChart(const KivLayer& layer, const DrawContext& dc, int W, int H, std::int64_t h, const TRect& rect,
                    std::int64_t cacheWidth)
{
    ChartPlan plan;
    if (W < 1 || H < 1 || W > kMaxChartCell || H > kMaxChartCell)
        return plan;
    if (!InCoordinateRange(rect.Left) || !InCoordinateRange(rect.Top) || !InCoordinateRange(rect.Right)
        || !InCoordinateRange(rect.Bottom))
        return plan;
    std::int64_t minPos = 0, maxPos = 0;
    for (const auto& bar : layer.Bars) {
        for (const ChainLink& link : bar->ChainLinks) {
            minPos = std::min<std::int64_t>({minPos, link.a, link.b, link.c});
            maxPos = std::max<std::int64_t>({maxPos, link.a, link.b, link.c});
            if (bar->Shown && (std::llabs(link.a) > kMaxChartPosition || std::llabs(link.b) > kMaxChartPosition))
                return plan;
        }
    }
    const std::int64_t repeat = CompleteNeedleRepeat(layer);
    plan.rows = std::min(h, DrawReach::Of(dc).Rows);
    plan.stripWidth = (maxPos - minPos + repeat) * W;
    plan.tileWidth = repeat * W;
    // Only the right-most part of the tile reaches the chart when one repeat
    // is wider than the chart.
    plan.kept = std::clamp<std::int64_t>(plan.tileWidth, 0, std::max<std::int64_t>(rect.Right, 0));
    const std::int64_t rows = std::max<std::int64_t>(plan.rows, 0);
    const std::int64_t bytes =
        (2 * BytesPerRowFor(plan.kept, 24) + BytesPerRowFor(plan.kept, 1) + BytesPerRowFor(std::max<std::int64_t>(cacheWidth, 0), 24))
        * rows;
    plan.fits = bytes <= kChartPictureBudget;
    return plan;
}

// Sets the mask bit (white) where the tile is black and clears it elsewhere.
void MakeMask(const ImageRecord& tile, ImageRecord& mask)
{
    for (std::int32_t y = 0; y < tile.height; ++y) {
        const std::uint8_t* in = tile.row(y);
        std::uint8_t* out = mask.row(y);
        for (std::int32_t x = 0; x < tile.width; ++x)
            PutBit(out, x, (in[3 * x] | in[3 * x + 1] | in[3 * x + 2]) == 0);
    }
}

// The tile positions across the chart, as the left edges of the kept part.
std::vector<std::int32_t> TilePositions(const ChartPlan& plan, std::int64_t right)
{
    std::vector<std::int32_t> xs;
    for (std::int64_t n = 0; n <= right / plan.tileWidth; ++n)
        xs.push_back(static_cast<std::int32_t>(right - (n + 1) * plan.tileWidth + plan.tileWidth - plan.kept));
    return xs;
}

// Lays a 24-bit tile `rows` high at each of the x positions over a 24-bit
// picture, changing only the bytes under the tile's non-black pixels: the
// colour pass puts those pixels in place of what lies under them, the black
// pass ANDs their complement into it. These are, pixel for pixel, what the
// raster copies give (the mask ANDed and the tile ORed; or, for the black
// pass, the picture inverted, the tile ORed and the picture inverted back),
// in one pass over the picture's rows. Each row's mask (0xFF under a
// non-black pixel) is worked out once and applied sixteen bytes at a time to
// every position; positions cut by the picture's edges go byte by byte.
// Sixteen bytes worked on at once (the compiler's vector extension).
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));

// The tile is 0 wherever the mask is, so t & m is t.
template <bool BlackPass, class V>
V MergeTile(V d, V t, V m)
{
    if constexpr (BlackPass)
        return static_cast<V>(d & ~t);
    else
        return static_cast<V>((d & ~m) | t);
}

// Lays row y of the tile at each of the x positions; `mask` is scratch of
// the tile row's length.
template <bool BlackPass>
void LayTileRow(ImageRecord& picture, const ImageRecord& tile, const std::vector<std::int32_t>& xs, std::int32_t y,
                std::vector<std::uint8_t>& mask)
{
    const std::size_t n = static_cast<std::size_t>(tile.width) * 3;
    const std::int64_t pictureBytes = std::int64_t{picture.width} * 3;
    const std::uint8_t* in = tile.row(y);
    bool any = false;
    for (std::size_t i = 0; i < n; i += 3) {
        const std::uint8_t m = (in[i] | in[i + 1] | in[i + 2]) != 0 ? 0xFF : 0;
        mask[i] = mask[i + 1] = mask[i + 2] = m;
        any = any || m != 0;
    }
    if (!any)
        return;
    const std::size_t wide = n - n % sizeof(Bytes16);
    std::uint8_t* out = picture.row(y);
    for (const std::int32_t x : xs) {
        const std::int64_t start = std::int64_t{x} * 3;
        if (start >= 0 && start + static_cast<std::int64_t>(n) <= pictureBytes) {
            // Lapping lies close: the whole row is merged, a word at a
            // time, with no test per word.
            std::uint8_t* d = out + start;
            for (std::size_t w = 0; w < wide; w += sizeof(Bytes16)) {
                Bytes16 dv, tv, mv;
                std::memcpy(&dv, d + w, sizeof dv);
                std::memcpy(&tv, in + w, sizeof tv);
                std::memcpy(&mv, mask.data() + w, sizeof mv);
                dv = MergeTile<BlackPass>(dv, tv, mv);
                std::memcpy(d + w, &dv, sizeof dv);
            }
            for (std::size_t i = wide; i < n; ++i)
                d[i] = MergeTile<BlackPass>(d[i], in[i], mask[i]);
            continue;
        }
        const std::int64_t from = std::max<std::int64_t>(0, -start);
        const std::int64_t to = std::min<std::int64_t>(static_cast<std::int64_t>(n), pictureBytes - start);
        for (std::int64_t i = from; i < to; ++i)
            out[start + i] = MergeTile<BlackPass>(out[start + i], in[i], mask[static_cast<std::size_t>(i)]);
    }
}

// With `copyTo`, every row of the picture is copied there as soon as it is
// laid, while it is still in the processor's cache: the chart cache is then
// made in the same pass instead of a second pass over the whole picture.
template <bool BlackPass>
void LayTileRows(ImageRecord& picture, const ImageRecord& tile, const std::vector<std::int32_t>& xs,
                 std::int32_t rows, ImageRecord* copyTo = nullptr)
{
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(tile.width) * 3);
    for (std::int32_t y = 0; y < rows && y < picture.height; ++y) {
        if (y < tile.height)
            LayTileRow<BlackPass>(picture, tile, xs, y, mask);
        if (copyTo && y < copyTo->height)
            std::memcpy(copyTo->row(y), picture.row(y),
                        static_cast<std::size_t>(std::min(picture.width, copyTo->width)) * 3);
    }
}

// A picture the tiles can be laid on directly: 24 bits, reached through its
// context.
ImageRecord* DirectPicture(DrawContext& dc)
{
    ImageRecord* picture = dc.writableSurface();
    return picture && picture->allocated && picture->bitsPerPixel == 24 ? picture : nullptr;
}

void ClearToBlack(TDravinaBitmap& picture)
{
    imaging::fill(*picture.GetHandle(), clBlack);
}

// The bars that left black columns out, for the black pass: indexes of the
// layer's bars.
struct BlackBars {
    std::vector<std::size_t> repeatView;
    std::vector<std::size_t> singleLine;
    bool any() const { return !repeatView.empty() || !singleLine.empty(); }
};

// The green frame around the selected range (selection mode 0) or the cursor
// cell (mode 1, when the cell lies on the chart); mode 2 has none. Right and
// bottom edges are exclusive, so the frame lies on the cells' outer edges.
void DrawChartFrame(KivLayer& layer, DrawContext& dc, int W, int H, const TRect& rect)
{
    const std::int64_t columns = (std::int64_t{rect.Right} - rect.Left) / W;
    const std::int64_t courses = (std::int64_t{rect.Bottom} - rect.Top) / H;
    const std::int64_t half = layer.HalfStep ? TruncToInt(W * 0.5) : 0;
    const std::int64_t hb = std::int64_t{rect.Bottom} - rect.Top;
    std::int64_t x1, x2, y1, y2;
    if (layer.SelectionMode == 0) {
        std::tie(x1, x2) = std::minmax<std::int64_t>(layer.SelectionColumn1, layer.SelectionColumn2);
        std::tie(y1, y2) = std::minmax<std::int64_t>(layer.SelectionCourse1, layer.SelectionCourse2);
        layer.CursorFramed = 0;
    } else if (layer.SelectionMode == 1) {
        x1 = x2 = layer.CursorColumn;
        y1 = y2 = layer.CursorCourse;
        if (x1 < 0 || x1 > columns || y1 < 0 || y1 > courses)
            return;
        layer.CursorFramed = 1;
    } else {
        return;
    }
    const ChartPen pen(dc, kChartFrameColour);
    dc.rectangle(ChartCoord(rect.Right - (x2 + 1) * W + half - 1), ChartCoord(hb - (y2 + 1) * H - 1),
                 ChartCoord(rect.Right - x1 * W + half), ChartCoord(hb - y1 * H));
}

// RenderLayerBars; with `cacheRows`, the rendered rows are also copied
// there when the tiles are the last thing drawn on a picture, and `cached`
// tells whether they were.
bool RenderBars(KivLayer& layer, DrawContext& dc, int W, int firstCoursePixel, int height, int H, const TRect& rect,
                ImageRecord* cacheRows, bool& cached)
{
    cached = false;
    if (layer.Bars.empty())
        return true;
    const std::int64_t h = height < 1 ? std::int64_t{rect.Bottom} - rect.Top : height;
    const ChartPlan plan = PlanChart(layer, dc, W, H, h, rect, 0);
    if (!plan.fits)
        return false;
    if (plan.rows < 1)
        return true;
    const int p0 = std::max(firstCoursePixel, 0);
    const auto rows = static_cast<std::int32_t>(plan.rows);
    // A chart whose right edge is not right of 0 shows no tile at all.
    const auto kept = static_cast<std::int32_t>(std::max<std::int64_t>(plan.kept, 1));
    const bool tiled = plan.kept >= 1;

    TDravinaBitmap& strip = *layer.Strip;
    TDravinaBitmap& tile = *layer.RepeatTile;
    TDravinaBitmap& mask = *layer.Mask;
    if (!strip.CreateIfResized(kept, rows, 24) || !tile.CreateIfResized(kept, rows, 24)
        || !mask.CreateIfResized(kept, rows, 1))
        return false;
    HeldContext stripDC(strip), tileDC(tile), maskDC(mask);
    if (!stripDC.get() || !tileDC.get() || !maskDC.get())
        return false;

    // The strip picture holds the right-most `kept` columns of the strip
    // rectangle {0, top, strip width, bottom}.
    ChartGeometry stripChart = ChartGeometry::FromRect(rect, W, H);
    stripChart.Left = 0;
    stripChart.Right = plan.stripWidth;
    stripChart.OriginX = plan.stripWidth - plan.kept;
    const std::vector<std::int32_t> tiles = tiled ? TilePositions(plan, rect.Right) : std::vector<std::int32_t>{};
    BlackBars black;

    if (tiled) {
        ClearToBlack(strip);
        for (std::size_t n = 0; n < layer.Bars.size(); ++n) {
            Kiv& bar = *layer.Bars[n];
            if (bar.Shown && bar.RepeatShown
                && DrawBarLapping(bar, *stripDC.get(), layer.Yarns, p0, int(n & 1), int(n & 2), stripChart, false))
                black.repeatView.push_back(n);
        }
        ClearToBlack(tile);
        tileDC.get()->bitBlt(0, 0, kept, rows, stripDC.get(), 0, 0, SRCCOPY);
        MakeMask(*tile.GetHandle(), *mask.GetHandle());

        if (ImageRecord* picture = DirectPicture(dc)) {
            // Nothing is drawn after the tiles when no bar shows in single
            // lines and no repeat-view bar left black columns out.
            const bool last = cacheRows && black.repeatView.empty()
                && std::none_of(layer.Bars.begin(), layer.Bars.end(),
                                [](const auto& bar) { return bar->Shown && !bar->RepeatShown; });
            LayTileRows<false>(*picture, *tile.GetHandle(), tiles, rows, last ? cacheRows : nullptr);
            cached = last;
        } else {
            // A mask bit of 0 becomes the text colour (black) and clears what
            // lies under the tile's lines; 1 becomes the background colour and
            // keeps it.
            const TColor text = dc.textColor(), back = dc.bkColor();
            dc.setTextColor(clBlack);
            dc.setBkColor(clWhite);
            for (const std::int32_t x : tiles) {
                dc.bitBlt(x, 0, kept, rows, maskDC.get(), 0, 0, SRCAND);
                dc.bitBlt(x, 0, kept, rows, tileDC.get(), 0, 0, SRCPAINT);
            }
            dc.setTextColor(text);
            dc.setBkColor(back);
        }
    }

    for (std::size_t n = 0; n < layer.Bars.size(); ++n) {
        Kiv& bar = *layer.Bars[n];
        if (bar.Shown && !bar.RepeatShown && DrawBarLapping(bar, dc, layer.Yarns, p0, 0, 0, H, W, rect))
            black.singleLine.push_back(n);
    }

    if (black.any()) {
        // White lines drawn on the inverted chart come out black. When there
        // are only tiles to lay on a picture, their white lines clear what
        // lies under them to black straight away, as the two inversions would.
        ImageRecord* direct = black.singleLine.empty() ? DirectPicture(dc) : nullptr;
        if (!direct)
            dc.bitBlt(0, 0, rect.Right, rows, nullptr, 0, 0, DSTINVERT);
        ClearToBlack(strip);
        for (const std::size_t n : black.repeatView)
            DrawBarLapping(*layer.Bars[n], *stripDC.get(), layer.Yarns, p0, int(n & 1), int(n & 2), stripChart, true);
        ClearToBlack(tile);
        tileDC.get()->bitBlt(0, 0, kept, rows, stripDC.get(), 0, 0, SRCCOPY);
        if (direct) {
            LayTileRows<true>(*direct, *tile.GetHandle(), tiles, rows);
        } else {
            for (const std::int32_t x : tiles)
                dc.bitBlt(x, 0, kept, rows, tileDC.get(), 0, 0, SRCPAINT);
            for (const std::size_t n : black.singleLine)
                DrawBarBlackLapping(*layer.Bars[n], dc, layer.Yarns, p0, 0, 0, H, W, rect);
            dc.bitBlt(0, 0, rect.Right, rows, nullptr, 0, 0, DSTINVERT);
        }
    }
    return true;
}

} // namespace

bool RenderLayerBars(KivLayer& layer, DrawContext& dc, int W, int firstCoursePixel, int height, int H,
                     const TRect& rect)
{
    bool cached = false;
    return RenderBars(layer, dc, W, firstCoursePixel, height, H, rect, nullptr, cached);
}

bool RenderLayerChart(KivLayer& layer, DrawContext& dc, int W, std::uint8_t drawFrame, std::uint8_t rebuild, int H,
                      const TRect& rect)
{
    if (layer.Bars.empty())
        return true;
    const std::int64_t chartHeight = std::int64_t{rect.Bottom} - rect.Top;
    const ChartPlan plan = PlanChart(layer, dc, W, H, chartHeight, rect, rect.Right);
    if (!plan.fits)
        return false;
    TDravinaBitmap& cache = *layer.ChartCache;
    const std::int32_t width = std::max(rect.Right, 0);
    const auto rows = static_cast<std::int32_t>(std::max<std::int64_t>(plan.rows, 0));
    if (rebuild) {
        // The cache is made before the chart is drawn, so that a failure
        // leaves dc as it was.
        if (width > 0 && rows > 0 && !cache.CreateIfResized(width, rows, 24))
            return false;
        const bool cacheMade = width > 0 && rows > 0;
        bool cached = false;
        if (!RenderBars(layer, dc, W, -100, 0, H, rect, cacheMade ? cache.GetHandle() : nullptr, cached))
            return false;
        if (cacheMade && !cached) {
            HeldContext cacheDC(cache);
            if (cacheDC.get())
                cacheDC.get()->bitBlt(0, 0, width, rows, &dc, 0, 0, SRCCOPY);
        }
    } else if (cache.GetHandle()) {
        HeldContext cacheDC(cache);
        if (cacheDC.get())
            dc.bitBlt(0, 0, width, rows, cacheDC.get(), 0, 0, SRCCOPY);
    }
    if (drawFrame)
        DrawChartFrame(layer, dc, W, H, rect);
    return true;
}
