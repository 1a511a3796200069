#pragma once
// TVImage: the base of the kit's picture views. It shows one picture at an
// integer zoom ratio (ZoomIn control pixels for ZoomOut picture pixels) from a
// scroll position, and carries what every view shares: grid and marked grid,
// an overlay mask, a floating sub-picture, cross lines, a parent view whose
// zoom it follows, and the position and paint events. The base paints
// nothing; TVSelectImage and TVLayerImage paint from these fields.
//
// Ownership: the view never owns `Bitmap` (the subclass creates and frees
// it); it owns `Mask`, `SubBitmap`, `SubMaskBitmap` and `ExtraBitmap`.
// The eight outline patterns `bmFrameRgn` are shared by all views: made when
// the first view is made and freed with the last one.
//
// The setters paint at once and then ask the host to repaint, so `Paint`
// runs outside the host's paint as well; it draws into the control's canvas.

#include "kit/GraphicControl.h"
#include "kit/ViewStatus.h"
#include "pictures/DravinaBitmap.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class TVImage : public TGraphicControl {
public:
    using TPaintDCEvent = std::function<void(TVImage* sender, DrawContext* dc)>;
    using TPaintAreaEvent = std::function<void(DrawContext* dc, int px, int py, int vw, int vh)>;
    using TPaintPointEvent = std::function<void(TVImage* sender, DrawContext* dc, int x, int y)>;
    using TViewEvent = std::function<void(TVImage* sender)>;

    TVImage();
    ~TVImage() override;

    static std::int32_t FInstance;
    static std::array<TDravinaBitmap*, 8> bmFrameRgn;

    TViewEvent OnMouseEnter;
    TViewEvent OnMouseLeave;
    TDravinaBitmap* Bitmap = nullptr;
    TColor Color = clBtnFace;
    bool CoordinationTransfer = false;
    bool Grid = false;
    bool CrossVisible = false;
    bool CrossLine = false;
    TPoint CrossPos;
    TColor GridColor = clBlack;
    double GridGapX = 1.0;
    double GridGapY = 1.0;
    std::int32_t GridMark = 0;
    TColor GridMarkColor = clBlack;
    std::int32_t PictureTop = 0;
    TDravinaBitmap* Mask = nullptr;
    bool MaskEnabled = false;
    TVImage* ParentImage = nullptr;
    std::int32_t PositionX = 0;
    std::int32_t PositionY = 0;
    std::int32_t ZoomIn = 1;
    std::int32_t ZoomOut = 1;
    std::int32_t FramePhase = 0;
    TDravinaBitmap* SubBitmap = nullptr;
    TDravinaBitmap* SubMaskBitmap = nullptr;
    TDravinaBitmap* ExtraBitmap = nullptr;
    TRect SubRect;
    bool SubEnabled = false;
    bool SubVisible = false;
    bool SubMode = false;

    TViewEvent OnPositionChange;
    TViewEvent OnPaint;
    TPaintDCEvent OnPaintZoom;
    TPaintAreaEvent OnPaintVector;
    TPaintAreaEvent OnPaintDirectly;
    TPaintAreaEvent OnFullViewRectPaint;
    TPaintAreaEvent OnLayerGridRectPaint;
    // Declared for views built on this one; no view of the kit fires them.
    TPaintPointEvent OnPaintCursor;
    TPaintDCEvent OnPaintLocate;
    TPaintDCEvent OnPaintCrossLine;
    TPaintDCEvent OnPaintIndexPoint;

    // Zoom and position. A child view (ParentImage set) reads its zoom from
    // the parent and is not clamped.
    std::int32_t GetZoomIn();
    std::int32_t GetZoomOut();
    // Keeps the picture point under `anchor` (control pixels; the control's
    // centre when null) in place. Pairs with a value of 0 or less are ignored.
    void SetZoom(std::int32_t zoomIn, std::int32_t zoomOut, const TPoint* anchor);
    void SetPositionX(std::int32_t x);
    void SetPositionY(std::int32_t y);
    void SetPosition(std::int32_t x, std::int32_t y);
    // Re-clamps after the control or the picture changed size.
    void SetPosition();

    void SetGrid(bool on);
    void SetGridColor(TColor color);
    void SetGridGapX(double gap);
    void SetGridGapY(double gap);
    void SetGridMark(std::int32_t mark);
    void SetGridMarkColor(TColor color);

    // Takes ownership of `mask` (null removes the mask and switches it off).
    void SetMask(TDravinaBitmap* mask);
    void SetMaskEnabled(bool on);
    void SetSubEnabled(bool on);
    void SetSubVisible(bool on);
    void SetCrossLine(bool on);
    TPoint GetCrossPos() const { return CrossPos; }

    // Loads a picture file into Bitmap; false when it could not be loaded.
    bool LoadFromFile(const std::string& fileName);

    void Dispatch(std::uint32_t message) override;
    // Mouse input reaches the events in the coordinates PictureOf gives.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

    // Called after the vertical position or the zoom may have changed: the
    // subclass recomputes what depends on them and tells whether anything
    // changed. The base reports a change.
    virtual bool PositionChange() { return true; }
    virtual void PropertyChange() {}

protected:
    // a x b / c, truncated toward zero: the view's integer zoom arithmetic,
    // with a 64-bit product so large pictures at high zoom do not overflow.
    static std::int32_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c)
    {
        return static_cast<std::int32_t>(a * b / c);
    }
    // The picture pixels shown from (px, py): what fits in the control, cut
    // at the picture's edge and rounded down to whole zoom steps.
    void ShownArea(std::int32_t px, std::int32_t py, std::int32_t& cols, std::int32_t& rows) const;
    // Fills the control area outside a w x h picture shown at the top-left
    // corner (or at the bottom-left) with Color.
    void FillOutside(std::int32_t w, std::int32_t h, bool bottom);
    // The mapping between control and picture pixels at the view's zoom and
    // horizontal position, with picture row `row` at control row 0.
    ViewStatus Mapping(std::int32_t row) const { return {PositionX, row, ZoomIn, ZoomOut}; }
    // At design time a view shows only a dashed frame: true when it drew it.
    bool PaintDesignFrame();
    // The point that mouse events report for a control point: the point
    // itself here; views that transfer coordinates give the picture point.
    virtual TPoint PictureOf(int x, int y) const { return {x, y}; }
    // Picture pixels that fit in the control at the current zoom.
    std::int32_t visibleWidth() const;
    std::int32_t visibleHeight() const;
    std::int32_t bitmapWidth() const { return Bitmap ? Bitmap->Width : 0; }
    std::int32_t bitmapHeight() const { return Bitmap ? Bitmap->Height : 0; }
    std::int32_t align(std::int32_t v) const;
    void firePositionChange();
    // Takes the zoom of the parent view (child views only).
    void followParentZoom();

private:
    std::int32_t clampPosition(std::int32_t v, std::int32_t visible, std::int32_t size) const;
    void changed();
};
