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
// PositionBar (kit/RulerControl.h) marks a view position with one line across
// the control, drawn at once into the paint context.

#include "kit/KitTypes.h"
#include "kit/RulerControl.h"

class TRuler : public TRulerControl<int> {
public:
    TRuler();

    TROrientations Orientations() const { return orientations_; }
    int Start() const { return start_; }

    // As the scale's setters (kit/RulerControl.h).
    void SetStart(int value);
    void SetOrientations(TROrientations value);

    bool GetVisible() const { return Visible; }
    // Shows or hides the control; the marker is forgotten either way.
    void SetVisible(bool value);

    void Paint() override;

private:
    void drawMarker(int pos) override;

    TROrientations orientations_ = soRHori;
    int start_ = 0;
};
