#pragma once
// TVDocument: the kit's page-layout control. It shows a document sheet's
// elements over the sheet's background picture at a zoom ratio and scroll
// position; the user selects an element, moves it and pulls its eight
// handles. In design mode it shows a dot grid and snaps pointer positions to
// it.
//
// The control has no window of its own. Its host gives it a drawing context
// whose (0, 0) is the control's top-left corner (a window's canvas, or a
// picture in tests) and forwards mouse input as plain calls in control
// pixels; the control converts them to document pixels before anything else.
// Refresh paints at once into that context; without one nothing is drawn.
//
// Ownership: the control owns neither the sheet nor the elements; the sheet
// owns its elements, and Selected points into the sheet shown.

#include "kit/VDocSheet.h"
#include "kit/ViewStatus.h"

#include <cstdint>
#include <functional>

class DrawContext;

class TVDocument {
public:
    enum TMouseButton { mbLeft, mbRight, mbMiddle };
    // Modifier keys and mouse buttons held during a mouse event.
    struct TShiftState {
        bool Shift = false, Alt = false, Ctrl = false;
        bool Left = false, Right = false, Middle = false, Double = false;
    };
    enum TCursor { crDefault, crArrow, crSizeNWSE, crSizeNESW, crSizeWE, crSizeNS, crHandPoint };

    using TMouseEvent = std::function<void(TVDocument* sender, TMouseButton button, TShiftState shift, int x, int y)>;
    using TMouseMoveEvent = std::function<void(TVDocument* sender, TShiftState shift, int x, int y)>;
    using TEditPaintEvent = std::function<void(TVDocument* sender, DrawContext* dc)>;

    TVDocument() = default;
    TVDocument(const TVDocument&) = delete;
    TVDocument& operator=(const TVDocument&) = delete;

    // Size in control pixels.
    std::int32_t Width = 105;
    std::int32_t Height = 105;
    // Being laid out in a designer: only the control's outline is painted.
    bool Designing = false;
    // The pointer shape the host shows over the control.
    TCursor Cursor = crDefault;

    // Design mode: dot grid, element outlines, handles on any element.
    bool Design = true;
    // Grid and snap spacing in document pixels; 0 = neither.
    std::int32_t GridSpace = 8;
    TVDocSheet* Sheet = nullptr;
    // The hit code under the pointer on the selected element while nothing is
    // dragged; a left press with a code here starts a drag.
    std::uint8_t PendingHit = 0;
    ViewStatus View;
    TEditPaintEvent OnEditPaint;
    TVDocElement* Selected = nullptr;

    // Mouse events of the host, reported in document pixels.
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

    void SetPaintContext(DrawContext* dc) { canvas_ = dc; }
    // The context the control paints into (null when the host gave none).
    DrawContext* GetHandle() const { return canvas_; }

    void SetDesign(bool design);
    void SetSheet(TVDocSheet* sheet);
    // Pairs with a value of 0 or less are ignored.
    void SetZoom(std::int32_t zoomIn, std::int32_t zoomOut);
    void SetGridSpace(std::int32_t g);
    void SetPosX(std::int32_t x);
    void SetPosY(std::int32_t y);
    // Stores both as given: no snapping, no clamping.
    void SetPosition(std::int32_t x, std::int32_t y);
    ViewStatus GetViewStatus() const { return View; }

    // Document to screen.
    TRect ChangeRect(TRect r) const;
    TPoint ChangePoint(TPoint p) const;

    // Selects the element under p (document pixels); true when there is one.
    bool Select(TPoint p, bool refresh);
    // The selected element, or with inner true the current item inside it
    // (kinds 12 and 13); null when nothing fits.
    TVDocObject* GetSelectElement(bool inner) const;
    void ResetSelectElement();
    // Deletes the selected element from the sheet.
    void RemoveSelect();
    // Deletes every element of the sheet.
    void RemoveData();

    void Refresh() { Paint(); }
    void Paint();

    // Input from the host, in control pixels.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void MouseMove(TShiftState shift, int x, int y);
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y);

    // The pointer shape over a hit code.
    static TCursor CursorForHit(std::uint8_t hit);

private:
    // Puts v on the grid, stops it at 0 and stores it in position.
    void setScrollPosition(std::int32_t& position, std::int32_t v);
    TPoint docPoint(int x, int y) const;
    // Rounds each coordinate down to the grid (nothing when GridSpace is 0).
    TPoint snapped(TPoint p) const;
    bool dragging() const { return Selected && Selected->DragHit != 0; }
    void paintSheet(DrawContext& dc, std::int32_t docW, std::int32_t docH);

    DrawContext* canvas_ = nullptr;
};
