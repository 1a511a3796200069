#include "Drops.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Memo.h"
#include "platform/ui/ToolkitClipboard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The toolkit's own entries for a key and a click as the window system sends
// them: they reach the memo as the user's do.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

using namespace platform;

namespace {

class MemoTest : public ::testing::Test {
protected:
    Form form{FormKind::Normal};
    Memo memo{&form};
};

TEST_F(MemoTest, AddingALineEndsItWithCrLfAndPutsTheCaretAfterIt)
{
    int changes = 0;
    memo.onChange = [&] { ++changes; };
    memo.addLine("abc");
    EXPECT_EQ(memo.text(), "abc\r\n");
    EXPECT_EQ(memo.text().size(), 5u);
    EXPECT_EQ(memo.selStart(), 5);
    EXPECT_EQ(memo.selLength(), 0);
    EXPECT_EQ(memo.lineCount(), 1);
    EXPECT_EQ(changes, 1);

    memo.addLine("de");
    EXPECT_EQ(memo.text(), "abc\r\nde\r\n");
    EXPECT_EQ(memo.selStart(), 9);
    EXPECT_EQ(memo.lines(), (std::vector<std::string>{"abc", "de"}));
    EXPECT_EQ(changes, 2);

    // Text without a final line break: the added line gets one before it.
    memo.setText("x\r\ny");
    EXPECT_EQ(memo.lineCount(), 2);
    memo.addLine("z");
    EXPECT_EQ(memo.text(), "x\r\ny\r\nz");
    memo.insertLine(0, "first");
    EXPECT_EQ(memo.text(), "first\r\nx\r\ny\r\nz");
    memo.setLine(1, "X");
    memo.deleteLine(2);
    EXPECT_EQ(memo.text(), "first\r\nX\r\nz");
    memo.deleteLine(2); // the last line without a break leaves the break before it
    EXPECT_EQ(memo.text(), "first\r\nX\r\n");
    EXPECT_EQ(memo.line(7), "");
    memo.clear();
    EXPECT_EQ(memo.lineCount(), 0);
    memo.setLines({"1 0", "2 3"});
    EXPECT_EQ(memo.text(), "1 0\r\n2 3\r\n");
}

TEST_F(MemoTest, SelectionPositionsCountALineBreakAsTwoCharacters)
{
    memo.setText("(10 23) * 4\r\n+ (12) * 8");
    const std::string text = memo.text();
    struct Case { int start, length; const char* selected; Point caret; };
    const Case cases[] = {
        {0, 7, "(10 23)", {7, 0}},
        {13, 6, "+ (12)", {6, 1}},
        {10, 6, "4\r\n+ (", {3, 1}},
        {11, 2, "\r\n", {0, 1}},
    };
    for (const auto& c : cases) {
        memo.setSelStart(c.start);
        memo.setSelLength(c.length);
        EXPECT_EQ(memo.selStart(), c.start);
        EXPECT_EQ(memo.selLength(), c.length);
        EXPECT_EQ(memo.selText(), c.selected);
        EXPECT_EQ(text.substr(std::size_t(c.start), std::size_t(c.length)), c.selected);
        EXPECT_EQ(memo.caretPos(), c.caret);
    }
    // A position between CR and LF is the end of its line.
    memo.setSelStart(12);
    EXPECT_EQ(memo.selStart(), 11);
    // Replacing the selection: the repeat wrap of the EL page.
    memo.setSelStart(13);
    memo.setSelLength(6);
    memo.setSelText('(' + memo.selText() + ") * 8");
    EXPECT_EQ(memo.text(), "(10 23) * 4\r\n(+ (12)) * 8 * 8");
    // Characters beyond ASCII count as their UTF-8 bytes, as text() holds them.
    memo.setText("\xC3\xA9t\xC3\xA9\r\nx");
    memo.setSelStart(7);
    memo.setSelLength(1);
    EXPECT_EQ(memo.selText(), "x");
}

// A text set from a file (a layer file loaded, a design's remarks) is kept
// as the memo will give it back: past the memo's limits it is cut to fit and
// the user told, a NUL (where those files end a text) is dropped, and
// everything else stays character for character.
TEST_F(MemoTest, ATextSetIsKeptAsTheMemoGivesItBack)
{
    constexpr std::size_t kLine = Memo::kMaxLineLength;
    constexpr std::size_t kText = Memo::kMaxTextLength;
    // Lines of 98 characters and CR LF, 99 characters each in the memo.
    std::string manyLines(kText + kText / 20, 'a');
    for (std::size_t i = 98; i + 2 <= manyLines.size(); i += 100)
        manyLines.replace(i, 2, "\r\n");
    static_assert(kText % 99 < 98);
    const std::size_t keptOfMany = kText / 99 * 100 + kText % 99;
    struct Case {
        const char* what;
        std::string set;
        std::string kept;
        bool cut;
    };
    const std::string smile = "\xF0\x9F\x98\x80"; // two UTF-16 units
    const Case cases[] = {
        {"a line of a megabyte", std::string(1 << 20, 'x'), std::string(kLine, 'x'), true},
        {"a long line among short ones", "a\r\n" + std::string(kLine + 3, 'y') + "\r\nb",
         "a\r\n" + std::string(kLine, 'y') + "\r\nb", true},
        {"a long line cut before a character it would split", std::string(kLine - 1, 'x') + smile + "z",
         std::string(kLine - 1, 'x'), true},
        {"more than a memo holds in all", manyLines, manyLines.substr(0, keptOfMany), true},
        {"a text with NULs", std::string("ab\0c\r\n\0", 7), "abc\r\n", false},
        {"line breaks of every kind", "a\rb\nc\r\nd\xE2\x80\xA8" "e", "a\r\nb\r\nc\r\nd\r\ne", false},
        {"no-break spaces and tabs", "a\xC2\xA0" "b\tc", "a\xC2\xA0" "b\tc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogResponder responder;
        if (c.cut)
            responder.answerMessage(ModalResult::Ok);
        memo.setText(c.set);
        const std::string text = memo.text();
        EXPECT_EQ(text.size(), c.kept.size());
        EXPECT_TRUE(text == c.kept);
        ASSERT_EQ(responder.shown().size(), c.cut ? 1u : 0u);
        if (c.cut) {
            EXPECT_EQ(responder.shown()[0].messageKind, MessageKind::Warning);
            EXPECT_EQ(responder.shown()[0].text.rfind("The text was cut to fit: ", 0), 0u);
        }
    }
}

TEST_F(MemoTest, CutCopyAndPasteGoThroughTheClipboard)
{
    memo.setText("10 23\r\n12 8");
    memo.setSelStart(0);
    memo.setSelLength(5);
    memo.copyToClipboard();
    EXPECT_EQ(ClipboardText(), "10 23");
    memo.setSelStart(7);
    memo.setSelLength(4);
    memo.cutToClipboard();
    EXPECT_EQ(memo.text(), "10 23\r\n");
    EXPECT_EQ(ClipboardText(), "12 8");
    SetClipboardText("a\r\nb");
    memo.setSelStart(7);
    memo.pasteFromClipboard();
    EXPECT_EQ(memo.text(), "10 23\r\na\r\nb");
    memo.selectAll();
    EXPECT_EQ(memo.selLength(), 11);
}

} // namespace

namespace {

TEST_F(MemoTest, KeyHandlersSeeEachKeyAndEnterBreaksTheLineUnlessSwallowed)
{
    std::vector<std::string> applied;
    std::vector<int> ups;
    memo.onKeyPress = [&](char& key) {
        if (key == keys::Enter)
            applied.push_back(memo.text()); // the row's text, applied on Enter
    };
    memo.onKeyUp = [&](int& key, ShiftState) {
        if (key == vk::Return)
            ups.push_back(memo.caretPos().y + 1); // the status bar's "Line : n"
    };
    for (char c : std::string("12 10"))
        memo.typeKey(c);
    memo.typeKey(keys::Enter);
    EXPECT_EQ(applied, (std::vector<std::string>{"12 10"}));
    EXPECT_EQ(memo.text(), "12 10\r\n");
    EXPECT_EQ(ups, (std::vector<int>{2}));
    memo.onKeyPress = [](char& key) {
        if (key == keys::Enter)
            key = 0;
    };
    memo.typeKey('3');
    memo.typeKey(keys::Enter);
    EXPECT_EQ(memo.text(), "12 10\r\n3");
}

} // namespace

namespace {

// A memo on the screen with the keyboard, its caret after "10 23".
class MemoPasteTest : public ::testing::Test {
protected:
    MemoPasteTest()
    {
        form.setBounds(0, 0, 300, 200);
        memo.setBounds(10, 10, 200, 100);
        form.showForm();
        memo.setFocus();
        memo.setText("10 23");
        memo.setSelStart(5);
    }
    ~MemoPasteTest() override
    {
        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
        if (QGuiApplication::clipboard()->supportsSelection())
            QGuiApplication::clipboard()->clear(QClipboard::Selection);
    }

