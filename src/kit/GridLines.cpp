/*
 * Draws one family of grid lines. The first line sits where the next multiple of the gap after
 * origin falls in control pixels, and the rest follow at the zoomed step until extent. The
 * context's pen and mixing mode are restored at the end.
 */
#include "kit/GridLines.h"

#include "common/Helpers.h"

#include <cmath>

double GridStep(double gap, std::int32_t zoomIn, std::int32_t zoomOut)
{
    return gap * zoomIn / zoomOut;
}

void DrawGridLines(DrawContext& dc, TColor color, double gap, double origin, std::int32_t zoomIn,
                   std::int32_t zoomOut, std::int32_t extent, std::int32_t length, GridAxis axis)
{
    const double step = GridStep(gap, zoomIn, zoomOut);
    // A gap of 0 (or one that is not a number) would never get past the first line.
    if (!(step > 0.0))
        return;
    // r is taken on the unzoomed gap. For example, gap 8, origin 20 and zoom 2/1 give r = 4, so
    // the first line is at (8 - 4) x 2 = 8 pixels, which is picture column 24.
    const double r = origin - std::floor(origin / gap) * gap;
    const double first = r > 0.0 ? (gap - r) * zoomIn / zoomOut : 0.0;

    const PenSpec oldPen = dc.pen();
    const int oldRop2 = dc.rop2();
    dc.setRop2(R2_COPYPEN);
    dc.selectPen({PenStyle::Solid, 1, color});
    for (double v = first; v < extent; v += step) {
        // RowsFromBottom mirrors v, so v = 0 lands on row extent - 1.
        const std::int32_t p = TruncToInt(axis == GridAxis::RowsFromBottom ? extent - 1 - v : v);
        switch (axis) {
        case GridAxis::Columns:
            dc.moveTo(p, 0);
            dc.lineTo(p, length);
            break;
        case GridAxis::Rows:
        case GridAxis::RowsFromBottom:
            dc.moveTo(0, p);
            dc.lineTo(length, p);
            break;
        }
    }
    dc.selectPen(oldPen);
    dc.setRop2(oldRop2);
}
