/*
 * Implements the zoom, scroll and option state shared by the picture views. Positions are clamped
 * so the shown part stays inside the picture and are rounded down to whole multiples of ZoomOut.
 * After that come the subclass's PositionChange hook, the OnPositionChange event and a repaint. A
 * view with ParentImage set copies the parent's zoom on every read, skips clamping, and ignores
 * its own grid setters. The eight 8 x 8 1-bit outline patterns are static and live while FInstance
 * counts at least one view.
 */
#include "kit/VImage.h"

#include "pictures/Imaging.h"

#include <algorithm>
#include <cstdint>

// Count of live views; the shared patterns exist only while it is above zero.
std::int32_t TVImage::FInstance = 0;
std::array<TDravinaBitmap*, 8> TVImage::bmFrameRgn{};

TVImage::TVImage()
{
    Width = 105;
    Height = 105;
    // Only the first view builds the patterns and later views reuse them. Pattern k is filled by
    // makeOutlinePattern(k); a pattern whose Create fails is still stored, unfilled.
    if (FInstance == 0) {
        for (int k = 0; k < 8; ++k) {
            auto* pattern = new TDravinaBitmap;
            if (pattern->Create(8, 8, 1))
                imaging::makeOutlinePattern(*pattern->GetHandle(), k);
            bmFrameRgn[static_cast<std::size_t>(k)] = pattern;
        }
    }
    FramePhase = 0;
    ++FInstance;
}

TVImage::~TVImage()
{
    // The last view to go frees the shared patterns. Every view then frees the four pictures it
    // owns; Bitmap is not among them.
    --FInstance;
    if (FInstance == 0)
        for (auto& pattern : bmFrameRgn)
            DeleteBitmap(pattern);
    DeleteBitmap(Mask);
    DeleteBitmap(SubBitmap);
    DeleteBitmap(SubMaskBitmap);
    DeleteBitmap(ExtraBitmap);
}

// Reading also stores the parent's value in ZoomIn, so after a call the field matches the parent;
// without a parent the field is returned unchanged.
std::int32_t TVImage::GetZoomIn()
{
    if (ParentImage)
        ZoomIn = ParentImage->GetZoomIn();
    return ZoomIn;
}

std::int32_t TVImage::GetZoomOut()
{
    if (ParentImage)
        ZoomOut = ParentImage->GetZoomOut();
    return ZoomOut;
}

// Called for the getters' side effect: they copy the parent's ratio into ZoomIn and ZoomOut before
// the position is aligned.
void TVImage::followParentZoom()
{
    if (!ParentImage)
        return;
    GetZoomIn();
    GetZoomOut();
}

// Control width in picture pixels: Width 105 at ZoomIn 2, ZoomOut 1 gives 105*1/2 = 52.
std::int32_t TVImage::visibleWidth() const
{
    return MulDiv(Width, ZoomOut, ZoomIn);
}

std::int32_t TVImage::visibleHeight() const
{
    return MulDiv(Height, ZoomOut, ZoomIn);
}

// Rounds toward zero to a multiple of ZoomOut: 13 with ZoomOut 4 becomes 12. With ZoomOut 1 the
// value is unchanged.
std::int32_t TVImage::align(std::int32_t v) const
{
    return ZoomOut > 1 ? v - v % ZoomOut : v;
}

// Keeps v in [0, size - shown]. With visible 52 and size 200 the range is [0, 148]. With visible
// 52 and size 40, shown is 40 and only 0 is allowed.
std::int32_t TVImage::clampPosition(std::int32_t v, std::int32_t visible, std::int32_t size) const
{
    const std::int32_t shown = std::min(visible, size);
    if (v < 0)
        return 0;
    if (v > size - shown)
        return size - shown;
    return v;
}

void TVImage::firePositionChange()
{
    if (OnPositionChange)
        OnPositionChange(this);
}

// Paints into the canvas at once, then asks the host for a repaint as well.
void TVImage::changed()
{
    Paint();
    Invalidate();
}

// An unchanged aligned value returns with no event and no paint. Unlike the vertical setter, the
// PositionChange hook is not called.
void TVImage::SetPositionX(std::int32_t x)
{
    if (ParentImage)
        followParentZoom();
    else
        x = clampPosition(x, visibleWidth(), bitmapWidth());
    x = align(x);
    if (x == PositionX)
        return;
    PositionX = x;
    firePositionChange();
    changed();
}

// A new vertical value always runs the hook and then fires and repaints whatever it answers. An
// unchanged value still runs the hook, and only a true answer fires the event and repaints.
void TVImage::SetPositionY(std::int32_t y)
{
    if (ParentImage)
        followParentZoom();
    else
        y = clampPosition(y, visibleHeight(), bitmapHeight());
    y = align(y);
    if (y != PositionY) {
        PositionY = y;
        PositionChange();
    } else if (!PositionChange()) {
        return;
    }
    firePositionChange();
    changed();
}

