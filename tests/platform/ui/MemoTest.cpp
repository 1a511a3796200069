#include "platform/ui/Application.h"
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
    // Another program's data dragged over the memo and dropped at the end
    // of its first line.
    void drop(const QMimeData& data)
    {
        QWidget* viewport = memo.eventWidget();
        const QPoint at = pastEndOfFirstLine();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &dropped);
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