    QWindow* window() const { return memo.widget()->window()->windowHandle(); }
    // A point right of the first line's end, in the memo's text area.
    QPoint pastEndOfFirstLine() const { return {memo.eventWidget()->width() - 5, 5}; }

    void press(int key, Qt::KeyboardModifiers modifiers)
    {
        qt_handleKeyEvent(window(), QEvent::KeyPress, key, modifiers);
        qt_handleKeyEvent(window(), QEvent::KeyRelease, key, modifiers);
        Application::Instance()->processMessages();
    }
    // The middle button at the end of the first line pastes the selection
    // where the window system keeps one.
    void middleClick()
    {
        static int timestamp = 1;
        QWidget* viewport = memo.eventWidget();
        const QPoint at = pastEndOfFirstLine();
        const QPoint local = viewport->mapTo(viewport->window(), at);
        const QPoint global = viewport->mapToGlobal(at);
        qt_handleMouseEvent(window(), local, global, Qt::MiddleButton, Qt::MiddleButton, QEvent::MouseButtonPress,
                            Qt::NoModifier, timestamp++);
        qt_handleMouseEvent(window(), local, global, Qt::NoButton, Qt::MiddleButton, QEvent::MouseButtonRelease,
                            Qt::NoModifier, timestamp++);
        Application::Instance()->processMessages();
    }
    // Whether the memo takes another program's data dragged over it.
    bool dragOver(const QMimeData& data) { return testenv::DragOver(memo.eventWidget(), data, pastEndOfFirstLine()); }
    // Another program's data dragged over the memo and dropped at the end
    // of its first line.
    void drop(const QMimeData& data)
    {
        testenv::Drop(memo.eventWidget(), data, pastEndOfFirstLine());
        Application::Instance()->processMessages();
    }

