/*
 * Translates between the layer's plain types and the toolkit's: text, colours, fonts, modifiers,
 * mouse buttons, cursors, keys and pictures. Most functions are stateless one-way mappings, and
 * some come in pairs that undo each other (toQ/fromQ, virtualKey/qtKeyOf, keyChar/sendKeyChar).
 * The single-line rule runs through a validator: keepOnOneLine installs a OneLineValidator on a
 * line edit, and each change of its text goes through ontoOneLine and then, under a byte limit,
 * fitBytes. wrapPicture builds images that borrow the caller's pixels, while pictureToImage copies
 * them.
 */
#include "platform/ui/QtBridge.h"

#include "platform/ui/Control.h"
#include "pictures/ImageRecord.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>
#include <QPalette>

#include <algorithm>

namespace platform::qt {

QString toQ(const std::string& text)
{
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

std::string fromQ(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

QString captionToQ(const std::string& caption, bool literal)
{
    QString s = toQ(caption);
    // A lone "&" would mark an accelerator, so "&&" makes the toolkit show one "&".
    if (literal)
        s.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return s;
}

QColor toQColor(Color color)
{
    // With the top bit set, the low byte selects a palette role of the running application, and
    // any byte not listed falls back to the button colour.
    if (color & 0x80000000u) {
        const QPalette pal = QApplication::palette();
        switch (color & 0xFF) {
        case 0x05: return pal.color(QPalette::Base);
        case 0x08: return pal.color(QPalette::WindowText);
        case 0x0C: return pal.color(QPalette::Dark);
        case 0x0D: return pal.color(QPalette::Highlight);
        case 0x0E: return pal.color(QPalette::HighlightedText);
        case 0x10: return pal.color(QPalette::Mid);
        case 0x14: return pal.color(QPalette::Light);
        default: return pal.color(QPalette::Button);
        }
    }
    // A plain colour keeps red in the low byte, green in the next and blue in the third. For
    // example, 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

Color resolvedColor(Color color)
{
    // A system colour comes back as the concrete colour the palette gives it now, and a plain
    // colour comes back unchanged.
    return fromQColor(toQColor(color));
}

Color fromQColor(const QColor& c)
{
    return static_cast<Color>(c.red()) | (static_cast<Color>(c.green()) << 8) | (static_cast<Color>(c.blue()) << 16);
}

QFont toQFont(const GlyphFont& g)
{
    QFont f(toQ(g.face));
    // Pixel sizes below 1 are raised to 1, so the face always gets a usable height.
    f.setPixelSize(std::max(1, g.pixelHeight));
    f.setBold(g.bold);
    f.setItalic(g.italic);
    f.setUnderline(g.underline);
    f.setStrikeOut(g.strikeOut);
    return f;
}

QFont toQFont(const Font& font)
{
    QFont f(toQ(font.name));
    // A size of zero or below falls back to 8 points.
    f.setPointSize(font.size > 0 ? font.size : 8);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikeOut);
    return f;
}

Font fromQFont(const QFont& q, Color color)
{
    Font f;
    f.name = fromQ(q.family());
    // pointSize() is -1 for a font set in pixels, and that case also becomes 8.
    f.size = q.pointSize() > 0 ? q.pointSize() : 8;
    f.bold = q.bold();
    f.italic = q.italic();
    f.underline = q.underline();
    f.strikeOut = q.strikeOut();
    f.color = color;
    return f;
}

ShiftState shiftState(Qt::KeyboardModifiers m, Qt::MouseButtons b)
{
    ShiftState s;
    s.shift = m.testFlag(Qt::ShiftModifier);
    s.ctrl = m.testFlag(Qt::ControlModifier);
    s.alt = m.testFlag(Qt::AltModifier);
    s.left = b.testFlag(Qt::LeftButton);
    s.right = b.testFlag(Qt::RightButton);
    s.middle = b.testFlag(Qt::MiddleButton);
    return s;
}

MouseButton mouseButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return MouseButton::Left;
    }
}

Qt::CursorShape cursorShape(Cursor cursor)
{
    switch (cursor) {
    case Cursor::HourGlass: return Qt::WaitCursor;
    case Cursor::SizeAll: return Qt::SizeAllCursor;
    case Cursor::HandPoint: return Qt::PointingHandCursor;
    case Cursor::IBeam: return Qt::IBeamCursor;
    case Cursor::Cross: return Qt::CrossCursor;
    case Cursor::SizeWE: return Qt::SizeHorCursor;
    case Cursor::SizeNS: return Qt::SizeVerCursor;
    case Cursor::SizeNWSE: return Qt::SizeFDiagCursor;
    case Cursor::SizeNESW: return Qt::SizeBDiagCursor;
    default: return Qt::ArrowCursor;
    }
}

char keyChar(int key, Qt::KeyboardModifiers m, const QString& text)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: return 9;
    default: break;
    }
    // Ctrl with a letter gives its control code, A=1 through Z=26. This comes before the text
    // check, so Ctrl+C yields 3 even when the event's text is empty.
    if (m.testFlag(Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<char>(key - Qt::Key_A + 1);
    // Only one printable ASCII character (32 to 127) counts as typed text. Anything else, such as
    // accented or multi-unit text, yields 0.
    if (text.size() == 1 && text.at(0).unicode() < 128 && text.at(0).unicode() >= 32)
        return static_cast<char>(text.at(0).unicode());
    return 0;
}

int virtualKey(int key)
{
    switch (key) {
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Tab: return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Shift: return vk::Shift;
    case Qt::Key_Control: return vk::Control;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_PageUp: return vk::Prior;
    case Qt::Key_PageDown: return vk::Next;
    case Qt::Key_End: return vk::End;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Insert: return vk::Insert;
    case Qt::Key_Delete: return vk::Delete;
    default: break;
    }
    // F1 to F12 are consecutive in both numberings, so an offset maps them. For example, F5 is F1
    // plus 4 in each.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return vk::F1 + (key - Qt::Key_F1);
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key; // the same codes as the virtual keys
    return 0;
}

// The pixels as an image that refers to them (no copy): the caller keeps them.
QImage wrapPicture(const PictureView& p)
{
    // Null rows or an empty size give a null image, and so do depths other than 24, 8 and 1.
    if (!p.rows || p.width <= 0 || p.height <= 0)
        return {};
    QImage img;
    switch (p.bitsPerPixel) {
    case 24:
        img = QImage(p.rows, p.width, p.height, p.bytesPerRow, QImage::Format_BGR888);
        break;
    case 8:
    case 1: {
        img = QImage(p.rows, p.width, p.height, p.bytesPerRow,
                     p.bitsPerPixel == 8 ? QImage::Format_Indexed8 : QImage::Format_Mono);
        const int entries = p.bitsPerPixel == 8 ? 256 : 2;
        QList<QRgb> table;
        for (int i = 0; i < entries; ++i) {
            // Each palette entry takes 4 bytes, read as blue, green, red at offsets 0 to 2; the
            // fourth byte is ignored. An 8-bit picture therefore needs 1024 palette bytes.
            if (p.palette)
                table << qRgb(p.palette[i * 4 + 2], p.palette[i * 4 + 1], p.palette[i * 4]);
            else
                table << (entries == 2 ? (i ? qRgb(255, 255, 255) : qRgb(0, 0, 0)) : qRgb(i, i, i));
        }
        img.setColorTable(table);
        break;
    }
    default:
        return {};
    }
    return img;
}

QImage pictureToImage(const PictureView& p)
{
    // copy() gives the image its own pixels, so it outlives the picture.
    return wrapPicture(p).copy();
}

QImage wrapRecord(const ImageRecord& r)
{
    // An unallocated record gives a null image rather than wrapping missing pixels.
    if (!r.allocated)
        return {};
    return wrapPicture({r.width, r.height, r.bitsPerPixel, static_cast<int>(r.bytesPerRow), r.pixels.get(),
                        reinterpret_cast<const std::uint8_t*>(r.palette.data())});
}

void sendKeyChar(QWidget* target, char key)
{
    if (!target)
        return;
    int qtKey = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text;
    switch (key) {
    case 13: qtKey = Qt::Key_Return; text = QStringLiteral("\r"); break;
    case 8: qtKey = Qt::Key_Backspace; text = QString(QChar(8)); break;
    case 27: qtKey = Qt::Key_Escape; text = QString(QChar(27)); break;
    case 9: qtKey = Qt::Key_Tab; text = QStringLiteral("\t"); break;
    default:
        // Codes 1 to 26 are sent as Ctrl plus a letter, which undoes keyChar's mapping. For
        // example, 3 becomes Ctrl+C.
        if (key >= 1 && key <= 26) {
            qtKey = Qt::Key_A + (key - 1);
            modifiers = Qt::ControlModifier;
            text = QString(QChar(key));
        } else {
            // Letters and ASCII signs carry their own key codes (a letter's is
            // its capital's); other characters only their text.
            const QChar c = QChar::fromLatin1(key);
            if (key >= 'a' && key <= 'z')
                qtKey = Qt::Key_A + (key - 'a');
            else if (key >= 32 && key < 127)
                qtKey = key;
            text = QString(c);
        }
        break;
    }
    // A press and then a release are sent synchronously, so widgets that react to either see a
    // complete keystroke.
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
    QCoreApplication::sendEvent(target, &release);
}

int qtKeyOf(int virtualKey)
{
    static const int named[] = {Qt::Key_Backspace, Qt::Key_Tab,    Qt::Key_Return, Qt::Key_Shift,  Qt::Key_Control,
                                Qt::Key_Escape,    Qt::Key_Space,  Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_End,
                                Qt::Key_Home,      Qt::Key_Left,   Qt::Key_Up,     Qt::Key_Right,  Qt::Key_Down,
                                Qt::Key_Insert,    Qt::Key_Delete};
    // The named keys are found through virtualKey, so this stays the inverse of its table. Return
    // is listed before Enter, so vk::Return maps back to Key_Return.
    for (int key : named)
        if (qt::virtualKey(key) == virtualKey)
            return key;
    if (virtualKey >= vk::F1 && virtualKey < vk::F1 + 12)
        return Qt::Key_F1 + (virtualKey - vk::F1);
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return virtualKey;
    return 0;
}

Qt::KeyboardModifiers qtModifiers(ShiftState shift)
{
    Qt::KeyboardModifiers m;
    m.setFlag(Qt::ShiftModifier, shift.shift);
    m.setFlag(Qt::ControlModifier, shift.ctrl);
    m.setFlag(Qt::AltModifier, shift.alt);
    return m;
}

void AlignHost::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first, so the widget has its new size before its aligned children are
    // laid out.
    QWidget::resizeEvent(event);
    LayoutAlignedChildren(this);
}

