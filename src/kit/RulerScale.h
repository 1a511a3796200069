#pragma once
// The arithmetic of the rulers, without the controls: the scale step for a
// unit, DPI and zoom, the level and length of each tick, the label texts, and
// where each tick of a strip lies for the one-axis ruler's three layouts and
// the two-axis ruler's two strips in each corner system.
//
// A scale advances in minor steps of `step` pixels worth `value` units; every
// `divisions`-th step (n mod divisions = 0, n counted from the scale's zero)
// is a major step that carries a label. The controls draw each tick as a line
// from `from` to `to` and place a major step's label relative to `to`.

#include "pictures/GdiTypes.h"
#include "kit/KitTypes.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The two rulers compute centimetres by slightly different floating-point
// routes (a product against a quotient), which can move a truncated tick by a
// pixel; each keeps its own.
enum class RulerKind { OneAxis, TwoAxis };

struct RulerScale {
    TUnit unit = uDot;
    double zoom = 1.0;
    int divisions = 10;   // d: minor steps per major step
    int tickDivisor = 4;  // t: tick lengths are multiples of the strip width / t
    double step = 0;      // s: pixels per minor step
    double value = 0;     // v: units per minor step
};

// The scale of a unit at a DPI and zoom; none for a DPI or zoom of 0 or less,
// or for values so extreme that the step is not a finite positive number.
std::optional<RulerScale> MakeRulerScale(TUnit unit, int dpi, double zoom, RulerKind kind = RulerKind::TwoAxis);

// 1 on whole inches and 2 between them; for centimetres and dots 0 on whole
// units, 2 on half units and 3 between.
int RulerTickLevel(TUnit unit, std::int64_t n);
bool RulerMajorStep(const RulerScale& scale, std::int64_t n);
// Whether major step n keeps its label when every `every`-th major step does.
bool RulerLabelKept(const RulerScale& scale, std::int64_t every, std::int64_t n);
// The two-axis ruler's tick end, counted from the strip's outer edge:
// (thick / t) x level in integers.
int RulerTickOffset(const RulerScale& scale, int thick, int level);
// The one-axis ruler's tick end: Trunc(extent / t x level), where extent is
// the control's height (horizontal) or width (vertical).
int RulerTickEnd(const RulerScale& scale, int extent, int level);
// The text of step n: inches as a fraction ("3/8", "2", "-1/8"), centimetres
// and dots with two decimals ("0.50", "-1.00").
std::string RulerLabel(const RulerScale& scale, std::int64_t n);

struct RulerTick {
    std::int64_t n = 0;  // step number from the scale's zero
    int level = 0;
    TPoint from;         // inner end of the tick line
    TPoint to;           // outer end; the label of a major step is placed from here
    std::string label;   // empty on minor steps
};

// Ticks of the one-axis ruler of width x height whose scale starts at `start`
// unzoomed pixels, in the order they are drawn, up to the control's edge.
std::vector<RulerTick> RulerTicks(const RulerScale& scale, TROrientations layout, int width, int height, int start);
// Ticks of one strip (horizontal or vertical) of the two-axis ruler of width x
// height with strips `thick` pixels wide.
std::vector<RulerTick> Ruler2DTicks(const RulerScale& scale, TCoordinateSystem system, bool horizontal,
                                    int width, int height, int thick, int start);

// Labels closer than this many pixels to the next one are left out.
inline constexpr int kRulerLabelGap = 4;

// Where the major steps lie closer together than their labels are long (a
// scale of few pixels per unit, as the chart's ruler at its small zooms), the
// labels would print over each other. Every tick stays; only every k-th major
// step keeps its label, k the least whole number with k x (major spacing) -
// extent >= gap, where extent is the longest label's length along the scale
// (its width across, its height upright). The labelled steps are those whose
// major number is a multiple of k, counted from the scale's zero, so that
// scrolling keeps the same labels. 1 when the labels are already apart.
std::int64_t RulerLabelEvery(const RulerScale& scale, int extent, int gap = kRulerLabelGap);

// Clears the label of every major step that RulerLabelEvery leaves out, with
// `measure` giving a label's extent along the scale in pixels.
template <class Measure>
void ThinRulerLabels(const RulerScale& scale, std::vector<RulerTick>& ticks, Measure measure)
{
    int extent = 0;
    for (const RulerTick& tick : ticks)
        if (!tick.label.empty())
            extent = std::max<int>(extent, measure(tick.label));
    const std::int64_t every = RulerLabelEvery(scale, extent);
    if (every <= 1)
        return;
    for (RulerTick& tick : ticks)
        if (!tick.label.empty() && !RulerLabelKept(scale, every, tick.n))
            tick.label.clear();
}
