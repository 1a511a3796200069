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

bool TVLayerImage::painting_ = false;
bool TVLayerImage::fullViewPainting_ = false;

namespace {

std::int32_t mulDiv(std::int64_t a, std::int64_t b, std::int64_t c)
{
    return static_cast<std::int32_t>(a * b / c);
}

} // namespace

void TVLayerImage::Paint()
{
    TCanvas* canvas = GetCanvas();
    if (Designing) {
        canvas->Pen.Style = PenStyle::Dash;
        canvas->Brush.Style = BrushStyle::Clear;
        canvas->Rectangle(0, 0, Width, Height);
        return;
    }
    if (Width <= 0 || Height <= 0)
        return;
    if (Active || Layers.size() < 2) {
        if (hasPixels())
            PaintTop();
        return;
    }
    // Inactive: the cached screen picture only.
    DrawContext* dc = canvas->Handle;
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
    a.cols = visibleWidth();
    a.rows = visibleHeight();
    if (Bitmap->Width - a.posX < a.cols)
        a.cols = Bitmap->Width - a.posX;
    if (Bitmap->Height - a.posY < a.rows)
        a.rows = Bitmap->Height - a.posY;
    if (ZoomOut > 1) {
        a.cols -= a.cols % ZoomOut;
        a.rows -= a.rows % ZoomOut;
    }
    a.screenW = mulDiv(a.cols, ZoomIn, ZoomOut);
    a.screenH = mulDiv(a.rows, ZoomIn, ZoomOut);
    return a;
}

void TVLayerImage::paint_init2(const ViewArea& a)
{
    TCanvas* canvas = GetCanvas();
    canvas->Brush.Style = BrushStyle::Solid;
    canvas->Brush.Color = Color;
    if (a.screenW < Width)
        canvas->FillRect({a.screenW, 0, Width, a.screenH});
    if (a.screenH < Height)
        canvas->FillRect({0, a.screenH, Width, Height});
}

bool TVLayerImage::composeArea(TDravinaBitmap& c, std::int32_t x, std::int32_t y, std::int32_t cols,
                               std::int32_t rows)
{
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
        c.RasterOp(0, 0, cols, rows, nullptr, 0, 0, WHITENESS);
    }
    if (SubEnabled && SubVisible)
        SubPaint(c, scratch, x, y, cols, rows);
    return !Upper || CombineMasked(c, 0, 0, cols, rows, Upper, UpperMask, x, y, scratch);
}

void TVLayerImage::SubPaint(TDravinaBitmap& c, TDravinaBitmap& scratch, std::int32_t posX, std::int32_t posY,
                            std::int32_t cols, std::int32_t rows)
{
    if (!SubBitmap || !SubMaskBitmap || !SubBitmap->GetHandle() || !SubMaskBitmap->GetHandle())
        return;
    std::int32_t srcX, srcY, dstX, dstY, w, h;
    if (!SubMode) {
        // SubRect's left and top place the sub-picture.
        if (posX > SubRect.Left) {
            srcX = posX - SubRect.Left;
            dstX = 0;
        } else {
            dstX = SubRect.Left - posX;
            srcX = 0;
        }
        if (posY > SubRect.Top) {
            srcY = posY - SubRect.Top;
            dstY = 0;
        } else {
            dstY = SubRect.Top - posY;
            srcY = 0;
        }
        w = std::min(SubBitmap->Width - srcX, Bitmap->Width - srcX);
        h = std::min(SubBitmap->Height - srcY, Bitmap->Height - srcY);
    } else {
        // The sub-picture shares the picture's coordinates inside SubRect.
        if (posX > SubRect.Left) {
            dstX = 0;
            srcX = posX;
        } else {
            srcX = SubRect.Left;
            dstX = SubRect.Left - posX;
        }
        if (posY > SubRect.Top) {
            dstY = 0;
            srcY = posY;
        } else {
            srcY = SubRect.Top;
            dstY = SubRect.Top - posY;
        }
        w = std::min(SubRect.Right - srcX, cols - dstX);
        h = std::min(SubRect.Bottom - srcY, rows - dstY);
    }
    if (w > 0 && h > 0)
        CombineMasked(c, dstX, dstY, w, h, SubBitmap, SubMaskBitmap, srcX, srcY, scratch);
}

