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
//   SetPaintContext and calls Paint. PositionBar draws at once into that
//   context, so a host keeps it set between paints (a backing picture).
// - Input: the host forwards mouse input in control coordinates to
//   MouseDown / MouseMove / MouseUp (OnMouseDown, OnMouseMove, OnMouseUp) and
//   calls Click and DblClick (OnClick, OnDblClick).

#include "kit/GraphicControl.h"
#include "kit/KitTypes.h"
#include "platform/sys/Font.h"

#include <cstdint>

class TVRuler2D : public TGraphicControl {
public:
    TVRuler2D();

    // The font of the labels.
    platform::Font Font;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

    int DPI() const { return dpi_; }
    TCoordinateSystem CoordinateSystem() const { return coordinateSystem_; }
    int StartX() const { return startX_; }
    int StartY() const { return startY_; }
    int Thick() const { return thick_; }
    TUnit AUnit() const { return unit_; }
    double Zoom() const { return zoom_; }
    bool Degree() const { return degree_; }
    TPoint BarPos() const { return barPos_; }
    bool BarShown() const { return barShown_; }

    // Each setter ignores the current value; any other value is stored, the
    // marker is forgotten (the repaint removes it) and a repaint is asked for.
    // A DPI or zoom of 0 or less (or a zoom that is not a finite number) and
    // a negative strip width are refused and change nothing.
    void SetDPI(int value);
    void SetCoordinateSystem(TCoordinateSystem value);
    void SetStartX(int value);
    void SetStartY(int value);
    void SetThick(int value);
    void SetUnit(TUnit value);
    void SetZoom(double value);
    // false: the scales show their labels only, no tick lines.
    void SetDegree(bool value);

    // Moves the marker to the drawing point `point`: the marker shown before
    // is removed by drawing it again, then the new one is drawn, each as one
    // line across each strip at the place its scale gives the point. A
    // repaint draws a shown marker again, so the next move removes it.
    void PositionBar(TPoint point);

    void Paint() override;
    void Click();
    void DblClick();

private:
    void paintStrip(bool horizontal);
    void drawMarker(TPoint point);
    void changed();

    int dpi_ = 160;
    TCoordinateSystem coordinateSystem_ = csTopLeft;
    TPoint barPos_;
    int startX_ = 0;
    int startY_ = 0;
    int thick_ = 24;
    TUnit unit_ = uDot;
    double zoom_ = 1.0;
    bool barShown_ = false;
    bool degree_ = true;
};
