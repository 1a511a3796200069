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
    if (depth_++ == 0 && QCoreApplication::instance())
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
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
    }
}

void PaintWhileWaiting::progress(std::uint64_t done, std::uint64_t total)
{
    if (cancellable_)
        cancellable_->progress(done, total);
}

bool PaintWhileWaiting::cancelled() const { return cancellable_ && cancellable_->cancelled(); }

void PaintWhileWaiting::end()
{
    if (cancellable_ && depth_ == cancellableDepth_)
        cancellable_.reset();
    if (depth_ > 0 && --depth_ == 0 && QCoreApplication::instance()) {
        QApplication::restoreOverrideCursor();
        // The input held back lies in the toolkit's queue of the window
        // system's events, which the message loop looks at only when woken:
        // without a wake it would wait there for the user's next move.
        if (QAbstractEventDispatcher* loop = QCoreApplication::eventDispatcher())
            loop->wakeUp();
    }
}

} // namespace platform