// If Y changes, both coordinates are stored and the hook runs. If only X changes, it is stored
// without the hook. If neither changes, the hook's answer decides whether the event and repaint
// follow.
void TVImage::SetPosition(std::int32_t x, std::int32_t y)
{
    if (ParentImage) {
        followParentZoom();
    } else {
        x = clampPosition(x, visibleWidth(), bitmapWidth());
        y = clampPosition(y, visibleHeight(), bitmapHeight());
    }
    x = align(x);
    y = align(y);
    if (y != PositionY) {
        PositionY = y;
        PositionX = x;
        PositionChange();
    } else if (x != PositionX) {
        PositionX = x;
    } else if (!PositionChange()) {
        return;
    }
    firePositionChange();
    changed();
}

// Only the high end is checked: a position past bitmap size minus visible span is lowered to it,
// and a picture narrower than the view sends a positive position to 0. There is no alignment and
// no immediate paint; the event and invalidate follow only when the hook reports a change.
void TVImage::SetPosition()
{
    const std::int32_t w = visibleWidth(), h = visibleHeight();
    if (bitmapWidth() < w) {
        if (PositionX > 0)
            PositionX = 0;
    } else if (PositionX > bitmapWidth() - w) {
        PositionX = bitmapWidth() - w;
    }
    if (bitmapHeight() < h) {
        if (PositionY > 0)
            PositionY = 0;
    } else if (PositionY > bitmapHeight() - h) {
        PositionY = bitmapHeight() - h;
    }
    if (PositionChange()) {
        firePositionChange();
        Invalidate();
    }
}

void TVImage::SetZoom(std::int32_t zoomIn, std::int32_t zoomOut, const TPoint* anchor)
{
    // A ratio with 0 would divide by zero in every position computation.
    if (ParentImage || zoomIn <= 0 || zoomOut <= 0)
        return;
    if (zoomIn == ZoomIn && zoomOut == ZoomOut)
        return;
    // The default anchor is the control's centre: (52, 52) for a 105 x 105 control.
    const TPoint a = anchor ? *anchor : TPoint{Width >> 1, Height >> 1};
    // The anchor becomes a picture offset from the position at the old zoom, capped at the picture
    // size.
    const std::int32_t ax = std::min(MulDiv(a.x, ZoomOut, ZoomIn), bitmapWidth());
    const std::int32_t ay = std::min(MulDiv(a.y, ZoomOut, ZoomIn), bitmapHeight());
    // p / q is the new visible span over the old one, computed in 64 bits so the cross products
    // cannot overflow.
    const std::int64_t p = std::int64_t(ZoomIn) * zoomOut;
    const std::int64_t q = std::int64_t(ZoomOut) * zoomIn;
    // Moves the position so the picture point under the anchor stays put. Going from 1:1 to 2:1
    // with anchor 52: ax = 52, p = 1, q = 2, the new offset is 26, and PositionX grows by 26.
    PositionX += static_cast<std::int32_t>(ax - ax * p / q);
    PositionY += static_cast<std::int32_t>(ay - ay * p / q);
    ZoomIn = zoomIn;
    ZoomOut = zoomOut;
    // The upper bound is applied first. A picture smaller than the view gives a negative maximum,
    // which the following check for values below 0 lifts to 0.
    const std::int32_t maxX = bitmapWidth() - visibleWidth();
    const std::int32_t maxY = bitmapHeight() - visibleHeight();
    if (PositionX > maxX)
        PositionX = maxX;
    if (PositionX < 0)
        PositionX = 0;
    if (PositionY > maxY)
        PositionY = maxY;
    if (PositionY < 0)
        PositionY = 0;
    PositionX = align(PositionX);
    PositionY = align(PositionY);
    // The event depends on the hook, but the view repaints in either case.
    if (PositionChange())
        firePositionChange();
    changed();
}

namespace {

// The grid setters: a child view takes its grid from the parent while it
// paints, so its own setters do nothing.
template <class T>
bool storeIfChanged(bool child, T& field, T value)
{
    // Returns true only when the value was stored, which is when the caller repaints. Gaps are
    // compared with exact ==.
    if (child || field == value)
        return false;
    field = value;
    return true;
}

} // namespace

void TVImage::SetGrid(bool on)
{
    if (storeIfChanged(ParentImage != nullptr, Grid, on))
        changed();
}

void TVImage::SetGridColor(TColor color)
{
    if (storeIfChanged(ParentImage != nullptr, GridColor, color))
        changed();
}

void TVImage::SetGridGapX(double gap)
{
    if (storeIfChanged(ParentImage != nullptr, GridGapX, gap))
        changed();
}

void TVImage::SetGridGapY(double gap)
{
    if (storeIfChanged(ParentImage != nullptr, GridGapY, gap))
        changed();
}

void TVImage::SetGridMark(std::int32_t mark)
{
    if (storeIfChanged(ParentImage != nullptr, GridMark, mark))
        changed();
}

