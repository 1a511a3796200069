#include "platform/ui/MaskEdit.h"

#include "platform/ui/QtBridge.h"

#include <QLineEdit>

namespace platform {

namespace {

// The mask's characters before ';' as a toolkit mask: '0' an optional digit,
// everything else an escaped literal; a space is the blank character.
QString ToolkitMask(const std::string& mask)
{
    const std::string body = mask.substr(0, mask.find(';'));
    QString out;
    for (const char c : body) {
        if (c == '0') {
            out += QLatin1Char('0');
        } else {
            out += QLatin1Char('\\');
            out += QLatin1Char(c);
        }
    }
    return out + QStringLiteral("; ");
}

} // namespace

std::string EmptyMaskText(const std::string& mask)
{
    std::string body = mask.substr(0, mask.find(';'));
    for (char& c : body)
        if (c == '0')
            c = ' ';
    return body;
}

MaskEdit::MaskEdit(Control* parent) : Edit(parent) {}

void MaskEdit::setEditMask(const std::string& mask)
{
    mask_ = mask;
    auto* line = static_cast<QLineEdit*>(widget_);
    const QString old = line->text();
    line->setInputMask(mask.empty() ? QString() : ToolkitMask(mask));
    if (!mask.empty())
        line->setText(old);
    else // the toolkit's limit, back to its default, would cut again
        qt::setOneLineMaxLength(line, qt::oneLineMaxLength(line));
}

std::string MaskEdit::text() const
{
    auto* line = static_cast<QLineEdit*>(widget_);
    return qt::fromQ(mask_.empty() ? line->text() : line->displayText());
}

void MaskEdit::setText(const std::string& text) { Edit::setText(text); }

} // namespace platform
