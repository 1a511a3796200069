#include "platform/ui/Memo.h"

#include "platform/ui/ControlEvents.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtBridge.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <string>

namespace platform {

namespace {

QPlainTextEdit* editor(QWidget* w) { return static_cast<QPlainTextEdit*>(w); }

// Formats in which file managers offer copied or cut files. Each comes with
// the files' names or addresses as text, which is no text of the user's.
const char* const kFileListFormats[] = {
    "x-special/gnome-copied-files", // GNOME's Files before 3.30, Nemo, Caja, Thunar, PCManFM
    "x-special/mate-copied-files",
    "x-special/KDE-copied-files",
    "application/x-kde-cutselection", // Dolphin's cut files
};

// A text that names local files by their addresses, one a line (after a
// first line "copy" or "cut"), or the plain-text form of Nautilus since 3.30,
// which opens with a line of its own.
bool namesFiles(const QString& text)
{
    if (text.startsWith(QLatin1String("x-special/nautilus-clipboard")))
        return true;
    bool file = false;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString l = line.trimmed();
        if (!file && (l == QLatin1String("copy") || l == QLatin1String("cut")))
            continue;
        if (!l.isEmpty() && !(l.startsWith(QLatin1String("file:/"), Qt::CaseInsensitive) &&
                              !l.contains(QLatin1Char(' '))))
            return false;
        file = file || !l.isEmpty();
    }
    return file;
}

bool isFileList(const QMimeData* data)
{
    for (const char* format : kFileListFormats)
        if (data->hasFormat(QLatin1String(format)))
            return true;
    if (data->hasUrls())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                return true;
    // A link dragged from a browser: its address and title as UTF-16.
    const QByteArray link = data->data(QStringLiteral("text/x-moz-url"));
    if (link.size() >= 2 &&
        namesFiles(QString::fromUtf16(reinterpret_cast<const char16_t*>(link.constData()), link.size() / 2)
                       .section(QLatin1Char('\n'), 0, 0)))
        return true;
    return namesFiles(data->text());
}

// A text as a memo keeps it: every line break one '\n' (the document holds
// lines, and a line or paragraph separator shown as a break is one), and no
// NUL, which the files that keep the text take as its end.
QString acceptable(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.remove(QChar::Null);
    return text;
}

// The text that pasted or dropped data holds of its own, empty where it
// holds none: nothing at all, a picture, or a list of files in any of the
// forms file managers offer (which the toolkit would otherwise write out as
// the files' addresses or names).
QString ownText(const QMimeData* data)
{
    if (!data || !(data->hasFormat(QStringLiteral("text/plain")) ||
                   data->hasFormat(QStringLiteral("text/plain;charset=utf-8"))))
        return {};
    if (isFileList(data))
        return {};
    return acceptable(data->text());
}

std::string grouped(int n)
{
    std::string digits = std::to_string(n);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return digits;
}

// What the user is told when a text does not fit, after what became of it.
void tellTooLong(const std::string& whatBecame)
{
    Dialogs::Message(MessageKind::Warning,
                     whatBecame + ": this box holds lines of at most " + grouped(Memo::kMaxLineLength) +
                         " characters and " + grouped(Memo::kMaxTextLength) + " characters in all.");
}

// Whether the document still fits a memo once `text` (line breaks as '\n')
// replaces the characters from `from` to `to`: its lines no longer than
// kMaxLineLength, itself no longer than kMaxTextLength. Counted without
// laying anything out.
bool fitsAfter(const QTextDocument* doc, int from, int to, const QString& text)
{
    const qsizetype length = doc->characterCount() - 1 - (to - from) + text.size();
    if (length > Memo::kMaxTextLength)
        return false;
    const QTextBlock first = doc->findBlock(from), last = doc->findBlock(to);
    qsizetype line = from - first.position();
    for (const QChar c : text) {
        if (c != QLatin1Char('\n'))
            ++line;
        else if (line > Memo::kMaxLineLength)
            return false;
        else
            line = 0;
    }
    return line + (last.position() + last.length() - 1 - to) <= Memo::kMaxLineLength;
}

bool fitsAtCursor(const QPlainTextEdit* edit, const QString& text)
{
    const QTextCursor c = edit->textCursor();
    return fitsAfter(edit->document(), c.selectionStart(), c.selectionEnd(), text);
}

// A whole text cut to what a memo holds: each line to kMaxLineLength
// characters, the text to kMaxTextLength, never inside a character.
QString cutToFit(const QString& text, bool& cut)
{
    QString out;
    cut = false;
    for (qsizetype start = 0;;) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        QStringView line = QStringView(text).mid(start, (end < 0 ? text.size() : end) - start);
        qsizetype most = std::min<qsizetype>(Memo::kMaxLineLength, Memo::kMaxTextLength - out.size());
        if (line.size() > most) {
            cut = true;
            if (most > 0 && line.at(most - 1).isHighSurrogate())
                --most;
            line = line.left(most);
        }
        out += line;
        if (end < 0)
            break;
        if (out.size() >= Memo::kMaxTextLength) {
            cut = true;
            break;
        }
        out += QLatin1Char('\n');
        start = end + 1;
    }
    return out;
}

