/*
 * A graphic control with three bars that show and set a colour's cyan, magenta and yellow, each 0
 * to 255 as the complement of red, green and blue. SetColor splits a colour into the three values,
 * while setValue or a drag along a bar changes one value and ChangeColor rebuilds the colour from
 * all three. The layout is worked out again from the current size before each paint and mouse
 * test, so a resize needs no extra call. Painting a bar also redraws its percentage label through
 * a white off-screen picture.
 */
#include "colour/VCMY.h"

#include <algorithm>

namespace {

// Indexed by bar, in the order of values_: 0 cyan, 1 magenta, 2 yellow.
constexpr std::array<TColor, 3> kBarColours = {0xFFFF00, 0xFF00FF, 0x00FFFF}; // aqua, fuchsia, yellow
// Where each bar starts across the control, in layout units.
constexpr std::array<int, 3> kLabelRow = {0, 3, 6};

// Inside or on the edge.
bool PointInRect(const TRect& r, std::int32_t x, std::int32_t y)
{
    return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom;
}

} // namespace

CmyLayout CalculateCmyLayout(TKindCMY kind, std::int32_t width, std::int32_t height)
{
    CmyLayout l;
    if (kind == Horizontal) {
        // Example: a 300 x 150 control lying horizontal gets unit 18, bars 36 high with tops at 0,
        // 54 and 108 and one unit between them, and a length of 290 from x 5.
        const std::int32_t u = height / 8;
        l.unit = u;
        l.bars = {TRect{5, 0, width - 5, 2 * u}, TRect{5, 3 * u, width - 5, 5 * u}, TRect{5, 6 * u, width - 5, 8 * u}};
        l.length = width - 10;
    } else {
        const std::int32_t u = width / 8;
        l.unit = u;
        l.bars = {TRect{0, 5, 2 * u, height - 5}, TRect{3 * u, 5, 5 * u, height - 5},
                  TRect{6 * u, 5, 8 * u, height - 5}};
        l.length = height - 10;
    }
    return l;
}

int CmyValueAt(TKindCMY kind, std::int32_t along, std::int32_t length)
{
    if (length <= 0)
        return 0;
    // Horizontal values grow from x 5 rightwards, vertical ones from the bottom up. Example with
    // length 290: x 150 gives 145*255/290 = 127; vertical y 150 gives (290-145)*255/290 = 127.
    return kind == Horizontal ? (along - 5) * 255 / length : (length - (along - 5)) * 255 / length;
}

std::string CmyLabel(int value)
{
    return std::to_string(TVCMY::GetPercentage(value)) + "%";
}

TVCMY::TVCMY()
{
    // The layout and label picture are made at once, so a paint or mouse event before any resize
    // finds them.
    SetBounds(0, 0, 300, 150);
    CalculatePosition();
    sizeLabelPicture();
}

void TVCMY::sizeLabelPicture()
{
    // Sized to the widest label in the picture's own font, and white. Without
    // text glyphs yet (nothing measures), it is sized again at the next paint.
    labelPicture_.Create(1, 1, 24);
    TCanvas* c = labelPicture_.GetCanvas();
    const std::int32_t w = c->TextWidth("100 %");
    const std::int32_t h = c->TextHeight("100 %");
    labelPicture_.ReleaseCanvas(c);
    labelSized_ = w > 0 && h > 0;
    labelPicture_.Create(std::max(w, 1), std::max(h, 1), 24);
    labelPicture_.FillRect(clWhite, {0, 0, labelPicture_.Width, labelPicture_.Height});
}

void TVCMY::SetColor(TColor c)
{
    // An unchanged colour fires no event at all.
    if (c == color_)
        return;
    color_ = c;
    // Red is the low byte: colour 0x0080FF gives cyan 0, magenta 127, yellow 255.
    values_ = {255 - static_cast<int>(c & 0xFF), 255 - static_cast<int>((c >> 8) & 0xFF),
               255 - static_cast<int>((c >> 16) & 0xFF)};
    for (std::size_t i = 0; i < 3; ++i)
        labels_[i] = CmyLabel(values_[i]);
    Invalidate();
    if (OnColorChange)
        OnColorChange(this);
    // All three bar events fire after OnColorChange, also for bars whose value did not change.
    for (int bar = 0; bar < 3; ++bar)
        fireBar(bar);
}

void TVCMY::setValue(int bar, int v)
{
    const auto i = static_cast<std::size_t>(bar);
    // The current value and values outside 0 to 255 are ignored; the bar index itself must already
    // be 0 to 2.
    if (v == values_[i] || v < 0 || v > 255)
        return;
    values_[i] = v;
    labels_[i] = CmyLabel(v);
    // OnColorChange fires first, then only this bar is repainted and only its event fires.
    ChangeColor();
    PaintBar(bar);
    fireBar(bar);
}

void TVCMY::fireBar(int bar)
{
    const TNotifyEvent& e = bar == 0 ? OnCyanChange : bar == 1 ? OnMagentaChange : OnYellowChange;
    if (e)
        e(this);
}

void TVCMY::SetCMYKind(TKindCMY kind)
{
    if (kind == kind_)
        return;
    kind_ = kind;
    Invalidate();
}

void TVCMY::ChangeColor()
{
    // The reverse of SetColor: cyan 0, magenta 127, yellow 255 gives 255 + 128*256 + 0 = 0x0080FF.
    // The bar events are not fired here.
    color_ = static_cast<TColor>((255 - values_[0]) + (255 - values_[1]) * 256 + (255 - values_[2]) * 65536);
    if (OnColorChange)
        OnColorChange(this);
}

