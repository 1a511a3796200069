// TVLayerImage: the inactive state with its cached screen picture, the
// background picture, painting of one picture rectangle, drawing over the
// screen area and the scaled full view.
//
// ExtraBitmap has two uses, never both at once: the cached screen picture
// while the view is inactive, and the background picture (the stack from the
// bottom up to the current layer, at picture size) while a background flag is
// set and the view is active.

#include "kit/VLayerImage.h"

#include "kit/LayerCompose.h"

namespace {

// Largest multiple of m not above a non-negative v: v = 7, m = 4 gives 7 - 3 = 4.
std::int32_t roundDown(std::int32_t v, std::int32_t m)
{
    return v - v % m;
}

// Smallest multiple of m not below v; a multiple stays as it is: v = 7, m = 4 gives 7 + 4 - 3 = 8.
std::int32_t roundUp(std::int32_t v, std::int32_t m)
{
    return v % m == 0 ? v : v + m - v % m;
}

} // namespace

// Active turns false before any check, so a failed cache still leaves the view inactive, with its
// composites and current layer kept. A stack of fewer than two layers keeps nothing.
bool TVLayerImage::Deactivate()
{
    Active = false;
    if (Layers.size() < 2)
        return true;
    // ExtraBitmap is about to hold the cached screen, so the background picture it held goes
    // first.
    if (BackgroundMode != 0)
        DeleteBitmap(ExtraBitmap);
    // With the mask enabled but lacking a handle, no cache is built; the composites are still
    // freed below.
    const bool maskMissing = MaskEnabled && !(Mask && Mask->GetHandle());
    if (hasPixels() && !maskMissing) {
        const ViewArea a = paint_init();
        paint_init2(a);
        DeleteBitmap(ExtraBitmap);
        ExtraBitmap = new TDravinaBitmap;
        TDravinaBitmap composite;
        // The visible area is composed at picture scale, then stretched to screen size the way a
        // live paint shows it.
        bool ok = composeArea(composite, a.posX, a.posY, a.cols, a.rows)
            && makeScreen(composite, *ExtraBitmap, a.posX, a.posY, a.cols, a.rows, a.screenW, a.screenH);
        if (ok && Grid) {
            DrawContext* dc = ExtraBitmap->GetDC();
            ok = dc && Paint_GridLine(*dc, a.posX, a.posY, a.screenW, a.screenH);
            if (dc)
                ExtraBitmap->ReleaseDC(dc);
        }
        // On failure the composites and the swapped-in current layer stay, and Deactivate returns
        // false.
        if (!ok) {
            DeleteBitmap(ExtraBitmap);
            return false;
        }
    }
    // Activate rebuilds these through MakeBeforeBitmap.
    DeleteLower();
    DeleteUpper();
    if (LayerIndex >= 0 && static_cast<std::size_t>(LayerIndex) < Layers.size())
        Layers[static_cast<std::size_t>(LayerIndex)]->SwapOut();
    return true;
}

// Drops the cached screen, swaps the current layer back in before the composites are rebuilt, and
// in background mode remakes the background. If that fails, Active stays false and the result is
// false.
bool TVLayerImage::Activate()
{
    if (Layers.size() >= 2) {
        DeleteBitmap(ExtraBitmap);
        if (LayerIndex >= 0 && static_cast<std::size_t>(LayerIndex) < Layers.size())
            Layers[static_cast<std::size_t>(LayerIndex)]->SwapIn();
        MakeBeforeBitmap();
        if (BackgroundMode != 0) {
            ExtraBitmap = new TDravinaBitmap;
            if (!MakeBackGround())
                return false;
        }
    }
    Active = true;
    return true;
}

// Builds the stack up to the current layer: Lower (or the composite fill when nothing visible lies
// below), then the current picture through CurrentMask. With layer 2 current, Lower holds layers 0
// to 1 and the result holds 0 to 2. Any failure frees ExtraBitmap, so callers allocate a new one
// each time.
bool TVLayerImage::MakeBackGround()
{
    if (!ExtraBitmap)
        return false;
    bool ok = hasPixels();
    if (ok) {
        const std::int32_t w = Bitmap->Width, h = Bitmap->Height;
        ok = ExtraBitmap->Create(w, h, compositeBits(), Bitmap->GetHandle()->palette.data());
        if (ok && Lower)
            ok = ExtraBitmap->RasterOp(0, 0, w, h, Lower, 0, 0, SRCCOPY);
        else if (ok)
            ExtraBitmap->FillRect(compositeFill(), {0, 0, w, h});  // nothing visible lies below
        TDravinaBitmap scratch;
        if (ok && CurrentVisible)
            ok = CombineMasked(*ExtraBitmap, 0, 0, w, h, Bitmap, CurrentMask, 0, 0, scratch);
    }
    if (!ok)
        DeleteBitmap(ExtraBitmap);
    return ok;
}

