#include "platform/ui/PaintNow.h"

#include "platform/ui/Form.h"
#include "platform/ui/WaitProgress.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>

namespace platform {

void PaintNow(Form& form)
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    form.processPendingRepaints();
}

PaintWhileWaiting::PaintWhileWaiting() = default;
PaintWhileWaiting::~PaintWhileWaiting() = default;

void PaintWhileWaiting::begin()
{
    if (depth_++ > 0 || !QCoreApplication::instance())
        return;
    if (cursorHeld_) {
        cursorHeld_ = false; // the new wait's own from here
        QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
}

void PaintWhileWaiting::serve()
{
    if (!QCoreApplication::instance())
        return;
    if (cancellable_)
        cancellable_->serve();
    else
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
}

void PaintWhileWaiting::beginCancellable(const std::string& what)
{
    begin();
    if (!cancellable_ && QCoreApplication::instance()) {
        cancellable_ = std::make_unique<WaitProgress>(what);
        cancellableDepth_ = depth_;
        // An earlier wait of the same command, over and holding input until
        // what it brought is shown, hands its hold to this one, which drops
        // the same input from here on: left in place, with its own window
        // gone, it would drop this wait's Cancel, Escape and close too, and
        // the user could not call it off.
        overNotShown_.reset();
    }
}

void PaintWhileWaiting::progress(std::uint64_t done, std::uint64_t total)
{
    if (cancellable_)
        cancellable_->progress(done, total);
}

bool PaintWhileWaiting::cancelled() const { return cancellable_ && cancellable_->cancelled(); }

void PaintWhileWaiting::beginShowing() { ++showing_; }

void PaintWhileWaiting::endShowing()
{
    if (showing_ == 0 || --showing_ > 0 || !overNotShown_)
        return;
    overNotShown_->outcomeTaken();
    overNotShown_.reset();
    if (cursorHeld_ && depth_ == 0) {
        cursorHeld_ = false;
        QApplication::restoreOverrideCursor();
    }
}

void PaintWhileWaiting::end()
{
    if (cancellable_ && depth_ == cancellableDepth_) {
        if (showing_ > 0) {
            // Its window goes; its hold on input stays until what it
            // brought is shown.
            cancellable_->close();
            overNotShown_ = std::move(cancellable_);
        } else {
            cancellable_.reset();
        }
    }
    if (depth_ > 0 && --depth_ == 0 && QCoreApplication::instance()) {
        if (overNotShown_) {
            // The program is still busy for the user until it has shown
            // what the wait brought.
            QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
            cursorHeld_ = true;
            return;
        }
        QApplication::restoreOverrideCursor();
        // The input held back lies in the toolkit's queue of the window
        // system's events, which the message loop looks at only when woken:
        // without a wake it would wait there for the user's next move.
        if (QAbstractEventDispatcher* loop = QCoreApplication::eventDispatcher())
            loop->wakeUp();
    }
}

} // namespace platform