void TVCMY::Paint()
{
    TCanvas& c = *GetCanvas();
    if (!c.Handle)
        return;
    CalculatePosition();
    if (layout_.length <= 0) {
        // Too small for its bars: only the background.
        c.Brush = TBrush{clBtnFace, BrushStyle::Solid, nullptr};
        c.FillRect({0, 0, Width, Height});
        return;
    }
    c.Pen = TPen{clBlack, 1, PenStyle::Solid, pmCopy};
    for (int bar = 0; bar < 3; ++bar)
        paintBar(c, bar);
}

void TVCMY::PaintBar(int bar)
{
    TCanvas& c = *GetCanvas();
    if (!c.Handle) {
        // No context now: the host repaints the control later.
        Invalidate();
        return;
    }
    CalculatePosition();
    if (layout_.length > 0)
        paintBar(c, bar);
}

void TVCMY::paintBar(TCanvas& c, int bar)
{
    const auto i = static_cast<std::size_t>(bar);
    const TRect& r = layout_.bars[i];
    const std::int32_t e = GetLength(values_[i]);
    c.Brush = TBrush{kBarColours[i], BrushStyle::Solid, nullptr};
    if (kind_ == Horizontal) {
        c.Rectangle(r.Left, r.Top, e, r.Bottom);
        c.Brush.Color = clWhite;
        // The white part starts one pixel left of e, so the two rectangles share an edge; at e of
        // 5 it starts at the bar's left end instead.
        c.Rectangle(e == 5 ? e : e - 1, r.Top, layout_.length + 5, r.Bottom);
    } else {
        const std::int32_t split = Height - e;
        c.Brush.Color = clWhite;
        c.Rectangle(r.Left, r.Top, r.Right, split);
        c.Brush.Color = kBarColours[i];
        // As in the horizontal case, the coloured part overlaps the white one by a pixel unless
        // the split is at 5.
        c.Rectangle(r.Left, split == 5 ? split : split - 1, r.Right, r.Bottom);
    }

    // The label: drawn off the control into the white picture, then ANDed on.
    if (!labelSized_)
        sizeLabelPicture();
    const std::string& text = labels_[i];
    TCanvas* lc = labelPicture_.GetCanvas();
    lc->Brush = TBrush{clWhite, BrushStyle::Solid, nullptr};
    lc->FillRect({0, 0, labelPicture_.Width, labelPicture_.Height});
    lc->Font = Font;
    lc->TextOut(0, 0, text);
    const std::int32_t textWidth = c.TextWidth(text);
    const std::int32_t u = layout_.unit;
    const std::int32_t k = kLabelRow[i];
    // Horizontal labels are centred along the bar and across its 2-unit thickness, taking text as
    // 10 pixels high; vertical ones are centred across the bar and halfway along it. Example with
    // unit 18: the magenta label of a horizontal bar gets y = 54 + (36 - 10) / 2 = 67.
    const std::int32_t x = kind_ == Horizontal ? (layout_.length - textWidth) / 2 : k * u + (2 * u - textWidth) / 2;
    const std::int32_t y = kind_ == Horizontal ? k * u + (2 * u - 10) / 2 : (layout_.length - 10) / 2;
    // SRCAND leaves the control's pixels under the white of the picture unchanged and darkens them
    // only where text was drawn, so the label shows over both the coloured and the white part.
    c.Handle->bitBlt(x, y, labelPicture_.Width, labelPicture_.Height, lc->Handle, 0, 0, SRCAND);
    labelPicture_.ReleaseCanvas(lc);
}

void TVCMY::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft) {
        CalculatePosition();
        for (int bar = 0; bar < 3; ++bar)
            if (PointInRect(layout_.bars[static_cast<std::size_t>(bar)], x, y)) {
                dragged_ = bar;
                break;
            }
    }
    TGraphicControl::MouseDown(button, shift, x, y);
}

void TVCMY::MouseMove(TShiftState shift, int x, int y)
{
    CalculatePosition();
    const std::int32_t length = layout_.length;
    if (length > 0) {
        // The coordinate along the bars is held on them.
        const std::int32_t px = kind_ == Horizontal ? std::clamp(x, 5, length + 5) : x;
        const std::int32_t py = kind_ == Horizontal ? y : std::clamp(y, 5, length + 5);
        for (int bar = 0; bar < 3; ++bar) {
            const auto i = static_cast<std::size_t>(bar);
            if (!PointInRect(layout_.bars[i], px, py))
                continue;
            // Only the dragged bar changes value; pointing at any bar, dragged or not, still fires
            // that bar's event.
            if (bar == dragged_) {
                // Set directly rather than through setValue, so ChangeColor runs on every move,
                // even when the value did not change.
                values_[i] = CmyValueAt(kind_, kind_ == Horizontal ? px : py, length);
                labels_[i] = CmyLabel(values_[i]);
                ChangeColor();
                PaintBar(bar);
            }
            fireBar(bar);
            break;
        }
    }
    TGraphicControl::MouseMove(shift, x, y);
}

void TVCMY::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    // Releasing any button ends a drag.
    dragged_ = -1;
    TGraphicControl::MouseUp(button, shift, x, y);
}

void TVCMY::Dispatch(std::uint32_t message)
{
    // Leaving the control ends a drag too, so moving back over a bar changes nothing until the
    // next press.
    if (message == CM_MOUSELEAVE)
        dragged_ = -1;
}
