#include "platform/ui/Memo.h"

#include "platform/ui/ControlEvents.h"
#include "platform/ui/QtBridge.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

namespace platform {

namespace {

QPlainTextEdit* editor(QWidget* w) { return static_cast<QPlainTextEdit*>(w); }

// The text that pasted or dropped data holds of its own, empty where it
// holds none: nothing at all, a picture, or a list of files (which the
// toolkit would otherwise write out as their addresses, also where the
// offering program adds their names as text).
QString ownText(const QMimeData* data)
{
    if (!data || !(data->hasFormat(QStringLiteral("text/plain")) ||
                   data->hasFormat(QStringLiteral("text/plain;charset=utf-8"))))
        return {};
    if (data->hasUrls())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                return {};
    return data->text();
}

// The editor hands its keys to the memo's handlers first. They arrive at the
// editor, not at its viewport where the mouse is watched.
class MemoWidget : public QPlainTextEdit {
public:
    explicit MemoWidget(Control* owner) : owner_(owner) {}

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!DeliverKeyPress(*owner_, e, false))
            QPlainTextEdit::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        if (!DeliverKeyRelease(*owner_, e))
            QPlainTextEdit::keyReleaseEvent(e);
    }
    // Every paste and drop comes here (the Paste item, Ctrl+V, Shift+Insert,
    // the middle button's selection, a drop): only a text goes in, as plain
    // text, and anything else changes nothing. The toolkit's own reading
    // is never handed data without a text: Qt 6.4 reads the first of its
    // formats unchecked, and a clipboard that holds nothing has none.
    bool canInsertFromMimeData(const QMimeData* source) const override { return !ownText(source).isEmpty(); }
    void insertFromMimeData(const QMimeData* source) override
    {
        QMimeData text;
        text.setText(ownText(source));
        if (!text.text().isEmpty())
            QPlainTextEdit::insertFromMimeData(&text);
    }

private:
    Control* owner_;
};

// UTF-8 bytes of the first `units` UTF-16 units of a line.
int bytesOfPrefix(const QString& line, int units)
{
    return static_cast<int>(line.left(units).toUtf8().size());
}

// The UTF-16 units of a line that its first `bytes` UTF-8 bytes cover (a
// position inside a character goes to the character's end).
int unitsOfPrefix(const QString& line, int bytes)
{
    int units = 0, used = 0;
    while (units < line.size() && used < bytes) {
        const char32_t c = line.at(units).unicode();
        const bool pair = QChar::isHighSurrogate(c) && units + 1 < line.size();
        used += pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        units += pair ? 2 : 1;
    }
    return units;
}

} // namespace

Memo::Memo(Control* parent) : Control(parent)
{
    auto* w = new MemoWidget(this);
    w->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    attach(w);
    color_ = colors::Window;
    QObject::connect(w, &QPlainTextEdit::textChanged, [this] {
        if (onChange)
            fire(onChange);
    });
}

Memo::~Memo()
{
    // The text goes with the widget; the change handler must not hear of it.
    if (widget_)
        widget_->blockSignals(true);
}

QWidget* Memo::eventWidget() const { return widget_ ? editor(widget_)->viewport() : nullptr; }

std::string Memo::text() const
{
    QString t = editor(widget_)->toPlainText();
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return qt::fromQ(t);
}

void Memo::setText(const std::string& text) { editor(widget_)->setPlainText(qt::toQ(text)); }
void Memo::clear() { editor(widget_)->setPlainText(QString()); }

int Memo::lineCount() const
{
    const QTextDocument* doc = editor(widget_)->document();
    int n = doc->blockCount();
    if (doc->lastBlock().text().isEmpty())
        --n;
    return std::max(0, n);
}

std::string Memo::line(int index) const
{
    if (index < 0 || index >= lineCount())
        return {};
    return qt::fromQ(editor(widget_)->document()->findBlockByNumber(index).text());
}

std::vector<std::string> Memo::lines() const
{
    std::vector<std::string> out;
    const int n = lineCount();
    QTextBlock b = editor(widget_)->document()->begin();
    for (int i = 0; i < n && b.isValid(); ++i, b = b.next())
        out.push_back(qt::fromQ(b.text()));
    return out;
}

void Memo::setLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    setText(text);
}

void Memo::insertAt(int qtPosition, const std::string& text)
{
    QTextCursor c(editor(widget_)->document());
    c.setPosition(qtPosition);
    c.insertText(qt::toQ(text));
    editor(widget_)->setTextCursor(c);
}

