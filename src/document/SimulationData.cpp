/*
 * Restores the simulation settings from a default-constructed SimulationData and pulls values read
 * from a file back into range.
 */
#include "document/SimulationData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The member initialisers of SimulationData are the single source of every reset value.
constexpr SimulationData kDefaults{};

double ClampOrDefault(double value, double low, double high, double fallback)
{
    // NaN and infinities take the fallback; finite values are clamped, so 150 courses per cm
    // becomes 100.
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

} // namespace

void ResetSimulationData(SimulationData& d)
{
    d.CoursesPerCm = kDefaults.CoursesPerCm;
    d.WalesPerInch = kDefaults.WalesPerInch;
    d.Width = kDefaults.Width;
    d.VertRepeats = kDefaults.VertRepeats;
    d.HorzRepeats = kDefaults.HorzRepeats;
    d.BackView = kDefaults.BackView;
    d.ColorOnColor = kDefaults.ColorOnColor;
    d.Fuzz = kDefaults.Fuzz;
    d.BackgroundColor = kDefaults.BackgroundColor;
    d.Zoom = kDefaults.Zoom;
    d.ZoomTenths = kDefaults.ZoomTenths;
    d.Optimize = kDefaults.Optimize;
    d.Effect = kDefaults.Effect;
    d.Intensity = kDefaults.Intensity;
    d.Invert = kDefaults.Invert;
}

void ClampSimulationData(SimulationData& d)
{
    d.CoursesPerCm = ClampOrDefault(d.CoursesPerCm, 1.0, 100.0, kDefaults.CoursesPerCm);
    d.Width = ClampOrDefault(d.Width, 1.0, std::numeric_limits<double>::max(), kDefaults.Width);
    // Written as a negation so that NaN, which fails every comparison, also falls back, as do 0
    // and negative figures.
    if (!(std::isfinite(d.WalesPerInch) && d.WalesPerInch > 0.0))
        d.WalesPerInch = kDefaults.WalesPerInch;
    // A zoom of 0 becomes 1 and 250 becomes 100.
    d.Zoom = std::clamp(d.Zoom, 1, 100);
    d.ZoomTenths = std::clamp(d.ZoomTenths, 0, 9);
}
