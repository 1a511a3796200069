/*
 * Builds the image control and the image list on the toolkit's widgets and images. The control's
 * widget holds either its own copy of a picture or a pointer to a record it reads at each paint.
 * Every setter clears the other one and asks for a repaint. The image list keeps its pictures
 * scaled to one size.
 */
#include "platform/ui/ImageControl.h"

#include "platform/ui/QtBridge.h"
#include "platform/ui/ImageListImpl.h"
#include "pictures/ImageRecord.h"

#include <QPainter>

#include <cstring>

namespace platform {

// The view points into the record's pixel and palette storage without copying, so it lives only as
// long as that storage.
PictureView ViewOf(const ImageRecord& record)
{
    PictureView view;
    view.width = record.width;
    view.height = record.height;
    view.bitsPerPixel = record.bitsPerPixel;
    view.bytesPerRow = static_cast<int>(record.bytesPerRow);
    view.rows = record.pixels.get();
    view.palette = reinterpret_cast<const std::uint8_t*>(record.palette.data());
    return view;
}

namespace {

class ImageWidget : public QWidget {
public:
    QImage picture;
    // When set, this wins over picture, and the record must stay alive while it is set.
    const ImageRecord* shown = nullptr;
    bool stretch = false;
    bool center = false;

    // What a paint shows now: the record's current pixels, or the own copy.
    QImage current() const { return shown ? qt::wrapRecord(*shown) : picture; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Nothing is painted when the current image is null, as after clearPicture.
        const QImage picture = current();
        if (picture.isNull())
            return;
        QPainter p(this);
        if (stretch) {
            p.drawImage(rect(), picture);
        } else {
            // A picture larger than the control gets negative offsets and is cut evenly on both
            // sides: a 200-wide picture in a 100-wide control starts at x = -50.
            const int x = center ? (width() - picture.width()) / 2 : 0;
            const int y = center ? (height() - picture.height()) / 2 : 0;
            p.drawImage(x, y, picture);
        }
    }
};

// The Image constructor attaches an ImageWidget, which is what makes this cast hold.
ImageWidget* imageWidget(QWidget* w) { return static_cast<ImageWidget*>(w); }

} // namespace

Image::Image(Control* parent) : Control(parent) { attach(new ImageWidget()); }
Image::~Image() = default;

void Image::setPicture(const PictureView& picture)
{
    imageWidget(widget_)->shown = nullptr;
    imageWidget(widget_)->picture = qt::pictureToImage(picture);
    widget_->update();
}

void Image::showPicture(const ImageRecord* picture)
{
    imageWidget(widget_)->shown = picture;
    imageWidget(widget_)->picture = QImage();
    widget_->update();
}

bool Image::loadFromFile(const std::string& path)
{
    QImage img;
    // On a failed load the shown picture stays as it was.
    if (!img.load(qt::toQ(path)))
        return false;
    imageWidget(widget_)->shown = nullptr;
    imageWidget(widget_)->picture = img;
    widget_->update();
    return true;
}

void Image::clearPicture()
{
    imageWidget(widget_)->shown = nullptr;
    imageWidget(widget_)->picture = QImage();
    widget_->update();
}

int Image::pictureWidth() const { return imageWidget(widget_)->current().width(); }
int Image::pictureHeight() const { return imageWidget(widget_)->current().height(); }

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
    // Converting to three-byte BGR lets each row be copied as width*3 bytes. Rows are copied one
    // by one because the image's own rows may be padded beyond that length.
    const QImage img = imageWidget(widget_)->current().convertToFormat(QImage::Format_BGR888);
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
    QImage img = qt::pictureToImage(picture);
    // A picture of another size is stretched to the list's width and height, without keeping its
    // aspect ratio.
    if (img.size() != QSize(width_, height_))
        img = img.scaled(width_, height_);
    impl_->images.push_back(img);
    return count() - 1;
}

int ImageList::addFile(const std::string& path)
{
    QImage img;
    // A file that does not load adds nothing and returns -1.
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
