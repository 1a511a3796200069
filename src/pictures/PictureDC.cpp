/*
 * Draws GDI-style shapes, text and blits onto the pixels of one ImageRecord. Each shape is first
 * gathered as a Coverage of row spans, such as a box interior, a pen band or the discs of a wide
 * stroke. It is then painted by paintWithPen or paintWithBrush, which turn a colour into the
 * record's stored value and mix each pixel through a raster operation. Rectangles and ellipses cut
 * the pen's coverage out of the inside, so the pen and the brush each paint their own pixels.
 * Every call reads the DC's current pen, brush, mixing mode, background mode and colour, text
 * colour, font and position.
 */
#include "pictures/PictureDC.h"

#include "pictures/BlitEngine.h"
#include "pictures/Imaging.h"
#include "pictures/PixelSpans.h"

#include <algorithm>

// Gives the alternating on and off run lengths, in pixels, for a thin styled pen, starting with an
// on run: Dash draws 18 pixels and then skips 6. Solid and every other style give an empty list,
// which strokeSegment takes as an unbroken line.
std::vector<int> PictureDC::dashPattern(PenStyle style)
{
    switch (style) {
    case PenStyle::Dash: return {18, 6};
    case PenStyle::Dot: return {3, 3};
    case PenStyle::DashDot: return {9, 6, 3, 6};
    case PenStyle::DashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

// Pen strokes are always mixed through the DC's own rop2_.
void PictureDC::paintWithPen(const Coverage& coverage)
{
    const std::uint32_t value = imaging::valueForColor(record_, pen_.color);
    coverage.forEachSpan([&](std::int32_t y, std::int32_t l, std::int32_t r) { mixSpan(record_, y, l, r, value, rop2_); });
}

// The mixing mode is an argument: shapes pass rop2_, while fillRect and frameRegion pass
// R2_COPYPEN. A Clear brush, or a Pattern brush with no pattern, paints nothing.
void PictureDC::paintWithBrush(const Coverage& coverage, const BrushSpec& brush, int rop2)
{
    if (brush.style == BrushStyle::Clear)
        return;
    if (brush.style == BrushStyle::Pattern) {
        if (!brush.pattern)
            return;
        // The pattern's colours as stored values, laid from the origin.
        std::array<std::uint32_t, 64> values{};
        // The 64 colours are converted once, not per pixel. A cell is picked by the low three bits
        // of the picture coordinates, so the pattern is anchored at the picture's origin: pixel
        // (10, 3) takes row 3, column 2, entry 26.
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = imaging::valueForColor(record_, brush.pattern->colors[i]);
        coverage.forEachSpan([&](std::int32_t y, std::int32_t l, std::int32_t r) {
            for (std::int32_t x = l; x < r; ++x)
                mixPixel(record_, x, y, values[static_cast<std::size_t>((y & 7) * 8 + (x & 7))], rop2);
        });
        return;
    }
    const std::uint32_t ink = imaging::valueForColor(record_, brush.color);
    if (brush.style == BrushStyle::Solid) {
        coverage.forEachSpan([&](std::int32_t y, std::int32_t l, std::int32_t r) { mixSpan(record_, y, l, r, ink, rop2); });
        return;
    }
    // Hatched: the lines in the brush colour, between them the background
    // colour when the background mode is opaque.
    const bool opaque = bkMode_ == BackgroundMode::Opaque;
    const std::uint32_t back = imaging::valueForColor(record_, bkColor_);
    coverage.forEachSpan([&](std::int32_t y, std::int32_t l, std::int32_t r) {
        for (std::int32_t x = l; x < r; ++x) {
            // Whether a pixel lies on a hatch line depends on the style and the absolute
            // coordinates. In transparent mode the gaps are left untouched.
            if (blit::brushCovers(brush.style, x, y))
                mixPixel(record_, x, y, ink, rop2);
            else if (opaque)
                mixPixel(record_, x, y, back, rop2);
        }
    });
}

// Pens wider than one pixel go to strokeWide and lose their style.
void PictureDC::strokeSegment(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    if (!penVisible())
        return;
    if (penWidth() > 1) {
        strokeWide({{x0, y0}, {x1, y1}}, false);
        return;
    }
    const std::vector<int> dashes = dashPattern(pen_.style);
    const std::uint32_t ink = imaging::valueForColor(record_, pen_.color);
    if (dashes.empty()) {
        // Only the part of the line inside the picture is walked.
        ForLinePixelsIn(x0, y0, x1, y1, false, record_.bounds(),
                        [&](std::int32_t x, std::int32_t y) { mixPixel(record_, x, y, ink, rop2_); });
        return;
    }
    // The pattern restarts at its first on run for each call, so each segment of an outline starts
    // its own dashes. With Dot, pixels 0 to 2 are inked, and pixels 3 to 5 take the background
    // colour only in opaque mode.
    const std::vector<TPoint> pixels = LinePixels(x0, y0, x1, y1, false);
    const std::uint32_t back = imaging::valueForColor(record_, bkColor_);
    std::size_t dash = 0;
    int left = dashes.empty() ? 0 : dashes[0];
    for (const TPoint& p : pixels) {
        const bool on = dashes.empty() || dash % 2 == 0;
        if (on)
            mixPixel(record_, p.x, p.y, ink, rop2_);
        else if (bkMode_ == BackgroundMode::Opaque)
            mixPixel(record_, p.x, p.y, back, rop2_);
        // When a run is used up, the next length is taken, wrapping to the first: DashDot's runs
        // 9, 6, 3, 6 repeat every 24 pixels.
        if (!dashes.empty() && --left == 0) {
            dash = (dash + 1) % dashes.size();
            left = dashes[dash];
        }
    }
}

void PictureDC::strokeWide(const std::vector<TPoint>& points, bool closed)
{
    // Wide pens are solid with round ends and joins, whatever their style.
    Coverage coverage;
    const std::size_t n = points.size();
    // A closed outline has one segment per point, the last running back to the first. The n > 0
    // test keeps an empty list from looping over the wrapped-around count of n - 1.
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments && n > 0; ++i) {
        const TPoint& a = points[i];
        const TPoint& b = points[(i + 1) % n];
        // A disc of the pen's width at every line pixel gives the round ends and joins. All discs
        // go into one coverage, which is painted in a single pass.
        for (const TPoint& p : LinePixels(a.x, a.y, b.x, b.y, true))
            AddDisc(coverage, p.x, p.y, penWidth());
    }
    paintWithPen(coverage);
}

void PictureDC::strokeOutline(const std::vector<TPoint>& points, bool closed)
{
    if (!penVisible() || points.empty())
        return;
    if (penWidth() > 1) {
        strokeWide(points, closed);
        return;
    }
    // Thin pens stroke each segment through strokeSegment in turn, so dash patterns restart at
    // every vertex.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        strokeSegment(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
    if (closed && points.size() > 1)
        strokeSegment(points.back().x, points.back().y, points.front().x, points.front().y);
}

void PictureDC::lineTo(std::int32_t x, std::int32_t y)
{
    strokeSegment(position_.x, position_.y, x, y);
    // The position moves even when the pen is invisible and nothing is drawn.
    position_ = {x, y};
}

void PictureDC::polyline(const std::vector<TPoint>& points)
{
    if (points.size() < 2)
        return;
    strokeOutline(points, false);
}

// The right and bottom edges are exclusive. For (0, 0, 10, 10) with a pen, the brush fills rows
// and columns 1 to 8 and the pen paints the ring around them. Without a pen, the brush fills rows
// and columns 0 to 8.
void PictureDC::rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    Coverage inside;
    if (!penVisible()) {
        // Without a pen the filled area is one pixel smaller on the right and
        // at the bottom, as GDI does it.
        for (std::int32_t y = top; y < bottom - 1; ++y)
            inside.addSpan(y, left, right - 1);
        paintWithBrush(inside, brush_, rop2_);
        return;
    }
    for (std::int32_t y = top + 1; y < bottom - 1; ++y)
        inside.addSpan(y, left + 1, right - 1);
    // A box of no width or height gets only the brush over its inside spans, with no frame.
    if (right - left < 1 || bottom - top < 1) {
        paintWithBrush(inside, brush_, rop2_);
        return;
    }
    // The corners are the last pixels inside the box, so the edges run along column right - 1 and
    // row bottom - 1.
    const std::vector<TPoint> corners = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
    const std::int32_t w = penWidth();
    if (w == 1 && pen_.style != PenStyle::Solid && pen_.style != PenStyle::InsideFrame) {
        // Styled frames follow the dash pattern around the edges.
        paintWithBrush(inside, brush_, rop2_);
        strokeOutline(corners, true);
        return;
    }
    Coverage frame;
    // With w = 3 on a 10-pixel box, rows 0 to 2 and 7 to 9 are whole, and the rows between get
    // columns 0 to 2 and 7 to 9. The min and max keep a band wider than the box inside it.
    if (w == 1 || pen_.style == PenStyle::InsideFrame) {
        // A band of the pen's width inside the box.
        for (std::int32_t y = top; y < bottom; ++y) {
            if (y < top + w || y >= bottom - w) {
                frame.addSpan(y, left, right);
            } else {
                frame.addSpan(y, left, std::min(left + w, right));
                frame.addSpan(y, std::max(right - w, left), right);
            }
        }
    } else {
        // A wide pen is centred on the edges, with round corners.
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const TPoint& a = corners[i];
            const TPoint& b = corners[(i + 1) % corners.size()];
            // These discs are centred on the edge pixels, so the frame reaches outside the box,
            // unlike the InsideFrame band.
            for (const TPoint& p : LinePixels(a.x, a.y, b.x, b.y, true))
                AddDisc(frame, p.x, p.y, w);
        }
    }
    // Every pixel is painted once, by the pen or by the brush.
    inside.subtract(frame);
    paintWithBrush(inside, brush_, rop2_);
    paintWithPen(frame);
}

