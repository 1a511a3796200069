#include "platform/ui/ImageControl.h"

#include "platform/ui/QtBridge.h"
#include "platform/ui/ImageListImpl.h"

#include <QPainter>

#include <cstring>

namespace platform {

QImage PictureToImage(const PictureView& p)
{
    if (!p.rows || p.width <= 0 || p.height <= 0)
        return {};
    QImage img;
    switch (p.bitsPerPixel) {
    case 24:
        img = QImage(p.rows, p.width, p.height, p.bytesPerRow, QImage::Format_BGR888).copy();
        break;
    case 8:
    case 1: {
        img = QImage(p.rows, p.width, p.height, p.bytesPerRow,
                     p.bitsPerPixel == 8 ? QImage::Format_Indexed8 : QImage::Format_Mono)
                  .copy();
        const int entries = p.bitsPerPixel == 8 ? 256 : 2;
        QList<QRgb> table;
        for (int i = 0; i < entries; ++i) {
            if (p.palette)
                table << qRgb(p.palette[i * 4 + 2], p.palette[i * 4 + 1], p.palette[i * 4]);
            else
                table << (entries == 2 ? (i ? qRgb(255, 255, 255) : qRgb(0, 0, 0)) : qRgb(i, i, i));
        }
        img.setColorTable(table);
        break;
    }
    default:
        return {};
    }
    return img;
}

namespace {

class ImageWidget : public QWidget {
public:
    QImage picture;
    bool stretch = false;
    bool center = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (picture.isNull())
            return;
        QPainter p(this);
        if (stretch) {
            p.drawImage(rect(), picture);
        } else {
            const int x = center ? (width() - picture.width()) / 2 : 0;
            const int y = center ? (height() - picture.height()) / 2 : 0;
            p.drawImage(x, y, picture);
        }
    }
};

ImageWidget* imageWidget(QWidget* w) { return static_cast<ImageWidget*>(w); }

} // namespace

Image::Image(Control* parent) : Control(parent) { attach(new ImageWidget()); }
Image::~Image() = default;

void Image::setPicture(const PictureView& picture)
{
    imageWidget(widget_)->picture = PictureToImage(picture);
    widget_->update();
}

bool Image::loadFromFile(const std::string& path)
{
    QImage img;
    if (!img.load(qt::toQ(path)))
        return false;
    imageWidget(widget_)->picture = img;
    widget_->update();
    return true;
}

void Image::clearPicture()
{
    imageWidget(widget_)->picture = QImage();
    widget_->update();
}

int Image::pictureWidth() const { return imageWidget(widget_)->picture.width(); }
int Image::pictureHeight() const { return imageWidget(widget_)->picture.height(); }

void Image::setStretch(bool stretch)
{
    imageWidget(widget_)->stretch = stretch;
    widget_->update();
}

void Image::setCenter(bool center)
{
    imageWidget(widget_)->center = center;
    widget_->update();
}

std::vector<std::uint8_t> Image::pictureBgr() const
{
    const QImage img = imageWidget(widget_)->picture.convertToFormat(QImage::Format_BGR888);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(img.width()) * 3 * static_cast<std::size_t>(img.height()));
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(out.data() + static_cast<std::size_t>(y) * img.width() * 3, img.constScanLine(y),
                    static_cast<std::size_t>(img.width()) * 3);
    return out;
}

ImageList::ImageList(int width, int height) : width_(width), height_(height), impl_(std::make_unique<Impl>()) {}
ImageList::~ImageList() = default;

int ImageList::add(const PictureView& picture)
{
    QImage img = PictureToImage(picture);
    if (img.size() != QSize(width_, height_))
        img = img.scaled(width_, height_);
    impl_->images.push_back(img);
    return count() - 1;
}

int ImageList::addFile(const std::string& path)
{
    QImage img;
    if (!img.load(qt::toQ(path)))
        return -1;
    if (img.size() != QSize(width_, height_))
        img = img.scaled(width_, height_);
    impl_->images.push_back(img);
    return count() - 1;
}

void ImageList::clear() { impl_->images.clear(); }
int ImageList::count() const { return static_cast<int>(impl_->images.size()); }

} // namespace platform
