#pragma once
// The selection of an edited yarn picture. The selection itself is the
// picture's region (ImageRecord::region); the work area keeps what the
// windows derive from it: the bounding rectangle and a mask of the bounds'
// size, white inside the region and black outside (8 bits with a grey
// palette on an 8-bit picture, 1 bit otherwise). A mask present means a
// selection is active.
//
// The work area refers to the owner's picture member, not the picture, and
// reads it at every use, so it follows when the owner replaces the picture.

#include "pictures/DravinaBitmap.h"
#include "pictures/Region.h"

#include <memory>
#include <vector>

class TVWorkArea {
public:
    explicit TVWorkArea(TDravinaBitmap** picture) : picture_(picture) {}
    ~TVWorkArea();
    TVWorkArea(const TVWorkArea&) = delete;
    TVWorkArea& operator=(const TVWorkArea&) = delete;

    void FreeMask() { Mask.reset(); }
    void FreeRegionList() { RegionList.clear(); }
    // Rebuilds bounds and mask from a region in picture pixels (the caller
    // keeps it); null only drops the mask and keeps the bounds. When the mask
    // cannot be made the picture's region is dropped too, so that no region
    // is left without its mask, and the result is false.
    bool SetRegion(const Region* region);
    // Makes the rectangle spanned by two corner pixels (left, top) and
    // (right, bottom), in any order and both inside, the picture's region.
    bool SetRectRegion(TDravinaBitmap* picture, const TRect& corners);
    // Removes the picture's region and the mask; the area to repaint, in
    // picture pixels, or an empty rectangle when there was no region (the
    // mask is then kept).
    TRect ClearRegion();
    // Removes the picture's region without repaint and drops the mask; with
    // the flag the region list is emptied too.
    void Reset(bool freeRegionList);

    TDravinaBitmap* Picture() const { return picture_ ? *picture_ : nullptr; }

    std::vector<std::unique_ptr<Region>> RegionList;  // owned; nothing adds to it today
    TRect Bounds{0, 0, 0, 0};
    std::unique_ptr<TDravinaBitmap> Mask;

private:
    void dropPictureRegion();

    TDravinaBitmap** picture_;
};
