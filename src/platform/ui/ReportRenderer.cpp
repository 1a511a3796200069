#include "platform/ui/ReportRenderer.h"

#include "pictures/DravinaBitmap.h"
#include "pictures/ImageRecord.h"
#include "platform/ui/QtBridge.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace platform {

namespace {

QColor colourOf(std::int32_t value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// One line of text in a cell, aligned within [left, left + width).
void drawLine(QPainter& p, const QFontMetrics& m, const report::Element& e, const QString& line, int top)
{
    const int w = m.horizontalAdvance(line);
    int x = e.left;
    if (e.align == report::Align::Right)
        x = e.left + e.width - w;
    else if (e.align == report::Align::Centre)
        x = e.left + (e.width - w) / 2;
    p.drawText(x, top + m.ascent(), line);
}

// A cell's text is cut to the cell. Most texts lie inside their cell, and
// those are drawn without a clip: a printed page (a PDF file above all)
// then carries the text alone, not a clip path and a saved state with each
// of its hundreds of cells.
void drawText(QPainter& p, const report::Element& e)
{
    const QFont f = qt::toQFont(e.font);
    if (p.font() != f)
        p.setFont(f);
    const QColor ink = colourOf(e.colour); // a text cell's colour is its ink, black unless set
    if (p.pen().color() != ink || p.pen().style() != Qt::SolidLine)
        p.setPen(ink);
    const QFontMetrics m(f);
    // a cell shows the lines its height holds
    std::vector<QString> lines;
    for (const auto& line : report::PrintedLines(e))
        lines.push_back(qt::toQ(line));
    if (lines.empty())
        return;
    const int pitch = report::LinePitch(e);
    const int lastTop = static_cast<int>(lines.size() - 1) * pitch;
    bool inside = lastTop + m.height() <= e.height;
    for (const QString& line : lines)
        inside = inside && m.horizontalAdvance(line) <= e.width;
    if (!inside) {
        p.save();
        p.setClipRect(QRect(e.left, e.top, std::max(e.width, 1), std::max(e.height, 1)));
    }
    int top = e.top;
    for (const QString& line : lines) {
        drawLine(p, m, e, line, top);
        top += pitch;
    }
    if (!inside)
        p.restore();
}

void drawImage(QPainter& p, const report::Element& e)
{
    if (!e.picture || e.picture->width <= 0 || e.picture->height <= 0)
        return;
    const report::Picture& pic = *e.picture;
    const QImage img(pic.bgr.data(), pic.width, pic.height, pic.width * 3, QImage::Format_BGR888);
    p.drawImage(QRect(e.left, e.top, e.width, e.height), img);
}

// The device pixels [first, last) a span of page units covers at a scale
// below one, its ends rounded to the nearest pixel edge as neighbouring
// shapes' are: at least one, so nothing falls between the pixels.
std::pair<int, int> devicePixels(double from, double to)
{
    const int first = static_cast<int>(std::lround(from));
    return {first, std::max(first + 1, static_cast<int>(std::lround(to)))};
}

void drawShape(QPainter& p, const report::Element& e)
{
    const QTransform t = p.combinedTransform();
    if (t.type() <= QTransform::TxScale && (t.m11() < 1.0 || t.m22() < 1.0)) {
        // Drawn smaller than a page unit a pixel (the preview zoomed out), a
        // rule or frame one unit wide could fall between the pixels and
        // vanish: it is drawn in whole device pixels, each edge at least one.
        if (e.width <= 0 || e.height <= 0)
            return;
        const QRectF d = t.mapRect(QRectF(e.left, e.top, e.width, e.height));
        const auto [x0, x1] = devicePixels(d.left(), d.right());
        const auto [y0, y1] = devicePixels(d.top(), d.bottom());
        p.save();
        p.resetTransform();
        if (e.filled)
            p.fillRect(QRect(x0, y0, x1 - x0, y1 - y0), colourOf(e.colour));
        if (e.outlined) {
            p.fillRect(QRect(x0, y0, x1 - x0, 1), Qt::black);
            p.fillRect(QRect(x0, y1 - 1, x1 - x0, 1), Qt::black);
            p.fillRect(QRect(x0, y0, 1, y1 - y0), Qt::black);
            p.fillRect(QRect(x1 - 1, y0, 1, y1 - y0), Qt::black);
        }
        p.restore();
        return;
    }
    if (e.filled)
        p.fillRect(QRect(e.left, e.top, e.width, e.height), colourOf(e.colour));
    if (!e.outlined)
        return;
    p.save();
    {
        QPen pen(Qt::black);
        pen.setWidth(1);
        pen.setCosmetic(false);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(e.left + 0.5, e.top + 0.5, e.width - 1, e.height - 1));
    }
    p.restore();
}

} // namespace

void RenderReportPage(QPainter& painter, const report::Page& page, double scale)
{
    painter.save();
    painter.scale(scale, scale);
    painter.fillRect(QRect(0, 0, page.width, page.height), Qt::white);
    for (const auto& e : page.elements) {
        switch (e.kind) {
        case report::ElementKind::Label:
        case report::ElementKind::RichText:
        case report::ElementKind::Memo: drawText(painter, e); break;
        case report::ElementKind::Image: drawImage(painter, e); break;
        case report::ElementKind::Shape: drawShape(painter, e); break;
        }
    }
    painter.restore();
}

report::Picture RenderReportPicture(const report::Page& page, double dotsPerInch)
{
    const double scale = dotsPerInch / 96.0;
    const int w = static_cast<int>(std::lround(page.width * scale));
    const int h = static_cast<int>(std::lround(page.height * scale));
    report::Picture out = report::Picture::Blank(w, h);
    if (out.bgr.empty())
        return out;
    QImage img(out.bgr.data(), w, h, w * 3, QImage::Format_BGR888);
    {
        QPainter p(&img);
        RenderReportPage(p, page, scale);
    }
    return out;
}

bool RenderReportBitmap(const report::Page& page, double dotsPerInch, TDravinaBitmap& picture)
{
    const double scale = dotsPerInch / 96.0;
    const auto w = static_cast<std::int32_t>(std::lround(page.width * scale));
    const auto h = static_cast<std::int32_t>(std::lround(page.height * scale));
    if (!picture.Create(w, h, 24))
        return false;
    ImageRecord* record = picture.GetHandle();
    QImage img(record->row(0), w, h, static_cast<qsizetype>(record->bytesPerRow), QImage::Format_BGR888);
    QPainter p(&img);
    RenderReportPage(p, page, scale);
    return true;
}

} // namespace platform