namespace {

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

// The UTF-8 bytes of the character that ends at `end` and where it begins.
int bytesBefore(const QString& text, qsizetype end, qsizetype& start)
{
    start = end - 1;
    const char16_t c = text.at(start).unicode();
    // A low surrogate preceded by a high one is a single character outside the basic plane, 4
    // UTF-8 bytes. Otherwise the size follows from the value: for example, "é" (0xE9) takes 2
    // bytes and "€" (0x20AC) takes 3.
    if (QChar::isLowSurrogate(c) && start > 0 && QChar::isHighSurrogate(text.at(start - 1).unicode())) {
        --start;
        return 4;
    }
    return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

void fitBytes(QString& text, int& cursor, int maxBytes)
{
    // excess is how many UTF-8 bytes the text is over the limit. It may end below zero, because
    // whole characters are removed.
    qsizetype excess = text.toUtf8().size() - maxBytes;
    if (excess <= 0)
        return;
    qsizetype from = cursor, start = 0;
    // Characters are removed backwards from the cursor first. For example, with a limit of 4, text
    // "abcXY" and the cursor at 3, "c" goes, giving "abXY" with the cursor at 2.
    while (excess > 0 && from > 0) {
        excess -= bytesBefore(text, from, start);
        from = start;
    }
    text.remove(from, cursor - from);
    cursor = static_cast<int>(from);
    qsizetype end = text.size();
    // Only if the part before the cursor was too short does trimming continue from the text's end,
    // and it never goes past the cursor.
    while (excess > 0 && end > cursor) {
        excess -= bytesBefore(text, end, start);
        end = start;
    }
    text.truncate(end);
}

class OneLineValidator : public QValidator {
public:
    OneLineValidator(QObject* parent, int maxBytes) : QValidator(parent), maxBytes_(maxBytes) {}
    State validate(QString& text, int& cursor) const override
    {
        ontoOneLine(text, cursor);
        if (maxBytes_ > 0)
            fitBytes(text, cursor, maxBytes_);
        // The text has already been corrected in place, so the result is always Acceptable and no
        // input is refused.
        return Acceptable;
    }

private:
    int maxBytes_;
};

} // namespace

bool ontoOneLine(QString& text, int& cursor)
{
    bool any = false;
    // A first pass finds any NUL or break, so text that needs nothing returns false with text and
    // cursor untouched.
    for (const QChar c : text)
        any = any || c.isNull() || isLineBreak(c);
    if (!any)
        return false;
    QString out;
    out.reserve(text.size());
    int newCursor = -1;
    bool pendingBreak = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The cursor maps to the output length before this character is added. For example, in
        // "a\n\nb" a cursor at 3 becomes 1, and a cursor at the end (4) is never met and falls to
        // the output's end.
        if (i == cursor)
            newCursor = static_cast<int>(out.size());
        const QChar c = text.at(i);
        if (c.isNull())
            continue;
        if (isLineBreak(c)) {
            // A break is remembered only after some output, so leading breaks vanish. A trailing
            // one never reaches the output.
            pendingBreak = !out.isEmpty();
            continue;
        }
        if (pendingBreak) {
            out += QLatin1Char(' ');
            pendingBreak = false;
        }
        out += c;
    }
    cursor = newCursor < 0 ? static_cast<int>(out.size()) : newCursor;
    text = out;
    return true;
}

void keepOnOneLine(QLineEdit* edit, int maxBytes)
{
    if (!edit)
        return;
    const QValidator* old = edit->validator();
    // The edit becomes the validator's parent and so owns it. The old validator is deleted only
    // when the edit also owned it, and one owned elsewhere is left alone.
    edit->setValidator(new OneLineValidator(edit, maxBytes));
    if (old && old->parent() == edit)
        delete old;
}

} // namespace platform::qt
