// While the program waits for a helper program on the user-interface
// thread, its windows paint under the busy cursor, and no timer's tick runs
// until the wait ends. The user's input comes from the window system, which
// an offscreen test cannot feed: on a real X display (RunUnderOpenbox.sh)
// the server's own input extension clicks and types, and the input waits.

#include "platform/sys/BusyWait.h"
#include "platform/sys/LimitedChild.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WindowManager.h"
#include "support/FirstInputOn.h"
#include "support/RunnableWait.h"
#include "support/ScratchFolder.h"
#include "support/XTestHand.h"
#include "support/WindowSystemWaits.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScreen>
#include <QShortcut>
#include <QPushButton>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <unistd.h>

// The toolkit's own entries for a key and a click as the window system sends
// them (what its test library calls): they come to the program's filters as
// the user's input does.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

using namespace platform;
using testenv::ProcessUntil;

namespace {

// Runs a function when the toolkit delivers it, as any posted work is.
class Posted : public QObject {
public:
    explicit Posted(std::function<void()> run) : run_(std::move(run)) {}
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        run_();
        return true;
    }

private:
    std::function<void()> run_;
};

struct MainWindow : Form {
    MainWindow() : Form(FormKind::Normal) { name = "TMain"; }
};

// A window with a button, as the user clicks and types on it.
struct ButtonWindow {
    ButtonWindow() : form(FormKind::Normal), button(&form, "Go")
    {
        form.setBounds(100, 100, 300, 200);
        button.setBounds(50, 50, 120, 40);
    }
    // Shows the window; true once it stands where the window manager
    // placed it, with the keyboard, within 30 s of the window system's own
    // time: what the tests check comes after, and on a busy machine the
    // first window of a test program came later than 8 s. The time the
    // program, the X server and the window manager stood runnable, waiting
    // for a processor, is the machine's and not counted (at a load of 47
    // it took the window past 30 s), up to four times the bound in all. A
    // window manager that keeps the new window from the keyboard (openbox
    // at times did, on a busy machine, for good) is asked for it every two
    // seconds, as a window asks to be made the active one.
    bool shownWithTheKeyboard()
    {
        form.showForm();
        QWindow* window = form.widget()->windowHandle();
        const testenv::OwnTime own(testenv::WindowSystemProcesses());
        while (own.ms() < 30000 && own.wallMs() < 120000) {
            if (testenv::HoldsOnceAnswered(
                    [&] {
                        return window->isExposed() && QGuiApplication::focusWindow() == window && !form.beingPlaced();
                    },
                    2000))
                return true;
            if (window->isExposed())
                window->requestActivate();
        }
        return false;
    }

    Form form;
    Button button;
};

} // namespace

