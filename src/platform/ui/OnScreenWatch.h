#pragma once
// Keeps a window on the screen, with the keyboard, while it runs modally.
// Private to the layer's sources.
//
// A modal window blocks every other window of the program, so while its run
// goes on it must be on the screen: a run waiting on a window the window
// system never put there (a window manager that lost the map request, or
// took it while it was still withdrawing the window) looks like a frozen
// program. The window system's own word on it is the window's exposure: a
// window that is not exposed a short time after it was shown, or that leaves
// the screen during the run, is shown again, and again after a longer wait,
// until it is there. A window minimised with the window it opened from is
// left to the window manager, which brings it back with that window.
//
// Nor may the keyboard stay with a window the run blocks, where every key is
// lost: a blocked window given the keyboard (the main window restored or
// clicked in the task bar) passes it on, as it does on the screen, and so does
// a blocked window holding the keyboard as the modal window comes back onto
// the screen. A keyboard the window manager left on no window at all is taken
// the same way; one in another program's window is the user's choice and
// stays there. The keyboard goes where it belongs in the run: to the window
// of the run the user last worked in or that last had the keyboard, or to
// the one a box that has just ended was opened from, as long as it takes
// input (ModalRuns); else to the modal window. After a box has ended, the
// keyboard is passed back to that window from any other window of the run
// as well, until the user works in one: a window manager picks the next
// window by its own rules. A window manager that gives the keyboard back to
// the blocked window each time (or acts late on the passes made) has it passed on at once
// a few times only, until the modal window comes onto the screen again or the
// user works in it, and after that at waits that grow, so that the two never
// race while the keyboard still ends where it belongs.

#include "platform/ui/WindowManager.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QTimer;
class QWidget;
class QWindow;

namespace platform {

class OnScreenWatch : public QObject {
public:
    // Watches `widget`'s window from now on; `showAgain` puts it on the
    // screen once more.
    OnScreenWatch(QWidget* widget, std::function<void()> showAgain);
    ~OnScreenWatch() override;
    OnScreenWatch(const OnScreenWatch&) = delete;
    OnScreenWatch& operator=(const OnScreenWatch&) = delete;

    // How long a shown window may take to come onto the screen before it is
    // shown again; each further try waits twice as long, up to kLongestWaitMs.
    static constexpr int kFirstWaitMs = 400;
    static constexpr int kLongestWaitMs = 3200;
    // How often the keyboard is passed on at once in a row, with the window
    // on the screen and the user not at work in the run; further passes wait
    // kKeyboardFirstWaitMs, each twice as long as the one before, up to
    // kKeyboardLongestWaitMs.
    static constexpr int kKeyboardPasses = 3;
    static constexpr int kKeyboardFirstWaitMs = 100;
    static constexpr int kKeyboardLongestWaitMs = 800;
    // How often the keyboard is looked at besides the moves heard of.
    static constexpr int kKeyboardPollMs = 250;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How a look at the keyboard counts against the passes made in a row.
    enum class Pass {
        InTurn,  // counts, and is put off once the passes in a row are used up
        PutOff,  // a look that was put off: it passes the keyboard at once
    };

    bool onScreen() const;
    bool minimised() const;
    // Shows the window again when it is still not on the screen, and waits
    // longer for the next try.
    void showAgainIfStillOff();
    // Looks where the keyboard is and passes it to where it belongs in the
    // run when it is lost (with a window the run blocks, or with no window)
    // or astray (not with the window it is owed to).
    void passKeyboardIfLost(Pass pass = Pass::InTurn);
    // Passes the keyboard on from `holder`, a window the run blocks, one
    // that holds it astray, or no window at all (nullptr).
    void passKeyboardFrom(QWindow* holder, Pass pass);

    QPointer<QWidget> widget_;
    QPointer<QWindow> window_;
    std::function<void()> showAgain_;
    // Runs out when the window, shown, should be on the screen by then.
    QTimer* arrivalDeadline_;
    // Runs out when a pass put off is due.
    QTimer* putOffPass_;
    // Runs out at each regular look at the keyboard, every kKeyboardPollMs.
    QTimer* keyboardPoll_;
    int arrivalWaitMs_ = kFirstWaitMs;
    int passesInARow_ = 0;
    bool wasOnScreen_ = false;
    WindowManager::KeyboardWatch keyboard_;
};

} // namespace platform
