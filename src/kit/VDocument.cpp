/*
 * Runs the sheet control. Setters change the design flag, sheet, zoom, grid and scroll position,
 * then repaint. Paint draws the sheet into an off-screen bitmap at document scale and stretches it
 * onto the canvas. Mouse handlers turn screen points into grid-snapped document points and either
 * drive a drag of the selected element or hand the event on. A drag runs as follows: MouseMove
 * sets PendingHit by HitTest, MouseDown moves it into DragHit and calls BeginDrag, later moves
 * call Track, and MouseUp ends it.
 */
#include "kit/VDocument.h"

#include "kit/VDocGridElement.h"
#include "kit/VDocItemElement.h"
#include "pictures/DrawContext.h"
#include "pictures/HeldContext.h"

namespace {

// v rounded to a multiple of g toward zero; v itself when g is 0.
std::int32_t snapToGrid(std::int32_t v, std::int32_t g)
{
    if (g == 0)
        return v;
    const std::int64_t wide = v;
    // In C++ % truncates toward zero, so 23 with g 10 gives 20 and -23 gives -20. With 64 bits,
    // INT32_MIN % -1 cannot overflow.
    return std::int32_t(wide - wide % g);
}

bool isAlwaysHandled(std::uint8_t kind)
{
    // Elements of these kinds are hit-tested on hover in view mode too; all other kinds only in
    // design mode.
    return kind == 14 || kind == 15 || kind == 16 || kind == 18;
}

} // namespace

void TVDocument::SetDesign(bool design)
{
    if (design == Design)
        return;
    Design = design;
    Refresh();
}

void TVDocument::SetSheet(TVDocSheet* sheet)
{
    if (sheet == Sheet)
        return;
    Sheet = sheet;
    Refresh();
}

void TVDocument::SetZoom(std::int32_t zoomIn, std::int32_t zoomOut)
{
    // Every conversion divides by one of them.
    if (zoomIn <= 0 || zoomOut <= 0)
        return;
    if (zoomIn == View.ZoomIn && zoomOut == View.ZoomOut)
        return;
    View.ZoomIn = zoomIn;
    View.ZoomOut = zoomOut;
    Refresh();
}

void TVDocument::SetGridSpace(std::int32_t g)
{
    if (g == GridSpace)
        return;
    GridSpace = g;
    View.PosX = snapToGrid(View.PosX, g);
    View.PosY = snapToGrid(View.PosY, g);
    Refresh();
}

void TVDocument::SetPosX(std::int32_t x)
{
    setScrollPosition(View.PosX, x);
}

void TVDocument::SetPosY(std::int32_t y)
{
    setScrollPosition(View.PosY, y);
}

void TVDocument::setScrollPosition(std::int32_t& position, std::int32_t v)
{
    if (v == position)
        return;
    const std::int32_t onGrid = snapToGrid(v, GridSpace);
    // The new value is snapped first, then a negative result is clamped to 0; for example, v 23
    // with grid 10 gives 20.
    position = onGrid < 0 ? 0 : onGrid;
    Refresh();
}

void TVDocument::SetPosition(std::int32_t x, std::int32_t y)
{
    // Unlike SetPosX and SetPosY, this neither snaps nor clamps, and it always refreshes.
    View.PosX = x;
    View.PosY = y;
    Refresh();
}

TRect TVDocument::ChangeRect(TRect r) const
{
    return {View.ScreenFromDocX(r.Left), View.ScreenFromDocY(r.Top), View.ScreenFromDocX(r.Right),
            View.ScreenFromDocY(r.Bottom)};
}

TPoint TVDocument::ChangePoint(TPoint p) const
{
    return {View.ScreenFromDocX(p.x), View.ScreenFromDocY(p.y)};
}

bool TVDocument::Select(TPoint p, bool refresh)
{
    Selected = Sheet ? Sheet->ElementAt(p) : nullptr;
    if (refresh)
        Refresh();
    return Selected != nullptr;
}

TVDocObject* TVDocument::GetSelectElement(bool inner) const
{
    // The kind is read only once an element is known to be selected.
    if (!Selected)
        return nullptr;
    if (!inner)
        return Selected;
    // Kind picks the type and dynamic_cast confirms it, so a Kind of 12 or 13 on an element of
    // another type yields null.
    if (Selected->Kind == TVDocItemElement::kKind) {
        const auto* e = dynamic_cast<const TVDocItemElement*>(Selected);
        return e ? e->CurrentItem : nullptr;
    }
    if (Selected->Kind == TVDocGridElement::kKind) {
        const auto* e = dynamic_cast<const TVDocGridElement*>(Selected);
        return e ? e->CurrentItem() : nullptr;
    }
    return nullptr;
}

void TVDocument::ResetSelectElement()
{
    if (!Selected)
        return;
    Selected = nullptr;
    PendingHit = 0;
}

void TVDocument::RemoveSelect()
{
    // A Selected that is not in the sheet is left in place by RemoveElement but is still
    // deselected.
    if (Sheet)
        Sheet->RemoveElement(Selected);
    Selected = nullptr;
    PendingHit = 0;
    Refresh();
}

void TVDocument::RemoveData()
{
    Selected = nullptr;
    // The hit belonged to the element just deleted: a press must not start a
    // drag on nothing.
    PendingHit = 0;
    if (Sheet)
        Sheet->ClearElements();
    Refresh();
}