    Form form{FormKind::Normal};
    Memo memo{&form};
};

// What another program may offer to paste or drop.
struct Offered {
    const char* what;
    std::function<QMimeData*()> make;
    const char* textAfter; // the memo's text after the paste
};

QMimeData* FilesOffered(bool withTheirNames)
{
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile("/home/user/a.lay"), QUrl::fromLocalFile("/home/user/b.lay")});
    if (withTheirNames) // as file managers offer them to text editors
        data->setText("/home/user/a.lay\n/home/user/b.lay");
    return data;
}

// Data with one text and, where given, one more format.
QMimeData* TextOffered(const QString& text, const char* format = nullptr, const QByteArray& bytes = {})
{
    auto* data = new QMimeData;
    data->setText(text);
    if (format)
        data->setData(QString::fromLatin1(format), bytes);
    return data;
}

// A link as browsers drag it: its address and title, UTF-16.
QByteArray MozUrl(const QString& address)
{
    const QString link = address + QStringLiteral("\nA title");
    return QByteArray(reinterpret_cast<const char*>(link.utf16()), link.size() * 2);
}

const Offered kOffered[] = {
    {"no format at all", [] { return new QMimeData; }, "10 23"},
    {"a picture",
     [] {
         auto* data = new QMimeData;
         QImage picture(4, 4, QImage::Format_RGB32);
         picture.fill(Qt::red);
         data->setImageData(picture);
         return data;
     },
     "10 23"},
    {"a list of files", [] { return FilesOffered(false); }, "10 23"},
    {"a list of files with their names as text", [] { return FilesOffered(true); }, "10 23"},
    // File managers that offer no text/uri-list to other programs.
    {"files copied in GNOME's file manager, their names as text",
     [] {
         return TextOffered("/home/user/a.lay\n/home/user/b.lay", "x-special/gnome-copied-files",
                            "copy\nfile:///home/user/a.lay\nfile:///home/user/b.lay");
     },
     "10 23"},
    {"files copied in GNOME's file manager, their addresses as text",
     [] {
         return TextOffered("copy\nfile:///home/user/a.lay", "x-special/gnome-copied-files",
                            "copy\nfile:///home/user/a.lay");
     },
     "10 23"},
    {"files cut in KDE's file manager",
     [] { return TextOffered("/home/user/a.lay", "application/x-kde-cutselection", "1"); }, "10 23"},
    {"files in Nautilus's plain-text form",
     [] { return TextOffered("x-special/nautilus-clipboard\ncopy\nfile:///home/user/a.lay\n"); }, "10 23"},
    {"file addresses alone as text", [] { return TextOffered("file:///home/user/a.lay\nfile:///tmp/b"); }, "10 23"},
    {"a local file's link dragged from a browser",
     [] { return TextOffered("file:///home/user/a.lay", "text/x-moz-url", MozUrl("file:///home/user/a.lay")); },
     "10 23"},
    {"a web link dragged from a browser",
     [] { return TextOffered("https://example.org/a", "text/x-moz-url", MozUrl("https://example.org/a")); },
     "10 23https://example.org/a"},
    {"a text that begins with the word file",
     [] { return TextOffered("file: see notes\nfile:///a b"); }, "10 23file: see notes\r\nfile:///a b"},
    {"an empty text",
     [] {
         auto* data = new QMimeData;
         data->setText(QString());
         return data;
     },
     "10 23"},
    {"a text",
     [] {
         auto* data = new QMimeData;
         data->setText("4\n5");
         return data;
     },
     "10 234\r\n5"},
    // The design file and the layer file end a text at a NUL: it never goes
    // in. A separator the toolkit shows as a break is one.
    {"a text with NULs",
     [] { return TextOffered(QStringLiteral("abc") + QChar(0) + QStringLiteral("def\nline2") + QChar(0)); },
     "10 23abcdef\r\nline2"},
    {"a text with a line and a paragraph separator",
     [] { return TextOffered(QStringLiteral("a") + QChar::LineSeparator + "b" + QChar::ParagraphSeparator + "c"); },
     "10 23a\r\nb\r\nc"},
    {"a text with CR line breaks and a no-break space",
     [] { return TextOffered(QStringLiteral("a\rb\r\n") + QChar::Nbsp + "c"); },
     "10 23a\r\nb\r\n\xC2\xA0" "c"},
};

