/*
 * Draws a two-axis ruler: a horizontal and a vertical strip meeting at the corner chosen by the
 * coordinate system, each with ticks and labels, plus marker lines for a point. Paint clears the
 * control; paintStrip then draws each strip from StripOf's frame and the ticks that MakeRulerScale
 * and Ruler2DTicks give for the unit, dpi and zoom, placing labels with LabelAt. drawMarker turns
 * a point into strip offsets with RulerMarkerOffset and draws one short line across each strip.
 * The setters pass through change, and SetThick refuses negative widths.
 */
#include "kit/VRuler2D.h"

#include "kit/RulerScale.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

// A strip's rectangle and its closed outline (the outline's last segment ends
// on its first point, so with the end pixel of each line left out every
// corner is still drawn once).
struct StripFrame {
    TRect rect;
    std::array<TPoint, 5> outline;
};

StripFrame StripOf(TCoordinateSystem system, bool horizontal, std::int32_t w, std::int32_t h, std::int32_t t)
{
    switch (system) {
    case csBottomLeft:
        if (horizontal)
            return {{t, h - t, w, h}, {{{t, h - t}, {w - 1, h - t}, {w - 1, h - 1}, {t, h - 1}, {t, h - t}}}};
        return {{0, 0, t, h - t}, {{{0, 0}, {0, h - t}, {t - 1, h - t}, {t - 1, 0}, {0, 0}}}};
    case csBottomRight:
        if (horizontal)
            return {{0, h - t, w - t, h}, {{{0, h - t}, {w - t, h - t}, {w - t, h - 1}, {0, h - 1}, {0, h - t}}}};
        return {{w - t, 0, w, h - t}, {{{w - t, 0}, {w - 1, 0}, {w - 1, h - t}, {w - t, h - t}, {w - t, 0}}}};
    case csTopLeft:
    // Any value other than the two bottom corners is laid out as top-left.
    default:
        // With w and h 200 and t 20, the top-left horizontal strip is {20, 0, 200, 20}, and its
        // outline runs (20,0), (199,0), (199,19), (20,19) and back to (20,0); the t×t corner
        // square belongs to neither strip.
        if (horizontal)
            return {{t, 0, w, t}, {{{t, 0}, {w - 1, 0}, {w - 1, t - 1}, {t, t - 1}, {t, 0}}}};
        return {{0, t, t, h}, {{{0, t}, {0, h - 1}, {t - 1, h - 1}, {t - 1, t}, {0, t}}}};
    }
}

// Where a label goes, from the pen position the tick left and the label's
// size. Labels of the bottom-right corner are centred on their tick and drawn
// without a background, so the tick shows through.
TPoint LabelAt(TCoordinateSystem system, bool horizontal, TPoint pen, TPoint size, std::int32_t w,
               std::int32_t h, std::int32_t t)
{
    const std::int32_t tw = size.x, th = size.y;
    switch (system) {
    case csBottomLeft:
        // Positions are measured from the tick's end. Bottom-left labels sit 3 pixels right of the
        // tick along the bottom edge, or just above the tick on the vertical strip; top-left
        // labels sit right of the tick or just below it.
        return horizontal ? TPoint{pen.x + 3, h - th - 1} : TPoint{1, pen.y - th - 2};
    case csBottomRight:
        return horizontal ? TPoint{pen.x - tw / 2, h - th - 1} : TPoint{w - t + 1, pen.y - th / 2};
    case csTopLeft:
    default:
        return horizontal ? TPoint{pen.x + 3, 1} : TPoint{1, pen.y + 2};
    }
}