void PictureDC::ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    Coverage inside;
    AddEllipse(inside, left, top, right, bottom);
    if (!penVisible()) {
        paintWithBrush(inside, brush_, rop2_);
        return;
    }
    Coverage ring;
    AddEllipseOutline(ring, left, top, right, bottom, penWidth());
    // Without the cut, the brush and pen would both mix the ring's pixels.
    inside.subtract(ring);
    paintWithBrush(inside, brush_, rop2_);
    paintWithPen(ring);
}

void PictureDC::arc(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                    std::int32_t xStart, std::int32_t yStart, std::int32_t xEnd, std::int32_t yEnd)
{
    // The arc lies inside its box: a box off the picture draws nothing.
    if (!penVisible() || std::max(left, right) <= 0 || std::max(top, bottom) <= 0
        || std::min(left, right) >= record_.width || std::min(top, bottom) >= record_.height)
        return;
    Coverage ring;
    // Only the pen paints an arc. The start and end points go to AddArc as given.
    AddArc(ring, left, top, right, bottom, xStart, yStart, xEnd, yEnd, penWidth());
    paintWithPen(ring);
}

void PictureDC::polygon(const std::vector<TPoint>& points)
{
    if (points.size() < 2)
        return;
    Coverage inside;
    AddPolygon(inside, points);
    paintWithBrush(inside, brush_, rop2_);
    // Unlike rectangle and ellipse, the outline is stroked over the fill, so any pixels the two
    // share are mixed by both.
    strokeOutline(points, true);
}