TEST(BusyWait, WindowsPaintWhileAHelperWorksAndTimersWait)
{
    Application& app = *Application::Instance();
    MainWindow* main = nullptr;
    app.createForm(main);
    app.processMessages();
    int paints = 0, ticks = 0;
    main->onPaint = [&] { ++paints; };
    Timer timer(main, 1);
    timer.onTimer = [&] { ++ticks; };
    bool busyCursorShown = false;
    Posted duringTheWait([&] {
        const QCursor* shown = QApplication::overrideCursor();
        busyCursorShown = shown && shown->shape() == Qt::WaitCursor;
    });

    testenv::ScratchFolder folder;
    folder.write("helper", "#!/bin/sh\nexec /bin/sleep 0.5\n");
    std::filesystem::permissions(folder.file("helper"), std::filesystem::perms::owner_all);
    {
        LimitedChild helper;
        ASSERT_TRUE(helper.start(folder.file("helper"), {}, {0, 0, 10000}));
        // What happens to the program while the helper works: a repaint is
        // asked for, work is posted, the timer is due.
        main->invalidate();
        QCoreApplication::postEvent(&duringTheWait, new QEvent(QEvent::User));
        paints = 0;
        helper.endSending();
        char byte = 0;
        EXPECT_FALSE(helper.receive(&byte, 1));
        int code = -1;
        EXPECT_EQ(helper.finish(code), ChildEnd::Exited);
        EXPECT_GT(paints, 0);
        EXPECT_TRUE(busyCursorShown);
        EXPECT_EQ(ticks, 0);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Once the wait is over the timer ticks.
    for (int i = 0; i < 50 && ticks == 0; ++i)
        app.processMessages();
    EXPECT_GT(ticks, 0);
    timer.setEnabled(false);
    app.destroyForms();
}

// The user clicks a button and types on it while the program waits: neither
// reaches the button during the wait, whose steps would otherwise start a
// command in the middle of the one the user started; both are kept and
// reach it once the wait is over.
TEST(BusyWait, TheUsersClickAndKeyWaitForTheEndOfTheWait)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the user's input needs a display of the X window system";
    testenv::Hand hand;
    ASSERT_TRUE(hand.present()) << "the X server has no XTEST extension";
    ButtonWindow w;
    int clicks = 0, keys = 0;
    w.button.onClick = [&] { ++clicks; };
    w.button.onKeyDown = [&](int&, ShiftState) { ++keys; };
    // Clicked where the window stands once the window manager has placed it.
    ASSERT_TRUE(w.shownWithTheKeyboard()) << "the window did not come onto the screen with the keyboard within 30 s";
    w.button.setFocus();
    const Point centre = w.button.clientToScreen({60, 20});

    // Outside a wait the same input reaches the button at once.
    hand.click(centre.x, centre.y);
    ASSERT_TRUE(hand.type('a'));
    hand.sync();
    ProcessUntil([&] { return clicks == 1 && keys == 1; }, 8000);
    ASSERT_EQ(clicks, 1) << "within 8000 ms";
    ASSERT_EQ(keys, 1) << "within 8000 ms";

    clicks = keys = 0;
    {
        BusyWaiting wait;
        hand.click(centre.x, centre.y);
        hand.type('a');
        hand.sync();
        // The wait is served every few milliseconds for half a second at
        // least, and until the program has taken in what the window system
        // answered after the input: the input has reached the program then.
        bool pastTheInput = false;
        QObject context;
        WindowManager::AfterWindowSystem(&context, [&pastTheInput] { pastTheInput = true; });
        const long long until = MillisecondsNow() + 500, bound = MillisecondsNow() + 8000;
        while ((!pastTheInput || MillisecondsNow() < until) && MillisecondsNow() < bound) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            wait.serve();
        }
        ASSERT_TRUE(pastTheInput) << "the window system did not answer within 8000 ms";
        EXPECT_EQ(clicks, 0) << "the click was taken during the wait";
        EXPECT_EQ(keys, 0) << "the key was taken during the wait";
    }
    ProcessUntil([&] { return clicks == 1 && keys == 1; }, 8000);
    EXPECT_EQ(clicks, 1) << "the click was lost";
    EXPECT_EQ(keys, 1) << "the key was lost";
    w.form.hideForm();
}

namespace {

// The wait's window while one is up: the toolkit's progress dialog, modal.
QProgressDialog* WaitWindow() { return qobject_cast<QProgressDialog*>(QApplication::activeModalWidget()); }

// Serves the wait every few milliseconds for `ms`.
void ServeFor(BusyWaiting& wait, int ms)
{
    const long long until = MillisecondsNow() + ms;
    while (MillisecondsNow() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        wait.serve();
    }
}

// Serves the wait until `done`, for `ms` at most.
bool ServeUntil(BusyWaiting& wait, const std::function<bool()>& done, int ms)
{
    const long long until = MillisecondsNow() + ms;
    while (!done() && MillisecondsNow() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        wait.serve();
    }
    return done();
}

} // namespace

