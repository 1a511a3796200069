#include "kit/VSelectImage.h"

#include "kit/GridLines.h"
#include "pictures/Imaging.h"

TVSelectImage::TVSelectImage()
{
    Bitmap = new TDravinaBitmap;
    Bitmap->OnChange = [this] { PropertyChange(); };
    SourceRow = PositionY;
}

TVSelectImage::~TVSelectImage()
{
    DeleteBitmap(Bitmap);
}

void TVSelectImage::SetColorEnable(bool on)
{
    if (on == ColorEnable)
        return;
    ColorEnable = on;
    Paint();
    Invalidate();
}

std::int32_t TVSelectImage::BitmapToCanvasX(std::int32_t x)
{
    followParentZoom();
    return Mapping(SourceRow).ScreenFromDocX(x);
}

std::int32_t TVSelectImage::BitmapToCanvasY(std::int32_t y)
{
    followParentZoom();
    return Mapping(SourceRow).ScreenFromDocY(y) + PictureTop;
}

std::int32_t TVSelectImage::CanvasToBitmapX(std::int32_t x) const
{
    return Mapping(SourceRow).DocFromScreenX(x);
}

std::int32_t TVSelectImage::CanvasToBitmapY(std::int32_t y) const
{
    return Mapping(SourceRow).DocFromScreenY(y - PictureTop);
}

bool TVSelectImage::PositionChange()
{
    if (!hasPixels())
        return false;
    std::int32_t row = PositionY, top = 0;
    if (Bitmap->BottomUp == 1) {
        const std::int32_t d = visibleHeight();
        const std::int32_t e = Bitmap->Height;
        if (e < d) {
            row = 0;
            top = Height - MulDiv(e, ZoomIn, ZoomOut);
        } else {
            // The rounding remainder of a magnified view goes to the top.
            top = ZoomIn < 2 ? 0 : Height - MulDiv(d, ZoomIn, ZoomOut);
            row = e - PositionY - d;
        }
    }
    if (top == PictureTop && row == SourceRow)
        return false;
    PictureTop = top;
    SourceRow = row;
    return true;
}

void TVSelectImage::PropertyChange()
{
    if (PositionChange())
        firePositionChange();
    Invalidate();
}

void TVSelectImage::Paint()
{
    if (PaintDesignFrame())
        return;
    if (!hasPixels() || Width <= 0 || Height <= 0)
        return;
    const bool bottom = Bitmap->BottomUp != 0;
    if (MaskEnabled)
        bottom ? PaintBottomMask() : PaintTopMask();
    else
        bottom ? PaintBottom() : PaintTop();
}

void TVSelectImage::PaintTop()
{
    paintView(false, false);
}

void TVSelectImage::PaintTopMask()
{
    paintView(false, true);
}

void TVSelectImage::PaintBottom()
{
    paintView(true, false);
}

void TVSelectImage::PaintBottomMask()
{
    paintView(true, true);
}

// The visible source rectangle is scaled once into an off-screen picture of
// the picture's own format, finished there (mask, grid, the caller's drawing,
// cross lines) and copied to the canvas in one blit; only the margins are
// painted on the canvas directly.
void TVSelectImage::paintView(bool bottom, bool withMask)
{
    DrawContext* canvasDC = GetCanvas()->Handle;
    if (!canvasDC || !hasPixels())
        return;
    if (withMask && !(Mask && Mask->GetHandle()))
        return;
    const std::int32_t px = PositionX, py = SourceRow;
    if (ParentImage) {
        Grid = ParentImage->Grid;
        followParentZoom();
    }
    std::int32_t sw, sh;
    ShownArea(px, py, sw, sh);
    const std::int32_t dw = MulDiv(sw, ZoomIn, ZoomOut), dh = MulDiv(sh, ZoomIn, ZoomOut);

    if (ColorEnable)
        FillOutside(dw, dh, bottom);

    DrawContext* maskDC = nullptr;
    if (withMask && !(maskDC = Mask->GetDC()))
        return;
    DrawContext* pictureDC = Bitmap->GetDC();
    TDravinaBitmap memory;
    const ImageRecord* record = Bitmap->GetHandle();
    DrawContext* memoryDC = nullptr;
    if (pictureDC && memory.Create(dw, dh, record->bitsPerPixel, record->palette.data()))
        memoryDC = memory.GetDC();
    if (memoryDC) {
        memoryDC->stretchBlt(0, 0, dw, dh, pictureDC, px, py, sw, sh, SRCCOPY);
        // Black mask pixels leave the picture, white ones invert it.
        if (maskDC)
            memoryDC->stretchBlt(0, 0, dw, dh, maskDC, px, py, sw, sh, SRCINVERT);
        if (Grid)
            drawGrid(*memoryDC, bottom, px, py, sh, dw, dh);
        if (OnPaintZoom)
            OnPaintZoom(this, memoryDC);
        if (!bottom && CrossVisible && CrossLine) {
            memoryDC->selectPen({PenStyle::Solid, 1, clWhite});
            memoryDC->setRop2(R2_NOT);
            memoryDC->moveTo(CrossPos.x, 0);
            memoryDC->lineTo(CrossPos.x, dh);
            memoryDC->moveTo(0, CrossPos.y);
            memoryDC->lineTo(dw, CrossPos.y);
        }
        canvasDC->bitBlt(0, bottom ? PictureTop : 0, dw, dh, memoryDC, 0, 0, SRCCOPY);
        memory.ReleaseDC(memoryDC);
    }
    if (pictureDC)
        Bitmap->ReleaseDC(pictureDC);
    if (maskDC)
        Mask->ReleaseDC(maskDC);
    if (memoryDC && OnPaint)
        OnPaint(this);
}