void PictureDC::fillRect(const TRect& rect, const BrushSpec& brush)
{
    Coverage area;
    // Rows are clamped to the picture's height, while columns go to addSpan as given. The DC's own
    // brush and mixing mode are not used.
    for (std::int32_t y = std::max(rect.Top, 0); y < std::min(rect.Bottom, record_.height); ++y)
        area.addSpan(y, rect.Left, rect.Right);
    paintWithBrush(area, brush, R2_COPYPEN);
}

void PictureDC::frameRegion(const Region& region, const BrushSpec& brush, std::int32_t width, std::int32_t height)
{
    Coverage border;
    // The band along the region's edges is copied span by span into a Coverage for paintWithBrush.
    region.frame(width, height).forEachSpan(
        [&](std::int32_t y, std::int32_t l, std::int32_t r) { border.addSpan(y, l, r); });
    paintWithBrush(border, brush, R2_COPYPEN);
}

TColor PictureDC::setPixel(std::int32_t x, std::int32_t y, TColor color)
{
    if (!record_.allocated || !record_.contains(x, y))
        return 0xFFFFFFFF;
    // The colour returned is read back after valueForColor's conversion, so it is the colour the
    // record actually holds.
    imaging::setPixelValue(record_, x, y, imaging::valueForColor(record_, color));
    return imaging::pixelColor(record_, x, y);
}

