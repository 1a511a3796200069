#pragma once
// A money field: its value is shown with thousands separators and two
// decimals (",0.00"; "-1,234.50" below zero), every whole digit of it
// however large the value, also while it is edited, and
// formatted anew whenever the program sets it or the field loses the focus.
// Its text may be empty, which callers can tell from a value of 0.

#include "platform/ui/StdControls.h"

#include <string>

namespace platform {

class CurrencyEdit : public Edit {
public:
    explicit CurrencyEdit(Control* parent);

    // The text without its separators as a number: 0 for an empty text; a
    // text that is not a number throws EConvertError.
    double value() const;
    void setValue(double value);
    bool isEmpty() const;
    // The text of a value in the field's format.
    static std::string Format(double value);
};

} // namespace platform
