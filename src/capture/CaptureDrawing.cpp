/*
 * Draws measurement overlays onto a capture picture: the measured objects, the stitch grid's
 * points and a traced path. Each pass goes through withInk, which holds the picture's drawing
 * context for that pass and sets one colour for pen and brush, plus the text size. RestorePicture
 * copies the clean picture's pixels over the shown one, which wipes earlier overlays before they
 * are redrawn. ReadoutOrigin keeps text labels inside the picture.
 */
#include "capture/CaptureDrawing.h"

#include "pictures/Canvas.h"
#include "pictures/DrawContext.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/HeldContext.h"

#include <algorithm>
#include <cstring>

namespace {

void setInk(TCanvas& canvas, const CaptureInk& ink)
{
    canvas.Pen.Color = ink.colour;
    canvas.Pen.Width = 1;
    // Pen and brush share the colour so that dots come out filled.
    canvas.Brush.Color = ink.colour;
    canvas.Brush.Style = BrushStyle::Solid;
    canvas.Font.size = ink.fontSize;
}

void dot(TCanvas& canvas, std::int32_t x, std::int32_t y, std::int32_t half)
{
    // The bounding box is 2 x half across: a marker size of 5 gives a box from x - 5 to x + 5.
    canvas.Ellipse(x - half, y - half, x + half, y + half);
}

// Runs `draw` with a canvas on the picture and the ink set, when the picture
// has pixels and its context is free.
template <class Draw> void withInk(TDravinaBitmap& picture, const CaptureInk& ink, Draw draw)
{
    HeldContext dc(picture);
    // With no context, as for a picture without pixels or one whose context is in use, nothing is
    // drawn.
    if (!dc.get())
        return;
    TCanvas canvas(dc.get());
    setInk(canvas, ink);
    draw(canvas);
}

void line(TCanvas& canvas, const MeasurePoint& from, const MeasurePoint& to)
{
    canvas.MoveTo(from.x, from.y);
    canvas.LineTo(to.x, to.y);
}

} // namespace

void RestorePicture(TDravinaBitmap& shown, TDravinaBitmap& clean)
{
    ImageRecord* to = shown.GetHandle();
    const ImageRecord* from = clean.GetHandle();
    // Only two allocated 24-bit pictures are copied; in any other case the shown picture stays as
    // it is.
    if (!to || !from || !to->allocated || !from->allocated || to->bitsPerPixel != 24 || from->bitsPerPixel != 24)
        return;
    // Only the overlap is copied: shown 640 by 480 and clean 320 by 240 give 240 rows of 960
    // bytes.
    const std::int32_t rows = std::min(to->height, from->height);
    const std::size_t bytes = static_cast<std::size_t>(std::min(to->width, from->width)) * 3;
    for (std::int32_t y = 0; y < rows; ++y)
        std::memcpy(to->row(y), from->row(y), bytes);
}

TPoint ReadoutOrigin(TPoint at, Extent text, Extent picture)
{
    // Example: text 50 by 12 at (600, 10) in a 640 by 480 picture starts at (590, 10); text wider
    // than the picture starts at 0.
    return {std::max(0, std::min(at.x, picture.width - text.width)),
            std::max(0, std::min(at.y, picture.height - text.height))};
}

