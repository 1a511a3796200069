#pragma once
// Conversions between the layer's plain types and the toolkit's. Private to
// the layer's sources: nothing outside src/platform/ui includes this.

#include "pictures/TextGlyphs.h"
#include "platform/sys/Font.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Types.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

struct ImageRecord;
struct PrinterSettings;
class QLineEdit;
class QPrinter;

namespace platform::qt {

// UTF-8 to the toolkit; CR LF line breaks of the language files become LF.
QString toQ(const std::string& text);
std::string fromQ(const QString& text);
// A caption as written with "&" accelerators, or literally ("&" shown as is).
QString captionToQ(const std::string& caption, bool literal);

QColor toQColor(Color color);
// A colour as pictures take it: a system colour becomes the colour the
// toolkit shows for it.
Color resolvedColor(Color color);
Color fromQColor(const QColor& color);
QFont toQFont(const Font& font);
// A font of text drawn into pictures and report pages: pixel height, face, style.
QFont toQFont(const GlyphFont& font);
Font fromQFont(const QFont& font, Color color);

ShiftState shiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
MouseButton mouseButton(Qt::MouseButton button);
Qt::CursorShape cursorShape(Cursor cursor);
// The character a key event types, as a key-press handler sees it (Enter 13,
// Ctrl+C 3, ...), or 0 for keys that type nothing.
char keyChar(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text);
// The virtual key code of a toolkit key, and back (0 for keys without one).
int virtualKey(int qtKey);
int qtKeyOf(int virtualKey);
Qt::KeyboardModifiers qtModifiers(ShiftState shift);
// Sends the key press that types a character (Enter 13, backspace 8, Ctrl+C
// 3, ...), as the keyboard would (tests).
void sendKeyChar(QWidget* target, char key);

// Pixels as an image that refers to them without a copy (the caller keeps
// them alive while the image is used); a picture record likewise, with its
// palette; and a copy that owns its pixels.
QImage wrapPicture(const PictureView& picture);
QImage wrapRecord(const ImageRecord& record);
QImage pictureToImage(const PictureView& picture);

// A printer made ready for the settings (printer, PDF output and file,
// orientation, paper), and the settings read back from one (Printing.cpp).
// `wholePaper`: a PDF file's page is the whole paper, without the margins a
// printer keeps (IPrinter::SetWholePaper).
void applyPrinterSettings(QPrinter& printer, const PrinterSettings& settings, bool wholePaper = false);
void readPrinterSettings(const QPrinter& printer, PrinterSettings& settings);

// A single-line field's text: it never holds a line break, from a paste, a
// drop, an input method or the program. Line breaks (CR, LF, CR LF, the line
// and paragraph separators) at the start and the end go, and each run of
// them inside becomes one space, so a cell copied from a spreadsheet ("12\n")
// pastes as "12" and lines pasted together stay apart; a NUL, where the
// files the fields are kept in end a text, goes too. `cursor` follows.
// True when the text changed.
bool ontoOneLine(QString& text, int& cursor);
// Holds a line edit to that rule: every change of its text passes through
// it before anyone hears of the change. With `maxBytes` above 0 the text
// also keeps to that many UTF-8 bytes: what was just put in before the
// cursor goes first, from its end, as the toolkit's length limit does.
void keepOnOneLine(QLineEdit* edit, int maxBytes = 0);

// A widget whose resize lays out its aligned children.
class AlignHost : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

inline constexpr const char* kAlignProperty = "lvAlign";

} // namespace platform::qt
