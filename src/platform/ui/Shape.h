#pragma once
// A shape: a rectangle, square, ellipse or circle drawn with a pen and a
// brush inside the control's bounds, as swatches and frames are made. It is
// drawn through a canvas with the pictures' pixel rules; the area outside the
// shape shows the parent's colour.

#include "pictures/Canvas.h"
#include "platform/ui/Control.h"

namespace platform {

class Shape : public Control {
public:
    enum class Kind { Rectangle, Square, Ellipse, Circle };

    explicit Shape(Control* parent);
    ~Shape() override;

    void setShape(Kind kind);
    Kind shape() const { return kind_; }
    // Pen and brush colours may be system colours. A pen of width 0 draws nothing.
    void setPen(const TPen& pen);
    const TPen& pen() const { return pen_; }
    void setBrush(const TBrush& brush);
    const TBrush& brush() const { return brush_; }
    void setBrushColor(TColor color);

private:
    friend class ShapeWidget;
    void paint(TCanvas& canvas, int width, int height) const;

    Kind kind_ = Kind::Rectangle;
    TPen pen_;
    TBrush brush_;
};

} // namespace platform
