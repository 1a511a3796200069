#pragma once
// TCanvas: a canvas over a device context. It keeps a pen, a brush and a font
// as plain values and hands them to the context before each call, so drawing
// code sets a tool once and every later call draws with it. Pictures give one out through TDravinaBitmap::GetCanvas; window
// canvases of the platform layer can wrap their own DrawContext the same way.

#include "pictures/DrawContext.h"
#include "platform/sys/Font.h"

#include <memory>
#include <string>
#include <vector>

enum TPenMode {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

struct TPen {
    TColor Color = clBlack;
    std::int32_t Width = 1;
    PenStyle Style = PenStyle::Solid;
    TPenMode Mode = pmCopy;
};

struct TBrush {
    TColor Color = clWhite;
    BrushStyle Style = BrushStyle::Solid;
    // A pattern (imaging::patternBrush) makes a pattern brush whatever the style.
    std::shared_ptr<const BrushPattern> Pattern;
};

class TCanvas {
public:
    explicit TCanvas(DrawContext* handle) : Handle(handle) { Font.color = clBlack; }

    DrawContext* Handle;
    TPen Pen;
    TBrush Brush;
    platform::Font Font;
    std::uint32_t CopyMode = SRCCOPY;

    TPoint PenPos() const;
    void MoveTo(std::int32_t x, std::int32_t y);
    void LineTo(std::int32_t x, std::int32_t y);
    void Rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    void FillRect(const TRect& rect);
    void Ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    void Arc(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
             std::int32_t xStart, std::int32_t yStart, std::int32_t xEnd, std::int32_t yEnd);
    void Polygon(const std::vector<TPoint>& points);
    void Polyline(const std::vector<TPoint>& points);
    void TextOut(std::int32_t x, std::int32_t y, const std::string& text);
    // Text at (x, y) cut to the rectangle; unless the brush is clear the
    // rectangle is first filled with the brush colour.
    void TextRect(const TRect& rect, std::int32_t x, std::int32_t y, const std::string& text);
    std::int32_t TextWidth(const std::string& text);
    std::int32_t TextHeight(const std::string& text);
    TColor GetPixel(std::int32_t x, std::int32_t y) const;
    void SetPixel(std::int32_t x, std::int32_t y, TColor color);
    // Copies the source rectangle of another canvas into dest with CopyMode.
    void CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect);

    // The font the context gets: the point size at 96 pixels per inch.
    static GlyphFont glyphFont(const platform::Font& font);
    static int rop2For(TPenMode mode);

private:
    BrushSpec brushSpec() const;
    void applyPen();
    void applyBrush();
    void applyFont();
};