// A child view laid over its parent continues the parent's grid: it takes the
// parent's grid settings and counts its lines from the parent's origin.
void TVSelectImage::drawGrid(DrawContext& dc, bool bottom, std::int32_t px, std::int32_t py, std::int32_t sh,
                             std::int32_t dw, std::int32_t dh)
{
    const double gx = GridGapX, gy = GridGapY;
    if (GridStep(gx, ZoomIn, ZoomOut) < 5.0 || GridStep(gy, ZoomIn, ZoomOut) < 5.0)
        return;
    double ox = px, oy = py;
    std::int32_t pictureHeight = Bitmap->Height;
    if (TVImage* parent = ParentImage) {
        GridColor = parent->GridColor;
        GridGapX = parent->GridGapX;
        GridGapY = parent->GridGapY;
        GridMark = parent->GridMark;
        GridMarkColor = parent->GridMarkColor;
        pictureHeight = parent->Bitmap ? parent->Bitmap->Height : 0;
        ox = MulDiv(Left - parent->Left, ZoomOut, ZoomIn) + parent->PositionX;
        if (!bottom) {
            oy = MulDiv(Top - parent->Top, ZoomOut, ZoomIn) + parent->PositionY;
        } else {
            oy = pictureHeight + MulDiv(ZoomOut, Top - parent->Top, ZoomIn) - parent->PositionY
                - MulDiv(parent->Height, ZoomOut, ZoomIn) - (Top < parent->Top ? 1 : 0);
        }
    }
    // Rows of a bottom-anchored picture are counted from its last row.
    const GridAxis rows = bottom ? GridAxis::RowsFromBottom : GridAxis::Rows;
    const double rowOrigin = bottom ? pictureHeight - sh - oy : oy;
    DrawGridLines(dc, GridColor, gx, ox, ZoomIn, ZoomOut, dw, dh, GridAxis::Columns);
    DrawGridLines(dc, GridColor, gy, rowOrigin, ZoomIn, ZoomOut, dh, dw, rows);
    if (GridMark > 0) {
        DrawGridLines(dc, GridMarkColor, GridMark * GridGapX, ox, ZoomIn, ZoomOut, dw, dh, GridAxis::Columns);
        DrawGridLines(dc, GridMarkColor, GridMark * GridGapY, rowOrigin, ZoomIn, ZoomOut, dh, dw, rows);
    }
}

void TVSelectImage::OutlineBitmapRgn()
{
    if (!hasPixels() || Bitmap->DCOut || !imaging::hasRegion(*Bitmap->GetHandle()))
        return;
    followParentZoom();
    FramePhase = (FramePhase + 1) % 8;
    RegionTransform t;
    t.xScaleNum = t.yScaleNum = ZoomIn;
    t.xScaleDen = t.yScaleDen = ZoomOut;
    t.xOffset = MulDiv(ZoomIn, -std::int64_t(PositionX), ZoomOut);
    // The outline is laid one source row lower, and taken back by one zoomed
    // row when the view magnifies: at 1:1 the frame runs one row below the
    // region's top, zoomed in it runs along the region's own border.
    t.yOffset = PictureTop - MulDiv(std::int64_t(SourceRow) - 1, ZoomIn, ZoomOut);
    if (GetZoomIn() > 1)
        t.yOffset -= ZoomIn;
    if (DrawContext* dc = GetCanvas()->Handle)
        imaging::outlineRegion(*dc, *Bitmap->GetHandle(), t, FramePhase);
}

TPoint TVSelectImage::PictureOf(int x, int y) const
{
    if (!CoordinationTransfer || !hasPixels())
        return {x, y};
    return {CanvasToBitmapX(x), CanvasToBitmapY(y)};
}
