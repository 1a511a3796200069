/*
 * Implements the base element's hit test and drag. HitTest turns a document point into a handle
 * code, which the control stores in DragHit. BeginDrag records the start and copies Rect to
 * WorkRect. Track erases the inverting frame, recomputes WorkRect through DragTo and draws the
 * frame again. EndDrag keeps WorkRect only for a move. DrawTracker restores the context's pen,
 * brush and mix mode when it returns.
 */
#include "kit/VDocElement.h"

#include "pictures/DrawContext.h"

namespace {

// A handle is grabbed within a five-pixel band around its line: two pixels
// before it to two after.
bool near(std::int32_t v, std::int32_t c)
{
    // Widening to 64 bits keeps c - 2 and c + 3 from overflowing at the int32 limits; for example,
    // c = 10 accepts v from 8 to 12.
    return std::int64_t(c) - 2 <= v && v < std::int64_t(c) + 3;
}

// Puts back the pen, brush and mixing mode of a context when the tracker is
// done with it, also when drawing throws.
class DrawStateKeeper {
public:
    explicit DrawStateKeeper(DrawContext& dc) : dc_(dc), pen_(dc.pen()), brush_(dc.brush()), rop2_(dc.rop2()) {}
    ~DrawStateKeeper()
    {
        dc_.setRop2(rop2_);
        dc_.selectBrush(brush_);
        dc_.selectPen(pen_);
    }
    DrawStateKeeper(const DrawStateKeeper&) = delete;
    DrawStateKeeper& operator=(const DrawStateKeeper&) = delete;

private:
    DrawContext& dc_;
    PenSpec pen_;
    BrushSpec brush_;
    int rop2_;
};

} // namespace

void TVDocElement::DrawTracker(DrawContext& dc, const ViewStatus& view)
{
    DrawStateKeeper keep(dc);
    dc.selectPen({PenStyle::Solid, 1, clBlack});
    dc.selectBrush({BrushStyle::Clear, clWhite});
    // With R2_NOT every pixel under the line is inverted whatever the pen colour, and the clear
    // brush leaves the inside alone, so a second identical call restores the canvas.
    dc.setRop2(R2_NOT);
    // The element's bounds are inclusive, so one is added to the right and bottom before
    // conversion to screen pixels.
    dc.rectangle(view.ScreenFromDocX(WorkRect.Left), view.ScreenFromDocY(WorkRect.Top),
                 view.ScreenFromDocX(WorkRect.Right + 1), view.ScreenFromDocY(WorkRect.Bottom + 1));
}

void TVDocElement::Draw(TVDocSheet&, DrawContext&, bool, const ViewStatus&) {}

bool TVDocElement::Contains(std::int32_t x, std::int32_t y) const
{
    return Rect.Left <= x && x <= Rect.Right && Rect.Top <= y && y <= Rect.Bottom;
}

std::uint8_t TVDocElement::HitTest(std::int32_t x, std::int32_t y) const
{
    const std::int32_t l = Rect.Left, t = Rect.Top, r = Rect.Right, b = Rect.Bottom;
    const auto midX = std::int32_t((std::int64_t(l) + r) / 2);
    const auto midY = std::int32_t((std::int64_t(t) + b) / 2);
    // Top is tried before bottom and corners before middles, so on an element under five pixels
    // tall the top and corner handles win.
    if (near(y, t)) {
        if (near(x, l))
            return dhTopLeft;
        if (near(x, r))
            return dhTopRight;
        if (near(x, midX))
            return dhTop;
    } else if (near(y, b)) {
        if (near(x, l))
            return dhBottomLeft;
        if (near(x, r))
            return dhBottomRight;
        if (near(x, midX))
            return dhBottom;
    } else if (near(y, midY)) {
        if (near(x, l))
            return dhLeft;
        if (near(x, r))
            return dhRight;
    }
    return Contains(x, y) ? dhMove : dhNone;
}

void TVDocElement::DragTo(std::int32_t x, std::int32_t y)
{
    // Each call starts again from Rect, so the result depends only on the current pointer; a
    // pulled handle sets just its own sides to it.
    WorkRect = Rect;
    switch (DragHit) {
    case dhTopLeft: WorkRect.Left = x; WorkRect.Top = y; break;
    case dhTop: WorkRect.Top = y; break;
    case dhTopRight: WorkRect.Top = y; WorkRect.Right = x; break;
    case dhLeft: WorkRect.Left = x; break;
    case dhRight: WorkRect.Right = x; break;
    case dhBottomLeft: WorkRect.Left = x; WorkRect.Bottom = y; break;
    case dhBottom: WorkRect.Bottom = y; break;
    case dhBottomRight: WorkRect.Right = x; WorkRect.Bottom = y; break;
    case dhMove: {
        const std::int32_t dx = x - DragStart.x;
        const std::int32_t dy = y - DragStart.y;
        WorkRect = {Rect.Left + dx, Rect.Top + dy, Rect.Right + dx, Rect.Bottom + dy};
        break;
    }
    default: break;
    }
}

void TVDocElement::BeginDrag(std::int32_t x, std::int32_t y)
{
    DragStart = {x, y};
    WorkRect = Rect;
}

void TVDocElement::Track(DrawContext* dc, const ViewStatus& view, std::int32_t x, std::int32_t y)
{
    // Drawing the old frame again erases it under the inverting mode; with a null dc only WorkRect
    // is updated.
    if (dc)
        DrawTracker(*dc, view);
    DragTo(x, y);
    if (dc)
        DrawTracker(*dc, view);
}

void TVDocElement::EndDrag()
{
    if (DragHit == dhMove)
        Rect = WorkRect;
}
