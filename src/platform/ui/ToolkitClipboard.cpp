/*
 * Connects text and picture copies to the application's QClipboard. Pictures go through a 24-bit
 * BGR QImage in both directions.
 */
#include "platform/ui/ToolkitClipboard.h"

#include "platform/ui/QtBridge.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <cstring>

namespace platform {

namespace {
// Null when no application instance exists, so every function here then does nothing, returns
// empty text or returns false.
QClipboard* systemClipboard() { return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr; }
} // namespace

void SetClipboardText(const std::string& text)
{
    if (QClipboard* clipboard = systemClipboard())
        clipboard->setText(qt::toQ(text));
}

std::string ClipboardText()
{
    QClipboard* clipboard = systemClipboard();
    if (!clipboard)
        return {};
    return qt::fromQ(clipboard->text());
}

bool ToolkitPictureClipboard::putPicture(std::int32_t width, std::int32_t height, std::int64_t bytesPerRow,
                                         const std::uint8_t* pixels)
{
    QClipboard* clipboard = systemClipboard();
    // Rows must hold at least 3 bytes per pixel. Padding beyond that is allowed through
    // bytesPerRow.
    if (!clipboard || !pixels || width <= 0 || height <= 0 || bytesPerRow < std::int64_t(width) * 3)
        return false;
    // The bytes are only borrowed: the clipboard gets its own copy.
    const QImage image = QImage(pixels, width, height, static_cast<qsizetype>(bytesPerRow), QImage::Format_BGR888).copy();
    if (image.isNull())
        return false;
    clipboard->setImage(image);
    return true;
}

bool ToolkitPictureClipboard::ReadPicture(std::int32_t& width, std::int32_t& height, std::vector<std::uint8_t>& rows)
{
    QClipboard* clipboard = systemClipboard();
    if (!clipboard)
        return false;
    // Converting fixes 3 bytes per pixel. Rows are copied one by one because QImage scan lines may
    // be padded past width * 3.
    const QImage image = clipboard->image().convertToFormat(QImage::Format_BGR888);
    if (image.isNull())
        return false;
    width = image.width();
    height = image.height();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    rows.assign(rowBytes * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y)
        std::memcpy(rows.data() + rowBytes * static_cast<std::size_t>(y), image.constScanLine(y), rowBytes);
    return true;
}

} // namespace platform