TColor PictureDC::getPixel(std::int32_t x, std::int32_t y) const
{
    if (!record_.allocated || !record_.contains(x, y))
        return 0xFFFFFFFF;  // CLR_INVALID
    return imaging::pixelColor(record_, x, y);
}

void PictureDC::textOut(std::int32_t x, std::int32_t y, const std::string& utf8)
{
    drawText(x, y, utf8, nullptr);
}

void PictureDC::textRect(const TRect& clip, std::int32_t x, std::int32_t y, const std::string& utf8, bool fill)
{
    if (!record_.allocated || clip.Right <= clip.Left || clip.Bottom <= clip.Top)
        return;
    // The fill covers every row of the clip in the background colour, whatever the background
    // mode.
    if (fill) {
        const std::uint32_t back = imaging::valueForColor(record_, bkColor_);
        for (std::int32_t row = clip.Top; row < clip.Bottom; ++row)
            fillSpan(record_, row, clip.Left, clip.Right, back);
    }
    drawText(x, y, utf8, &clip);
}

void PictureDC::drawText(std::int32_t x, std::int32_t y, const std::string& utf8, const TRect* clip)
{
    ITextGlyphs* glyphs = TextGlyphs();
    if (!glyphs || utf8.empty() || !record_.allocated)
        return;
    const GlyphMask mask = glyphs->render(font_, utf8);
    // The mask must hold width times height coverage bytes, row by row; a shorter mask draws
    // nothing.
    if (mask.width <= 0 || mask.height <= 0 || mask.coverage.size() < std::size_t(mask.width) * std::size_t(mask.height))
        return;
    // The cell's columns and rows that the clip lets through.
    std::int32_t col0 = 0, col1 = mask.width, row0 = 0, row1 = mask.height;
    if (clip) {
        // The clip is moved into cell coordinates. With x = 100, a clip from 104 to 110 and a
        // 20-pixel mask, cell columns 4 to 9 are drawn at 104 to 109.
        col0 = std::max<std::int32_t>(col0, clip->Left - x);
        col1 = std::min<std::int32_t>(col1, clip->Right - x);
        row0 = std::max<std::int32_t>(row0, clip->Top - y);
        row1 = std::min<std::int32_t>(row1, clip->Bottom - y);
        if (col0 >= col1 || row0 >= row1)
            return;
    }
    // Text ignores the mixing mode: the cell is copied, not mixed.
    if (bkMode_ == BackgroundMode::Opaque) {
        const std::uint32_t back = imaging::valueForColor(record_, bkColor_);
        for (std::int32_t row = row0; row < row1; ++row)
            fillSpan(record_, y + row, x + col0, x + col1, back);
    }
    const std::uint32_t ink = imaging::valueForColor(record_, textColor_);
    for (std::int32_t row = row0; row < row1; ++row) {
        const std::uint8_t* m = mask.coverage.data() + std::size_t(row) * std::size_t(mask.width);
        // Any nonzero coverage byte sets the full text colour; partial coverage is not blended.
        for (std::int32_t col = col0; col < col1; ++col)
            if (m[col])
                fillSpan(record_, y + row, x + col, x + col + 1, ink);
    }
}

bool PictureDC::stretchBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           DrawContext* source, std::int32_t sourceX, std::int32_t sourceY,
                           std::int32_t sourceWidth, std::int32_t sourceHeight, std::uint32_t rop)
{
    // A missing source blits with no picture and with white as the source background. The DC's
    // colours and brush_ go to blit::stretchBlt, which scales the pixels and applies rop.
    const ImageRecord* picture = source ? source->surface() : nullptr;
    blit::Colors colors{textColor_, bkColor_, source ? source->bkColor() : clWhite};
    return blit::stretchBlt(record_, x, y, width, height, picture, sourceX, sourceY, sourceWidth, sourceHeight,
                            rop, colors, brush_);
}