// The picture is built only when the current layer is above the bottom one; the flags are added
// only when nothing failed.
bool TVLayerImage::InitBackGround(std::uint8_t flags)
{
    if (Layers.size() >= 2 && LayerIndex > 0) {
        if (!ExtraBitmap)
            ExtraBitmap = new TDravinaBitmap;
        if (!MakeBackGround())
            return false;
    }
    BackgroundMode = static_cast<std::uint8_t>(BackgroundMode | flags);
    return true;
}

// Refreshes the background without touching the flags: 1 when there is nothing to build (any old
// picture freed), 0 when building fails.
int TVLayerImage::InitBackGround()
{
    if (Layers.size() < 2 || LayerIndex <= 0) {
        DeleteBitmap(ExtraBitmap);
        return 1;
    }
    if (!ExtraBitmap)
        ExtraBitmap = new TDravinaBitmap;
    return MakeBackGround() ? 1 : 0;
}

// Only the given bits are cleared; mode 3 with flags 1 becomes 2 and the picture stays until no
// bit is left.
void TVLayerImage::ExitBackGround(std::uint8_t flags)
{
    if (BackgroundMode == 0)
        return;
    BackgroundMode = static_cast<std::uint8_t>(BackgroundMode & ~flags);
    if (BackgroundMode == 0)
        DeleteBitmap(ExtraBitmap);
}

// False without a valid current layer; otherwise true for any HasMask value but 1.
bool TVLayerImage::IsBack() const
{
    if (LayerIndex < 0 || static_cast<std::size_t>(LayerIndex) >= Layers.size())
        return false;
    return Layers[static_cast<std::size_t>(LayerIndex)]->HasMask != 1;
}

// noFullView is inverted: false lets OnFullViewRectPaint run.
bool TVLayerImage::RectPaint(TRect rect, bool noFullView)
{
    return rectPaint(rect, !noFullView, nullptr, nullptr);
}

// The edit form never runs OnFullViewRectPaint.
bool TVLayerImage::RectEditPaint(TRect rect, const TRectEditEvent& edit, void* data)
{
    return rectPaint(rect, false, &edit, data);
}

