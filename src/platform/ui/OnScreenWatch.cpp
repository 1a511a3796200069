#include "platform/ui/OnScreenWatch.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform {

OnScreenWatch::OnScreenWatch(QWidget* widget, std::function<void()> showAgain)
    : widget_(widget), showAgain_(std::move(showAgain)), timer_(new QTimer(this))
{
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { check(); });
    if (widget_ && widget_->isWindow()) {
        widget_->winId();
        window_ = widget_->windowHandle();
    }
    if (window_)
        window_->installEventFilter(this);
    if (!onScreen())
        timer_->start(waitMs_);
}

OnScreenWatch::~OnScreenWatch()
{
    if (window_)
        window_->removeEventFilter(this);
}

bool OnScreenWatch::onScreen() const { return !window_ || window_->isExposed(); }

bool OnScreenWatch::eventFilter(QObject* watched, QEvent* event)
{
    // The exposure is the window's own by the time its event arrives.
    if (watched == window_ && event->type() == QEvent::Expose) {
        if (onScreen()) {
            timer_->stop();
            waitMs_ = kFirstWaitMs;
        } else if (!timer_->isActive()) {
            timer_->start(waitMs_);
        }
    }
    return QObject::eventFilter(watched, event);
}

void OnScreenWatch::check()
{
    // A window the program hid is off the screen on purpose: its run ends.
    if (onScreen() || !widget_ || !widget_->isVisible())
        return;
    showAgain_();
    waitMs_ = std::min(2 * waitMs_, kLongestWaitMs);
    if (!onScreen())
        timer_->start(waitMs_);
}

} // namespace platform
