/*
 * Carries out the pictures' drawing calls on a QPainter scaled by a factor, mapping pens, brushes,
 * fonts and raster operations to Qt's. Integer pixel coordinates become points at pixel centres,
 * so one-unit lines land on whole pixels and outlines leave the right and bottom edges out. The
 * constructor saves the painter's state and the destructor restores it, so the context must not
 * outlive the painter, and every state change made here is undone together.
 */
#include "platform/ui/PainterContext.h"

#include "pictures/ImageRecord.h"
#include "pictures/Region.h"
#include "platform/ui/QtBridge.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

QColor colourOf(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

QBrush brushOf(const BrushSpec& b)
{
    switch (b.style) {
    case BrushStyle::Solid: return QBrush(colourOf(b.color));
    case BrushStyle::Clear: return QBrush(Qt::NoBrush);
    case BrushStyle::Horizontal: return QBrush(colourOf(b.color), Qt::HorPattern);
    case BrushStyle::Vertical: return QBrush(colourOf(b.color), Qt::VerPattern);
    case BrushStyle::FDiagonal: return QBrush(colourOf(b.color), Qt::FDiagPattern);
    case BrushStyle::BDiagonal: return QBrush(colourOf(b.color), Qt::BDiagPattern);
    case BrushStyle::Cross: return QBrush(colourOf(b.color), Qt::CrossPattern);
    case BrushStyle::DiagCross: return QBrush(colourOf(b.color), Qt::DiagCrossPattern);
    case BrushStyle::Pattern: break;
    }
    // A pattern brush without its pattern falls back to a solid brush in its colour.
    if (!b.pattern)
        return QBrush(colourOf(b.color));
    // The 8x8 pattern becomes a tile image that the brush repeats.
    QImage tile(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tile.setPixelColor(x, y, colourOf(b.pattern->at(x, y)));
    return QBrush(tile);
}

Qt::PenStyle penStyleOf(PenStyle s)
{
    switch (s) {
    case PenStyle::Dash: return Qt::DashLine;
    case PenStyle::Dot: return Qt::DotLine;
    case PenStyle::DashDot: return Qt::DashDotLine;
    case PenStyle::DashDotDot: return Qt::DashDotDotLine;
    case PenStyle::Clear: return Qt::NoPen;
    // InsideFrame is drawn as a plain solid line.
    case PenStyle::Solid:
    case PenStyle::InsideFrame: break;
    }
    return Qt::SolidLine;
}

// Pixel (x, y) of a picture covers the unit square from (x, y); a one-unit
// line runs through the middle of its pixels.
QPointF centre(std::int32_t x, std::int32_t y) { return {x + 0.5, y + 0.5}; }

QRectF outline(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    // Shrinks by one and moves to pixel centres. For left 0 and right 10, the outline runs from
    // 0.5 to 9.5, so a one-unit pen covers pixels 0 to 9 and leaves pixel 10 out.
    return {left + 0.5, top + 0.5, double(right - left - 1), double(bottom - top - 1)};
}

QPolygonF centres(const std::vector<TPoint>& points)
{
    QPolygonF poly;
    poly.reserve(static_cast<qsizetype>(points.size()));
    for (const TPoint& p : points)
        poly << centre(p.x, p.y);
    return poly;
}

// The angle in degrees, counter-clockwise from three o'clock, of the ray from
// the box's centre through (x, y), as the painter counts on a y-down page.
double rayAngle(const QRectF& box, std::int32_t x, std::int32_t y)
{
    const QPointF c = box.center();
    // y is negated because the page runs downward. For the box from (0, 0) to (11, 11), with its
    // centre at (5.5, 5.5), the point (10, 5) lies at 0 degrees and the point (5, 0) at 90.
    return std::atan2(-(y + 0.5 - c.y()), x + 0.5 - c.x()) * 180.0 / std::numbers::pi;
}

} // namespace

PainterContext::PainterContext(QPainter& painter, double scale) : painter_(painter), scale_(scale)
{
    painter_.save();
    // All drawing below is in picture pixels; the scale maps them to the device.
    painter_.scale(scale, scale);
    // Pictures keep their pixels: no JPEG in a PDF file.
    painter_.setRenderHint(QPainter::LosslessImageRendering, true);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

PainterContext::~PainterContext() { painter_.restore(); }

void PainterContext::usePen(bool withBrush)
{
    if (pen_.style == PenStyle::Clear) {
        painter_.setPen(Qt::NoPen);
    } else {
        QPen pen(colourOf(pen_.color));
        pen.setStyle(penStyleOf(pen_.style));
        // A width of 0 or less draws one unit wide. Flat caps keep a line from running past its
        // end point.
        pen.setWidthF(std::max(1, pen_.width));
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter_.setPen(pen);
    }
    painter_.setBrush(withBrush ? brushOf(brush_) : QBrush(Qt::NoBrush));
}

void PainterContext::lineTo(std::int32_t x, std::int32_t y)
{
    usePen(false);
    // The current position moves to the end point, as the next lineTo starts from it.
    painter_.drawLine(centre(position_.x, position_.y), centre(x, y));
    position_ = {x, y};
}

void PainterContext::polyline(const std::vector<TPoint>& points)
{
    if (points.size() < 2)
        return;
    usePen(false);
    painter_.drawPolyline(centres(points));
}

void PainterContext::rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    if (right <= left || bottom <= top)
        return;
    // The fill covers the whole box, while the pen outline stays inside it. With a clear pen,
    // pixels left to right-1 are filled.
    if (brush_.style != BrushStyle::Clear)
        painter_.fillRect(QRectF(left, top, right - left, bottom - top), brushOf(brush_));
    if (pen_.style != PenStyle::Clear) {
        usePen(false);
        painter_.drawRect(outline(left, top, right, bottom));
    }
}

void PainterContext::ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    if (right <= left || bottom <= top)
        return;
    usePen(true);
    painter_.drawEllipse(outline(left, top, right, bottom));
}

