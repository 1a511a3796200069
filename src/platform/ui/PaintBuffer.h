#pragma once
// The picture a self-drawn control paints into through a canvas, shown by its
// widget as it is. Drawing keeps the pictures' pixel rules (nothing
// anti-aliased, right and bottom edges left out), a paint is never seen half
// done (the control is double-buffered by construction), and tests read what
// was painted from the picture.

#include "pictures/Canvas.h"
#include "pictures/ImageRecord.h"
#include "pictures/PictureDC.h"
#include "platform/ui/Types.h"

#include <memory>

class QWidget;

namespace platform {

class PaintBuffer {
public:
    PaintBuffer();
    ~PaintBuffer();
    PaintBuffer(const PaintBuffer&) = delete;
    PaintBuffer& operator=(const PaintBuffer&) = delete;

    // Makes the picture width x height (24 bits) when its size differs and
    // gives the canvas with a fresh pen, brush and font; null when the size
    // is empty or the memory cannot be had.
    TCanvas* begin(int width, int height);
    TCanvas* canvas() { return canvas_.get(); }
    const ImageRecord& picture() const { return record_; }
    // Draws the picture at the widget's top-left (inside its paint event).
    void paintOn(QWidget* widget) const;

    // A colour as the canvas takes it: system colours become the colours the
    // toolkit shows for them.
    static TColor solid(Color color);

private:
    ImageRecord record_;
    std::unique_ptr<PictureDC> dc_;
    std::unique_ptr<TCanvas> canvas_;
};

} // namespace platform
