// TVLayerImage: the live paint, the grid, the sub-picture, coordinates, mouse
// input and the selection-region outline.
//
// A paint combines at most Lower, the current layer through its mask and
// Upper through UpperMask, over the visible area only; the result is scaled
// once to screen size off screen, finished there and copied to the canvas in
// one blit. Only the margins outside the picture are painted directly.

#include "kit/VLayerImage.h"

#include "kit/GridLines.h"
#include "kit/LayerCompose.h"
#include "pictures/Imaging.h"

// Draws the layered picture into the control. PaintTop composes the shown part of the picture into
// a work bitmap with composeArea, stretches it to screen size with makeScreen, lets the grid, the
// region outline and the paint callbacks draw on that screen picture, and then copies it to the
// canvas. paint_init and viewTransform turn PositionX, PositionY, ZoomIn and ZoomOut into the
// shown area and into the picture-to-screen mapping that painting and outlining share. Each
// outline routine advances FramePhase by one step of eight per call, so repeated calls cycle the
// frame pattern. painting_ is static, so every instance shares the flag behind PaintTop's guard.
bool TVLayerImage::painting_ = false;
bool TVLayerImage::fullViewPainting_ = false;

void TVLayerImage::Paint()
{
    if (PaintDesignFrame())
        return;
    if (Width <= 0 || Height <= 0)
        return;
    // An active control, or one with a single layer, is composed afresh. Otherwise only
    // ExtraBitmap is copied, and a missing or empty ExtraBitmap leaves the canvas untouched.
    if (Active || Layers.size() < 2) {
        if (hasPixels())
            PaintTop();
        return;
    }
    // Inactive: the cached screen picture only.
    DrawContext* dc = GetCanvas()->Handle;
    if (!dc || !ExtraBitmap || !ExtraBitmap->GetHandle())
        return;
    if (DrawContext* extra = ExtraBitmap->GetDC()) {
        dc->bitBlt(0, 0, ExtraBitmap->Width, ExtraBitmap->Height, extra, 0, 0, SRCCOPY);
        ExtraBitmap->ReleaseDC(extra);
    }
}

TVLayerImage::ViewArea TVLayerImage::paint_init() const
{
    ViewArea a;
    a.posX = PositionX;
    a.posY = PositionY;
    ShownArea(a.posX, a.posY, a.cols, a.rows);
    // MulDiv scales the shown columns and rows to screen pixels; for example, 100 columns at
    // ZoomIn 3 and ZoomOut 2 give 150 screen pixels.
    a.screenW = MulDiv(a.cols, ZoomIn, ZoomOut);
    a.screenH = MulDiv(a.rows, ZoomIn, ZoomOut);
    return a;
}

void TVLayerImage::paint_init2(const ViewArea& a)
{
    // Paints only the margins beyond the screen-sized picture area, which PaintTop then covers
    // with a single blit.
    FillOutside(a.screenW, a.screenH, false);
}

bool TVLayerImage::composeArea(TDravinaBitmap& c, std::int32_t x, std::int32_t y, std::int32_t cols,
                               std::int32_t rows, bool withSub)
{
    // The composite takes its depth from Lower when there is one, otherwise from the current
    // layer, and it always takes the control's Palette.
    TDravinaBitmap* base = Lower ? Lower : Bitmap;
    if (!c.Create(cols, rows, base->BitsPerPixel, Palette.data()))
        return false;
    TDravinaBitmap scratch;
    if (Lower) {
        if (!c.RasterOp(0, 0, cols, rows, Lower, x, y, SRCCOPY))
            return false;
        if (CurrentVisible && !CombineMasked(c, 0, 0, cols, rows, Bitmap, CurrentMask, x, y, scratch))
            return false;
    } else if (CurrentVisible) {
        // Nothing lies below: the current layer shows whole, its mask unused.
        if (!c.RasterOp(0, 0, cols, rows, Bitmap, x, y, SRCCOPY))
            return false;
    } else {
        // With no Lower and the current layer hidden, the area starts white; Upper, if there is
        // one, is still combined over it.
        c.RasterOp(0, 0, cols, rows, nullptr, 0, 0, WHITENESS);
    }
    if (withSub && SubEnabled && SubVisible)
        SubPaint(c, scratch, x, y, cols, rows);
    return !Upper || CombineMasked(c, 0, 0, cols, rows, Upper, UpperMask, x, y, scratch);
}