// A wait the user may call off shows nothing for a moment, then the
// toolkit's progress dialog with what is waited for and how much of it has
// come; its Cancel, Escape and its close each call the wait off, and it is
// gone with the wait, the cursor as it was.
TEST(BusyWait, AWaitTheUserMayCallOffShowsHowFarItHasComeAndEndsAtTheUsersWord)
{
    for (const char* how : {"Cancel", "Escape", "close"}) {
        SCOPED_TRACE(how);
        {
            // When the window came, measured from before the wait began:
            // on a busy machine a step of the wait may come long after the
            // moment, never before it.
            const long long begun = MillisecondsNow();
            BusyWaiting wait("photo.jpg");
            long long shownAfterMs = -1;
            ASSERT_TRUE(ServeUntil(
                wait,
                [&] {
                    if (!WaitWindow() || !WaitWindow()->isVisible())
                        return false;
                    shownAfterMs = MillisecondsNow() - begun;
                    return true;
                },
                8000))
                << "no progress window came";
            EXPECT_GE(shownAfterMs, 500) << "shown before the wait lasted a moment";
            QProgressDialog* window = WaitWindow();
            EXPECT_TRUE(window->labelText().contains(QStringLiteral("photo.jpg")));
            wait.progress(400'000, 1'000'000);
            ServeFor(wait, 50);
            EXPECT_TRUE(window->labelText().contains(QStringLiteral("400 KB / 1000 KB")))
                << window->labelText().toStdString();
            auto* bar = window->findChild<QProgressBar*>();
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->value() * 10, bar->maximum() * 4);
            EXPECT_FALSE(wait.cancelled());
            if (std::string(how) == "Cancel") {
                auto* cancel = window->findChild<QPushButton*>();
                ASSERT_NE(cancel, nullptr);
                cancel->click();
            } else if (std::string(how) == "Escape") {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(window, &escape);
            } else {
                window->close();
            }
            ServeFor(wait, 20);
            EXPECT_TRUE(wait.cancelled());
        }
        EXPECT_EQ(WaitWindow(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

namespace {

// Where the wait's window puts its Cancel button, as the user sees it.
struct CancelPlace {
    QPoint onScreen, inWindow;
    QSize button, window;
    bool operator==(const CancelPlace&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CancelPlace& p)
{
    return out << "Cancel at (" << p.onScreen.x() << ", " << p.onScreen.y() << ") on the screen, ("
               << p.inWindow.x() << ", " << p.inWindow.y() << ") in the window, " << p.button.width() << " x "
               << p.button.height() << ", in a window of " << p.window.width() << " x " << p.window.height();
}

CancelPlace PlaceOfCancel(QProgressDialog& window)
{
    auto* cancel = window.findChild<QPushButton*>();
    if (!cancel)
        return {};
    return {cancel->mapToGlobal(QPoint(0, 0)), cancel->mapTo(&window, QPoint(0, 0)), cancel->size(), window.size()};
}

// A file's name of 240 characters, wider than any screen in one line.
std::string LongName()
{
    std::string name = "Warp knit sample ";
    for (int i = 0; name.size() < 236; ++i)
        name += char('a' + i % 26);
    return name + ".jpg";
}

} // namespace

// A name wider than the screen is shortened in its middle, its start and
// its end kept, so that the window fits the screen it opens on (800 px wide
// in the tests) and Cancel is wholly on it.
TEST(BusyWait, ALongNameIsShortenedInItsMiddleAndCancelIsOnTheScreen)
{
    const std::string name = LongName();
    ASSERT_EQ(name.size(), 240u);
    BusyWaiting wait(name);
    ASSERT_TRUE(ServeUntil(wait, [] { return WaitWindow() && WaitWindow()->isVisible(); }, 8000))
        << "no progress window came";
    QProgressDialog* window = WaitWindow();
    ServeFor(wait, 50);
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_LE(window->frameGeometry().width(), screen.width());
    auto* cancel = window->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    const QRect cancelOnScreen(cancel->mapToGlobal(QPoint(0, 0)), cancel->size());
    EXPECT_TRUE(screen.contains(cancelOnScreen))
        << "Cancel at (" << cancelOnScreen.x() << ", " << cancelOnScreen.y() << ") to (" << cancelOnScreen.right()
        << ", " << cancelOnScreen.bottom() << ") on a screen " << screen.width() << " wide";
    const QString shown = window->labelText().section(QLatin1Char('\n'), 0, 0);
    const QString whole = QString::fromStdString(name);
    EXPECT_LT(shown.size(), whole.size()) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(whole.left(20))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(whole.right(8))) << shown.toStdString();
    const auto* label = window->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_GE(label->width(), label->sizeHint().width()) << "the name is cut at the window's edge";
    cancel->click();
    ServeFor(wait, 20);
    EXPECT_TRUE(wait.cancelled());
}

// Cancel stands where the window first showed it, to the pixel, whatever the
// window tells later: the file's size and the amounts come as the user
// reaches for it, and a button that moved then would be missed.
TEST(BusyWait, CancelStaysWhereTheWaitsWindowFirstShowedIt)
{
    struct Told {
        std::uint64_t done, total;
        const char* text;
    };
    const Told amounts[] = {
        {1'023'000, 9'999'000, "1023 KB / 9999 KB"},
        {12'300'000, 99'900'000, "12.3 MB / 99.9 MB"},
        {99'900'000, 99'900'000, "99.9 MB / 99.9 MB"},
        {123'456'700'000, 987'654'300'000, "123456.7 MB / 987654.3 MB"},
    };
    for (const std::string& name : {std::string("photo.jpg"),
                                    std::string("a photograph of the fabric with a long name of its own, as shares have.jpg"),
                                    LongName()}) {
        SCOPED_TRACE(name);
        BusyWaiting wait(name);
        ASSERT_TRUE(ServeUntil(wait, [] { return WaitWindow() && WaitWindow()->isVisible(); }, 8000))
            << "no progress window came";
        QProgressDialog* window = WaitWindow();
        ServeFor(wait, 50);
        const CancelPlace first = PlaceOfCancel(*window);
        ASSERT_FALSE(first.button.isEmpty()) << "the window has no Cancel button";
        for (const Told& told : amounts) {
            wait.progress(told.done, told.total);
            ServeFor(wait, 50);
            EXPECT_TRUE(window->labelText().contains(QString::fromLatin1(told.text)))
                << window->labelText().toStdString();
            EXPECT_EQ(PlaceOfCancel(*window), first) << told.text;
            // And the text is whole in the room it has.
            const auto* label = window->findChild<QLabel*>();
            ASSERT_NE(label, nullptr);
            EXPECT_GE(label->height(), label->sizeHint().height()) << told.text;
            EXPECT_GE(label->width(), label->sizeHint().width()) << told.text;
        }
        window->findChild<QPushButton*>()->click();
        ServeFor(wait, 20);
        EXPECT_TRUE(wait.cancelled());
    }
}

// The user clicks a button, types on it and closes its window during a
// wait the user may call off, before its window shows and while it does:
// none of it reaches the window, during the wait or after it. The window's
// own Escape and Cancel, given by the user's hand, call the wait off.
TEST(BusyWait, DuringAWaitTheUserMayCallOffOnlyItsWindowTakesInputAndNothingIsHeld)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the user's input needs a display of the X window system";
    testenv::Hand hand;
    ASSERT_TRUE(hand.present()) << "the X server has no XTEST extension";
    ButtonWindow w;
    int clicks = 0, keys = 0, closes = 0;
    w.button.onClick = [&] { ++clicks; };
    w.button.onKeyDown = [&](int&, ShiftState) { ++keys; };
    w.form.onClose = [&](CloseAction&) { ++closes; };
    ASSERT_TRUE(w.shownWithTheKeyboard()) << "the window did not come onto the screen with the keyboard within 30 s";
    QWindow* window = w.form.widget()->windowHandle();
    w.button.setFocus();
    const Point centre = w.button.clientToScreen({60, 20});

    for (const char* how : {"Escape", "Cancel"}) {
        SCOPED_TRACE(how);
        long long calledOffMs = 0, endedMs = 0, reachedMs = 0, reachedToEndOwnMs = -1;
        {
            BusyWaiting wait("photo.jpg");
            // Before the wait's window shows.
            hand.click(centre.x, centre.y);
            ASSERT_TRUE(hand.type('a'));
            hand.sync();
            ServeFor(wait, 200);
            ASSERT_TRUE(ServeUntil(wait, [] { return WaitWindow() && WaitWindow()->isVisible(); }, 8000))
                << "no progress window came";
            QProgressDialog* shown = WaitWindow();
            QWindow* shownWindow = shown->windowHandle();
            ASSERT_TRUE(ServeUntil(wait, [&] { return QGuiApplication::focusWindow() == shownWindow; }, 8000))
                << "the progress window never took the keyboard";
            // While it shows: a click, a key and a close of the other window.
            hand.click(centre.x, centre.y);
            hand.type('a');
            ASSERT_TRUE(hand.askToClose(xcb_window_t(window->winId())));
            hand.sync();
            ServeFor(wait, 300);
            EXPECT_EQ(clicks, 0);
            EXPECT_EQ(keys, 0);
            EXPECT_FALSE(wait.cancelled());
            calledOffMs = MillisecondsNow();
            const testenv::FirstInputOn reached(shown);
            if (std::string(how) == "Escape") {
                ASSERT_TRUE(hand.type(0xff1b)); // XK_Escape
            } else {
                auto* cancel = shown->findChild<QPushButton*>();
                ASSERT_NE(cancel, nullptr);
                const QPoint at = cancel->mapToGlobal(cancel->rect().center());
                hand.click(at.x(), at.y());
            }
            hand.sync();
            EXPECT_TRUE(ServeUntil(wait, [&] { return wait.cancelled(); }, 8000)) << "the wait was not called off";
            endedMs = MillisecondsNow();
            reachedToEndOwnMs = reached.ownMsUntil(endedMs, testenv::RunnableWaitMs());
            reachedMs = reached.atMs();
        }
        std::printf("%s called the wait off in %lld ms, %lld ms after it reached the program (%lld ms of its "
                    "own).\n",
                    how, endedMs - calledOffMs, reachedMs > 0 ? endedMs - reachedMs : -1, reachedToEndOwnMs);
        // The program's own part: the wait ends within a second of the
        // user's word reaching it, less the time the windows' thread stood
        // runnable, waiting for a processor. The way there, through the X
        // server (and the window manager, for a click), is the machine's:
        // on a busy one it alone took a second, so its bound is a backstop.
        EXPECT_GT(reachedMs, 0) << "the " << how << " never reached the wait's window";
        EXPECT_LT(reachedToEndOwnMs, 1000);
        EXPECT_LT(endedMs - calledOffMs, 8000);
        // Nothing held comes after the wait either; the window took the
        // keyboard back and is still there.
        ProcessUntil([] { return false; }, 500);
        EXPECT_EQ(clicks, 0) << "a click made during the wait reached the button";
        EXPECT_EQ(keys, 0) << "a key typed during the wait reached the button";
        EXPECT_EQ(closes, 0) << "a close asked for during the wait reached the window";
        EXPECT_TRUE(w.form.widget()->isVisible()) << "a close asked for during the wait closed the window";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // And the window takes input again.
    ProcessUntil([window] { return QGuiApplication::focusWindow() == window; }, 8000);
    w.button.setFocus();
    hand.click(centre.x, centre.y);
    hand.sync();
    ProcessUntil([&] { return clicks == 1; }, 8000);
    EXPECT_EQ(clicks, 1);
    w.form.hideForm();
}

namespace {

// Holds the window manager of the runner (RunUnderOpenbox.sh names it) off
// the processor from its making until go(), as a busy machine may: what
// the user asks of it then waits in its queue.
class WindowManagerHeld {
public:
    WindowManagerHeld()
    {
        const char* given = std::getenv("LV_TEST_WINDOW_MANAGER_PID");
        const pid_t pid = given ? static_cast<pid_t>(std::atoi(given)) : 0;
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::string name;
        if (pid > 0 && std::getline(comm, name) && name == "openbox" && ::kill(pid, SIGSTOP) == 0)
            pid_ = pid;
    }
    ~WindowManagerHeld() { go(); }
    WindowManagerHeld(const WindowManagerHeld&) = delete;
    WindowManagerHeld& operator=(const WindowManagerHeld&) = delete;

    bool held() const { return pid_ > 0; }
    void go()
    {
        if (pid_ > 0)
            ::kill(pid_, SIGCONT);
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
};

} // namespace

// The user closes a window through the window manager during a wait the
// user may call off, and the window manager, slow on a busy machine, passes
// the close on only after the wait's last events have come from the X
// server: it is dropped all the same, rather than closing the window after
// the wait, while a close asked for after the wait acts.
TEST(BusyWait, DuringAWaitTheUserMayCallOffACloseTheWindowManagerPassesOnLateIsDropped)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the user's input needs a display of the X window system";
    if (!WindowManager::Runs() || !std::getenv("LV_TEST_WINDOW_MANAGER_PID"))
        GTEST_SKIP() << "a window manager the test may hold needs RunUnderOpenbox.sh";
    testenv::Hand hand;
    ASSERT_TRUE(hand.present()) << "the X server has no XTEST extension";
    ButtonWindow w;
    int closes = 0;
    w.form.onClose = [&](CloseAction&) { ++closes; };
    ASSERT_TRUE(w.shownWithTheKeyboard()) << "the window did not come onto the screen with the keyboard within 30 s";
    QWindow* window = w.form.widget()->windowHandle();
    std::thread goesOn;
    {
        WindowManagerHeld manager;
        ASSERT_TRUE(manager.held()) << "the runner's window manager could not be held";
        {
            BusyWaiting wait("photo.jpg");
            ServeFor(wait, 50);
            ASSERT_TRUE(hand.askToClose(xcb_window_t(window->winId())));
            hand.sync();
            ServeFor(wait, 100);
            // The window manager runs again only as the wait ends.
            goesOn = std::thread([&manager] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                manager.go();
            });
        }
        goesOn.join();
    }
    ProcessUntil([] { return false; }, 1000);
    EXPECT_EQ(closes, 0) << "a close asked for during the wait reached the window after it";
    EXPECT_TRUE(w.form.widget()->isVisible()) << "a close asked for during the wait closed the window after it";
    // A close the user asks once the wait is over acts.
    ASSERT_TRUE(hand.askToClose(xcb_window_t(window->winId())));
    hand.sync();
    ProcessUntil([&] { return closes > 0; }, 8000);
    EXPECT_EQ(closes, 1) << "a close asked for after the wait did not reach the window within 8000 ms";
    w.form.hideForm();
}

// The user closes a window through the window manager right after a wait
// the user may call off has ended, while the window manager, slow on a busy
// machine or not, has yet to answer what the program asked of it at the
// wait's end: the close acts, as any close after a wait does. Only a close
// asked during the wait is dropped.
TEST(BusyWait, ACloseAskedRightAfterAWaitTheUserMayCallOffActs)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the user's input needs a display of the X window system";
    if (!WindowManager::Runs() || !std::getenv("LV_TEST_WINDOW_MANAGER_PID"))
        GTEST_SKIP() << "a window manager the test may hold needs RunUnderOpenbox.sh";
    testenv::Hand hand;
    ASSERT_TRUE(hand.present()) << "the X server has no XTEST extension";
    struct Case {
        const char* name;
        int heldAfterTheWaitMs; // the window manager held off the processor; 0: never held
        bool closeAskedDuringTheWait;
    };
    const Case cases[] = {
        {"window manager running", 0, false},
        {"window manager held 300 ms", 300, false},
        {"window manager held 300 ms, a close asked during the wait too", 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonWindow w;
        int closes = 0;
        w.form.onClose = [&](CloseAction&) { ++closes; };
        ASSERT_TRUE(w.shownWithTheKeyboard())
            << "the window did not come onto the screen with the keyboard within 30 s";
        QWindow* window = w.form.widget()->windowHandle();
        std::thread goesOn;
        {
            WindowManagerHeld manager;
            if (c.heldAfterTheWaitMs > 0)
                ASSERT_TRUE(manager.held()) << "the runner's window manager could not be held";
            else
                manager.go();
            {
                BusyWaiting wait("photo.jpg");
                ServeFor(wait, 50);
                if (c.closeAskedDuringTheWait) {
                    ASSERT_TRUE(hand.askToClose(xcb_window_t(window->winId())));
                    hand.sync();
                }
                ServeFor(wait, 100);
                goesOn = std::thread([&manager, &c] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(c.heldAfterTheWaitMs));
                    manager.go();
                });
            }
            // The user's hand comes after what the program asked of the
            // window system as the wait ended, as a person's always does:
            // the X server has taken the program's requests.
            xcb_connection_t* connection =
                qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
            std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
            const bool asked = hand.askToClose(xcb_window_t(window->winId()));
            hand.sync();
            goesOn.join();
            ASSERT_TRUE(asked);
        }
        ProcessUntil([&] { return closes > 0; }, 8000);
        EXPECT_EQ(closes, 1) << "a close asked for right after the wait did not reach the window within 8000 ms";
        EXPECT_FALSE(w.form.widget()->isVisible()) << "a close asked for right after the wait left the window";
        ProcessUntil([] { return false; }, 300);
        EXPECT_EQ(closes, 1) << "the window took more closes than the user asked for after the wait";
        w.form.hideForm();
    }
}

namespace {

// The button window on an X display with the user's hand, counting what
// reaches the button.
class InputAroundAWait : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "the user's input needs a display of the X window system";
        ASSERT_TRUE(hand.present()) << "the X server has no XTEST extension";
        w.button.onClick = [this] { ++clicks; };
        w.button.onKeyDown = [this](int&, ShiftState) { ++keys; };
        ASSERT_TRUE(w.shownWithTheKeyboard())
            << "the window did not come onto the screen with the keyboard within 30 s";
        w.button.setFocus();
        centre = w.button.clientToScreen({60, 20});
    }
    void TearDown() override { w.form.hideForm(); }

    // Clicks the button and types on it; returns once the server has sent
    // both on.
    void clickAndType()
    {
        hand.click(centre.x, centre.y);
        ASSERT_TRUE(hand.type('a'));
        hand.sync();
    }

    // Takes the window system's answers but no input until the program has
    // taken in all it was sent up to now: input sent before lies in the
    // toolkit's queue then, not yet taken.
    static bool InputReachedNotTaken()
    {
        bool past = false;
        QObject context;
        WindowManager::AfterWindowSystem(&context, [&past] { past = true; });
        const long long until = MillisecondsNow() + 8000;
        while (!past && MillisecondsNow() < until) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return past;
    }

    testenv::Hand hand;
    ButtonWindow w;
    Point centre;
    int clicks = 0, keys = 0;
};

} // namespace