std::int32_t Pixel(std::int64_t v)
{
    // Clamps to the 32-bit range, so a far-off marker position gives a line at the limit instead
    // of a wrapped coordinate.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

TVRuler2D::TVRuler2D()
{
    Width = 200;
    Height = 200;
}

void TVRuler2D::SetCoordinateSystem(TCoordinateSystem value) { change(coordinateSystem_, value); }

void TVRuler2D::SetStartX(int value) { change(startX_, value); }

void TVRuler2D::SetStartY(int value) { change(startY_, value); }

void TVRuler2D::SetThick(int value)
{
    // A negative thickness is ignored and the old value is kept.
    if (value >= 0)
        change(thick_, value);
}

void TVRuler2D::SetDegree(bool value) { change(degree_, value); }

void TVRuler2D::Click()
{
    if (OnClick)
        OnClick(this);
}

void TVRuler2D::Paint()
{
    TCanvas& canvas = *GetCanvas();
    if (!canvas.Handle)
        return;
    canvas.Font = Font;
    canvas.Brush = TBrush{};
    // The whole control, corner square included, gets the button face colour; the white brush then
    // fills each strip, and the marker is drawn last, over both.
    canvas.Brush.Color = clBtnFace;
    canvas.FillRect({0, 0, Width, Height});
    canvas.Brush.Color = clWhite;
    canvas.Pen = TPen{};
    paintStrip(true);
    paintStrip(false);
    repaintMarker();
}

void TVRuler2D::paintStrip(bool horizontal)
{
    TCanvas& canvas = *GetCanvas();
    const StripFrame frame = StripOf(coordinateSystem_, horizontal, Width, Height, thick_);
    canvas.FillRect(frame.rect);
    canvas.MoveTo(frame.outline[0].x, frame.outline[0].y);
    for (std::size_t k = 1; k < frame.outline.size(); ++k)
        canvas.LineTo(frame.outline[k].x, frame.outline[k].y);

    // Without a scale for the unit, dpi and zoom, the strip keeps its frame but gets no ticks or
    // labels.
    const std::optional<RulerScale> scale = MakeRulerScale(unit_, dpi_, zoom_, RulerKind::TwoAxis);
    if (!scale)
        return;
    const bool clearLabels = coordinateSystem_ == csBottomRight;
    std::vector<RulerTick> ticks =
        Ruler2DTicks(*scale, coordinateSystem_, horizontal, Width, Height, thick_, horizontal ? startX_ : startY_);
    // Labels are thinned by their extent along the strip: text width on the horizontal strip, text
    // height on the vertical one.
    ThinRulerLabels(*scale, ticks, [&canvas, horizontal](const std::string& label) {
        return horizontal ? canvas.TextWidth(label) : canvas.TextHeight(label);
    });
    for (const RulerTick& tick : ticks) {
        // With degree_ off, the tick is not drawn, but the pen still moves to its end, because
        // LabelAt places the label from PenPos.
        if (degree_) {
            canvas.MoveTo(tick.from.x, tick.from.y);
            canvas.LineTo(tick.to.x, tick.to.y);
        } else {
            canvas.MoveTo(tick.to.x, tick.to.y);
        }
        if (tick.label.empty())
            continue;
        const TPoint size{canvas.TextWidth(tick.label), canvas.TextHeight(tick.label)};
        const TPoint at = LabelAt(coordinateSystem_, horizontal, canvas.PenPos(), size, Width, Height, thick_);
        if (clearLabels)
            canvas.Brush.Style = BrushStyle::Clear;
        canvas.TextOut(at.x, at.y, tick.label);
        // The brush goes back to solid after each label, so only bottom-right labels are drawn
        // clear.
        canvas.Brush.Style = BrushStyle::Solid;
    }
}

void TVRuler2D::drawMarker(TPoint point)
{
    TCanvas& canvas = *GetCanvas();
    ScopedMarkerPen pen(canvas);
    // Offsets are 64-bit, and Pixel clamps each coordinate before drawing.
    const std::int64_t x = RulerMarkerOffset(point.x, startX_, zoom_);
    const std::int64_t y = RulerMarkerOffset(point.y, startY_, zoom_);
    const std::int64_t w = Width, h = Height, t = thick_;
    auto line = [&canvas](std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
        canvas.MoveTo(Pixel(x0), Pixel(y0));
        canvas.LineTo(Pixel(x1), Pixel(y1));
    };
    // A coordinate system outside these three cases draws no marker.
    switch (coordinateSystem_) {
    case csTopLeft:
        // Each line crosses a strip over its thickness, at the offset plus t for the corner
        // square; for example, x 30 with t 20 marks column 50 on rows 0 to 19.
        line(x + t, 0, x + t, t - 1);
        line(0, y + t, t - 1, y + t);
        break;
    case csBottomLeft:
        line(x + t, h - t - 1, x + t, h - 1);
        // Bottom-left counts y upward from the strip's corner: with h 200, t 20 and y 30, the line
        // is on row 149.
        line(0, h - t - y - 1, t - 1, h - t - y - 1);
        break;
    case csBottomRight:
        // The across scale runs leftward from the corner, so the point is
        // marked where that scale shows it.
        line(w - t - x, h - t - 1, w - t - x, h - 1);
        line(w - t, h - t - y - 1, w - 1, h - t - y - 1);
        break;
    }
}
