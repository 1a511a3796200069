#pragma once
// TVShape: a colour chip in one of seven outlines, among them a
// pinking-shears zigzag whose teeth point outward.

#include "kit/GraphicControl.h"

#include <vector>

enum TVShapeType { tvstRectangle, tvstSquare, tvstRoundRect, tvstRoundSquare, tvstEllipse, tvstCircle, tvstScissors };

// The corners of the zigzag outline in the box (x1, y1) to (x2, y2), right
// and bottom outside, with teeth of `size` pixels (at least 3): inner points
// on the box inset by the tooth size, outer points on the box, alternating
// along each edge, going down the left edge, right along the bottom, up the
// right edge and left along the top.
std::vector<TPoint> ScissorsPoints(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                   std::int32_t size);

class TVShape : public TGraphicControl {
public:
    TVShape();

    const TPen& Pen() const { return pen_; }
    const TBrush& Brush() const { return brush_; }
    TVShapeType Shape() const { return shape_; }
    std::int32_t SciSize() const { return sciSize_; }

    void SetPen(const TPen& pen);
    void SetBrush(const TBrush& brush);
    void SetShape(TVShapeType shape);
    // Taken only when 3 < v < 15.
    void SetSciSize(std::int32_t v);
    void ScissorsEffect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t size);
    void Paint() override;

private:
    TPen pen_{clBlack, 1, PenStyle::Solid, pmCopy};
    TBrush brush_{clWhite, BrushStyle::Solid, nullptr};
    TVShapeType shape_ = tvstRectangle;
    std::int32_t sciSize_ = 3;
};