void TVLayerImage::SubPaint(TDravinaBitmap& c, TDravinaBitmap& scratch, std::int32_t posX, std::int32_t posY,
                            std::int32_t cols, std::int32_t rows)
{
    if (!SubBitmap || !SubMaskBitmap || !SubBitmap->GetHandle() || !SubMaskBitmap->GetHandle())
        return;
    // One axis of the placement: where the sub-picture's shown part starts in
    // its own coordinates and in the composite.
    struct Axis {
        std::int32_t source, dest;
    };
    // For one axis, gives the first shown sub-picture position and where it lands in the
    // composite. Without SubMode, the sub-picture's own origin sits at SubRect's corner: a view at
    // 10 with SubRect.Left 30 gives source 0, dest 20, and a view at 40 gives source 10, dest 0.
    // In SubMode the source is in picture coordinates, so the same cases give 30/20 and 40/0.
    auto place = [this](std::int32_t pos, std::int32_t start) {
        if (SubMode)  // the sub-picture shares the picture's coordinates
            return pos > start ? Axis{pos, 0} : Axis{start, start - pos};
        return pos > start ? Axis{pos - start, 0} : Axis{0, start - pos};
    };
    const Axis x = place(posX, SubRect.Left), y = place(posY, SubRect.Top);
    std::int32_t w, h;
    if (!SubMode) {
        w = std::min(SubBitmap->Width - x.source, Bitmap->Width - x.source);
        h = std::min(SubBitmap->Height - y.source, Bitmap->Height - y.source);
    } else {
        // SubRect bounds the part that is shown.
        w = std::min(SubRect.Right - x.source, cols - x.dest);
        h = std::min(SubRect.Bottom - y.source, rows - y.dest);
    }
    // A sub-picture that ends before the shown part begins gives a width or height of zero or
    // less, and nothing is drawn.
    if (w > 0 && h > 0)
        CombineMasked(c, x.dest, y.dest, w, h, SubBitmap, SubMaskBitmap, x.source, y.source, scratch);
}

bool TVLayerImage::makeScreen(TDravinaBitmap& c, TDravinaBitmap& screen, std::int32_t x, std::int32_t y,
                              std::int32_t cols, std::int32_t rows, std::int32_t w, std::int32_t h)
{
    // The screen picture keeps the composite's depth and palette; the stretch maps cols×rows
    // picture pixels onto w×h screen pixels.
    if (!screen.Create(w, h, c.BitsPerPixel, c.GetHandle()->palette.data()))
        return false;
    DrawContext* screenDC = screen.GetDC();
    DrawContext* composite = c.GetDC();
    bool ok = screenDC && composite;
    if (ok)
        screenDC->stretchBlt(0, 0, w, h, composite, 0, 0, cols, rows, SRCCOPY);
    if (composite)
        c.ReleaseDC(composite);
    // The selection mask is stretched from the same picture position x, y as the composite and
    // XORed over it, so masked pixels show inverted. Failing to get the mask's DC makes the whole
    // call fail.
    if (ok && MaskEnabled && Mask && Mask->GetHandle()) {
        DrawContext* mask = Mask->GetDC();
        ok = mask != nullptr;
        if (mask) {
            screenDC->stretchBlt(0, 0, w, h, mask, x, y, cols, rows, SRCINVERT);
            Mask->ReleaseDC(mask);
        }
    }
    if (screenDC)
        screen.ReleaseDC(screenDC);
    return ok;
}

