#pragma once
// The pixels of an image list, for the layer's own list view.

#include "platform/ui/ImageControl.h"

#include <QImage>
#include <vector>

namespace platform {

struct ImageList::Impl {
    std::vector<QImage> images;
};

} // namespace platform