// Only a text goes into a memo, whichever way it comes; anything else
// changes nothing and ends nothing.
TEST_F(MemoPasteTest, OnlyATextGoesInWhicheverWayItComes)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    struct Way {
        const char* how;
        std::function<void(QMimeData*)> paste;
        bool fromTheSelection = false; // only where the window system keeps one (not offscreen)
    };
    const Way ways[] = {
        {"the Paste item",
         [this, clipboard](QMimeData* data) {
             clipboard->setMimeData(data);
             memo.pasteFromClipboard();
         }},
        {"Ctrl+V",
         [this, clipboard](QMimeData* data) {
             clipboard->setMimeData(data);
             press(Qt::Key_V, Qt::ControlModifier);
         }},
        {"Shift+Insert",
         [this, clipboard](QMimeData* data) {
             clipboard->setMimeData(data);
             press(Qt::Key_Insert, Qt::ShiftModifier);
         }},
        {"the middle button",
         [this, clipboard](QMimeData* data) {
             clipboard->setMimeData(data, QClipboard::Selection);
             middleClick();
         },
         true},
        {"a drop",
         [this](QMimeData* data) {
             const std::unique_ptr<QMimeData> owned(data);
             drop(*owned);
         }},
    };
    for (const Way& way : ways) {
        if (way.fromTheSelection && !clipboard->supportsSelection())
            continue;
        for (const Offered& offered : kOffered) {
            SCOPED_TRACE(std::string(way.how) + ", " + offered.what);
            memo.setText("10 23");
            memo.setSelStart(5);
            way.paste(offered.make());
            EXPECT_EQ(memo.text(), offered.textAfter);
        }
    }
}

