#pragma once
// A number field with up and down buttons. Its text is free: any text can be
// typed (an empty one, or one beyond the range) and reaches the change
// handler, which decides what to do with it; the buttons and setValue keep
// the value inside the range. The change handler runs on every change of the
// text, also when the program makes it.

#include "platform/ui/Control.h"

#include <string>

namespace platform {

class SpinEdit : public Control {
public:
    enum class ValueType { Integer, Float };

    explicit SpinEdit(Control* parent);

    void setValueType(ValueType type);
    ValueType valueType() const { return type_; }
    // Decimals shown for a real value (2 at first).
    void setDecimals(int decimals);
    // Equal bounds leave the value unbounded.
    void setMinValue(double min);
    void setMaxValue(double max);
    double minValue() const { return min_; }
    double maxValue() const { return max_; }
    void setIncrement(double step) { increment_ = step; }

    // The text as a number; a text that is not one gives the minimum.
    double value() const;
    // Writes the value, held to the range, as the text: a whole number
    // rounded, or a real with the set decimals.
    void setValue(double value);
    std::string text() const;
    void setText(const std::string& text);
    void selectAll();

    std::function<void()> onChange;

    // The up and down buttons, as the user presses them.
    void stepUp() { step(+1); }
    void stepDown() { step(-1); }

private:
    friend class SpinWidget;
    double clamp(double v) const;
    void step(int direction);

    ValueType type_ = ValueType::Integer;
    int decimals_ = 2;
    double min_ = 0, max_ = 0, increment_ = 1;
};

} // namespace platform
