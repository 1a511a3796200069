#pragma once
// A multi-line text field.
//
// Its text has lines joined by CR LF (the form lapping texts and .lay files
// use), and every position
// (selection start and length, the caret) counts a line break as two
// characters and a character as its UTF-8 bytes, so positions index text()
// directly. Lines are the text's own lines, never wrapped screen lines. Adding
// a line puts it on a line of its own followed by a line break: adding "abc"
// to an empty memo gives the text "abc\r\n" of 5 characters, with the caret
// at 5. The change handler runs on every change of the text, also when the
// program makes it. Key handlers see every key first; Enter breaks the line
// unless the key-press handler swallows it.
//
// A memo holds lines of at most kMaxLineLength characters and
// kMaxTextLength characters in all, and no NUL (the files that keep its text
// end a text there); a line or paragraph separator becomes a line break. A
// paste, drop or key that would take it past its limits changes nothing, and
// a text set past them is cut to fit; either way a message says so. A list
// of files, in whatever form a file manager offers it, is never pasted.

#include "platform/ui/Control.h"

#include <string>
#include <vector>

namespace platform {

class Memo : public Control {
public:
    enum class ScrollBars { None, Horizontal, Vertical, Both };

    // The most a memo holds, in characters (UTF-16 units), a line break
    // counted as one. The toolkit wraps a line that has no place to break
    // anew for each screen line, so its time grows with the square of the
    // line's length: past about 32,000 characters it holds the windows for
    // seconds, and a line of a megabyte for minutes. The lapping text of a
    // bar of 5,000 courses of two-digit pairs is one line of 25,000
    // characters; its layer file, 5,000 lines, about 130,000 characters.
    static constexpr int kMaxLineLength = 32 * 1024;
    static constexpr int kMaxTextLength = 512 * 1024;

    explicit Memo(Control* parent);
    ~Memo() override;

    std::string text() const;
    void setText(const std::string& text);
    void clear();

    // Lines: the text's lines, a final empty line after the last line break
    // not counted.
    int lineCount() const;
    std::string line(int index) const;
    std::vector<std::string> lines() const;
    void setLines(const std::vector<std::string>& lines);
    // Replaces the text of one line, its line break kept.
    void setLine(int index, const std::string& text);
    void addLine(const std::string& text);
    // Inserts before line `index` (at the end when index is the line count).
    void insertLine(int index, const std::string& text);
    void deleteLine(int index);

    // The selection, in positions of text().
    int selStart() const;
    int selLength() const;
    // Puts the caret at a position (the selection becomes empty).
    void setSelStart(int position);
    // Selects from the selection start onwards.
    void setSelLength(int length);
    std::string selText() const;
    // Replaces the selection (inserts at the caret when it is empty).
    void setSelText(const std::string& text);
    void selectAll();
    // The caret's line and its position in that line, from 0.
    Point caretPos() const;

    void cutToClipboard();
    void copyToClipboard();
    void pasteFromClipboard();

    void setReadOnly(bool readOnly);
    void setWordWrap(bool wrap);
    void setScrollBars(ScrollBars bars);

    std::function<void()> onChange;

    QWidget* eventWidget() const override;

    // Delivers a key as typing it does (tests).
    void typeKey(char key);

protected:
    bool routesOwnKeys() const override { return true; }

private:
    // Between the toolkit's positions and the text's.
    int toPosition(int qtPosition) const;
    int fromPosition(int position) const;
    // Inserts text at a toolkit position as one change, leaving the caret after it.
    void insertAt(int qtPosition, const std::string& text);
};

} // namespace platform
