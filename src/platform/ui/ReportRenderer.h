#pragma once
// Draws a report page (the page model of the report sheets) with the
// toolkit's painter, at any resolution: the preview window, the printer and
// the tests all draw through it, so what is previewed is what prints.

#include "reports/ReportPage.h"

class QPainter;
class TDravinaBitmap;

namespace platform {

// Draws `page` with its top-left corner at the painter's origin, `scale`
// device pixels per page unit (96 per inch): white paper, then the cells in
// their order.
void RenderReportPage(QPainter& painter, const report::Page& page, double scale);
// The page as a 24-bit picture at `dotsPerInch` (96 gives one pixel per unit).
report::Picture RenderReportPicture(const report::Page& page, double dotsPerInch);
// The same into a 24-bit picture of the program's raster type (for the
// printer); false when the picture cannot be allocated.
bool RenderReportBitmap(const report::Page& page, double dotsPerInch, TDravinaBitmap& picture);

} // namespace platform