void TVLayerImage::PaintTop()
{
    // PaintGuard works on the static painting_ flag shared by all instances; when entered() is
    // false, nothing is painted.
    PaintGuard guard(painting_);
    if (!guard.entered() || !hasPixels())
        return;
    DrawContext* canvasDC = GetCanvas()->Handle;
    if (!canvasDC)
        return;
    const ViewArea a = paint_init();
    paint_init2(a);
    TDravinaBitmap composite, screen;
    if (!composeArea(composite, a.posX, a.posY, a.cols, a.rows)
        || !makeScreen(composite, screen, a.posX, a.posY, a.cols, a.rows, a.screenW, a.screenH))
        return;
    DrawContext* screenDC = screen.GetDC();
    if (!screenDC)
        return;
    // The callbacks draw in screen coordinates on the screen picture before it reaches the canvas,
    // in a fixed order: range, grid, vector shapes, region outline, then OnPaintDirectly, so each
    // later one draws over the earlier ones.
    if (OnPaintRange)
        OnPaintRange(this, screenDC, 0, 0);
    if (Grid && !Paint_GridLine(*screenDC, a.posX, a.posY, a.screenW, a.screenH)) {
        screen.ReleaseDC(screenDC);
        return;
    }
    if (OnPaintVector)
        OnPaintVector(screenDC, 0, 0, 0, 0);
    // The outline layer's region is framed with the shared pattern brush, not the library frame,
    // through the same view transform as the picture.
    if (const TDravinaBitmap* selected = outlineLayerPicture())
        outline(*screenDC, *selected->GetHandle(), viewTransform(), false);
    if (OnPaintDirectly) {
        // The caller draws on a true-colour copy, as on the screen itself.
        TDravinaBitmap copy;
        // If the 24-bit copy or its DC cannot be made, nothing reaches the canvas on this paint.
        DrawContext* copyDC = copy.Create(a.screenW, a.screenH, 24) ? copy.GetDC() : nullptr;
        if (!copyDC) {
            screen.ReleaseDC(screenDC);
            return;
        }
        copyDC->bitBlt(0, 0, a.screenW, a.screenH, screenDC, 0, 0, SRCCOPY);
        OnPaintDirectly(copyDC, 0, 0, a.screenW, a.screenH);
        canvasDC->bitBlt(0, 0, a.screenW, a.screenH, copyDC, 0, 0, SRCCOPY);
        copy.ReleaseDC(copyDC);
    } else {
        canvasDC->bitBlt(0, 0, a.screenW, a.screenH, screenDC, 0, 0, SRCCOPY);
    }
    screen.ReleaseDC(screenDC);
    // OnPaint runs only after the canvas holds the new picture.
    if (OnPaint)
        OnPaint(this);
}

bool TVLayerImage::Paint_GridLine(DrawContext& dc, double posX, double posY, std::int32_t width, std::int32_t height)
{
    // When GridStep gives less than 5 for either gap at the current zoom, no grid line is drawn at
    // all; the call still reports success, as it does on every path.
    if (GridStep(GridGapX, ZoomIn, ZoomOut) < 5.0 || GridStep(GridGapY, ZoomIn, ZoomOut) < 5.0)
        return true;
    DrawGridLines(dc, GridColor, GridGapX, posX, ZoomIn, ZoomOut, width, height, GridAxis::Columns);
    DrawGridLines(dc, GridColor, GridGapY, posY, ZoomIn, ZoomOut, height, width, GridAxis::Rows);
    // Mark lines fall every GridMark gaps and are drawn after the ordinary lines, so they cover
    // them; with GridMark 4 and GridGapX 8, a mark column comes every 32 picture columns.
    if (GridMark > 0) {
        DrawGridLines(dc, GridMarkColor, GridMark * GridGapX, posX, ZoomIn, ZoomOut, width, height, GridAxis::Columns);
        DrawGridLines(dc, GridMarkColor, GridMark * GridGapY, posY, ZoomIn, ZoomOut, height, width, GridAxis::Rows);
    }
    return true;
}

std::int32_t TVLayerImage::BitmapToCanvasX(std::int32_t x)
{
    // The picture-to-canvas pair first follows the parent's zoom; the canvas-to-picture pair is
    // const and uses the mapping as it stands.
    followParentZoom();
    return Mapping(PositionY).ScreenFromDocX(x);
}

std::int32_t TVLayerImage::BitmapToCanvasY(std::int32_t y)
{
    followParentZoom();
    return Mapping(PositionY).ScreenFromDocY(y);
}

std::int32_t TVLayerImage::CanvasToBitmapX(std::int32_t x) const
{
    return Mapping(PositionY).DocFromScreenX(x);
}

std::int32_t TVLayerImage::CanvasToBitmapY(std::int32_t y) const
{
    return Mapping(PositionY).DocFromScreenY(y);
}