// What a memo will not take is not offered either: the toolkit's own Paste
// item is disabled and a drag over the memo is refused, so nothing looks as
// if it could go in and then does not.
TEST_F(MemoPasteTest, WhatAMemoWillNotTakeIsNotOffered)
{
    auto* toolkitMemo = static_cast<QPlainTextEdit*>(memo.widget());
    for (const Offered& offered : kOffered) {
        SCOPED_TRACE(offered.what);
        const bool taken = std::string(offered.textAfter) != "10 23";
        QGuiApplication::clipboard()->setMimeData(offered.make());
        EXPECT_EQ(toolkitMemo->canPaste(), taken) << "the Paste item";
        const std::unique_ptr<QMimeData> data(offered.make());
        EXPECT_EQ(dragOver(*data), taken) << "a drag";
    }
}

// The toolkit lays out a long line again and again, for minutes at a
// megabyte: a paste, drop or key that would make a line longer than a memo
// holds, or the whole text, changes nothing and says so, whichever way it
// comes; up to the limits everything goes in.
TEST_F(MemoPasteTest, ATextPastTheMemosLimitsIsRefusedWithAWord)
{
    constexpr int kLine = Memo::kMaxLineLength;
    constexpr int kText = Memo::kMaxTextLength;
    // Lines of 99 characters and their breaks, to `size` characters in all.
    const auto linesOf = [](int size) {
        std::string text;
        while (static_cast<int>(text.size()) + 100 <= size)
            text += std::string(99, 'a') + "\n";
        return text + std::string(static_cast<std::size_t>(size) - text.size(), 'b');
    };
    struct Case {
        const char* what;
        std::string before; // the memo's text, the caret at its end
        QString pasted;
        bool takes;
    };
    const QString longest(kLine - 5, QLatin1Char('x')); // fills the line after "10 23"
    const Case cases[] = {
        {"a line just as long as a memo's", "10 23", longest, true},
        {"a line one character longer", "10 23", longest + "x", false},
        {"a line of a megabyte", "10 23", QString(1 << 20, QLatin1Char('x')), false},
        {"a long line among short ones", "10 23", "\na\n" + QString(kLine + 1, QLatin1Char('y')) + "\nb", false},
        {"a long line on a line of its own", "10 23", "\n" + QString(kLine, QLatin1Char('y')) + "\nb", true},
        {"a text that fills the memo", "10 23", QString::fromStdString(linesOf(kText - 5)), true},
        {"a text one character longer", "10 23", QString::fromStdString(linesOf(kText - 4)), false},
        {"100,000 short lines", "", QString("22 characters a line.\n").repeated(100000), false},
        {"a character into a full memo", linesOf(kText), "x", false},
    };
    QClipboard* clipboard = QGuiApplication::clipboard();
    struct Way {
        const char* how;
        std::function<void(const QString&)> paste;
        bool fromTheSelection = false;
    };
    const Way ways[] = {
        {"Ctrl+V",
         [&](const QString& text) {
             clipboard->setText(text);
             press(Qt::Key_V, Qt::ControlModifier);
         }},
        {"the Paste item",
         [&](const QString& text) {
             clipboard->setText(text);
             memo.pasteFromClipboard();
         }},
        {"the middle button",
         [&](const QString& text) {
             clipboard->setText(text, QClipboard::Selection);
             // the click puts the caret where it is made, the end of line 1
             memo.setText(memo.text());
             middleClick();
         },
         true},
        {"a drop",
         [&](const QString& text) {
             QMimeData data;
             data.setText(text);
             drop(data);
         }},
    };
    for (const Way& way : ways) {
        if (way.fromTheSelection && !clipboard->supportsSelection())
            continue;
        for (const Case& c : cases) {
            if (way.fromTheSelection && c.before.find('\n') != std::string::npos)
                continue; // the click lands on the first line
            SCOPED_TRACE(std::string(way.how) + ", " + c.what);
            memo.setText(c.before);
            memo.setSelStart(static_cast<int>(c.before.size()));
            DialogResponder responder;
            if (!c.takes)
                responder.answerMessage(ModalResult::Ok);
            way.paste(c.pasted);
            std::string expected = c.before;
            if (c.takes)
                expected += c.pasted.toStdString();
            const std::string text = memo.text();
            std::string shown = text;
            for (std::size_t at = 0; (at = shown.find("\r\n", at)) != std::string::npos;)
                shown.erase(at, 1);
            EXPECT_TRUE(shown == expected) << "the memo holds " << text.size() << " bytes";
            ASSERT_EQ(responder.shown().size(), c.takes ? 0u : 1u);
            if (!c.takes) {
                EXPECT_EQ(responder.shown()[0].messageKind, MessageKind::Warning);
                EXPECT_EQ(responder.shown()[0].text.rfind("Nothing was pasted: ", 0), 0u) << responder.shown()[0].text;
            }
        }
    }

    // Typing: a key past either limit types nothing and says so.
    struct Typed {
        const char* what;
        std::string before;
        char key;
        bool takes;
    };
    const Typed typed[] = {
        {"a character to a line one short", std::string(kLine - 1, 'x'), 'y', true},
        {"a character to a full line", std::string(kLine, 'x'), 'y', false},
        {"a tab to a full line", std::string(kLine, 'x'), '\t', false},
        {"Enter after a full line", std::string(kLine, 'x'), keys::Enter, true},
        {"a character into a full memo", linesOf(kText), 'y', false},
        {"Enter into a full memo", linesOf(kText), keys::Enter, false},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.what);
        memo.setText(t.before);
        memo.setSelStart(static_cast<int>(memo.text().size()));
        const std::size_t before = memo.text().size();
        DialogResponder responder;
        if (!t.takes)
            responder.answerMessage(ModalResult::Ok);
        memo.typeKey(t.key);
        EXPECT_EQ(memo.text().size(), t.takes ? before + (t.key == keys::Enter ? 2 : 1) : before);
        ASSERT_EQ(responder.shown().size(), t.takes ? 0u : 1u);
        if (!t.takes) {
            EXPECT_EQ(responder.shown()[0].text.rfind("Nothing was typed: ", 0), 0u);
        }
    }
}

