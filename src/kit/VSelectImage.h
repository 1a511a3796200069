#pragma once
// TVSelectImage: the single-picture view. It owns its picture and paints the
// visible part of it, scaled by the zoom ratio, through an off-screen picture:
// optional overlay mask (XOR), grid and marked grid, a background colour for
// the area the picture does not cover, and cross lines. A picture flagged
// BottomUp is anchored to the control's bottom edge and scrolls from the
// bottom: PositionY then counts rows upward from its last row, and SourceRow
// is the first picture row shown.

#include "kit/VImage.h"

class TVSelectImage : public TVImage {
public:
    TVSelectImage();
    ~TVSelectImage() override;

    bool ColorEnable = false;
    std::int32_t SourceRow = 0;

    void SetColorEnable(bool on);
    void SetCrossPos(TPoint p) { CrossPos = p; }

    std::int32_t BitmapToCanvasX(std::int32_t x);
    std::int32_t BitmapToCanvasY(std::int32_t y);
    std::int32_t CanvasToBitmapX(std::int32_t x) const;
    std::int32_t CanvasToBitmapY(std::int32_t y) const;

    void Paint() override;
    bool PositionChange() override;
    void PropertyChange() override;

    // The four painters: picture shown from the top or anchored to the
    // bottom, with or without the overlay mask.
    void PaintTop();
    void PaintTopMask();
    void PaintBottom();
    void PaintBottomMask();

    // Draws the next phase of the outline of the picture's selection region;
    // meant to be called from a timer.
    void OutlineBitmapRgn();

protected:
    // With CoordinationTransfer and a picture, mouse events report picture points.
    TPoint PictureOf(int x, int y) const override;

private:
    bool hasPixels() const { return Bitmap && Bitmap->GetHandle(); }
    void paintView(bool bottom, bool withMask);
    void drawGrid(DrawContext& dc, bool bottom, std::int32_t px, std::int32_t py, std::int32_t sh,
                  std::int32_t dw, std::int32_t dh);
};
