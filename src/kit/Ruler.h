#pragma once
// TRuler: one scale along the edge of a picture view, across (values growing
// rightward) or upright (growing downward, or upward from the bottom edge),
// in dots, inches (fraction labels) or centimetres. It follows the view's zoom
// and scroll position and can mark one position with an inverting dotted
// marker.
//
// A host places it beside the view, the scale's origin on the view's first
// column (across), first row (soRVert) or last row (soBVert); it calls
// SetZoom and SetStart (the unzoomed picture pixel at the origin) as the view
// zooms and scrolls. Setters that change a value ask for a repaint through
// Invalidate; the host gives a drawing context with SetPaintContext and calls
// Paint. The background and the labels take the canvas's brush and font
// (GetCanvas), white and the default font unless the host changes them.
// PositionBar draws at once into the paint context.

#include "kit/GraphicControl.h"
#include "kit/KitTypes.h"

#include <cstdint>

class TRuler : public TGraphicControl {
public:
    TRuler();

    int DPI() const { return dpi_; }
    TROrientations Orientations() const { return orientations_; }
    int Start() const { return start_; }
    TUnit AUnit() const { return unit_; }
    double Zoom() const { return zoom_; }
    bool BarShown() const { return barShown_; }
    int BarPos() const { return barPos_; }

    // Each setter ignores the current value; any other value is stored, the
    // marker is forgotten (the repaint removes it) and a repaint is asked for.
    // A DPI or zoom of 0 or less (or a zoom that is not a finite number) is
    // refused and changes nothing.
    void SetStart(int value);
    void SetOrientations(TROrientations value);
    void SetDPI(int value);
    void SetZoom(double value);
    void SetUnit(TUnit value);

    bool GetVisible() const { return Visible; }
    // Shows or hides the control; the marker is forgotten either way.
    void SetVisible(bool value);

    // Moves the marker to the view position `pos`: the marker shown before is
    // removed by drawing it again, then the new one is drawn across the
    // control. A repaint draws a shown marker again, so the next move
    // removes it.
    void PositionBar(int pos);

    void Paint() override;

private:
    void drawMarker(int pos);
    void changed();

    int dpi_ = 160;
    TROrientations orientations_ = soRHori;
    int start_ = 0;
    TUnit unit_ = uDot;
    double zoom_ = 1.0;
    bool barShown_ = false;
    int barPos_ = 0;
};
