#pragma once
// An image control showing a picture, and an image list of equal-size pictures.
//
// The control either keeps its own copy of a picture (setPicture, a loaded
// file) or shows a picture that someone else owns (showPicture): a chart or a
// simulation picture is drawn into by its window and shown as it is at every
// paint, without a copy; the owner repaints the control after drawing and
// keeps the picture alive while it is shown.

#include "platform/ui/Control.h"
#include "platform/ui/Picture.h"

struct ImageRecord;

#include <memory>
#include <string>

namespace platform {

// The pixels of a picture record as a view for setPicture (valid while the
// record is unchanged).
PictureView ViewOf(const ImageRecord& record);

class Image : public Control {
public:
    explicit Image(Control* parent);
    ~Image() override;

    // Copies the pixels; the control shows them from its top-left corner, or
    // stretched over the control.
    void setPicture(const PictureView& picture);
    // Shows the picture of a record without copying it (null shows nothing).
    // The record may be re-created meanwhile: each paint reads its current
    // pixels and palette.
    void showPicture(const ImageRecord* picture);
    bool loadFromFile(const std::string& path);
    void clearPicture();
    int pictureWidth() const;
    int pictureHeight() const;
    void setStretch(bool stretch);
    void setCenter(bool center);
    // The picture as 24-bit rows (for tests and saving), width * 3 bytes each,
    // as it would be painted now.
    std::vector<std::uint8_t> pictureBgr() const;

protected:
    bool clicksOnRelease() const override { return true; }
};

class ImageList {
public:
    ImageList(int width, int height);
    ~ImageList();
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Adds a picture (scaled to the list's size when it differs); its index.
    int add(const PictureView& picture);
    int addFile(const std::string& path);
    void clear();
    int count() const;

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    int width_, height_;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
