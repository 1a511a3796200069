/*
 * Draws the Shape control. A private widget fills its area with the parent's background colour
 * through PaintWithPicture, then passes a canvas to Shape::paint, which sets the pen and brush and
 * fits the figure inside the bounds. Each setter stores its value and invalidates the control, so
 * the next paint uses it.
 */
#include "platform/ui/Shape.h"

#include "platform/ui/ControlEvents.h"
#include "platform/ui/QtBridge.h"

#include <QWidget>

#include <algorithm>

namespace platform {

class ShapeWidget : public QWidget {
public:
    explicit ShapeWidget(Shape* owner) : owner_(owner) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Outside the shape: the parent's colour.
        const QWidget* back = parentWidget() ? parentWidget() : this;
        // Without a parent the widget's own background colour is used.
        PaintWithPicture(this, qt::fromQColor(back->palette().color(back->backgroundRole())),
                         [this](DrawContext& dc, int width, int height) {
                             TCanvas canvas(&dc);
                             owner_->paint(canvas, width, height);
                         });
    }

private:
    Shape* owner_;
};

Shape::Shape(Control* parent) : Control(parent)
{
    attach(new ShapeWidget(this));
    // The control starts 65 by 65 with a white brush; the pen keeps TPen's default.
    widget_->resize(65, 65);
    brush_.Color = clWhite;
}

Shape::~Shape() = default;

void Shape::setShape(Kind kind)
{
    kind_ = kind;
    invalidate();
}

void Shape::setPen(const TPen& pen)
{
    pen_ = pen;
    invalidate();
}

void Shape::setBrush(const TBrush& brush)
{
    brush_ = brush;
    invalidate();
}

void Shape::setBrushColor(TColor color)
{
    brush_.Color = color;
    invalidate();
}

void Shape::paint(TCanvas& canvas, int width, int height) const
{
    // The pen's half width inside the bounds on every side, so a wide frame
    // stays whole; squares and circles are centred in the longer side.
    canvas.Pen = pen_;
    canvas.Pen.Color = qt::resolvedColor(pen_.Color);
    canvas.Brush = brush_;
    canvas.Brush.Color = qt::resolvedColor(brush_.Color);
    // Example: pen width 3 on a 65-wide control gives x = 1 and w = 63, so the figure spans 1 to
    // 64.
    int x = pen_.Width / 2, y = x;
    int w = width - pen_.Width + 1, h = height - pen_.Width + 1;
    // A zero-width pen is turned off and the bounds lose one more unit: 65 gives x = 0 and w = 65,
    // so the brush fills the whole control.
    if (pen_.Width == 0) {
        canvas.Pen.Style = PenStyle::Clear;
        --w;
        --h;
    }
    const int s = std::min(w, h);
    // Example: pen 1 on 65 by 40 gives w = 65, h = 40 and s = 40, so x moves by 25 / 2 = 12 and
    // the square spans 12 to 52.
    if (kind_ == Kind::Square || kind_ == Kind::Circle) {
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = h = s;
    }
    if (kind_ == Kind::Ellipse || kind_ == Kind::Circle)
        canvas.Ellipse(x, y, x + w, y + h);
    else
        canvas.Rectangle(x, y, x + w, y + h);
}

} // namespace platform