void TVDocument::Paint()
{
    if (!canvas_)
        return;
    DrawContext& dc = *canvas_;
    if (Designing) {
        dc.selectPen({PenStyle::Dash, 1, clBlack});
        dc.selectBrush({BrushStyle::Clear, clWhite});
        dc.rectangle(0, 0, Width, Height);
        return;
    }
    if (Width <= 0 || Height <= 0)
        return;
    // The sheet is drawn at its own scale and stretched onto the control.
    const auto docW = std::int32_t(std::int64_t(Width) * View.ZoomOut / View.ZoomIn);
    const auto docH = std::int32_t(std::int64_t(Height) * View.ZoomOut / View.ZoomIn);
    if (docW <= 0 || docH <= 0)
        return;
    TDravinaBitmap memory;
    if (!memory.Create(docW, docH, 24, nullptr, PixelFill::Uninitialised))
        return;
    HeldContext memoryDC(memory);
    if (!memoryDC.get())
        return;
    DrawContext& mem = *memoryDC.get();
    mem.fillRect({0, 0, docW, docH}, {BrushStyle::Solid, clWhite});
    paintSheet(mem, docW, docH);
    if (OnEditPaint)
        OnEditPaint(this, &mem);
    dc.stretchBlt(0, 0, Width, Height, &mem, 0, 0, docW, docH, SRCCOPY);
}

void TVDocument::paintSheet(DrawContext& dc, std::int32_t docW, std::int32_t docH)
{
    if (Design) {
        // Dots closer than five screen pixels would grey the sheet over.
        if (std::int64_t(GridSpace) * View.ZoomIn / View.ZoomOut > 4) {
            for (std::int64_t y = 0; y < docH; y += GridSpace)
                for (std::int64_t x = 0; x < docW; x += GridSpace)
                    dc.setPixel(std::int32_t(x), std::int32_t(y), clBlack);
        }
        if (Sheet)
            for (const auto& e : Sheet->Elements)
                e->DrawDesign(dc, View, e.get() == Selected);
        return;
    }
    if (!Sheet)
        return;
    if (Sheet->Background) {
        HeldContext background(*Sheet->Background);
        if (background.get())
            dc.bitBlt(0, 0, docW, docH, background.get(), View.PosX, View.PosY, SRCCOPY);
    }
    for (const auto& e : Sheet->Elements)
        e->Draw(*Sheet, dc, e.get() == Selected, View);
}

TPoint TVDocument::docPoint(int x, int y) const
{
    return {View.DocFromScreenX(x), View.DocFromScreenY(y)};
}

TPoint TVDocument::snapped(TPoint p) const
{
    return {snapToGrid(p.x, GridSpace), snapToGrid(p.y, GridSpace)};
}

TVDocument::TCursor TVDocument::CursorForHit(std::uint8_t hit)
{
    switch (hit) {
    case dhTopLeft:
    case dhBottomRight: return crSizeNWSE;
    case dhTopRight:
    case dhBottomLeft: return crSizeNESW;
    case dhLeft:
    case dhRight:
    // Codes 10 and 11 are element-kind hits that get the horizontal and vertical sizing cursors;
    // codes 12 to 14 get the hand.
    case 10: return crSizeWE;
    case dhTop:
    case dhBottom:
    case 11: return crSizeNS;
    case 12:
    case 13:
    case 14: return crHandPoint;
    default: return crArrow;
    }
}

void TVDocument::MouseMove(TShiftState shift, int x, int y)
{
    TPoint p = docPoint(x, y);
    // Whether an element is selected is settled before its kind is read.
    if (Selected && (Design || isAlwaysHandled(Selected->Kind)) && Selected->DragHit == 0) {
        PendingHit = Selected->HitTest(p.x, p.y);
        Cursor = CursorForHit(PendingHit);
    }
    // Hit-testing uses the raw point; the drag and the handlers get the grid-snapped one.
    p = snapped(p);
    if (dragging())
        Selected->Track(canvas_, View, p.x, p.y);
    else if (OnMouseMove)
        OnMouseMove(this, shift, p.x, p.y);
}

void TVDocument::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    const TPoint p = snapped(docPoint(x, y));
    // A double click neither starts a drag nor reaches OnMouseDown.
    if (shift.Double)
        return;
    // A press on the handle found by the last MouseMove starts the drag; PendingHit is cleared so
    // it is used only once.
    if (button == mbLeft && PendingHit != 0 && Selected) {
        Selected->DragHit = PendingHit;
        Selected->BeginDrag(p.x, p.y);
        PendingHit = 0;
        Refresh();
    }
    if (dragging())
        Selected->Track(canvas_, View, p.x, p.y);
    else if (OnMouseDown)
        OnMouseDown(this, button, shift, p.x, p.y);
}

void TVDocument::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    const TPoint p = snapped(docPoint(x, y));
    if (dragging()) {
        // WorkRect is taken from the release point, so EndDrag keeps the final position even
        // without a last move. DragHit is cleared only after EndDrag, which reads it.
        Selected->DragTo(p.x, p.y);
        Selected->EndDrag();
        Selected->DragHit = 0;
        Refresh();
    } else if (OnMouseUp) {
        OnMouseUp(this, button, shift, p.x, p.y);
    }
}
