#pragma once
// What the two ruler controls (TRuler, TVRuler2D) share beyond the scale
// arithmetic: the scale settings (unit, DPI, zoom) with the rule of their
// setters, and the position marker.
//
// The marker is a dotted line drawn with an inverting pen, so that drawing the
// same marker a second time gives back the pixels that were under it. It is
// drawn at once, outside painting, and the canvas pen is given back
// afterwards. A ruler forgets its marker whenever a setting changes (the
// repaint that the change asks for wipes it) and draws a marker it still
// counts as shown again at the end of each paint, so the next move removes it.

#include "kit/GraphicControl.h"
#include "kit/KitTypes.h"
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

// The base of both rulers. `Pos` is what the marker marks: a position along
// the one scale, or a point of the drawing for both scales.
template <class Pos>
class TRulerControl : public TGraphicControl {
public:
    int DPI() const { return dpi_; }
    TUnit AUnit() const { return unit_; }
    double Zoom() const { return zoom_; }
    bool BarShown() const { return barShown_; }
    Pos BarPos() const { return barPos_; }

    // Each setter ignores the current value; any other value is stored, the
    // marker is forgotten (the repaint removes it) and a repaint is asked for.
    // A DPI or zoom of 0 or less (or a zoom that is not a finite number) is
    // refused and changes nothing.
    void SetDPI(int value)
    {
        if (value > 0)
            change(dpi_, value);
    }
    void SetZoom(double value)
    {
        if (value > 0 && std::isfinite(value))
            change(zoom_, value);
    }
    void SetUnit(TUnit value) { change(unit_, value); }

    // Moves the marker to `pos`: the marker shown before is removed by drawing
    // it again, then the new one is drawn. Nothing happens without a paint
    // context.
    void PositionBar(Pos pos)
    {
        if (!GetCanvas()->Handle)
            return;
        if (barShown_)
            drawMarker(barPos_);
        drawMarker(pos);
        barPos_ = pos;
        barShown_ = true;
    }

protected:
    // The setters' rule for a setting of the derived ruler.
    template <class T>
    void change(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        forgetMarker();
        Invalidate();
    }
    void forgetMarker() { barShown_ = false; }
    // The end of a paint: the repaint wiped a marker that is still counted as
    // shown; drawing it again keeps the next PositionBar from leaving a stray
    // line behind.
    void repaintMarker()
    {
        if (barShown_)
            drawMarker(barPos_);
    }
    // Draws the marker of `pos` with the inverting pen.
    virtual void drawMarker(Pos pos) = 0;

    int dpi_ = 160;
    TUnit unit_ = uDot;
    double zoom_ = 1.0;

private:
    bool barShown_ = false;
    Pos barPos_{};
};
