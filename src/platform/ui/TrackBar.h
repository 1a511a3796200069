#pragma once
// A track bar: a slider over a range with tick marks below (or right of) it.
// The change handler runs on every change of the position, also when the
// program sets it.

#include "platform/ui/Control.h"

namespace platform {

class TrackBar : public Control {
public:
    enum class Orientation { Horizontal, Vertical };
    explicit TrackBar(Control* parent, Orientation orientation = Orientation::Horizontal);

    void setRange(int min, int max);
    int min() const;
    int max() const;
    // Clamped to the range.
    void setPosition(int position);
    int position() const;
    // A tick every `frequency` steps (1: every step).
    void setFrequency(int frequency);
    std::function<void()> onChange;
};

} // namespace platform
