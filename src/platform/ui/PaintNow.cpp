#include "platform/ui/PaintNow.h"

#include "platform/ui/Form.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace platform {

void PaintNow(Form& form)
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    form.processPendingRepaints();
}

} // namespace platform
