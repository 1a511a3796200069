#pragma once
// What the program asks of an X window manager beyond what the toolkit asks.
// Private to the layer's sources; nothing happens on other window systems,
// nor without a window manager.
//
// The toolkit tells the window manager a window's states (kept on top,
// modal) as it maps the window, and maps a window hidden a moment ago at
// once. A window hidden and shown again at once (a tool window open on the
// screen that is then run modally) races the window manager, which may still
// be taking in the first showing or withdrawing the window: the window can
// come back as an ordinary window below every tool window kept on top, or
// stay off the screen altogether while it runs modally and blocks the
// program (the modal run shows such a window again, OnScreenWatch).

#include "platform/ui/Types.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class QWindow;

namespace platform {

class WindowManager {
public:
    // Before a hidden window is shown again: waits, a quarter of a second at
    // most, until the window manager has dealt with everything the program
    // asked before (the X conventions ask a program to let the window
    // manager finish withdrawing a window before mapping it again).
    static void AwaitWithdrawal(QWindow* window);
    // The widths of the frame the window manager has put around `window`
    // now, as it last wrote them on the window; nothing when it has written
    // none. The toolkit keeps the first widths it learnt and hears of no
    // later change, and a window manager may write them only after it has
    // put the window on the screen.
    static std::optional<Margins> FrameExtents(QWindow* window);
    // True when a window manager runs on the program's X display: one names
    // itself on the root window. False on other window systems.
    static bool Runs();
    // Calls `answered` from the event loop once the window system has dealt
    // with everything the program asked of it before and the program has
    // taken in what it answered (a window's new place, the keyboard's move):
    // on X the window manager answers a request for the frame widths of a
    // window of the program's own that it never manages, in turn with the
    // program's other requests (without a window manager the X server
    // answers a change of that window's property); elsewhere soon after.
    // Never called when `context` is gone first, nor while a window manager
    // that said it answers such requests does not.
    static void AfterWindowSystem(QObject* context, std::function<void()> answered);
    // From now until the window manager answers a question asked now (as
    // AfterWindowSystem's, five seconds at most for one that does not), its
    // requests to close one of the program's windows are dropped as they
    // come from the X server, before the toolkit sees them. The window
    // manager deals with what it is sent in turn: a close the user asked of
    // it before now, however late it passes it on, comes before its answer
    // and is dropped; one asked after comes after the answer and acts.
    // Nothing is dropped on other window systems, nor without a window
    // manager (nobody else asks the program to close a window).
    static void DropClosesAskedBeforeNow();
    // Takes the program's events (its timers' aside) until the window
    // system has drawn everything the program painted before and every
    // event it had for the program then has been taken: on X the server
    // answers in turn with the program's requests, a quarter of a second
    // at most; elsewhere the events pending now.
    static void TakeEventsUntilDrawn();
    // The monitors of the X display as its Xinerama extension gives them.
    // Some X servers with several monitors list only the first through the
    // extension the toolkit reads its screens from, though the root window
    // spans them all: this says where the others are. Empty where the
    // display has no such extension, or on another window system.
    static std::vector<Rect> Monitors();

    // The program's window that holds the keyboard, as the window system
    // says: on X the input focus, which can sit on a window the toolkit
    // passed over (one a modal window blocks); elsewhere the toolkit's focus
    // window. nullptr when the keyboard is elsewhere.
    static QWindow* KeyboardWindow();
    // True when no window holds the keyboard: on X the input focus is on no
    // window, on the root window, or on one of the window manager's own while
    // it names no other program's window active; elsewhere the toolkit has no
    // focus window. Keys typed then are lost, whereas a keyboard in another
    // program's window, managed or not, is the user's choice.
    static bool KeyboardUnclaimed();
    // Gives `window` the keyboard and brings it forward. On X, while the
    // program holds the keyboard or nobody does, the focus moves at once:
    // the window manager may turn down an activation whose time stamp is
    // older than the last change of focus.
    static void Activate(QWindow* window);

    // While it lives, `moved` hears each time the window system gives the
    // keyboard to one of the program's windows or takes it from one (after
    // the toolkit has dealt with it), a window a modal window blocks
    // included.
    class KeyboardWatch {
    public:
        explicit KeyboardWatch(std::function<void()> moved);
        ~KeyboardWatch();
        KeyboardWatch(const KeyboardWatch&) = delete;
        KeyboardWatch& operator=(const KeyboardWatch&) = delete;

    private:
        std::unique_ptr<QObject> watcher_;
    };

    // While it lives, each time its window comes onto the screen, the window
    // manager is asked again to keep it above the others, as a shown
    // window's states are changed, and not to treat it as modal: the
    // toolkit blocks the program's other windows itself, and a window
    // manager that raises a modal window's parent in its place (openbox
    // does) could never bring a modal window opened from the main window
    // above the tool windows kept on top beside it.
    class KeepAbove {
    public:
        explicit KeepAbove(QWindow* window);
        ~KeepAbove();
        KeepAbove(const KeepAbove&) = delete;
        KeepAbove& operator=(const KeepAbove&) = delete;

    private:
        std::unique_ptr<QObject> watcher_;
    };
};

} // namespace platform
