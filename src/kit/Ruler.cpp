/*
 * Draws a one-axis ruler. Paint fills the control and draws a raised edge that fits the
 * orientation. It then gets ticks from the unit, DPI, zoom and start, thins labels that would
 * collide, and draws ticks and labels. It ends by redrawing a marker still counted as shown.
 * drawMarker places the inverting line at the offset RulerMarkerOffset gives.
 */
#include "kit/Ruler.h"

#include "kit/RulerScale.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

TRuler::TRuler()
{
    Width = 200;
    Height = 20;
}

// Like the inherited setters, these repaint and forget the marker only when the value actually
// changes.
void TRuler::SetStart(int value) { change(start_, value); }

void TRuler::SetOrientations(TROrientations value) { change(orientations_, value); }

void TRuler::SetVisible(bool value)
{
    if (value != Visible) {
        Visible = value;
        Invalidate();
    }
    // The marker is forgotten even when the visibility stays as it was.
    forgetMarker();
}

void TRuler::Paint()
{
    TCanvas& canvas = *GetCanvas();
    // Without a paint context nothing is drawn, and the marker is not redrawn either.
    if (!canvas.Handle)
        return;
    const std::int32_t w = Width, h = Height;
    canvas.FillRect({0, 0, w, h});
    canvas.Pen = TPen{};
    auto edge = [&canvas](TColor color, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
        canvas.Pen.Color = color;
        canvas.MoveTo(x0, y0);
        canvas.LineTo(x1, y1);
    };
    const bool across = orientations_ == soRHori;
    if (across) {
        edge(clWhite, 0, 0, w, 0);
        edge(clBlack, 0, h - 1, w, h - 1);
        edge(clBtnShadow, 0, h - 2, w, h - 2);
    } else {
        edge(clWhite, 0, 0, 0, h);
        edge(clBlack, w - 1, 0, w - 1, h);
        edge(clBtnShadow, w - 2, 0, w - 2, h);
    }
    canvas.Pen.Color = clBlack;

    // When no scale can be made, only the background and the edge are drawn.
    if (const std::optional<RulerScale> scale = MakeRulerScale(unit_, dpi_, zoom_, RulerKind::OneAxis)) {
        std::vector<RulerTick> ticks = RulerTicks(*scale, orientations_, w, h, start_);
        // Labels are measured along the axis: by width across, by height upright.
        ThinRulerLabels(*scale, ticks, [&canvas, across](const std::string& label) {
            return across ? canvas.TextWidth(label) : canvas.TextHeight(label);
        });
        for (const RulerTick& tick : ticks) {
            canvas.MoveTo(tick.from.x, tick.from.y);
            canvas.LineTo(tick.to.x, tick.to.y);
            if (tick.label.empty())
                continue;
            const TPoint pen = canvas.PenPos();
            // Across, a label sits right of its tick; bottom-up it sits above the tick; top-down
            // it sits below.
            if (across)
                canvas.TextOut(pen.x + 3, 1, tick.label);
            else if (orientations_ == soBVert)
                canvas.TextOut(1, pen.y - canvas.TextHeight(tick.label) - 2, tick.label);
            else
                canvas.TextOut(1, pen.y + 2, tick.label);
        }
    }
    repaintMarker();
}

void TRuler::drawMarker(int pos)
{
    TCanvas& canvas = *GetCanvas();
    ScopedMarkerPen pen(canvas);
    const std::int32_t z = RulerMarkerOffset(pos, start_, zoom_);
    switch (orientations_) {
    case soRHori:
        canvas.MoveTo(z, 0);
        canvas.LineTo(z, Height);
        break;
    case soBVert: {
        // soBVert counts from the bottom row, computed in 64 bits and clamped; e.g. Height 300 and
        // an offset of 0 give row 299.
        const std::int32_t y = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(std::int64_t{Height} - z - 1, INT32_MIN, INT32_MAX));
        canvas.MoveTo(0, y);
        canvas.LineTo(Width, y);
        break;
    }
    case soRVert:
        canvas.MoveTo(0, z);
        canvas.LineTo(Width, z);
        break;
    }
}
