/*
 * Paints the vertical gauge. The control's widget draws through a picture canvas and reads the
 * owner's range, value and colours at each paint. Each setter stores its value and asks for a
 * repaint. setRange raises a maximum below the minimum up to the minimum and pulls the value into
 * the new range.
 */
#include "platform/ui/Gauge.h"

#include "pictures/Canvas.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/QtBridge.h"

#include <QWidget>

#include <algorithm>

namespace platform {

class VGaugeWidget : public QWidget {
public:
    explicit VGaugeWidget(VGauge* owner) : owner_(owner) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        PaintWithPicture(this, qt::resolvedColor(owner_->back_), [this](DrawContext& dc, int width, int height) {
            TCanvas canvas(&dc);
            const VGauge& g = *owner_;
            const int span = g.max_ - g.min_;
            // Inside the one-pixel frame.
            const int inside = height - 2;
            // The bar's height in pixels, scaled to the inside height, multiplying before
            // dividing: range 0..100, value 25, height 140 gives 25*138/100 = 34. An empty range
            // (span 0) gives no bar.
            const int bar = span > 0 ? (g.value_ - g.min_) * inside / span : 0;
            if (bar > 0) {
                canvas.Brush.Color = qt::resolvedColor(g.fore_);
                // The bar is filled upward from the bottom inside edge, so its top lies at 1 +
                // inside - bar.
                canvas.FillRect(TRect{1, 1 + inside - bar, width - 1, height - 1});
            }
            canvas.Pen.Color = 0xA0A0A0;
            canvas.Brush.Style = BrushStyle::Clear;
            canvas.Rectangle(0, 0, width, height);
        });
    }

private:
    VGauge* owner_;
};

VGauge::VGauge(Control* parent) : Control(parent)
{
    attach(new VGaugeWidget(this));
    widget_->resize(30, 140);
}

VGauge::~VGauge() = default;

void VGauge::setRange(int min, int max)
{
    min_ = min;
    max_ = std::max(min, max);
    value_ = std::clamp(value_, min_, max_);
    invalidate();
}

void VGauge::setProgress(int value)
{
    value_ = std::clamp(value, min_, max_);
    invalidate();
}

void VGauge::setForeColor(Color color)
{
    fore_ = color;
    invalidate();
}

void VGauge::setBackColor(Color color)
{
    back_ = color;
    invalidate();
}

} // namespace platform