void TVLayerImage::SetCrossPos(TPoint p)
{
    // CrossPos is kept in canvas coordinates, not picture coordinates.
    CrossPos = {BitmapToCanvasX(p.x), BitmapToCanvasY(p.y)};
}

TPoint TVLayerImage::PictureOf(int x, int y) const
{
    // Without CoordinationTransfer, or without a picture, the point is handed back unchanged.
    if (!CoordinationTransfer || !hasPixels())
        return {x, y};
    return {CanvasToBitmapX(x), CanvasToBitmapY(y)};
}

// Both forms frame the region one pixel wide with the outline pattern of the
// current phase: the imaging library's own frame, or the shared pattern
// pictures as a brush.
void TVLayerImage::outline(DrawContext& dc, const ImageRecord& picture, const RegionTransform& t, bool libraryFrame)
{
    if (libraryFrame) {
        imaging::outlineRegion(dc, picture, t, FramePhase);
        return;
    }
    // FramePhase, which the callers here keep within 0 to 7, picks one of the pattern pictures; a
    // missing pattern or an empty region draws nothing.
    const TDravinaBitmap* pattern = bmFrameRgn[static_cast<std::size_t>(FramePhase)];
    std::unique_ptr<Region> region = imaging::getRegion(picture, t);
    if (!region || !pattern || !pattern->GetHandle())
        return;
    dc.frameRegion(*region, imaging::patternBrush(*pattern->GetHandle()), 1, 1);
}

RegionTransform TVLayerImage::viewTransform() const
{
    RegionTransform t;
    t.xScaleNum = t.yScaleNum = ZoomIn;
    t.xScaleDen = t.yScaleDen = ZoomOut;
    // The offsets move the view origin to screen 0: PositionX 40 at ZoomIn 2 and ZoomOut 1 gives
    // xOffset -80, so picture column 40 lands at screen column 0.
    t.xOffset = MulDiv(-std::int64_t(PositionX), ZoomIn, ZoomOut);
    t.yOffset = MulDiv(-std::int64_t(PositionY), ZoomIn, ZoomOut);
    return t;
}

const TDravinaBitmap* TVLayerImage::outlineLayerPicture() const
{
    if (OutlineLayer < 0 || static_cast<std::size_t>(OutlineLayer) >= Layers.size())
        return nullptr;
    const TDravinaBitmap* picture = Layers[static_cast<std::size_t>(OutlineLayer)]->Bitmap.get();
    // A picture whose DCOut is set, or which has no region, gets no outline.
    if (!picture || !picture->GetHandle() || picture->DCOut || !imaging::hasRegion(*picture->GetHandle()))
        return nullptr;
    return picture;
}

void TVLayerImage::OutlineBitmapRgn(bool libraryFrame)
{
    // With an outline layer chosen, the frame is not drawn here. The phase advances, and the
    // invalidation lets PaintTop draw it on the next paint with the shared pattern, whatever
    // libraryFrame says.
    if (OutlineLayer >= 0) {
        if (!outlineLayerPicture())
            return;
        FramePhase = (FramePhase + 1) % 8;
        Invalidate();
        return;
    }
    if (!hasPixels() || Bitmap->DCOut || !imaging::hasRegion(*Bitmap->GetHandle()))
        return;
    // (7 + 1) % 8 wraps the phase to 0, so it cycles through eight steps. The frame goes straight
    // onto the canvas, over whatever the last paint left there.
    FramePhase = (FramePhase + 1) % 8;
    if (DrawContext* dc = GetCanvas()->Handle)
        outline(*dc, *Bitmap->GetHandle(), viewTransform(), libraryFrame);
}

void TVLayerImage::WAOutlineBitmapRgn(TDravinaBitmap* picture, bool libraryFrame)
{
    if (!picture || !picture->GetHandle() || picture->DCOut || !imaging::hasRegion(*picture->GetHandle()))
        return;
    FramePhase = (FramePhase + 1) % 8;
    if (DrawContext* dc = picture->GetDC()) {
        // The identity transform frames the region in the picture's own coordinates, drawn on the
        // picture itself rather than on the screen.
        outline(*dc, *picture->GetHandle(), RegionTransform::identity(), libraryFrame);
        picture->ReleaseDC(dc);
    }
}
