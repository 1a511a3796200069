#include "platform/ui/OnScreenWatch.h"

#include "platform/ui/ModalRuns.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform {

OnScreenWatch::OnScreenWatch(QWidget* widget, std::function<void()> showAgain)
    : widget_(widget), showAgain_(std::move(showAgain)), arrivalDeadline_(new QTimer(this)),
      putOffPass_(new QTimer(this)), keyboardPoll_(new QTimer(this)), keyboard_([this] { passKeyboardIfLost(); })
{
    arrivalDeadline_->setSingleShot(true);
    connect(arrivalDeadline_, &QTimer::timeout, this, [this] { showAgainIfStillOff(); });
    putOffPass_->setSingleShot(true);
    connect(putOffPass_, &QTimer::timeout, this, [this] { passKeyboardIfLost(Pass::PutOff); });
    // Not every move of the keyboard comes with an event the program sees
    // (a window manager may take it from a window to none, or give it to a
    // window before the run began): the keyboard is looked at now and then
    // as well.
    connect(keyboardPoll_, &QTimer::timeout, this, [this] { passKeyboardIfLost(); });
    keyboardPoll_->start(kKeyboardPollMs);
    if (widget_ && widget_->isWindow()) {
        widget_->winId();
        window_ = widget_->windowHandle();
    }
    // The window's own events, and the user's keys and clicks in every
    // window of the run.
    QCoreApplication::instance()->installEventFilter(this);
    wasOnScreen_ = onScreen();
    if (!wasOnScreen_)
        arrivalDeadline_->start(arrivalWaitMs_);
}

OnScreenWatch::~OnScreenWatch() { QCoreApplication::instance()->removeEventFilter(this); }

bool OnScreenWatch::onScreen() const { return !window_ || window_->isExposed(); }

bool OnScreenWatch::minimised() const { return window_ && window_->windowStates().testFlag(Qt::WindowMinimized); }

bool OnScreenWatch::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::MouseButtonPress) && watched->isWindowType()
        && ModalRuns::Innermost() == widget_) {
        // The user at work in a window of the run: the keyboard belongs
        // there (ModalRuns hears of it too), and is passed on at once again.
        if (ModalRuns::TakesInput(static_cast<QWindow*>(watched)))
            passesInARow_ = 0;
    }
    if (watched != window_ || (type != QEvent::Expose && type != QEvent::WindowStateChange))
        return QObject::eventFilter(watched, event);
    // The exposure is the window's own by the time its event arrives.
    if (onScreen() && !wasOnScreen_) {
        // Come onto the screen: the waits and the passes start afresh.
        arrivalDeadline_->stop();
        arrivalWaitMs_ = kFirstWaitMs;
        passesInARow_ = 0;
        passKeyboardIfLost();
    } else if (!onScreen() && !arrivalDeadline_->isActive()) {
        arrivalDeadline_->start(arrivalWaitMs_);
    }
    wasOnScreen_ = onScreen();
    return QObject::eventFilter(watched, event);
}

void OnScreenWatch::showAgainIfStillOff()
{
    // A window the program hid is off the screen on purpose: its run ends.
    if (onScreen() || !widget_ || !widget_->isVisible() || minimised())
        return;
    showAgain_();
    arrivalWaitMs_ = std::min(2 * arrivalWaitMs_, kLongestWaitMs);
    if (!onScreen())
        arrivalDeadline_->start(arrivalWaitMs_);
}

void OnScreenWatch::passKeyboardIfLost(Pass pass)
{
    // Only the innermost run takes the keyboard: an outer one is blocked too.
    if (!widget_ || ModalRuns::Innermost() != widget_)
        return;
    QWindow* holder = WindowManager::KeyboardWindow();
    if (holder && holder->isVisible()) {
        // A box that has just ended gives the keyboard back to the window
        // it was opened from, whichever window of the run the window
        // manager chose next.
        const QWindow* owed = ModalRuns::KeyboardOwedTo();
        if (!ModalRuns::TakesInput(holder) || (owed && holder != owed))
            passKeyboardFrom(holder, pass);
    } else if (holder || WindowManager::KeyboardUnclaimed()) {
        // A keyboard left on no window (a window manager that took it from
        // a window and gave it to nobody), or on a window hidden since, is
        // as lost as one left with a blocked window.
        passKeyboardFrom(nullptr, pass);
    }
}

void OnScreenWatch::passKeyboardFrom(QWindow* holder, Pass pass)
{
    if (pass == Pass::InTurn && passesInARow_ >= kKeyboardPasses) {
        // A window manager that keeps handing the keyboard back (or is slow
        // to act on the passes already made) is not raced: the keyboard is
        // looked at again later, each time after a longer wait.
        if (!putOffPass_->isActive()) {
            int waitMs = kKeyboardFirstWaitMs;
            for (int n = kKeyboardPasses; n < passesInARow_ && waitMs < kKeyboardLongestWaitMs; ++n)
                waitMs *= 2;
            putOffPass_->start(std::min(waitMs, kKeyboardLongestWaitMs));
        }
        return;
    }
    if (minimised()) {
        // Left minimised while the window it blocks is back: it follows. A
        // keyboard on no window, or on a blocked window still minimised,
        // brings nothing back: the whole program was put away.
        if (!holder || !holder->isExposed())
            return;
        ++passesInARow_;
        widget_->setWindowState(widget_->windowState() & ~Qt::WindowMinimized);
    } else if (onScreen()) {
        ++passesInARow_;
        WindowManager::Activate(ModalRuns::KeyboardHome());
    }
}

} // namespace platform
