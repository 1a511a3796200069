#include "platform/ui/CurrencyEdit.h"

#include "platform/sys/Convert.h"

#include <cmath>
#include <cstdio>

namespace platform {

CurrencyEdit::CurrencyEdit(Control* parent) : Edit(parent)
{
    onExit = [this] {
        if (isEmpty())
            return;
        std::string plain;
        for (const char c : text())
            if (c != ',' && c != ' ')
                plain += c;
        // A text that is not a number stays for the user to mend.
        if (const auto number = TryStrToFloat(plain))
            setValue(*number);
    };
}

double CurrencyEdit::value() const
{
    std::string plain;
    for (const char c : text())
        if (c != ',' && c != ' ')
            plain += c;
    if (plain.empty())
        return 0;
    return StrToFloat(plain);
}

void CurrencyEdit::setValue(double value) { setText(Format(value)); }

bool CurrencyEdit::isEmpty() const { return text().find_first_not_of(' ') == std::string::npos; }

std::string CurrencyEdit::Format(double value)
{
    return std::isfinite(value) ? FormatThousandsFixed2(value) : FloatToStr(value);
}

} // namespace platform
