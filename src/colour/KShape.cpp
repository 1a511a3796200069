/*
 * Implements the swatch. Each setter stores a pen, brush, font, label text or label position and
 * repaints. A text is first measured in a scratch bitmap and checked against the control's size.
 * Paint draws the framed rectangle and then both labels, in black or white chosen from the brush
 * colour.
 */
#include "colour/KShape.h"

#include "colour/ColorConvert.h"
#include "pictures/DravinaBitmap.h"

#include <algorithm>

TKShape::TKShape()
{
    SetBounds(0, 0, 50, 20);
}

void TKShape::SetPen(const TPen& pen)
{
    pen_ = pen;
    Invalidate();
}

void TKShape::SetBrush(const TBrush& brush)
{
    brush_ = brush;
    Invalidate();
}

void TKShape::SetFont(const platform::Font& font)
{
    font_ = font;
    Invalidate();
}

TPoint TKShape::MeasureText(const std::string& text) const
{
    // The control measures in its font whether or not it is painting now.
    TDravinaBitmap scratch;
    // A 1 x 1 bitmap only supplies a canvas to measure with, so measuring also works outside
    // Paint. Its canvas is released before returning.
    scratch.Create(1, 1, 24);
    TCanvas* c = scratch.GetCanvas();
    c->Font = font_;
    const TPoint extent{c->TextWidth(text), c->TextHeight(text)};
    scratch.ReleaseCanvas(c);
    return extent;
}

void TKShape::takeText(std::string& field, const std::string& text)
{
    // The text is checked against the current size only; a later resize does not recheck texts
    // already taken.
    if (!KShapeTextFits(MeasureText(text), Width, Height))
        return;
    field = text;
    Invalidate();
}

void TKShape::SetText(const std::string& text) { takeText(text_, text); }
void TKShape::SetText1(const std::string& text) { takeText(text1_, text); }

void TKShape::SetTextX(std::int32_t x)
{
    if (x > 0 && x < Width - 1) {
        textX_ = x;
        Invalidate();
    }
}

void TKShape::SetTextY(std::int32_t y)
{
    if (y > 0 && y < Height - 1) {
        textY_ = y;
        Invalidate();
    }
}

void TKShape::SetTextX1(std::int32_t x)
{
    if (x > 0 && x < Width - 1) {
        textX1_ = x;
        Invalidate();
    }
}

void TKShape::SetTextY1(std::int32_t y)
{
    if (y > 0 && y < Height - 1) {
        textY1_ = y;
        Invalidate();
    }
}

void TKShape::Paint()
{
    TCanvas& c = *GetCanvas();
    if (!c.Handle)
        return;
    c.Pen = pen_;
    c.Brush = brush_;
    c.Font = font_;
    c.Font.color = TColorToBW(brush_.Color);
    const std::int32_t w = pen_.Width;
    // The frame is drawn half a pen width in, so a thick pen stays inside the control. Width 50,
    // height 20 and pen 3 give p 1, e 1 and Rectangle(1, 1, 49, 19); a pen of width 0 gives the
    // full 0, 0, 50, 20.
    const std::int32_t p = w / 2;
    const std::int32_t e = w != 0 ? 1 : 0;
    c.Rectangle(p, p, p + Width - w + e, p + Height - w + e);
    // A label that would pass the right edge is moved left to end inside it.
    c.TextOut(std::min(textX_, Width - c.TextWidth(text_) - 1), textY_, text_);
    c.TextOut(std::min(textX1_, Width - c.TextWidth(text1_) - 1), textY1_, text1_);
}
