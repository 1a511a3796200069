#pragma once
// Draws a report page (the page model of the report sheets) with the
// toolkit's painter, at any resolution: the preview window, the printer and
// the tests all draw through it, so what is previewed is what prints.

#include "reports/ReportPage.h"

class QPainter;

namespace platform {

// Draws `page` with its top-left corner at the painter's origin, `scale`
// device pixels per page unit (96 per inch): white paper, then the cells in
// their order.
void RenderReportPage(QPainter& painter, const report::Page& page, double scale);
// The page as a 24-bit picture at `dotsPerInch` (96 gives one pixel per unit).
report::Picture RenderReportPicture(const report::Page& page, double dotsPerInch);

} // namespace platform
