#include "platform/ui/OnScreenWatch.h"

#include "platform/ui/ModalRuns.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform {

OnScreenWatch::OnScreenWatch(QWidget* widget, std::function<void()> showAgain)
    : widget_(widget), showAgain_(std::move(showAgain)), timer_(new QTimer(this)),
      keyboardTimer_(new QTimer(this)), keyboardLook_(new QTimer(this)),
      keyboard_([this] { keyboardMoved(); })
{
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { check(); });
    keyboardTimer_->setSingleShot(true);
    connect(keyboardTimer_, &QTimer::timeout, this, [this] { keyboardMoved(true); });
    // Not every move of the keyboard comes with an event the program sees
    // (a window manager may take it from a window to none, or give it to a
    // window before the run began): the keyboard is looked at now and then
    // as well.
    connect(keyboardLook_, &QTimer::timeout, this, [this] { keyboardMoved(); });
    keyboardLook_->start(kKeyboardLookMs);
    if (widget_ && widget_->isWindow()) {
        widget_->winId();
        window_ = widget_->windowHandle();
    }
    if (window_)
        window_->installEventFilter(this);
    wasOnScreen_ = onScreen();
    if (!wasOnScreen_)
        timer_->start(waitMs_);
}

OnScreenWatch::~OnScreenWatch()
{
    if (window_)
        window_->removeEventFilter(this);
}

bool OnScreenWatch::onScreen() const { return !window_ || window_->isExposed(); }

bool OnScreenWatch::minimised() const { return window_ && window_->windowStates().testFlag(Qt::WindowMinimized); }

bool OnScreenWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_)
        return QObject::eventFilter(watched, event);
    // The user at work in the window: it has the keyboard passed on again.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
        keyboardPasses_ = 0;
    // The exposure is the window's own by the time its event arrives.
    const bool placed = event->type() == QEvent::Expose || event->type() == QEvent::WindowStateChange;
    if (placed && onScreen() && !wasOnScreen_) {
        // Come onto the screen: the waits and the passes start afresh.
        timer_->stop();
        waitMs_ = kFirstWaitMs;
        keyboardPasses_ = 0;
        keyboardMoved();
    } else if (placed && !onScreen() && !timer_->isActive()) {
        timer_->start(waitMs_);
    }
    wasOnScreen_ = onScreen();
    return QObject::eventFilter(watched, event);
}

void OnScreenWatch::check()
{
    // A window the program hid is off the screen on purpose: its run ends.
    if (onScreen() || !widget_ || !widget_->isVisible() || minimised())
        return;
    showAgain_();
    waitMs_ = std::min(2 * waitMs_, kLongestWaitMs);
    if (!onScreen())
        timer_->start(waitMs_);
}

bool OnScreenWatch::blocks(const QWindow* window) const
{
    if (!window || !window_ || window->type() == Qt::Popup || window->type() == Qt::ToolTip)
        return false;
    // The run's window and the windows it took in (its transient children)
    // take input; everything else is blocked. A bounded walk: a cycle of
    // parents made elsewhere ends it.
    int steps = 0;
    for (const QWindow* w = window; w && steps < 64; w = w->parent(QWindow::IncludeTransients), ++steps)
        if (w == window_)
            return false;
    return true;
}

void OnScreenWatch::keyboardMoved(bool late)
{
    QWindow* holder = WindowManager::KeyboardWindow();
    // A keyboard left on no window (a window manager that took it from the
    // blocked window and gave it to nobody) is as lost as one left with a
    // blocked window.
    takeKeyboardFrom(holder ? holder : WindowManager::KeyboardUnclaimed() ? nullptr : window_.data(), late);
}

void OnScreenWatch::takeKeyboardFrom(QWindow* holder, bool late)
{
    // Only the innermost run takes the keyboard: an outer one is blocked too.
    if (!widget_ || ModalRuns::Innermost() != widget_)
        return;
    if (holder && !blocks(holder))
        return;
    if (!late && keyboardPasses_ >= kKeyboardPasses) {
        // A window manager that keeps handing the keyboard back (or is slow
        // to act on the passes already made) is not raced: the keyboard is
        // looked at again later, each time after a longer wait.
        if (!keyboardTimer_->isActive()) {
            int waitMs = kKeyboardFirstWaitMs;
            for (int n = kKeyboardPasses; n < keyboardPasses_ && waitMs < kKeyboardLongestWaitMs; ++n)
                waitMs *= 2;
            keyboardTimer_->start(std::min(waitMs, kKeyboardLongestWaitMs));
        }
        return;
    }
    if (minimised()) {
        // Left minimised while the window it blocks is back: it follows. A
        // keyboard on no window, or on a blocked window still minimised,
        // brings nothing back: the whole program was put away.
        if (!holder || !holder->isExposed())
            return;
        ++keyboardPasses_;
        widget_->setWindowState(widget_->windowState() & ~Qt::WindowMinimized);
    } else if (onScreen()) {
        ++keyboardPasses_;
        WindowManager::Activate(window_);
    }
}

} // namespace platform
