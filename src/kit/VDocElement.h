#pragma once
// TVDocElement: a graphic element of a document sheet that the sheet control
// can select, hit-test and drag. The element draws itself (DrawDesign in
// design mode, Draw in view mode); the base only knows its rectangle and the
// drag protocol: BeginDrag starts a drag with DragHit set by the control,
// Track shows the rectangle being dragged as an inverting frame on the
// control's canvas, EndDrag takes the dragged rectangle. The base takes it
// only for a move; whether a pulled handle resizes is the element kind's
// choice (its own EndDrag).

#include "kit/VDocObject.h"
#include "kit/ViewStatus.h"

#include <cstdint>

class DrawContext;
class TVDocSheet;

// Where a point lies on an element: outside, on one of the eight handles, or
// inside. Element kinds may add codes 10 to 14 of their own.
enum TVDocHit : std::uint8_t {
    dhNone = 0,
    dhTopLeft = 1,
    dhTop = 2,
    dhTopRight = 3,
    dhLeft = 4,
    dhRight = 5,
    dhBottomLeft = 6,
    dhBottom = 7,
    dhBottomRight = 8,
    dhMove = 9,
};

class TVDocElement : public TVDocObject {
public:
    using TVDocObject::TVDocObject;

    // Where the current drag began and the rectangle being dragged.
    TPoint DragStart;
    TRect WorkRect;
    // The element kind; the control treats kinds 12 to 16 and 18 specially.
    std::uint8_t Kind = 0;
    // The hit code of the drag in progress; 0 when not dragging.
    std::uint8_t DragHit = 0;

    // Draws WorkRect as a frame that inverts what lies under it, so that
    // drawing it twice removes it.
    virtual void DrawTracker(DrawContext& dc, const ViewStatus& view);
    // The element as it looks in design mode.
    virtual void DrawDesign(DrawContext& dc, const ViewStatus& view, bool selected) = 0;
    // The element as it looks in view mode; the base draws nothing.
    virtual void Draw(TVDocSheet& sheet, DrawContext& dc, bool selected, const ViewStatus& view);
    virtual bool Contains(std::int32_t x, std::int32_t y) const;
    virtual std::uint8_t HitTest(std::int32_t x, std::int32_t y) const;
    // WorkRect for the drag in progress with the pointer at (x, y).
    virtual void DragTo(std::int32_t x, std::int32_t y);
    virtual void BeginDrag(std::int32_t x, std::int32_t y);
    // Moves the frame on dc: removes the old one, drags, draws the new one.
    virtual void Track(DrawContext* dc, const ViewStatus& view, std::int32_t x, std::int32_t y);
    virtual void EndDrag();
};
