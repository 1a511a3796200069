#pragma once
// A vertical bar gauge: a bar of the fore colour rising from the bottom in
// proportion to the value within the range, over the back colour, in a
// sunken frame. The progress bar is horizontal only; this one stands up.

#include "platform/ui/Control.h"

namespace platform {

class VGauge : public Control {
public:
    explicit VGauge(Control* parent);
    ~VGauge() override;

    // Equal bounds show an empty gauge.
    void setRange(int min, int max);
    int min() const { return min_; }
    int max() const { return max_; }
    // Held to the range.
    void setProgress(int value);
    int progress() const { return value_; }
    void setForeColor(Color color);
    void setBackColor(Color color);
    Color foreColor() const { return fore_; }

private:
    friend class VGaugeWidget;
    int min_ = 0, max_ = 100, value_ = 0;
    Color fore_ = colors::Black;
    Color back_ = colors::BtnFace;
};

} // namespace platform
