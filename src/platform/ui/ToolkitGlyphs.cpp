/*
 * Measures and renders UTF-8 text with the toolkit's fonts, anti-aliasing turned off. render
 * paints white text on a black grayscale image, then thresholds it into a mask of 0s and 1s.
 */
#include "platform/ui/ToolkitGlyphs.h"

#include "platform/ui/QtBridge.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace platform {

namespace {

QFont qtFont(const GlyphFont& g)
{
    QFont f = qt::toQFont(g);
    // No anti-aliasing in the font or the painter keeps pixels near black or white before
    // thresholding.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

} // namespace

void ToolkitTextGlyphs::measure(const GlyphFont& font, const std::string& utf8, std::int32_t& width,
                                std::int32_t& height)
{
    const QFontMetrics m(qtFont(font));
    width = m.horizontalAdvance(qt::toQ(utf8));
    height = m.ascent() + m.descent();
}

GlyphMask ToolkitTextGlyphs::render(const GlyphFont& font, const std::string& utf8)
{
    const QFont f = qtFont(font);
    const QFontMetrics m(f);
    GlyphMask mask;
    mask.width = m.horizontalAdvance(qt::toQ(utf8));
    mask.height = m.ascent() + m.descent();
    mask.ascent = m.ascent();
    // The mask is sized before the early return, so empty text gives an empty coverage buffer.
    mask.coverage.assign(static_cast<std::size_t>(std::max(0, mask.width)) * static_cast<std::size_t>(std::max(0, mask.height)), 0);
    if (mask.width <= 0 || mask.height <= 0)
        return mask;
    QImage img(mask.width, mask.height, QImage::Format_Grayscale8);
    img.fill(0);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setFont(f);
        p.setPen(QColor(255, 255, 255));
        // The baseline sits at the ascent, so the glyphs fill the mask from its top row.
        p.drawText(0, m.ascent(), qt::toQ(utf8));
    }
    for (int y = 0; y < mask.height; ++y) {
        const uchar* row = img.constScanLine(y);
        for (int x = 0; x < mask.width; ++x)
            mask.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width) + static_cast<std::size_t>(x)] =
                row[x] >= 128 ? 1 : 0;
    }
    return mask;
}

} // namespace platform
