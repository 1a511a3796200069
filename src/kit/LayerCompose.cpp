/*
 * Lays a picture over c through its mask with four raster operations, keeping a scratch picture at
 * least the area's size and of c's depth.
 */
#include "kit/LayerCompose.h"

bool CombineMasked(TDravinaBitmap& c, std::int32_t dx, std::int32_t dy, std::int32_t w, std::int32_t h,
                   TDravinaBitmap* picture, TDravinaBitmap* mask, std::int32_t sx, std::int32_t sy,
                   TDravinaBitmap& scratch)
{
    if (!picture)
        return false;
    if (!mask)
        return c.RasterOp(dx, dy, w, h, picture, sx, sy, SRCCOPY);
    if (!scratch.GetHandle() || scratch.Width < w || scratch.Height < h || scratch.BitsPerPixel != c.BitsPerPixel) {
        const ImageRecord* record = c.GetHandle();
        if (!record || !scratch.Create(w, h, c.BitsPerPixel, record->palette.data()))
            return false;
    }
    // Clears the covered pixels of c, builds P AND NOT M in scratch, then ORs that into c; each
    // step runs only if the one before it succeeded.
    return c.RasterOp(dx, dy, w, h, mask, sx, sy, SRCAND)
        && scratch.RasterOp(0, 0, w, h, mask, sx, sy, NOTSRCCOPY)
        && scratch.RasterOp(0, 0, w, h, picture, sx, sy, SRCAND)
        && c.RasterOp(dx, dy, w, h, &scratch, 0, 0, SRCPAINT);
}
