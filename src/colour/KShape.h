#pragma once
// TKShape: a framed colour swatch with two text labels (the foreground,
// background and cursor swatches of the palette window). The labels take
// the black or white that reads over the swatch's colour.

#include "kit/GraphicControl.h"

#include <string>

// Whether a text of the given extent fits a control of the given size.
inline bool KShapeTextFits(TPoint extent, std::int32_t width, std::int32_t height)
{
    return extent.x < width && extent.y < height;
}

class TKShape : public TGraphicControl {
public:
    TKShape();

    const TPen& Pen() const { return pen_; }
    const TBrush& Brush() const { return brush_; }
    const platform::Font& Font() const { return font_; }
    const std::string& Text() const { return text_; }
    const std::string& Text1() const { return text1_; }
    std::int32_t TextX() const { return textX_; }
    std::int32_t TextY() const { return textY_; }
    std::int32_t TextX1() const { return textX1_; }
    std::int32_t TextY1() const { return textY1_; }

    // Each takes the given settings and repaints.
    void SetPen(const TPen& pen);
    void SetBrush(const TBrush& brush);
    void SetFont(const platform::Font& font);
    // A text is taken only when it fits inside the swatch (narrower and lower
    // than the control); otherwise the old text stays.
    void SetText(const std::string& text);
    void SetText1(const std::string& text);
    // Taken only when 0 < x < width - 1 (y: 0 < y < height - 1).
    void SetTextX(std::int32_t x);
    void SetTextY(std::int32_t y);
    void SetTextX1(std::int32_t x);
    void SetTextY1(std::int32_t y);

    // The extent of a text in the control's font.
    TPoint MeasureText(const std::string& text) const;
    void Paint() override;

private:
    void takeText(std::string& field, const std::string& text);

    TPen pen_{clBlack, 1, PenStyle::Solid, pmCopy};
    TBrush brush_{clWhite, BrushStyle::Solid, nullptr};
    platform::Font font_;
    std::string text_, text1_;
    std::int32_t textX_ = 1, textY_ = 1, textX1_ = 0, textY1_ = 0;
};