void PainterContext::polygon(const std::vector<TPoint>& points)
{
    if (points.size() < 2)
        return;
    usePen(true);
    // Odd-even filling leaves the overlapping parts of a self-crossing polygon empty.
    painter_.drawPolygon(centres(points), Qt::OddEvenFill);
}

void PainterContext::arc(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                         std::int32_t xStart, std::int32_t yStart, std::int32_t xEnd, std::int32_t yEnd)
{
    if (right <= left || bottom <= top)
        return;
    const QRectF box = outline(left, top, right, bottom);
    const double start = rayAngle(box, xStart, yStart);
    double span = rayAngle(box, xEnd, yEnd) - start;
    // The arc always runs counter-clockwise from start to end, so a start of 90 and an end of 0
    // give a span of 270, and equal angles give a full circle. Qt counts the angles in sixteenths
    // of a degree.
    if (span <= 0)
        span += 360.0;
    usePen(false);
    painter_.drawArc(box, static_cast<int>(std::lround(start * 16)), static_cast<int>(std::lround(span * 16)));
}

void PainterContext::fillRect(const TRect& rect, const BrushSpec& brush)
{
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top || brush.style == BrushStyle::Clear)
        return;
    painter_.fillRect(QRectF(rect.Left, rect.Top, rect.Width(), rect.Height()), brushOf(brush));
}

void PainterContext::frameRegion(const Region& region, const BrushSpec& brush, std::int32_t width,
                                 std::int32_t height)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // Each one-pixel-high span of the frame becomes a rectangle. Winding fill keeps overlapping
    // spans filled instead of cancelling them out.
    region.frame(width, height).forEachSpan(
        [&path](std::int32_t y, std::int32_t l, std::int32_t r) { path.addRect(QRectF(l, y, r - l, 1)); });
    painter_.fillPath(path, brushOf(brush));
}

TColor PainterContext::setPixel(std::int32_t x, std::int32_t y, TColor color)
{
    painter_.fillRect(QRectF(x, y, 1, 1), colourOf(color));
    // Reports the colour as set, keeping only its low 24 bits.
    return color & 0xFFFFFF;
}

TColor PainterContext::getPixel(std::int32_t, std::int32_t) const { return 0xFFFFFFFF; }

void PainterContext::drawText(std::int32_t x, std::int32_t y, const std::string& utf8)
{
    const QFont font = qt::toQFont(font_);
    const QString text = qt::toQ(utf8);
    painter_.setFont(font);
    // An opaque background fills the text's advance by its line height (ascent plus descent),
    // starting at (x, y).
    if (bkMode_ == BackgroundMode::Opaque) {
        const TPoint cell = textExtent(utf8);
        painter_.fillRect(QRectF(x, y, cell.x, cell.y), colourOf(bkColor_));
    }
    painter_.setPen(colourOf(textColor_));
    // (x, y) is the text's top-left corner, so the baseline lies one ascent below it.
    painter_.drawText(QPointF(x, y + QFontMetricsF(font).ascent()), text);
}

TPoint PainterContext::textExtent(const std::string& utf8) const
{
    const QFontMetrics m(qt::toQFont(font_));
    return {m.horizontalAdvance(qt::toQ(utf8)), m.ascent() + m.descent()};
}

void PainterContext::textOut(std::int32_t x, std::int32_t y, const std::string& utf8)
{
    if (!utf8.empty())
        drawText(x, y, utf8);
}

void PainterContext::textRect(const TRect& clip, std::int32_t x, std::int32_t y, const std::string& utf8, bool fill)
{
    if (clip.Right <= clip.Left || clip.Bottom <= clip.Top)
        return;
    const QRectF box(clip.Left, clip.Top, clip.Width(), clip.Height());
    if (fill)
        painter_.fillRect(box, colourOf(bkColor_));
    if (utf8.empty())
        return;
    painter_.save();
    // The box is intersected with any clip already set, and the restore undoes it, so text outside
    // the box is cut.
    painter_.setClipRect(box, Qt::IntersectClip);
    drawText(x, y, utf8);
    painter_.restore();
}

bool PainterContext::stretchBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                DrawContext* source, std::int32_t sourceX, std::int32_t sourceY,
                                std::int32_t sourceWidth, std::int32_t sourceHeight, std::uint32_t rop)
{
    // An empty target counts as done.
    if (width <= 0 || height <= 0)
        return true;
    const QRectF target(x, y, width, height);
    switch (rop) {
    case WHITENESS: painter_.fillRect(target, Qt::white); return true;
    case BLACKNESS: painter_.fillRect(target, Qt::black); return true;
    case PATCOPY: painter_.fillRect(target, brushOf(brush_)); return true;
    case SRCCOPY: break;
    default: return false; // a printed page cannot be mixed with
    }
    // Only a source with an allocated picture behind it can be copied; any other source, or an
    // empty source rectangle, reports failure.
    const ImageRecord* picture = source ? source->surface() : nullptr;
    if (!picture || !picture->allocated || sourceWidth <= 0 || sourceHeight <= 0)
        return false;
    // The source rectangle is stretched to the target. Smooth transforms were turned off in the
    // constructor, so pixels are repeated rather than blended.
    painter_.drawImage(target, qt::wrapRecord(*picture), QRectF(sourceX, sourceY, sourceWidth, sourceHeight));
    return true;
}

} // namespace platform
