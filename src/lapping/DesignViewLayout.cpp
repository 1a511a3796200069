/*
 * Computes the design view's sizes and scroll arithmetic as plain numbers. DesignViewPictureSize
 * and DesignViewRepeatCounts give one repeat's size and how often to show it, LayoutDesignView
 * turns those and the screen into a DesignViewLayout, and PlaceDesignView, PointPaperRow and the
 * drag functions read that layout to turn scroll positions into picture coordinates.
 * LayoutDesignView makes the client size the visible size plus one scroll-bar thickness, and
 * overhang and PlaceDesignView subtract it back. Widths and heights are 64-bit so a repeated
 * design too large for a picture can still be measured and refused by Fits.
 */
#include "lapping/DesignViewLayout.h"

#include "pictures/PixelLayout.h"

#include <algorithm>
#include <limits>

namespace {

// The picture's width beyond the visible area, over which a drag moves it.
std::int64_t overhang(const DesignViewLayout& layout)
{
    // With a layout from LayoutDesignView this equals HorzMax, so the scaling in the drag
    // functions is one to one.
    return layout.ViewWidth - (layout.ClientWidth - kDesignViewScrollBar);
}

} // namespace

DesignPictureSize DesignViewPictureSize(const KivLayer& layer, int cellWidth, int cellHeight)
{
    const std::int64_t repeat =
        std::max<std::int64_t>(layer.RepeatMode ? layer.AutomaticNeedleRepeat() : layer.NeedleRepeat, 1);
    // Starting both at 0 keeps 0 in the span: positions 2 to 5 count as 0 to 5.
    std::int64_t minPos = 0;
    std::int64_t maxPos = 0;
    for (const auto& bar : layer.Bars)
        for (const ChainLink& link : bar->ChainLinks) {
            minPos = std::min<std::int64_t>({minPos, link.a, link.b, link.c});
            maxPos = std::max<std::int64_t>({maxPos, link.a, link.b, link.c});
        }
    // For example, repeat 8 with positions from -1 to 4 and cells 10 wide gives 10 x (8 + 5) = 130
    // pixels.
    return {std::int64_t{cellWidth} * (repeat + maxPos - minPos),
            std::int64_t{cellHeight} * std::max<std::int64_t>(layer.GetCourseCount(), 0)};
}

DesignViewRepeats DesignViewRepeatCounts(std::int64_t width, std::int64_t height)
{
    DesignViewRepeats r;
    r.Across = width < 128 ? 8 : width < 512 ? 3 : width < 800 ? 2 : 1;
    r.Up = height < 512 ? 3 : 2;
    return r;
}

bool DesignViewLayout::Fits() const
{
    // The int32 test comes first, so BytesPerRowFor only sees widths that fit 32 bits; the budget
    // is 256 MiB.
    return ViewWidth > 0 && ViewHeight > 0 && ViewWidth <= std::numeric_limits<std::int32_t>::max()
        && BytesPerRowFor(ViewWidth, 24) * ViewHeight <= kDesignViewPictureBudget;
}

DesignViewLayout LayoutDesignView(int screenWidth, int screenHeight, int W, int H, std::int64_t width,
                                  std::int64_t height, const DesignViewRepeats& repeats, int rulerThick)
{
    W = std::max(W, 1);
    H = std::max(H, 1);
    DesignViewLayout l;
    // Whole cells of the cell width both ways, so the point paper ends on a
    // cell edge at the rulers.
    l.Columns = std::max((screenWidth - 30) / W, 1);
    // For example, a 1024-pixel screen with W 12 gives (1024 - 30) / 12 = 82 columns, 984 pixels
    // wide.
    l.VisibleWidth = W * l.Columns;
    l.VisibleHeight = W * std::max((screenHeight - 55) / W, 1);

    l.RulerX = {0, l.VisibleHeight - rulerThick, l.VisibleWidth, rulerThick};
    l.RulerY = {l.VisibleWidth - rulerThick, 0, rulerThick, l.VisibleHeight};

    l.ClientWidth = l.VisibleWidth + kDesignViewScrollBar;
    l.ClientHeight = l.VisibleHeight + kDesignViewScrollBar;
    l.HorzScrollBar = {0, l.VisibleHeight, l.VisibleWidth, kDesignViewScrollBar};
    l.VertScrollBar = {l.VisibleWidth, 0, kDesignViewScrollBar, l.VisibleHeight};

    const std::int64_t across = std::max<std::int64_t>(width, 0) * repeats.Across;
    const std::int64_t up = std::max<std::int64_t>(height, 0) * repeats.Up;
    l.ImageHeight = std::max<std::int64_t>(up, l.VisibleHeight);
    l.ViewWidth = std::max<std::int64_t>(across, l.VisibleWidth);
    l.ViewHeight = std::min<std::int64_t>(l.ImageHeight, l.ClientHeight - kDesignViewScrollBar);

    l.HorzMax = std::max<std::int64_t>(l.ViewWidth - (l.ClientWidth - kDesignViewScrollBar), 0);
    l.VertMax = std::max<std::int64_t>(l.ImageHeight - (l.ClientHeight - kDesignViewScrollBar), 0);
    // Only a repeated design strictly larger than the visible area enables the bar; at equal size
    // the maximum is 0 as well.
    l.HorzEnabled = across > l.VisibleWidth;
    l.VertEnabled = up > l.VisibleHeight;
    return l;
}

DesignViewPlacement PlaceDesignView(const DesignViewLayout& layout, std::int64_t hOffset)
{
    const std::int64_t area = layout.ClientWidth - kDesignViewScrollBar;
    DesignViewPlacement p;
    if (layout.ViewWidth > area) {
        // At hOffset 0 the picture's right end fills the area: ViewWidth 2000 in an area of 984
        // gives SourceX 1016, and hOffset 1016 brings it to 0.
        p.SourceX = layout.ViewWidth - area - hOffset;
    } else {
        p.DestX = layout.ClientWidth - layout.ViewWidth - kDesignViewScrollBar;
    }
    p.DestY = layout.ClientHeight - layout.ViewHeight - kDesignViewScrollBar;
    return p;
}

int PointPaperRow(std::int64_t vOffset, int cellHeight)
{
    const std::int64_t h = std::max(cellHeight, 1);
    // C++ % keeps the dividend's sign, so with vOffset 5 and h 12, -5 % 12 is -5 and is corrected
    // to 7; vOffset -5 gives 5 directly.
    const std::int64_t r = (-vOffset) % h;
    return static_cast<int>(r < 0 ? r + h : r);
}

std::int64_t DragHorzStart(const DesignViewLayout& layout, std::int64_t position)
{
    return layout.HorzMax == 0 ? 0 : position * overhang(layout) / layout.HorzMax;
}

std::int64_t DragHorzPosition(const DesignViewLayout& layout, std::int64_t start, std::int64_t moved)
{
    const std::int64_t span = overhang(layout);
    // Returns 0 rather than divide by a zero span.
    if (span <= 0)
        return 0;
    return std::clamp<std::int64_t>((start + moved) * layout.HorzMax / span, 0, layout.HorzMax);
}

std::int64_t DragVertPosition(const DesignViewLayout& layout, std::int64_t start, std::int64_t moved)
{
    return std::clamp<std::int64_t>(start + moved, 0, layout.VertMax);
}
