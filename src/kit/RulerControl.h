#pragma once
// What the two ruler controls share beyond the scale arithmetic: the rule of
// their setters, and the position marker, a dotted line drawn with an
// inverting pen so that drawing the same marker a second time gives back the
// pixels that were under it. The marker is drawn at once, outside painting,
// and the canvas pen is given back afterwards.

#include "kit/GraphicControl.h"
#include "pictures/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Holds the inverting dotted pen on a canvas for the life of the object.
class ScopedMarkerPen {
public:
    explicit ScopedMarkerPen(TCanvas& canvas) : canvas_(canvas), saved_(canvas.Pen)
    {
        canvas.Pen.Mode = pmNot;
        canvas.Pen.Color = clFuchsia;
        canvas.Pen.Style = PenStyle::Dot;
        canvas.Pen.Width = 1;
    }
    ~ScopedMarkerPen() { canvas_.Pen = saved_; }
    ScopedMarkerPen(const ScopedMarkerPen&) = delete;
    ScopedMarkerPen& operator=(const ScopedMarkerPen&) = delete;

private:
    TCanvas& canvas_;
    TPen saved_;
};

// Floor((point - start) x zoom): where a point of the ruled drawing lies,
// in control pixels from the scale's origin. Held well inside the 32-bit
// range so that the layouts can add the control's size to it.
inline std::int32_t RulerMarkerOffset(std::int32_t point, std::int32_t start, double zoom)
{
    constexpr double kLimit = 1 << 29;
    const double z = std::floor((static_cast<double>(point) - start) * zoom);
    if (std::isnan(z))
        return 0;
    return static_cast<std::int32_t>(std::clamp(z, -kLimit, kLimit));
}

// Stores `value` when it differs from `field`; true when it did (the caller
// then forgets its marker and asks for a repaint).
template <class T>
bool RulerChange(T& field, T value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