// The control area that shows a picture rectangle (right and bottom
// exclusive), widened to whole zoom steps, repainted from the stack.
bool TVLayerImage::rectPaint(TRect rect, bool fullView, const TRectEditEvent* edit, void* data)
{
    if (!hasPixels())
        return false;
    // A rectangle wholly past the picture, or wholly left of or above the scroll position, has
    // nothing to repaint and counts as success.
    if (rect.Left >= Bitmap->Width || rect.Right < PositionX || rect.Top >= Bitmap->Height || rect.Bottom < PositionY)
        return true;
    const std::int32_t posX = PositionX, posY = PositionY;
    std::int32_t left = rect.Left - posX, top = rect.Top - posY, right = rect.Right - posX, bottom = rect.Bottom - posY;
    const std::int32_t cols = std::min(visibleWidth(), Bitmap->Width - posX);
    const std::int32_t rows = std::min(visibleHeight(), Bitmap->Height - posY);
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, cols);
    bottom = std::min(bottom, rows);
    // Zoomed out only, every edge rounds down so each screen pixel covers whole ZoomOut blocks:
    // ZoomOut 4, left 7, right 13 becomes 4 to 12.
    if (ZoomOut > 1 && ZoomIn == 1) {
        left = roundDown(left, ZoomOut);
        top = roundDown(top, ZoomOut);
        right = roundDown(right, ZoomOut);
        bottom = roundDown(bottom, ZoomOut);
    } else if (ZoomIn > 1 && ZoomOut != 1) {
        left = roundDown(left, ZoomOut);
        top = roundDown(top, ZoomOut);
        right = roundUp(right, ZoomOut);
        bottom = roundUp(bottom, ZoomOut);
    }
    const std::int32_t w = right - left, h = bottom - top;
    // Screen size and offset: w = 8, ZoomIn 1, ZoomOut 4 gives sw 2, and left 4 gives sx 1.
    const std::int32_t sw = MulDiv(w, ZoomIn, ZoomOut), sh = MulDiv(h, ZoomIn, ZoomOut);
    const std::int32_t sx = MulDiv(left, ZoomIn, ZoomOut), sy = MulDiv(top, ZoomIn, ZoomOut);
    const std::int32_t x0 = posX + left, y0 = posY + top;
    DrawContext* canvasDC = GetCanvas()->Handle;
    // A missing canvas fails even when the clipped area would be empty.
    if (!canvasDC)
        return false;
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return true;

    TDravinaBitmap composite, screen;
    if (!composeArea(composite, x0, y0, w, h))
        return false;
    // The edit draws at picture scale into the composite, before stretching, and is given the
    // area's picture origin.
    if (edit && *edit) {
        DrawContext* dc = composite.GetDC();
        if (!dc)
            return false;
        (*edit)(dc, x0, y0, data);
        composite.ReleaseDC(dc);
    }
    if (!makeScreen(composite, screen, x0, y0, w, h, sw, sh))
        return false;
    DrawContext* screenDC = screen.GetDC();
    if (!screenDC)
        return false;
    if (OnPaintRange)
        OnPaintRange(this, screenDC, sx, sy);
    bool ok = !Grid || Paint_GridLine(*screenDC, x0, y0, sw, sh);
    if (ok) {
        if (OnPaintVector)
            OnPaintVector(screenDC, sx, sy, 0, 0);
        canvasDC->bitBlt(sx, sy, sw, sh, screenDC, 0, 0, SRCCOPY);
        // OnLayerGridRectPaint changes the current layer's picture, not the screen. Without a
        // picture DC the result turns false and the full-view handler is skipped.
        if (OnLayerGridRectPaint) {
            // The handler draws at picture scale into the current layer.
            DrawContext* pictureDC = Bitmap->GetDC();
            ok = pictureDC != nullptr;
            if (pictureDC) {
                OnLayerGridRectPaint(pictureDC, x0, y0, w, h);
                Bitmap->ReleaseDC(pictureDC);
            }
        }
        // The full-view handler is skipped while the sub-picture is shown.
        if (ok && fullView && !(SubEnabled && SubVisible) && OnFullViewRectPaint)
            OnFullViewRectPaint(screenDC, x0, y0, w, h);
    }
    screen.ReleaseDC(screenDC);
    return ok;
}

// The canvas area goes into a 24-bit memory picture, the edit draws there, and the result is
// copied back in one step. Nothing happens when the picture, canvas or memory context is missing.
void TVLayerImage::PaintImageEdit(const TImageEditEvent& edit)
{
    DrawContext* canvasDC = GetCanvas()->Handle;
    if (!hasPixels() || !canvasDC)
        return;
    const ViewArea a = paint_init();
    TDravinaBitmap memory;
    DrawContext* dc = memory.Create(a.screenW, a.screenH, 24) ? memory.GetDC() : nullptr;
    if (!dc)
        return;
    dc->bitBlt(0, 0, a.screenW, a.screenH, canvasDC, 0, 0, SRCCOPY);
    if (edit)
        edit(this, dc);
    canvasDC->bitBlt(0, 0, a.screenW, a.screenH, dc, 0, 0, SRCCOPY);
    memory.ReleaseDC(dc);
}

// Draws the stack at num/den of picture size onto dc, below and apart from the live paint.
void TVLayerImage::FullViewPaint(DrawContext* dc, std::int32_t num, std::int32_t den)
{
    // Its own guard: a full view may be drawn from an event of a live paint.
    PaintGuard guard(fullViewPainting_);
    // A nested call while a full view is being drawn returns without drawing.
    if (!guard.entered())
        return;
    // A scale of 0 or below has nothing to draw (and den 0 would divide by zero).
    if (!dc || num <= 0 || den <= 0 || !hasPixels())
        return;
    const std::int32_t destW = MulDiv(num, Bitmap->Width, den), destH = MulDiv(num, Bitmap->Height, den);
    if (destW == 0 || destH == 0)
        return;
    // Source size is mapped back from the rounded destination so the stretch covers whole pixels:
    // Width 100, num 1, den 3 gives destW 33 and srcW 99.
    const std::int32_t srcW = MulDiv(den, destW, num), srcH = MulDiv(den, destH, num);
    TDravinaBitmap composite;
    if (!composeArea(composite, 0, 0, srcW, srcH))
        return;
    DrawContext* compositeDC = composite.GetDC();
    if (!compositeDC)
        return;
    if (OnPaintVector)
        OnPaintVector(compositeDC, 0, 0, -1, -1);
    dc->stretchBlt(0, 0, destW, destH, compositeDC, 0, 0, srcW, srcH, SRCCOPY);
    composite.ReleaseDC(compositeDC);
}
