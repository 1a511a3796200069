#pragma once
// The user at the read of a picture file picked from a share, on a real X
// display under a window manager (tests/platform/ui/RunUnderOpenbox.sh).
// The test's own thread runs the window's command, which picks the file and
// reads it, and is inside the read while it lasts; a thread of the test with
// a hand of its own (XTestHand.h) meanwhile waits for the read's window (the
// progress dialog of a wait the user may call off, platform/ui/
// WaitProgress.h) to be on the screen, and calls the read off (Escape, the
// Cancel button, the close button of its title bar), or clicks and types
// on the program's windows. Every
// wait is bounded and says what did not come; where the read's window does
// not come the share is ended, so that the read ends too.
//
// What the other thread knows of the read's window it is told from the
// toolkit's events on the program's thread (WaitWindowWatch); where it
// lies on the screen, whether it is there and whether it has the keyboard
// the X server tells.

#include "pictures/BmpCodec.h"
#include "platform/sys/BusyWait.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "support/FirstInputOn.h"
#include "support/RunnableWait.h"
#include "support/ScratchFolder.h"
#include "support/SlowFileSystem.h"
#include "support/UnreapedChildren.h"
#include "support/XTestHand.h"

#include <QApplication>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

namespace testenv {

// Whether the program runs on an X display, where the user's input can be
// given; offscreen it cannot.
inline bool OnAnXDisplay() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Takes the program's events until `done`, for `ms` at most; whether it came.
inline bool ProcessUntil(const std::function<bool()>& done, long long ms)
{
    const long long until = platform::MillisecondsNow() + ms;
    while (!done()) {
        if (platform::MillisecondsNow() >= until)
            return false;
        platform::Application::Instance()->processMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Shows the window and waits until it is on the screen with the keyboard
// (the window manager made it the active one); false where that did not
// come within eight seconds. A window manager that keeps a new window from
// the keyboard (on a busy machine openbox at times judged the window's
// first input older than the last one it saw) is asked for it every two
// seconds, as a window asks to be made the active one.
inline bool ShownWithTheKeyboard(platform::Form& form)
{
    form.showForm();
    QWindow* window = form.widget()->window()->windowHandle();
    if (!window)
        return false;
    const auto withTheKeyboard = [window] {
        return window->isExposed() && QGuiApplication::focusWindow() == window;
    };
    for (int asked = 0; asked < 4; ++asked) {
        if (ProcessUntil(withTheKeyboard, 2000))
            return true;
        if (window->isExposed())
            window->requestActivate();
    }
    return false;
}

// A point of a control, as the hand finds it: the control's window and
// the point in it. The toolkit's idea of where the window lies on the
// screen may lag behind the window manager's placing it.
struct PlaceInWindow {
    xcb_window_t window = 0;
    int x = 0, y = 0;
};

inline PlaceInWindow PlaceOf(const platform::Control& control, platform::Point p)
{
    QWidget* widget = control.widget();
    QWidget* top = widget->window();
    const QPoint at = widget->mapTo(top, QPoint(p.x, p.y));
    return {static_cast<xcb_window_t>(top->winId()), at.x(), at.y()};
}

// What the test's other thread is told of the read's window: its X window
// while it is shown (0 otherwise), its Cancel button's centre in it, and
// how far its bar has come, in thousandths (-1 while it tells no measure).
class WaitWindowWatch : public QObject {
public:
    WaitWindowWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~WaitWindowWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    WaitWindowWatch(const WaitWindowWatch&) = delete;
    WaitWindowWatch& operator=(const WaitWindowWatch&) = delete;

    std::atomic<std::uint32_t> window{0};
    std::atomic<int> cancelX{-1};
    std::atomic<int> cancelY{-1};
    std::atomic<int> permille{-1};
    // When the window was first seen shown (MillisecondsNow), 0 before.
    std::atomic<long long> shownMs{0};
    // The window's text as last seen (the program's thread only).
    std::string label;

    bool eventFilter(QObject*, QEvent*) override
    {
        look();
        return false;
    }

private:
    void look()
    {
        auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        QWindow* handle = dialog && dialog->isVisible() ? dialog->windowHandle() : nullptr;
        if (!handle || !handle->isExposed()) {
            window = 0;
            return;
        }
        if (const auto* button = dialog->findChild<QPushButton*>(); button && button->isVisible()) {
            const QPoint centre = button->mapTo(dialog, button->rect().center());
            cancelX = centre.x();
            cancelY = centre.y();
        }
        const int span = dialog->maximum() - dialog->minimum();
        permille = span > 0 ? int(1000LL * (dialog->value() - dialog->minimum()) / span) : -1;
        label = dialog->labelText().toStdString();
        if (shownMs == 0)
            shownMs = platform::MillisecondsNow();
        window = static_cast<std::uint32_t>(handle->winId());
    }
};

namespace userduringread {

// Waits until `done`, until the read has ended, or for 15 s at most;
// whether it came.
inline bool AwaitDuringTheRead(const std::atomic<bool>& ended, const std::function<bool()>& done)
{
    const long long until = platform::MillisecondsNow() + 15000;
    while (!done()) {
        if (ended || platform::MillisecondsNow() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Waits for the read's window to be on the screen; its X window, or 0.
inline xcb_window_t AwaitTheReadsWindow(Hand& hand, const WaitWindowWatch& watch, const std::atomic<bool>& ended)
{
    xcb_window_t shown = 0;
    AwaitDuringTheRead(ended, [&] {
        shown = watch.window;
        return shown != 0 && hand.viewable(shown);
    });
    return shown != 0 && hand.viewable(shown) ? shown : 0;
}

inline std::string WhyNoWindow(const std::atomic<bool>& ended)
{
    return ended ? "the read ended before its window showed"
                 : "the read's window was not on the screen within 15 s";
}

// Runs `pick` on this thread while `user` acts on another with a hand of
// its own, told whether the read has ended; `user` returns what did not
// come (empty where all did), and where something did not come the share
// is ended so that the read ends too. What did not come.
inline std::string WithTheUser(SlowFileSystem& share, const std::function<void()>& pick,
                               const std::function<std::string(Hand&, const std::atomic<bool>& ended)>& user,
                               long long& endMs, double* waitedAtEndMs = nullptr)
{
    std::atomic<bool> ended{false};
    std::string failure;
    std::thread hand([&] {
        Hand own;
        failure = own.present() ? user(own, ended) : "the X server has no XTEST extension";
        if (!failure.empty())
            share.end();
    });
    pick();
    endMs = platform::MillisecondsNow();
    if (waitedAtEndMs)
        *waitedAtEndMs = RunnableWaitMs();
    ended = true;
    hand.join();
    return failure;
}

} // namespace userduringread

// Where the share hangs: before the user picks the file (its open does not
// return), or in the middle of the read, once a tenth of the file came.
enum class SourceHangs { BeforeThePick, DuringTheRead };
// How the user calls the read off: Escape, a click on the Cancel button, or
// the close button of the window's title bar (through the window manager).
enum class CallOffBy { Escape, CancelButton, Closing };
struct CallOffCase {
    SourceHangs hangs;
    CallOffBy by;
};

inline std::vector<CallOffCase> CallOffCases()
{
    std::vector<CallOffCase> cases;
    for (const SourceHangs hangs : {SourceHangs::BeforeThePick, SourceHangs::DuringTheRead})
        for (const CallOffBy by : {CallOffBy::Escape, CallOffBy::CancelButton, CallOffBy::Closing})
            cases.push_back({hangs, by});
    return cases;
}

inline std::string CallOffCaseText(const CallOffCase& c)
{
    return std::string(c.hangs == SourceHangs::BeforeThePick ? "HungBeforeThePick" : "HungDuringTheRead")
           + (c.by == CallOffBy::Escape         ? "_Escape"
              : c.by == CallOffBy::CancelButton ? "_CancelClicked"
                                                : "_WindowClosed");
}
inline std::string CallOffCaseName(const ::testing::TestParamInfo<CallOffCase>& info)
{
    return CallOffCaseText(info.param);
}
inline void PrintTo(const CallOffCase& c, std::ostream* out) { *out << CallOffCaseText(c); }

struct CallOffRun {
    std::string failure; // what did not come; empty where the user called the read off
    long long shownAfterMs = -1; // from the command to the read's window on the screen
    long long inputToEndMs = -1; // from the key, click or close sent to the read's end
    long long reachedToEndMs = -1; // from the key, click or close reaching the read's window to the read's end
    long long reachedToEndOwnMs = -1; // the same, less what the windows' thread waited for a processor meanwhile
    std::string label; // the read's window's text, as last seen
};

// Runs `pick`, the window's command that picks the file `share` serves and
// reads it, as the case says: the share hangs before the pick, or once a
// tenth of the file came (and the read has waited on it a moment); the user
// presses Escape once the read's window has the keyboard, or clicks its
// Cancel button or its title bar's close button once it is on the screen.
inline CallOffRun CallOffAPick(const CallOffCase& c, SlowFileSystem& share, const std::function<void()>& pick)
{
    using namespace userduringread;
    WaitWindowWatch watch;
    const FirstInputOn reached([] { return qobject_cast<QProgressDialog*>(QApplication::activeModalWidget()); });
    if (c.hangs == SourceHangs::BeforeThePick)
        share.hang();
    std::atomic<long long> inputMs{0};
    const long long startMs = platform::MillisecondsNow();
    long long endMs = 0;
    double waitedAtEndMs = -1;
    CallOffRun run;
    run.failure = WithTheUser(share, pick, [&](Hand& hand, const std::atomic<bool>& ended) -> std::string {
        const xcb_window_t dialog = AwaitTheReadsWindow(hand, watch, ended);
        if (dialog == 0)
            return WhyNoWindow(ended);
        if (c.hangs == SourceHangs::DuringTheRead) {
            if (!AwaitDuringTheRead(ended, [&] { return watch.permille >= 100; }))
                return "the read's window did not tell a tenth of the file read";
            share.hang();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (ended)
                return "the read ended on its own once the share hung";
        }
        if (c.by == CallOffBy::Escape) {
            if (!AwaitDuringTheRead(ended, [&] { return hand.keyboardWindow() == dialog; }))
                return "the read's window did not get the keyboard";
            if (!hand.type(0xff1b))
                return "the keyboard has no Escape";
        } else if (c.by == CallOffBy::CancelButton) {
            if (watch.cancelX < 0 || !hand.clickIn(dialog, watch.cancelX, watch.cancelY))
                return "the read's window has no Cancel button on the screen";
        } else if (!hand.askToClose(dialog)) {
            return "the window manager cannot be asked to close a window";
        }
        hand.sync();
        inputMs = platform::MillisecondsNow();
        return {};
    }, endMs, &waitedAtEndMs);
    if (watch.shownMs != 0)
        run.shownAfterMs = watch.shownMs - startMs;
    if (inputMs != 0)
        run.inputToEndMs = endMs - inputMs;
    if (reached.atMs() != 0) {
        run.reachedToEndMs = endMs - reached.atMs();
        run.reachedToEndOwnMs = reached.ownMsUntil(endMs, waitedAtEndMs);
    }
    run.label = watch.label;
    return run;
}

// The read called off as the user did: within a second of the key, click
// or close reaching its window, of the program's own time (the way there,
// through the X server and the window manager, is the machine's: at a load
// of 50 it alone took a second, so it is bounded only as a backstop; and
// so is the time the windows' thread stood runnable, waiting for a
// processor, after it), its window gone, nothing
// said (`answers` shows the open dialog alone), the file named in the
// window while it was shown.
inline void ExpectCalledOffWithinASecond(const CallOffRun& run, const std::string& fileName,
                                         const platform::DialogResponder& answers)
{
    std::printf("The read's window showed after %lld ms; the read ended %lld ms after the user called it off, "
                "%lld ms after that reached the window (%lld ms of the program's own).\n",
                run.shownAfterMs, run.inputToEndMs, run.reachedToEndMs, run.reachedToEndOwnMs);
    EXPECT_EQ(run.failure, "");
    EXPECT_GE(run.inputToEndMs, 0);
    EXPECT_GE(run.reachedToEndMs, 0) << "the user's call-off never reached the read's window";
    EXPECT_LT(run.reachedToEndOwnMs, 1000);
    EXPECT_LT(run.inputToEndMs, 8000);
    EXPECT_NE(run.label.find(fileName), std::string::npos) << run.label;
    EXPECT_EQ(answers.shown().size(), 1u) << "something was said of the read called off";
    EXPECT_FALSE(platform::Application::ModalWindowActive());
}

// The user types the key, then clicks the place: the key first, since a
// press gives the keyboard to what it lands on. False where the key is not
// on the keyboard or the place is covered or gone.
inline std::function<bool(Hand&)> TypeThenClick(std::uint32_t key, const PlaceInWindow& place)
{
    return [key, place](Hand& hand) {
        if (!hand.type(key))
            return false;
        hand.sync();
        return hand.clickIn(place.window, place.x, place.y);
    };
}

// Gives `input` outside a read, and takes the program's events until
// `reached` (eight seconds at most); what did not come, empty where all
// did.
inline std::string GivenOutsideARead(const std::function<bool(Hand&)>& input, const std::function<bool()>& reached)
{
    Hand hand;
    if (!hand.present())
        return "the X server has no XTEST extension";
    if (!input(hand))
        return "the input could not be given (its place covered or gone)";
    hand.sync();
    return ProcessUntil(reached, 8000) ? "" : "the input did not reach the window outside a read";
}

struct InputRun {
    std::string failure; // what did not come
    bool firstBeforeTheWindow = false; // the first input was on the server before the read's window showed
    long long firstMs = -1, secondMs = -1; // each input from the command's start
    long long endMs = -1; // the read's end from the command's start
};

// Runs `pick`, the window's command that picks and reads a file from a slow
// share, while the user gives `input` (clicks and keys at places the test
// found beforehand; false where a place was covered or gone) twice: a tenth
// of a second into the read, before its window shows, and again once the
// window is on the screen, where the window must not cover the places.
// Then takes the program's events for half a second: input held through
// the read would act now.
inline InputRun GiveInputDuringAPick(SlowFileSystem& share, const std::function<bool(Hand&)>& input,
                                     const std::function<void()>& pick)
{
    using namespace userduringread;
    WaitWindowWatch watch;
    const long long startMs = platform::MillisecondsNow();
    std::atomic<long long> firstMs{-1}, secondMs{-1};
    std::atomic<bool> firstBefore{false};
    long long endMs = 0;
    InputRun run;
    run.failure = WithTheUser(share, pick, [&](Hand& hand, const std::atomic<bool>& ended) -> std::string {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (ended)
            return "the read ended before the user's input";
        if (!input(hand))
            return "the user's input could not be given (its place covered or gone)";
        hand.sync();
        firstMs = platform::MillisecondsNow() - startMs;
        firstBefore = watch.window == 0;
        if (AwaitTheReadsWindow(hand, watch, ended) == 0)
            return WhyNoWindow(ended);
        if (!input(hand))
            return "the user's input could not be given once the read's window showed (its place covered or gone)";
        hand.sync();
        secondMs = platform::MillisecondsNow() - startMs;
        return {};
    }, endMs);
    ProcessUntil([] { return false; }, 500);
    run.firstBeforeTheWindow = firstBefore;
    run.firstMs = firstMs;
    run.secondMs = secondMs;
    run.endMs = endMs - startMs;
    return run;
}

// The input given during the read as it should have been, the first
// before the read's window showed, both long enough before the read's end
// to have reached the program during it, and nothing said (`answers`
// shows the open dialog alone).
inline void ExpectGivenDuringTheRead(const InputRun& run, const platform::DialogResponder& answers)
{
    std::printf("Input at %lld ms (%s the read's window) and %lld ms; the read ended at %lld ms.\n", run.firstMs,
                run.firstBeforeTheWindow ? "before" : "after", run.secondMs, run.endMs);
    ASSERT_EQ(run.failure, "");
    EXPECT_TRUE(run.firstBeforeTheWindow) << "the first input came after the read's window showed";
    EXPECT_LT(run.secondMs + 300, run.endMs) << "the read ended too soon after the input to tell";
    EXPECT_EQ(answers.shown().size(), 1u);
}

// A test of a window's read of a file the user picks on a share: skipped
// offscreen, where no input can be given, and where the share cannot be
// mounted (not root, or no /dev/fuse).
class PickedReadByTheUser : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!OnAnXDisplay())
            GTEST_SKIP() << "the user's input needs a display of the X window system (RunUnderOpenbox.sh gives one)";
        if (!SlowFileSystem::canMount())
            GTEST_SKIP() << "FUSE cannot be mounted here (it needs /dev/fuse and root)";
        childrenBefore_ = UnreapedChildren();
    }

    // The picture written as a bitmap named `name`, and a share serving it
    // at `bytesPerSecond` (through the test program's slow-file-system).
    std::unique_ptr<SlowFileSystem> Served(const ImageRecord& picture, const std::string& name,
                                           double bytesPerSecond) const
    {
        const std::string path = folder.file(name);
        EXPECT_TRUE(bmp::saveFile(path, picture));
        return std::make_unique<SlowFileSystem>(LV_SLOW_FILE_SYSTEM, path, bytesPerSecond);
    }

    // Ends the share, which lets go a reader held in one of its requests,
    // and waits ten seconds at most for every child of the test's to be
    // reaped but those it had before; whether they were.
    bool NoReaderLeftOnceTheShareEnds(SlowFileSystem& share) const
    {
        share.end();
        const long long until = platform::MillisecondsNow() + 10000;
        while (UnreapedChildren() != childrenBefore_ && platform::MillisecondsNow() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return UnreapedChildren() == childrenBefore_;
    }

    const ScratchFolder folder;

private:
    std::vector<pid_t> childrenBefore_;
};

} // namespace testenv
