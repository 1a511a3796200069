#include "simulation/PullSolver.h"

#include <algorithm>
#include <cmath>
#include <cstring>

double InverseCubeRoot(double v)
{
    // Outside the plain range of doubles the start below would be no guide.
    if (!(v >= 1e-300 && v <= 1e300))
        return 1 / std::cbrt(v);
    // A third of the exponent for a start within a few per cent, then Newton
    // steps, which need no division; four of them reach the last bits. Much
    // quicker than the library's cube root, on the path every stitch takes 32
    // times.
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    bits = 0x553EF0FF289DD796ull - bits / 3;
    double r;
    std::memcpy(&r, &bits, sizeof r);
    const double third = v * (1.0 / 3.0);
    for (int i = 0; i < 4; ++i)
        r = r * (4.0 / 3.0) - third * (r * r) * (r * r);
    return r;
}

double StitchBalance::Offset() const
{
    if (w_ == 0)
        return 0;
    // Divided by the total weight the balance reads s^3 + e s^2 + f s + g = 0
    // with e = -3 m1, f = 3 m2 and g = -m3, m1 to m3 being the weighted means
    // of u, u^2 and u^3; so Q = (e^2 - 3f) / 9 and R = (2e^3 - 9ef + 27g) / 54
    // come down to the forms below.
    const double perWeight = 1 / w_;
    const double m1 = wu_ * perWeight;
    const double m2 = wu2_ * perWeight;
    const double m3 = wu3_ * perWeight;
    // Q is minus the weighted variance of u, so never positive and the cubic
    // has one real root; rounding may still tip R^2 - Q^3 below 0.
    const double q = m1 * m1 - m2;
    const double r = m1 * (1.5 * m2 - m1 * m1) - 0.5 * m3;
    const double o = std::sqrt(std::max(0.0, r * r - q * q * q));
    // A is the real cube root of -(R + o) for R > 0 and of o - R otherwise,
    // B = Q / A; both come from one reciprocal cube root.
    const double x = r > 0 ? r + o : o - r;
    if (x == 0)
        return m1;
    const double inverse = InverseCubeRoot(x);
    const double a = r > 0 ? -x * inverse * inverse : x * inverse * inverse;
    const double b = r > 0 ? -q * inverse : q * inverse;
    return a + b + m1;
}

double StitchBalance::Step(double x0, double spacing) const
{
    if (w_ == 0)
        return x0;
    // 0.2 x0 + 0.8 (x0 + s spacing), written so that a balanced stitch stays
    // exactly where it is.
    const double moved = x0 + 0.8 * (Offset() * spacing);
    // A grid of zero or unbounded spacing has no balance; the stitch stays.
    return std::isfinite(moved) ? moved : x0;
}

double RecordWeight(PullAxis axis, std::int64_t waleDistance, std::uint8_t kind, const Yarn* yarn,
                    std::int32_t runIn)
{
    std::int64_t d = waleDistance < 0 ? -waleDistance : waleDistance;
    if (d < 2)
        d = 1;
    const double cube = static_cast<double>(d) * static_cast<double>(d) * static_cast<double>(d);
    const double base = axis == PullAxis::X ? 1.0 : 0.5;
    double weight = d == 1 ? base : base / cube;
    if (kind == kKindLastForced || kind == kKindFirstForced || IsSpandex(yarn))
        weight += axis == PullAxis::X ? 70 : 1000;
    if (runIn < 100)
        weight += 100.0 - runIn;
    return weight;
}

double VerticalWeight(PullAxis axis, const Octopus& lower)
{
    double weight = 20;
    bool spandex = false;
    std::int32_t least = 100;
    for (const OverlapRecord& r : lower.Overlaps) {
        spandex = spandex || IsSpandex(r.Yarn);
        least = std::min(least, r.RunIn);
    }
    if (spandex)
        weight += axis == PullAxis::X ? 70 : 1000;
    if (least < 100)
        weight += 100.0 - least;
    return weight;
}

template <PullAxis A>
double PullSolver::Solve(const Octopus& cell, std::int32_t wale, std::int32_t course) const
{
    // The records are kept in the frame in which the cell sits at its own
    // indices; so is the point it moves to.
    const std::int32_t w = grid_.WrapWale(wale);
    const std::int32_t c = grid_.WrapCourse(course);
    std::vector<StitchPull> pulls;
    CollectPulls<A>(cell, w, c, [&pulls](const StitchPull& p) { pulls.push_back(p); });
    const auto coordinate = [this](std::uint32_t i) {
        return A == PullAxis::X ? grid_.CellAt(i).X : grid_.CellAt(i).Y;
    };
    const double x0 = Coordinate<A>(cell, w, c);
    const auto read = [](const StitchPull& p) { return p; };
    return Balance<A>(x0, pulls.begin(), pulls.end(), read, coordinate).Step(x0, Spacing<A>());
}

template double PullSolver::Solve<PullAxis::X>(const Octopus&, std::int32_t, std::int32_t) const;
template double PullSolver::Solve<PullAxis::Y>(const Octopus&, std::int32_t, std::int32_t) const;