// A click and a key that reached the program as a wait the user may call
// off ends, not yet taken, are dropped with the wait's last events, never
// held to act after it.
TEST_F(InputAroundAWait, InputThatReachedTheProgramAsTheWaitEndedIsDroppedWithIt)
{
    {
        BusyWaiting wait("photo.jpg");
        ASSERT_NO_FATAL_FAILURE(clickAndType());
        ASSERT_TRUE(InputReachedNotTaken()) << "the window system did not answer within 8000 ms";
        EXPECT_EQ(clicks + keys, 0);
    }
    ProcessUntil([] { return false; }, 500);
    EXPECT_EQ(clicks, 0) << "a click made during the wait reached the button";
    EXPECT_EQ(keys, 0) << "a key typed during the wait reached the button";
}

// The user calls the wait off and at once clicks and types in the window
// they work in. The wait's window has gone, and with it the toolkit's
// block on the other windows, but the wait lasts a moment longer (the
// reader is stopped): the input acts neither then, in the middle of the
// command, nor after it.
TEST_F(InputAroundAWait, InputRightAfterTheUserCalledTheWaitOffActsNeitherThenNorAfter)
{
    {
        BusyWaiting wait("photo.jpg");
        ASSERT_TRUE(ServeUntil(wait, [] { return WaitWindow() && WaitWindow()->isVisible(); }, 8000))
            << "no progress window came";
        QProgressDialog* shown = WaitWindow();
        auto* cancel = shown->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        cancel->click();
        ServeFor(wait, 20);
        ASSERT_TRUE(wait.cancelled());
        ASSERT_FALSE(shown->isVisible()) << "the wait's window stayed once called off";
        ASSERT_NO_FATAL_FAILURE(clickAndType());
        ServeFor(wait, 300);
        EXPECT_EQ(clicks, 0) << "a click after the call-off reached the button during the wait";
        EXPECT_EQ(keys, 0) << "a key after the call-off reached the button during the wait";
    }
    ProcessUntil([] { return false; }, 500);
    EXPECT_EQ(clicks, 0) << "a click made during the wait reached the button after it";
    EXPECT_EQ(keys, 0) << "a key typed during the wait reached the button after it";
}

