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
// clicked in the task bar) passes it to the modal window, as it does on the
// screen, and so does a blocked window holding the keyboard as the modal
// window comes back onto the screen. A keyboard the window manager left on
// no window at all is taken the same way. A window manager that gives the
// keyboard back to the blocked window each time (or acts late on the passes
// made) has it passed on at once a few times only, until the modal window
// comes onto the screen again or the user works in it, and after that at
// waits that grow, so that the two never race while the keyboard still ends
// with the modal window.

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
    // on the screen and the user not at work in it; further passes wait
    // kKeyboardFirstWaitMs, each twice as long as the one before, up to
    // kKeyboardLongestWaitMs.
    static constexpr int kKeyboardPasses = 3;
    static constexpr int kKeyboardFirstWaitMs = 100;
    static constexpr int kKeyboardLongestWaitMs = 800;
    // How often the keyboard is looked at besides the moves heard of.
    static constexpr int kKeyboardLookMs = 250;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool onScreen() const;
    bool minimised() const;
    void check();
    // True when the run blocks `window`.
    bool blocks(const QWindow* window) const;
    // Looks where the keyboard is and passes it on when it is lost; `late`
    // for a look the passes made in a row put off.
    void keyboardMoved(bool late = false);
    // Passes the keyboard on from `holder` when the run blocks it, or when
    // no window holds it (nullptr).
    void takeKeyboardFrom(QWindow* holder, bool late = false);

    QPointer<QWidget> widget_;
    QPointer<QWindow> window_;
    std::function<void()> showAgain_;
    QTimer* timer_;
    QTimer* keyboardTimer_;
    QTimer* keyboardLook_;
    int waitMs_ = kFirstWaitMs;
    int keyboardPasses_ = 0;
    bool wasOnScreen_ = false;
    WindowManager::KeyboardWatch keyboard_;
};

} // namespace platform
