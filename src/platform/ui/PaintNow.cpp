#include "platform/ui/PaintNow.h"

#include "platform/ui/Form.h"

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

void PaintWhileWaiting::begin()
{
    if (depth_++ == 0 && QCoreApplication::instance())
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void PaintWhileWaiting::serve()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
}

void PaintWhileWaiting::end()
{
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
