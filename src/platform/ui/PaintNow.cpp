#include "platform/ui/PaintNow.h"

#include "platform/ui/Form.h"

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
    if (depth_ > 0 && --depth_ == 0 && QCoreApplication::instance())
        QApplication::restoreOverrideCursor();
}

} // namespace platform
