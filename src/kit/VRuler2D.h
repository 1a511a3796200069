#pragma once
// TVRuler2D: two scale strips, one across and one upright, meeting in one
// corner of the control around a drawing that another control shows. The
// scales measure in inches (fraction labels), centimetres or dots, follow the
// drawing's zoom and scroll position, and can mark one drawing point on both
// strips with an inverting dotted marker.
//
// How a host places and feeds it:
// - Bounds: the ruler covers the drawing plus a strip of Thick pixels on the
//   two sides that meet in the CoordinateSystem corner; the host places the
//   drawing in the rectangle the strips leave free (for csBottomRight:
//   (0, 0, Width - Thick, Height - Thick)). The scales start at the inner
//   corner of that rectangle: csTopLeft at (Thick, Thick) growing right and
//   down, csBottomLeft at (Thick, Height - Thick - 1) growing right and up,
//   csBottomRight at (Width - Thick, Height - Thick - 1) growing left and up.
// - Scale: SetUnit, SetDPI (drawing pixels per inch at zoom 1) and SetZoom
//   describe the drawing; SetStartX and SetStartY take its scroll position
//   (the unzoomed drawing pixel at the scale's origin) whenever it scrolls.
// - Painting: every setter that changes a value asks for a repaint through
//   Invalidate (OnInvalidate); the host then gives a drawing context with
//   SetPaintContext and calls Paint. PositionBar (kit/RulerControl.h) marks
//   a drawing point with one line across each strip, at the place its scale
//   gives the point; it draws at once into the paint context, so a host
//   keeps it set between paints (a backing picture).
// - Input: the host forwards mouse input in control coordinates to
//   MouseDown / MouseMove / MouseUp (OnMouseDown, OnMouseMove, OnMouseUp) and
//   calls Click and DblClick (OnClick, OnDblClick).

#include "kit/KitTypes.h"
#include "kit/RulerControl.h"
#include "platform/sys/Font.h"

class TVRuler2D : public TRulerControl<TPoint> {
public:
    TVRuler2D();

    // The font of the labels.
    platform::Font Font;

    TNotifyEvent OnClick;

    TCoordinateSystem CoordinateSystem() const { return coordinateSystem_; }
    int StartX() const { return startX_; }
    int StartY() const { return startY_; }
    int Thick() const { return thick_; }
    bool Degree() const { return degree_; }

    // As the scale's setters (kit/RulerControl.h); a negative strip width is
    // refused and changes nothing.
    void SetCoordinateSystem(TCoordinateSystem value);
    void SetStartX(int value);
    void SetStartY(int value);
    void SetThick(int value);
    // false: the scales show their labels only, no tick lines.
    void SetDegree(bool value);

    void Paint() override;
    void Click();

private:
    void paintStrip(bool horizontal);
    void drawMarker(TPoint point) override;

    TCoordinateSystem coordinateSystem_ = csTopLeft;
    int startX_ = 0;
    int startY_ = 0;
    int thick_ = 24;
    bool degree_ = true;
};
