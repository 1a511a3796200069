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
    if (!std::isfinite(value))
        return FloatToStr(value);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", std::fabs(value));
    const std::string digits(buf);
    const std::size_t point = digits.find('.');
    const std::string whole = digits.substr(0, point);
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += ',';
        grouped += whole[i];
    }
    const bool negative = value < 0 && digits.find_first_not_of("0.") != std::string::npos;
    return (negative ? "-" : "") + grouped + digits.substr(point);
}

} // namespace platform
