#pragma once
// Keeps a window on the screen while it runs modally. Private to the layer's
// sources.
//
// A modal window blocks every other window of the program, so while its run
// goes on it must be on the screen: a run waiting on a window the window
// system never put there (a window manager that lost the map request, or
// took it while it was still withdrawing the window) looks like a frozen
// program. The window system's own word on it is the window's exposure: a
// window that is not exposed a short time after it was shown, or that leaves
// the screen during the run (minimised with the window it opened from), is
// shown again, and again after a longer wait, until it is there.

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

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool onScreen() const;
    void check();

    QPointer<QWidget> widget_;
    QPointer<QWindow> window_;
    std::function<void()> showAgain_;
    QTimer* timer_;
    int waitMs_ = kFirstWaitMs;
};

} // namespace platform
