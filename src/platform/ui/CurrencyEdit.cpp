#include "platform/ui/CurrencyEdit.h"

#include "platform/sys/Convert.h"

namespace platform {

namespace {

// The text without its thousands separators and blanks.
std::string plainNumber(const std::string& text)
{
    std::string plain;
    for (const char c : text)
        if (c != ',' && c != ' ')
            plain += c;
    return plain;
}

} // namespace

CurrencyEdit::CurrencyEdit(Control* parent) : Edit(parent)
{
    onExit = [this] {
        if (isEmpty())
            return;
        // A text that is not a number stays for the user to mend.
        if (const auto number = TryStrToFloat(plainNumber(text())))
            setValue(*number);
    };
}

double CurrencyEdit::value() const
{
    const std::string plain = plainNumber(text());
    if (plain.empty())
        return 0;
    return StrToFloat(plain);
}

void CurrencyEdit::setValue(double value) { setText(Format(value)); }

bool CurrencyEdit::isEmpty() const { return text().find_first_not_of(' ') == std::string::npos; }

std::string CurrencyEdit::Format(double value) { return FormatThousandsFixed2(value); }

} // namespace platform
