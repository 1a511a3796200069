/*
 * Renders a control's widget, with its children, through the toolkit's grab, then copies it into a
 * 24-bit picture as blue, green, red bytes.
 */
#include "platform/ui/ControlPicture.h"

#include "pictures/Imaging.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstring>

namespace platform {

bool PaintControl(const Control& control, ImageRecord& picture)
{
    QWidget* w = control.widget();
    if (!w || w->width() <= 0 || w->height() <= 0)
        return false;
    const QImage shot = w->grab().toImage().convertToFormat(QImage::Format_BGR888);
    if (shot.isNull() || !imaging::create(picture, shot.width(), shot.height(), 24))
        return false;
    // Rows are copied one at a time because a QImage pads each scanline to four bytes.
    for (int y = 0; y < shot.height(); ++y)
        std::memcpy(picture.row(y), shot.constScanLine(y), static_cast<std::size_t>(shot.width()) * 3);
    return true;
}

} // namespace platform