// A command reads what a wait the user may call off brings and shows it.
// Input given after the wait's window has gone, while the command still
// takes in what came and before the windows show it, acts neither then nor
// later; input given once they show it acts at once. The busy cursor stays
// until then.
TEST_F(InputAroundAWait, InputAfterTheWaitsWindowWentIsDroppedUntilWhatTheWaitBroughtIsShown)
{
    int paintsOfTheNew = 0;
    bool actedUnseen = false;
    w.button.onClick = [&] {
        ++clicks;
        actedUnseen = actedUnseen || paintsOfTheNew == 0;
    };
    {
        InputDroppedUntilShown beforeItShows;
        {
            BusyWaiting wait("photo.jpg");
            ASSERT_TRUE(ServeUntil(wait, [] { return WaitWindow() && WaitWindow()->isVisible(); }, 8000))
                << "no progress window came";
        }
        EXPECT_EQ(WaitWindow(), nullptr) << "the wait's window stayed";
        // The command takes in what came, a while on a large picture,
        // taking no events; the user clicks and types meanwhile.
        ASSERT_NO_FATAL_FAILURE(clickAndType());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const QCursor* cursor = QApplication::overrideCursor();
        EXPECT_TRUE(cursor && cursor->shape() == Qt::WaitCursor) << "the busy cursor went before the outcome showed";
        struct PaintWatch : QObject {
            int& paints;
            explicit PaintWatch(int& p) : paints(p) {}
            bool eventFilter(QObject*, QEvent* e) override
            {
                paints += e->type() == QEvent::Paint;
                return false;
            }
        };
        PaintWatch watch(paintsOfTheNew);
        w.button.widget()->installEventFilter(&watch);
        w.button.setCaption("New");
        beforeItShows.shown();
        w.button.widget()->removeEventFilter(&watch);
        EXPECT_GT(paintsOfTheNew, 0) << "the window was not painted with what came";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    ProcessUntil([] { return false; }, 500);
    EXPECT_FALSE(actedUnseen) << "a click acted before the window showed what came";
    EXPECT_EQ(clicks, 0) << "a click made before the window showed what came reached the button";
    EXPECT_EQ(keys, 0) << "a key typed before the window showed what came reached the button";
    // From now on input acts at once.
    const long long clickedMs = MillisecondsNow();
    ASSERT_NO_FATAL_FAILURE(clickAndType());
    ProcessUntil([&] { return clicks == 1 && keys == 1; }, 8000);
    std::printf("Input once the outcome showed reached the button in %lld ms.\n", MillisecondsNow() - clickedMs);
    EXPECT_EQ(clicks, 1) << "the click once the outcome showed was lost";
    EXPECT_EQ(keys, 1) << "the key once the outcome showed was lost";
}

namespace {

// A key and a click as the window system hands them to the program.
void TypeInto(QWindow* window, int key)
{
    qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_A ? QStringLiteral("a") : QString());
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier, key == Qt::Key_A ? QStringLiteral("a") : QString());
}