// The X selection that nobody owns (nothing copied since the display
// started) pastes nothing, by every key and the middle button, and a text
// copied afterwards pastes as ever.
TEST_F(MemoPasteTest, AClipboardNobodyOwnsPastesNothing)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "a clipboard that nobody owns needs a display of the X window system";
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    clipboard->clear(QClipboard::Selection);

    xcb_connection_t* connection = xcb_connect(std::getenv("DISPLAY"), nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0) << "the X display cannot be opened";
    const auto ownerOf = [connection](const char* name) {
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        xcb_get_selection_owner_reply_t* owner =
            atom ? xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr)
                 : nullptr;
        const xcb_window_t window = owner ? owner->owner : xcb_window_t{XCB_WINDOW_NONE};
        std::free(owner);
        std::free(atom);
        return window;
    };
    EXPECT_EQ(ownerOf("CLIPBOARD"), xcb_window_t{XCB_WINDOW_NONE});
    EXPECT_EQ(ownerOf("PRIMARY"), xcb_window_t{XCB_WINDOW_NONE});
    xcb_disconnect(connection);

    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo.text(), "10 23") << "Ctrl+V";
    press(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(memo.text(), "10 23") << "Shift+Insert";
    memo.pasteFromClipboard();
    EXPECT_EQ(memo.text(), "10 23") << "the Paste item";
    middleClick();
    EXPECT_EQ(memo.text(), "10 23") << "the middle button";

    SetClipboardText("4");
    memo.setSelStart(5);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo.text(), "10 234");
}

} // namespace