bool TVLayerImage::makeScreen(TDravinaBitmap& c, TDravinaBitmap& screen, std::int32_t x, std::int32_t y,
                              std::int32_t cols, std::int32_t rows, std::int32_t w, std::int32_t h)
{
    if (!screen.Create(w, h, c.BitsPerPixel, c.GetHandle()->palette.data()))
        return false;
    DrawContext* screenDC = screen.GetDC();
    DrawContext* composite = c.GetDC();
    bool ok = screenDC && composite;
    if (ok)
        screenDC->stretchBlt(0, 0, w, h, composite, 0, 0, cols, rows, SRCCOPY);
    if (composite)
        c.ReleaseDC(composite);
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
    if (OnPaintRange)
        OnPaintRange(this, screenDC, 0, 0);
    if (Grid && !Paint_GridLine(*screenDC, a.posX, a.posY, a.screenW, a.screenH)) {
        screen.ReleaseDC(screenDC);
        return;
    }
    if (OnPaintVector)
        OnPaintVector(screenDC, 0, 0, 0, 0);
    if (OnPaintDirectly) {
        // The caller draws on a true-colour copy, as on the screen itself.
        TDravinaBitmap copy;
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
    if (OnPaint)
        OnPaint(this);
}

bool TVLayerImage::Paint_GridLine(DrawContext& dc, double posX, double posY, std::int32_t width, std::int32_t height)
{
    if (GridStep(GridGapX, ZoomIn, ZoomOut) < 5.0 || GridStep(GridGapY, ZoomIn, ZoomOut) < 5.0)
        return true;
    DrawGridLines(dc, GridColor, GridGapX, posX, ZoomIn, ZoomOut, width, height, GridAxis::Columns);
    DrawGridLines(dc, GridColor, GridGapY, posY, ZoomIn, ZoomOut, height, width, GridAxis::Rows);
    if (GridMark > 0) {
        DrawGridLines(dc, GridMarkColor, GridMark * GridGapX, posX, ZoomIn, ZoomOut, width, height, GridAxis::Columns);
        DrawGridLines(dc, GridMarkColor, GridMark * GridGapY, posY, ZoomIn, ZoomOut, height, width, GridAxis::Rows);
    }
    return true;
}

std::int32_t TVLayerImage::BitmapToCanvasX(std::int32_t x)
{
    return mulDiv(GetZoomIn(), std::int64_t(x) - PositionX, GetZoomOut());
}

std::int32_t TVLayerImage::BitmapToCanvasY(std::int32_t y)
{
    return mulDiv(GetZoomIn(), std::int64_t(y) - PositionY, GetZoomOut());
}

std::int32_t TVLayerImage::CanvasToBitmapX(std::int32_t x) const
{
    return mulDiv(x, ZoomOut, ZoomIn) + PositionX;
}

std::int32_t TVLayerImage::CanvasToBitmapY(std::int32_t y) const
{
    return mulDiv(y, ZoomOut, ZoomIn) + PositionY;
}

void TVLayerImage::SetCrossPos(TPoint p)
{
    CrossPos = {BitmapToCanvasX(p.x), BitmapToCanvasY(p.y)};
}

TPoint TVLayerImage::toPicture(int x, int y) const
{
    if (!CoordinationTransfer || !hasPixels())
        return {x, y};
    return {CanvasToBitmapX(x), CanvasToBitmapY(y)};
}

void TVLayerImage::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    const TPoint p = toPicture(x, y);
    TVImage::MouseDown(button, shift, p.x, p.y);
}

void TVLayerImage::MouseMove(TShiftState shift, int x, int y)
{
    const TPoint p = toPicture(x, y);
    TVImage::MouseMove(shift, p.x, p.y);
}

void TVLayerImage::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    const TPoint p = toPicture(x, y);
    TVImage::MouseUp(button, shift, p.x, p.y);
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
    const TDravinaBitmap* pattern = bmFrameRgn[static_cast<std::size_t>(FramePhase)];
    std::unique_ptr<Region> region = imaging::getRegion(picture, t);
    if (!region || !pattern || !pattern->GetHandle())
        return;
    dc.frameRegion(*region, imaging::patternBrush(*pattern->GetHandle()), 1, 1);
}

void TVLayerImage::OutlineBitmapRgn(bool libraryFrame)
{
    if (!hasPixels() || Bitmap->DCOut || !imaging::hasRegion(*Bitmap->GetHandle()))
        return;
    FramePhase = (FramePhase + 1) % 8;
    RegionTransform t;
    t.xScaleNum = t.yScaleNum = ZoomIn;
    t.xScaleDen = t.yScaleDen = ZoomOut;
    t.xOffset = mulDiv(-std::int64_t(PositionX), ZoomIn, ZoomOut);
    t.yOffset = mulDiv(-std::int64_t(PositionY), ZoomIn, ZoomOut);
    if (DrawContext* dc = GetCanvas()->Handle)
        outline(*dc, *Bitmap->GetHandle(), t, libraryFrame);
}

void TVLayerImage::WAOutlineBitmapRgn(TDravinaBitmap* picture, bool libraryFrame)
{
    if (!picture || !picture->GetHandle() || picture->DCOut || !imaging::hasRegion(*picture->GetHandle()))
        return;
    FramePhase = (FramePhase + 1) % 8;
    if (DrawContext* dc = picture->GetDC()) {
        outline(*dc, *picture->GetHandle(), RegionTransform::identity(), libraryFrame);
        picture->ReleaseDC(dc);
    }
}