void ClickOn(QWidget& widget)
{
    static int timestamp = 1;
    QWindow* window = widget.window()->windowHandle();
    const QPoint local = widget.mapTo(widget.window(), widget.rect().center());
    const QPoint global = widget.mapToGlobal(widget.rect().center());
    qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                        Qt::NoModifier, timestamp++);
    qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                        Qt::NoModifier, timestamp++);
}

} // namespace

// One command that shows what its waits bring runs two the user may call
// off. The first's window has gone, its hold on input standing until the
// command shows what came; the second's window still takes its Cancel and
// its Escape, while input to the other windows stays dropped from the
// first wait to the command's shown().
TEST(BusyWait, ASecondWaitOfACommandThatShowsWhatCameIsCalledOffByItsOwnWindow)
{
    ButtonWindow w;
    int clicks = 0, keys = 0;
    w.button.onClick = [&] { ++clicks; };
    w.button.onKeyDown = [&](int&, ShiftState) { ++keys; };
    w.form.showForm();
    w.button.setFocus();
    QWindow* other = w.form.widget()->windowHandle();
    const auto handOnTheOther = [&] {
        ClickOn(*w.button.widget());
        TypeInto(other, Qt::Key_A);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
    };
    handOnTheOther();
    ASSERT_EQ(clicks, 1) << "the window took no click before any wait";
    ASSERT_EQ(keys, 1) << "the window took no key before any wait";
    clicks = keys = 0;

    for (const char* how : {"Escape", "Cancel"}) {
        SCOPED_TRACE(how);
        {
            InputDroppedUntilShown beforeItShows;
            {
                BusyWaiting first("first.jpg");
                ASSERT_TRUE(ServeUntil(first, [] { return WaitWindow() && WaitWindow()->isVisible(); }, 8000))
                    << "the first wait's window did not come";
            }
            handOnTheOther();
            {
                BusyWaiting second("second.jpg");
                ASSERT_TRUE(ServeUntil(second, [] { return WaitWindow() && WaitWindow()->isVisible(); }, 8000))
                    << "the second wait's window did not come";
                QProgressDialog* itsWindow = WaitWindow();
                handOnTheOther();
                if (std::string(how) == "Escape") {
                    TypeInto(itsWindow->windowHandle(), Qt::Key_Escape);
                } else {
                    auto* cancel = itsWindow->findChild<QPushButton*>();
                    ASSERT_NE(cancel, nullptr);
                    ClickOn(*cancel);
                }
                EXPECT_TRUE(ServeUntil(second, [&] { return second.cancelled(); }, 8000))
                    << "the second wait's window did not take the user's " << how;
            }
            handOnTheOther();
            EXPECT_EQ(clicks, 0) << "a click reached the other window before the command showed what came";
            EXPECT_EQ(keys, 0) << "a key reached the other window before the command showed what came";
        }
        handOnTheOther();
        EXPECT_EQ(clicks, 1) << "a click once the command showed what came was lost";
        EXPECT_EQ(keys, 1) << "a key once the command showed what came was lost";
        clicks = keys = 0;
    }
    w.form.hideForm();
}
