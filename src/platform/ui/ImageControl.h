#pragma once
// An image control showing a picture, and an image list of equal-size pictures.

#include "platform/ui/Control.h"
#include "platform/ui/Picture.h"

#include <memory>
#include <string>

namespace platform {

class Image : public Control {
public:
    explicit Image(Control* parent);
    ~Image() override;

    // Copies the pixels; the control shows them from its top-left corner, or
    // stretched over the control.
    void setPicture(const PictureView& picture);
    bool loadFromFile(const std::string& path);
    void clearPicture();
    int pictureWidth() const;
    int pictureHeight() const;
    void setStretch(bool stretch);
    void setCenter(bool center);
    // The picture as 24-bit rows (for tests and saving), width * 3 bytes each.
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