void DrawMeasureObject(TCanvas& canvas, const GraphicObjectHeader& object, const CaptureInk& ink)
{
    setInk(canvas, ink);
    // Objects other than points write their text in black, while the pen and brush keep the ink
    // colour.
    if (object.type != static_cast<std::uint8_t>(MeasureKind::Point))
        canvas.Font.color = clBlack;
    const std::string text = object.Text();
    auto label = [&](const MeasurePoint& at) {
        if (text.empty())
            return;
        // Without a surface, the label goes at the point itself, unclamped.
        const ImageRecord* picture = canvas.Handle ? canvas.Handle->surface() : nullptr;
        const TPoint origin = picture ? ReadoutOrigin({at.x, at.y}, {canvas.TextWidth(text), canvas.TextHeight(text)},
                                                      {picture->width, picture->height})
                                      : TPoint{at.x, at.y};
        canvas.TextOut(origin.x, origin.y, text);
    };
    if (const auto* p = std::get_if<MeasurePoint>(&object.object)) {
        dot(canvas, p->x, p->y, ink.markerSize);
        label(*p);
    } else if (const auto* l = std::get_if<MeasureLine>(&object.object)) {
        line(canvas, l->start, l->end);
        label(l->end);
    } else if (const auto* t = std::get_if<MeasureTriangle>(&object.object)) {
        // Ends back at the apex to close the outline.
        canvas.Polyline({{t->apex.x, t->apex.y}, {t->baseStart.x, t->baseStart.y}, {t->baseEnd.x, t->baseEnd.y},
                         {t->apex.x, t->apex.y}});
        // The line from apex to foot is drawn only for a triangle that has a height.
        if (t->height != 0.0)
            line(canvas, t->apex, t->foot);
        label(t->apex);
    } else if (const auto* c = std::get_if<MeasureCircle>(&object.object)) {
        line(canvas, c->first, c->second);
        // A circle with no radius yet shows only the line between its two points, with no label.
        if (c->radius != 0) {
            // The outline uses a clear brush, then a filled dot of half-size 3 marks the centre;
            // the solid brush is restored for later objects.
            canvas.Brush.Style = BrushStyle::Clear;
            dot(canvas, c->centre.x, c->centre.y, c->radius);
            canvas.Brush.Style = BrushStyle::Solid;
            dot(canvas, c->centre.x, c->centre.y, 3);
            label(c->centre);
        }
    } else if (const auto* g = std::get_if<GO_POLYGON>(&object.object)) {
        const auto& v = g->Vertices();
        if (v.size() >= 2) {
            std::vector<TPoint> points;
            points.reserve(v.size());
            // Vertices are drawn last to first. Fewer than two draw no line, yet the label at
            // Previous is still shown.
            for (auto it = v.rbegin(); it != v.rend(); ++it)
                points.push_back({it->x, it->y});
            canvas.Polyline(points);
        }
        if (const MeasurePoint* previous = g->Previous())
            label(*previous);
    }
}

void DrawMeasureObjects(TDravinaBitmap& picture, const std::vector<GraphicObjectHeader>& objects,
                        const CaptureInk& ink)
{
    withInk(picture, ink, [&](TCanvas& canvas) {
        for (const GraphicObjectHeader& object : objects)
            DrawMeasureObject(canvas, object, ink);
    });
}

void DrawStitchGrid(TDravinaBitmap& picture, const StitchGrid& grid, const CaptureInk& ink)
{
    if (!grid.Exists())
        return;
    withInk(picture, ink, [&](TCanvas& canvas) {
        // One marker at each wale and course crossing; a grid that does not exist has already
        // returned.
        for (std::int32_t i = 0; i < grid.Wales(); ++i)
            for (std::int32_t j = 0; j < grid.Courses(); ++j) {
                const GridPoint p = grid.At(i, j);
                dot(canvas, p.x, p.y, ink.markerSize);
            }
    });
}

void DrawTracedPath(TDravinaBitmap& picture, const StitchGrid& grid, const std::vector<ChainLink>& links,
                    const CaptureInk& ink)
{
    // Segments are worked out before the context is taken, so an empty path never takes a context.
    const std::vector<PathSegment> segments = PathSegments(grid, links);
    if (segments.empty())
        return;
    withInk(picture, ink, [&](TCanvas& canvas) {
        for (const PathSegment& s : segments) {
            // Width 10 for the path, set back to 1 after each segment so the canvas ends at the
            // ink's width.
            canvas.Pen.Width = 10;
            canvas.MoveTo(s.from.x, s.from.y);
            canvas.LineTo(s.to.x, s.to.y);
            canvas.Pen.Width = 1;
        }
    });
}