// The editor hands its keys to the memo's handlers first. They arrive at the
// editor, not at its viewport where the mouse is watched.
class MemoWidget : public QPlainTextEdit {
public:
    explicit MemoWidget(Control* owner) : owner_(owner) {}

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (DeliverKeyPress(*owner_, e, false))
            return;
        // A key that would make a line or the text longer than a memo holds
        // types nothing.
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        const QString typed = enter ? QStringLiteral("\n") : e->text();
        if (!isReadOnly() && !typed.isEmpty() && (enter || typed == QLatin1String("\t") || typed.at(0).isPrint()) &&
            !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && !fitsAtCursor(this, typed)) {
            tellTooLong("Nothing was typed");
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        if (!DeliverKeyRelease(*owner_, e))
            QPlainTextEdit::keyReleaseEvent(e);
    }
    // An input method's text is kept as a paste's is.
    void inputMethodEvent(QInputMethodEvent* e) override
    {
        const QString commit = acceptable(e->commitString());
        if (!fitsAtCursor(this, commit)) {
            tellTooLong("Nothing was typed");
            return;
        }
        if (commit == e->commitString()) {
            QPlainTextEdit::inputMethodEvent(e);
            return;
        }
        QInputMethodEvent kept(e->preeditString(), e->attributes());
        kept.setCommitString(commit, e->replacementStart(), e->replacementLength());
        QPlainTextEdit::inputMethodEvent(&kept);
    }
    // Every paste and drop comes here (the Paste item, Ctrl+V, Shift+Insert,
    // the middle button's selection, a drop): only a text goes in, as plain
    // text, and anything else changes nothing. The toolkit's own reading
    // is never handed data without a text: Qt 6.4 reads the first of its
    // formats unchecked, and a clipboard that holds nothing has none. A
    // text that would make a line or the whole longer than a memo holds is
    // refused whole: the toolkit takes minutes to lay out a line of a
    // megabyte, and a text cut short is not what the user copied.
    bool canInsertFromMimeData(const QMimeData* source) const override { return !ownText(source).isEmpty(); }
    void insertFromMimeData(const QMimeData* source) override
    {
        QMimeData text;
        text.setText(ownText(source));
        if (text.text().isEmpty())
            return;
        if (!fitsAtCursor(this, text.text())) {
            tellTooLong("Nothing was pasted");
            return;
        }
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
    // The raw text: the plain one would turn no-break spaces into spaces.
    QString t = editor(widget_)->document()->toRawText();
    t.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return qt::fromQ(t);
}

void Memo::setText(const std::string& text)
{
    bool cut = false;
    editor(widget_)->setPlainText(cutToFit(acceptable(qt::toQ(text)), cut));
    if (cut)
        tellTooLong("The text was cut to fit");
}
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
