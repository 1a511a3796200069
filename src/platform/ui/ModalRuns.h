#pragma once
// The windows running a real modal loop, the innermost last. Private to the
// layer's sources.
//
// A modal window blocks every other window of the program, so a window shown
// while it runs (a colour book opened from the palette, say) is made its
// transient child for the toolkit, which lets input through to a modal
// window's transient children. Such a window stays with the runs as long as
// any goes on: when an inner run ends, the windows it took in pass to the run
// around it; when the outermost run ends, each goes back to the parent it had
// before.
//
// The window manager keeps a transient child above its parent, so it is told
// only the window's own parent: the modal window and the windows it took in
// can each be raised above the others, and nothing is left for the window
// manager to unlearn when a run ends. (It hears of a transient parent when a
// window is shown.) The modal window itself belongs to the window it opens
// from, for the toolkit and the window manager alike, so that it opens above
// that window: the window the user worked in last, which is kept for every
// run and for the program outside them, and which gets the keyboard back
// when the modal window's run ends.
//
// No window is made the transient parent of one of its own ancestors (a
// modal window's opener shown again while the window runs stays blocked): to
// tell which windows a modal window blocks, the toolkit follows the chain of
// parents, and a cycle would keep it searching for ever.

#include "platform/ui/OnScreenWatch.h"
#include "platform/ui/WindowManager.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QObject;
class QWidget;
class QWindow;

namespace platform {

class ModalRuns {
public:
    // Starts the run of `window`, not shown yet, opened from `opener`: it
    // becomes the transient child of `opener` for the run.
    static void Begin(QWidget* window, QWidget* opener);
    // Ends the run of `window`. When the run around it lets the window it was
    // opened from take input, the keyboard belongs there again, and is owed
    // to it.
    static void End(QWidget* window);
    // The window of the innermost run; nullptr when none runs.
    static QWidget* Innermost();
    // The window a run begun now opens from, and the box its toolkit
    // parent: the window the user worked in last in the innermost run (or,
    // with none, in the program) while it is on the screen and takes input;
    // else the innermost run's window, or with none the active window. The
    // active window alone would not do: it is empty between two boxes until
    // the window system has given the first one's opener the keyboard back,
    // and it follows a click on a window a run blocks.
    static QWidget* Opener();
    // True when the innermost run lets `window` take input (it does when
    // no run goes on): the run's own window, the windows it took in (its
    // transient children) and the toolkit's popups.
    static bool TakesInput(const QWindow* window);
    // Where the keyboard belongs in the innermost run: the window of the run
    // the user last worked in or that last had the keyboard, or the one a
    // run inside it was opened from, while it is on the screen and takes
    // input; else the run's own window.
    static QWindow* KeyboardHome();
    // The window the keyboard is owed to in the innermost run: the one a
    // run inside it that has ended was opened from, until the user works in
    // a window of the run. A window manager that then gives the keyboard to
    // another window of the run (its own choice of the next window) has not
    // been asked by the user. nullptr when nothing is owed.
    static QWindow* KeyboardOwedTo();
    // The user pressed a key or a button in `window`.
    static void WorkedIn(QWindow* window);
    // The window system gave `window` the keyboard. It becomes the keyboard's
    // home in the innermost run (or, with none, in the program) when it
    // takes input there, unless the keyboard is owed elsewhere.
    static void KeyboardCameTo(QWindow* window);
    // While it lives, the user's keys and clicks and the keyboard's moves
    // are heard in every window of the program, with a run going on or
    // not. The application object keeps one.
    static std::unique_ptr<QObject> WatchTheUser();

    // Around the showing of `window` (nullptr: a window shown already): a
    // window opening while a modal window runs is taken into the innermost
    // run, unless it is that run's own, and is shown to the window manager
    // with its own parent.
    class Showing {
    public:
        explicit Showing(QWidget* window);
        ~Showing();
        Showing(const Showing&) = delete;
        Showing& operator=(const Showing&) = delete;

    private:
        QPointer<QWindow> window_, runParent_;
    };
};

// Everything around a real modal loop, the same for the program's windows and
// for the toolkit's boxes and dialogs: from its beginning, before the window
// is shown, to its end, once the loop is over. The window opens from the
// window the user works in, above the tool windows kept on top (a modal
// window below one of them would block the program with its buttons out of
// reach), is kept on the screen with the keyboard while it runs, and when
// the run ends the keyboard goes back to the window it was opened from.
class ModalRun {
public:
    // `showAgain` withdraws the window and puts it on the screen again
    // without ending the run.
    ModalRun(QWidget* window, std::function<void()> showAgain);
    ~ModalRun();
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;

private:
    QWidget* key_; // the run's window, also once it is gone
    QPointer<QWidget> window_;
    QPointer<QWidget> opener_;
    bool raisedAboveTools_ = false;
    std::optional<WindowManager::KeepAbove> keepAbove_;
    std::optional<OnScreenWatch> watch_;
};

} // namespace platform