void Memo::setLine(int index, const std::string& text)
{
    const QTextBlock b = editor(widget_)->document()->findBlockByNumber(index);
    if (index < 0 || !b.isValid())
        return;
    QTextCursor c(b);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(qt::toQ(text));
    editor(widget_)->setTextCursor(c);
}

void Memo::addLine(const std::string& text) { insertLine(lineCount(), text); }

void Memo::insertLine(int index, const std::string& text)
{
    if (index < 0 || index > lineCount())
        return;
    const QTextDocument* doc = editor(widget_)->document();
    const QTextBlock b = doc->findBlockByNumber(index);
    if (b.isValid()) {
        // A line (or the empty last line) is there: the new one goes before it.
        insertAt(b.position(), text + "\n");
        return;
    }
    // After a last line without a line break: a break first.
    const QTextBlock last = doc->lastBlock();
    insertAt(last.position() + last.length() - 1, "\n" + text);
}

void Memo::deleteLine(int index)
{
    if (index < 0 || index >= lineCount())
        return;
    const QTextBlock b = editor(widget_)->document()->findBlockByNumber(index);
    QTextCursor c(b);
    // The line with its line break; the last line without one keeps the
    // break before it.
    if (b.next().isValid())
        c.setPosition(b.next().position(), QTextCursor::KeepAnchor);
    else
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    editor(widget_)->setTextCursor(c);
}

int Memo::toPosition(int qtPosition) const
{
    const QTextDocument* doc = editor(widget_)->document();
    const QTextBlock target = doc->findBlock(qtPosition);
    int position = 0;
    for (QTextBlock b = doc->begin(); b.isValid() && b != target; b = b.next())
        position += bytesOfPrefix(b.text(), static_cast<int>(b.text().size())) + 2;
    if (target.isValid())
        position += bytesOfPrefix(target.text(), qtPosition - target.position());
    return position;
}

int Memo::fromPosition(int position) const
{
    const QTextDocument* doc = editor(widget_)->document();
    position = std::max(0, position);
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QString t = b.text();
        const int bytes = bytesOfPrefix(t, static_cast<int>(t.size()));
        // A position on the line, or between its CR and LF (its end).
        if (position <= bytes + 1 || !b.next().isValid())
            return b.position() + unitsOfPrefix(t, std::min(position, bytes));
        position -= bytes + 2;
    }
    return 0;
}

int Memo::selStart() const { return toPosition(editor(widget_)->textCursor().selectionStart()); }

int Memo::selLength() const
{
    const QTextCursor c = editor(widget_)->textCursor();
    return toPosition(c.selectionEnd()) - toPosition(c.selectionStart());
}

void Memo::setSelStart(int position)
{
    QTextCursor c = editor(widget_)->textCursor();
    c.setPosition(fromPosition(position));
    editor(widget_)->setTextCursor(c);
}

void Memo::setSelLength(int length)
{
    QTextCursor c = editor(widget_)->textCursor();
    const int start = toPosition(c.selectionStart());
    c.setPosition(fromPosition(start));
    c.setPosition(fromPosition(start + std::max(0, length)), QTextCursor::KeepAnchor);
    editor(widget_)->setTextCursor(c);
}

std::string Memo::selText() const
{
    QString t = editor(widget_)->textCursor().selectedText();
    t.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return qt::fromQ(t);
}

void Memo::setSelText(const std::string& text)
{
    QTextCursor c = editor(widget_)->textCursor();
    c.insertText(qt::toQ(text));
    editor(widget_)->setTextCursor(c);
}

void Memo::selectAll() { editor(widget_)->selectAll(); }

Point Memo::caretPos() const
{
    const QTextCursor c = editor(widget_)->textCursor();
    const QTextBlock b = editor(widget_)->document()->findBlock(c.selectionEnd());
    return {bytesOfPrefix(b.text(), c.selectionEnd() - b.position()), b.blockNumber()};
}

void Memo::typeKey(char key) { qt::sendKeyChar(widget_, key); }

void Memo::cutToClipboard() { editor(widget_)->cut(); }
void Memo::copyToClipboard() { editor(widget_)->copy(); }
void Memo::pasteFromClipboard() { editor(widget_)->paste(); }

void Memo::setReadOnly(bool readOnly) { editor(widget_)->setReadOnly(readOnly); }

void Memo::setWordWrap(bool wrap)
{
    editor(widget_)->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void Memo::setScrollBars(ScrollBars bars)
{
    const bool h = bars == ScrollBars::Horizontal || bars == ScrollBars::Both;
    const bool v = bars == ScrollBars::Vertical || bars == ScrollBars::Both;
    editor(widget_)->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    editor(widget_)->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

} // namespace platform
