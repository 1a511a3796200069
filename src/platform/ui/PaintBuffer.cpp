/*
 * Keeps one 24-bit picture that a self-drawn control paints into through a canvas and copies onto
 * its widget. begin remakes the picture only when its size changes, but it always builds a new
 * context and canvas.
 */
#include "platform/ui/PaintBuffer.h"

#include "pictures/Imaging.h"
#include "platform/ui/QtBridge.h"

#include <QPainter>

namespace platform {

PaintBuffer::PaintBuffer() = default;
PaintBuffer::~PaintBuffer() = default;

TCanvas* PaintBuffer::begin(int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    if (!record_.allocated || record_.width != width || record_.height != height) {
        // The old canvas and context go first, since both point at the picture about to be remade.
        canvas_.reset();
        dc_.reset();
        if (!imaging::create(record_, width, height, 24))
            return nullptr;
    }
    // A fresh context and canvas: nothing of the last paint's state remains.
    dc_ = std::make_unique<PictureDC>(record_);
    canvas_ = std::make_unique<TCanvas>(dc_.get());
    return canvas_.get();
}

void PaintBuffer::paintOn(QWidget* widget) const
{
    if (!record_.allocated || !widget)
        return;
    QPainter p(widget);
    p.drawImage(0, 0, qt::wrapRecord(record_));
}

TColor PaintBuffer::solid(Color color)
{
    return qt::fromQColor(qt::toQColor(color));
}

} // namespace platform