void TVImage::SetGridMarkColor(TColor color)
{
    if (storeIfChanged(ParentImage != nullptr, GridMarkColor, color))
        changed();
}

void TVImage::SetMask(TDravinaBitmap* mask)
{
    // Passing the current mask returns early so it is not freed. Otherwise the old mask, which the
    // view owns, is freed before the new one is taken.
    if (mask == Mask)
        return;
    DeleteBitmap(Mask);
    Mask = mask;
    if (!Mask)
        MaskEnabled = false;
    changed();
}

void TVImage::SetMaskEnabled(bool on)
{
    if (on == MaskEnabled)
        return;
    // Switching on without a mask leaves MaskEnabled false, yet the view still repaints.
    MaskEnabled = on && Mask != nullptr;
    changed();
}

void TVImage::SetSubEnabled(bool on)
{
    if (on == SubEnabled)
        return;
    SubEnabled = on;
    // Both sub-pictures are freed on every switch. Switching on makes fresh, empty ones; nothing
    // is painted here.
    DeleteBitmap(SubBitmap);
    DeleteBitmap(SubMaskBitmap);
    if (on) {
        SubBitmap = new TDravinaBitmap;
        SubMaskBitmap = new TDravinaBitmap;
    }
}

void TVImage::SetSubVisible(bool on)
{
    if (on == SubVisible)
        return;
    SubVisible = on;
    // Only asks the host to repaint; there is no immediate paint.
    Invalidate();
}

void TVImage::SetCrossLine(bool on)
{
    if (on == CrossLine)
        return;
    CrossLine = on;
    // Lines switched on are drawn by the next paint.
    if (!on)
        Invalidate();
}

bool TVImage::LoadFromFile(const std::string& fileName)
{
    // Fails without a Bitmap, which the subclass supplies, and when loading left no picture
    // handle.
    if (!Bitmap)
        return false;
    Bitmap->LoadFromFile(fileName);
    if (!Bitmap->GetHandle())
        return false;
    // An 8-bit picture carries its palette, which is what painting uses.
    if (PositionChange()) {
        firePositionChange();
        Invalidate();
    }
    return true;
}

void TVImage::Dispatch(std::uint32_t message)
{
    // Enter and leave go only to the view's own events; every other message goes to the base
    // control.
    if (message == CM_MOUSEENTER) {
        if (OnMouseEnter)
            OnMouseEnter(this);
    } else if (message == CM_MOUSELEAVE) {
        if (OnMouseLeave)
            OnMouseLeave(this);
    } else {
        TGraphicControl::Dispatch(message);
    }
}

void TVImage::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // The point passes through PictureOf before the base control fires the mouse events.
    const TPoint p = PictureOf(x, y);
    TGraphicControl::MouseDown(button, shift, p.x, p.y);
}

void TVImage::MouseMove(TShiftState shift, int x, int y)
{
    const TPoint p = PictureOf(x, y);
    TGraphicControl::MouseMove(shift, p.x, p.y);
}

void TVImage::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    const TPoint p = PictureOf(x, y);
    TGraphicControl::MouseUp(button, shift, p.x, p.y);
}

bool TVImage::PaintDesignFrame()
{
    if (!Designing)
        return false;
    TCanvas* canvas = GetCanvas();
    // A dashed outline over the whole control with a clear brush, so the inside is not filled.
    canvas->Pen.Style = PenStyle::Dash;
    canvas->Brush.Style = BrushStyle::Clear;
    canvas->Rectangle(0, 0, Width, Height);
    return true;
}

void TVImage::FillOutside(std::int32_t w, std::int32_t h, bool bottom)
{
    TCanvas* canvas = GetCanvas();
    canvas->Brush.Style = BrushStyle::Solid;
    canvas->Brush.Color = Color;
    // Fills the strip beside the picture, then the band above it (bottom) or below it. With a 105
    // x 105 control and an 80 x 60 picture at the top, it fills {80,0,105,60} and {0,60,105,105}.
    // Shown at the bottom, top is 45 and it fills {80,45,105,105} and {0,0,105,45}.
    const std::int32_t top = bottom ? Height - h : 0;
    if (w < Width)
        canvas->FillRect({w, top, Width, top + h});
    if (h < Height)
        canvas->FillRect(bottom ? TRect{0, 0, Width, Height - h} : TRect{0, h, Width, Height});
}

void TVImage::ShownArea(std::int32_t px, std::int32_t py, std::int32_t& cols, std::int32_t& rows) const
{
    // Visible 52, picture width 200 and px 170 give cols = min(52, 30) = 30; with ZoomOut 4 that
    // becomes 28.
    cols = std::min(visibleWidth(), bitmapWidth() - px);
    rows = std::min(visibleHeight(), bitmapHeight() - py);
    if (ZoomOut > 1) {
        cols -= cols % ZoomOut;
        rows -= rows % ZoomOut;
    }
}
