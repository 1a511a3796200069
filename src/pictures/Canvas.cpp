/*
 * Wraps a DrawContext pointer with pen, brush and font values. Each drawing call first pushes the
 * tools it needs to the context: the pen for lines and outlines, the brush for fills, and the font
 * with its text and background colours for text. Only then does it draw, so a changed field takes
 * effect at the next call. With a null Handle every call does nothing, and queries return zero or
 * a default point.
 */
#include "pictures/Canvas.h"

TPoint TCanvas::PenPos() const
{
    return Handle ? Handle->currentPosition() : TPoint{};
}

int TCanvas::rop2For(TPenMode mode)
{
    // Ordered like TPenMode, so each enumerator's value is the index of its R2 code; values
    // outside 0 to 15 fall back to copying the pen.
    static constexpr int kModes[] = {
        R2_BLACK, R2_WHITE, R2_NOP, R2_NOT, R2_COPYPEN, R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
        R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN, R2_NOTMERGEPEN, R2_MASKPEN, R2_NOTMASKPEN, R2_XORPEN, R2_NOTXORPEN,
    };
    const int i = static_cast<int>(mode);
    return i >= 0 && i < 16 ? kModes[i] : R2_COPYPEN;
}

GlyphFont TCanvas::glyphFont(const platform::Font& font)
{
    GlyphFont g;
    g.face = font.name;
    // Points become pixels at 96 per inch, rounded half up by adding 36 before dividing by 72: 8
    // points gives (768+36)/72 = 11.
    g.pixelHeight = (font.size * 96 + 36) / 72;
    g.bold = font.bold;
    g.italic = font.italic;
    g.underline = font.underline;
    g.strikeOut = font.strikeOut;
    g.charset = font.charset;
    return g;
}

void TCanvas::applyPen()
{
    Handle->selectPen({Pen.Style, Pen.Width, Pen.Color});
    Handle->setRop2(rop2For(Pen.Mode));
}

BrushSpec TCanvas::brushSpec() const
{
    // A pattern wins over Style, so even a clear brush paints its pattern when one is set.
    if (Brush.Pattern)
        return {BrushStyle::Pattern, Brush.Color, Brush.Pattern};
    return {Brush.Style, Brush.Color, nullptr};
}

void TCanvas::applyBrush()
{
    Handle->selectBrush(brushSpec());
}

void TCanvas::applyFont()
{
    Handle->selectFont(glyphFont(Font));
    Handle->setTextColor(Font.color);
    // Text is drawn on the brush: a clear brush leaves the background alone.
    if (Brush.Style == BrushStyle::Clear) {
        Handle->setBkMode(BackgroundMode::Transparent);
    } else {
        Handle->setBkMode(BackgroundMode::Opaque);
        Handle->setBkColor(Brush.Color);
    }
}

void TCanvas::MoveTo(std::int32_t x, std::int32_t y)
{
    if (Handle)
        Handle->moveTo(x, y);
}

void TCanvas::LineTo(std::int32_t x, std::int32_t y)
{
    if (!Handle)
        return;
    // Lines, arcs and polylines fill nothing, so they push only the pen.
    applyPen();
    Handle->lineTo(x, y);
}

void TCanvas::Rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    if (!Handle)
        return;
    applyPen();
    applyBrush();
    Handle->rectangle(left, top, right, bottom);
}

void TCanvas::FillRect(const TRect& rect)
{
    if (Handle)
        Handle->fillRect(rect, brushSpec());
}

void TCanvas::Ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    if (!Handle)
        return;
    applyPen();
    applyBrush();
    Handle->ellipse(left, top, right, bottom);
}

void TCanvas::Arc(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                  std::int32_t xStart, std::int32_t yStart, std::int32_t xEnd, std::int32_t yEnd)
{
    if (!Handle)
        return;
    applyPen();
    Handle->arc(left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

void TCanvas::Polygon(const std::vector<TPoint>& points)
{
    if (!Handle)
        return;
    applyPen();
    applyBrush();
    Handle->polygon(points);
}

void TCanvas::Polyline(const std::vector<TPoint>& points)
{
    if (!Handle)
        return;
    applyPen();
    Handle->polyline(points);
}

void TCanvas::TextOut(std::int32_t x, std::int32_t y, const std::string& text)
{
    if (!Handle)
        return;
    applyFont();
    Handle->textOut(x, y, text);
    // The pen moves to the end of the text, so texts written one after the
    // other follow each other.
    Handle->moveTo(x + Handle->textExtent(text).x, y);
}

void TCanvas::TextRect(const TRect& rect, std::int32_t x, std::int32_t y, const std::string& text)
{
    if (!Handle)
        return;
    applyFont();
    // The fill flag follows the same brush test as applyFont's background mode, so a clear brush
    // neither fills the rectangle nor paints behind the glyphs.
    Handle->textRect(rect, x, y, text, Brush.Style != BrushStyle::Clear);
}

std::int32_t TCanvas::TextWidth(const std::string& text)
{
    if (!Handle)
        return 0;
    // The font is pushed before measuring, so the extent matches what TextOut would draw with the
    // current Font.
    applyFont();
    return Handle->textExtent(text).x;
}

std::int32_t TCanvas::TextHeight(const std::string& text)
{
    if (!Handle)
        return 0;
    applyFont();
    return Handle->textExtent(text).y;
}

TColor TCanvas::GetPixel(std::int32_t x, std::int32_t y) const
{
    return Handle ? Handle->getPixel(x, y) : 0;
}

void TCanvas::SetPixel(std::int32_t x, std::int32_t y, TColor color)
{
    if (Handle)
        Handle->setPixel(x, y, color);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect)
{
    if (!Handle || !source || !source->Handle)
        return;
    // The brush is selected first because the raster code in CopyMode may read the pattern.
    applyBrush();
    Handle->stretchBlt(dest.Left, dest.Top, dest.Width(), dest.Height(), source->Handle,
                       sourceRect.Left, sourceRect.Top, sourceRect.Width(), sourceRect.Height(), CopyMode);
}
