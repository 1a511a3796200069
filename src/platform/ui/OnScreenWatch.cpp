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
      keyboard_([this] { takeKeyboardFrom(WindowManager::KeyboardWindow()); })
{
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { check(); });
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
        takeKeyboardFrom(WindowManager::KeyboardWindow());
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

void OnScreenWatch::takeKeyboardFrom(QWindow* holder)
{
    // Only the innermost run takes the keyboard: an outer one is blocked too.
    if (!widget_ || ModalRuns::Innermost() != widget_ || !blocks(holder) || keyboardPasses_ >= kKeyboardPasses)
        return;
    if (minimised()) {
        // Left minimised while the window it blocks is back: it follows.
        ++keyboardPasses_;
        widget_->setWindowState(widget_->windowState() & ~Qt::WindowMinimized);
    } else if (onScreen()) {
        ++keyboardPasses_;
        WindowManager::Activate(window_);
    }
}

} // namespace platform
