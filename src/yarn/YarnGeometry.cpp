/*
 * Turns the designer's control values into the yarn record and derives the picture geometry from
 * them. CollectYarnData fills the record, converting twist, count and length to whole numbers,
 * then calls ComputePlyGeometry, which works out the diameter, the picture scale, each ply's
 * thickness and twist period, the detail zoom and the picture length; the record's thickness and
 * height are read back afterwards. PlyCountValues supplies each ply's count when a loaded yarn is
 * remade, and BandHeights divides a thickness among parallel plies. The local helpers turn doubles
 * into clamped whole numbers so no conversion overflows.
 */
#include "yarn/YarnGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Pixels per inch a yarn is made at; ComputePlyGeometry falls back to it when the record has no
// positive resolution.
constexpr int kResolution = 160;

// A non-negative size cut toward zero, held at the 32-bit maximum (also for
// an infinite or undefined value, which only a yarn of no diameter gives).
std::int32_t Size(double value)
{
    if (!(value >= 0))
        return value < 0 ? 0 : std::numeric_limits<std::int32_t>::max();
    if (value >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

std::int32_t Period(double resolution, double scale, std::int32_t tpi)
{
    // Rounds half up: at 160 pixels per inch, scale 1 and 3 TPI, 53.33 + 0.5 gives a period of 53.
    // A negative TPI comes out 0 through Size.
    return tpi == 0 ? 0 : Size(resolution * scale / tpi + 0.5);
}

std::int16_t Short(double value)
{
    // Truncates, then holds the result in the 16-bit range, so 40000.7 becomes 32767.
    return static_cast<std::int16_t>(std::clamp(std::trunc(value), -32768.0, 32767.0));
}

std::int32_t Whole(double value)
{
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

} // namespace

void ComputePlyGeometry(TYarnData& yarn, const std::array<std::int32_t, 4>& plyCountValue, YarnCountUnit unit,
                        YarnView& view)
{
    PlyGeometry& g = view.Geometry;
    const double r = yarn.Resolution > 0 ? yarn.Resolution : kResolution;
    const double d = YarnDiameter(static_cast<std::uint16_t>(r), yarn.Count, unit);
    view.DiameterPx = d;
    yarn.DiameterMm = 25.4 / r * d;
    // Example: a diameter of 4 pixels is drawn 10 thick at scale 2.5, and the periods below are
    // taken at that 2.5.
    if (d >= 10) {
        g.Thickness[0] = Size(d);
        view.PictureScale = 1;
    } else {
        g.Thickness[0] = 10;
        view.PictureScale = 10 / d;
    }
    const double scale = view.PictureScale;
    g.Period[0] = Period(r, scale, yarn.GetTPI());
    view.PeriodLcm = g.Period[0];
    // Clears every ply entry first, so plies dropped since an earlier call leave no stale sizes.
    for (std::size_t i = 1; i <= 4; ++i) {
        g.Thickness[i] = 0;
        g.Period[i] = 0;
    }
    for (std::size_t i = 1; i <= yarn.Plies.size() && i <= 4; ++i) {
        const TInfor& ply = yarn.Plies[i - 1];
        const double pd = YarnDiameter(static_cast<std::uint16_t>(r), plyCountValue[i - 1], unit);
        g.Period[i] = Period(r, scale, ply.GetTPI());
        g.Thickness[i] = std::max(Size(scale * pd), 1);
        view.PeriodLcm = LeastCommonMultiple(view.PeriodLcm, g.Period[i]);
    }

    // The detail view magnifies 16 / zoom; from 2 up that is made whole.
    view.PartZoom = 16 / view.PictureScale;
    // Continuing the example: 16 / 2.5 = 6.4, so ZoomIn is 6 and the scale becomes 16 / 6, about
    // 2.667. A scale above 8 (a diameter under 1.25 pixels) keeps PartZoom below 2 and takes 16 ×
    // diameter : 10 instead.
    if (view.PartZoom >= 2) {
        const std::int32_t n = Size(view.PartZoom);
        view.ZoomIn = n;
        view.ZoomOut = 1;
        view.PictureScale = 16.0 / n;
    } else {
        view.ZoomIn = Size(16 * d);
        view.ZoomOut = 10;
    }
    // A Length of 800 at scale 16 / 6 gives 2133.33 + 0.5, a picture length of 2133.
    g.Length = Size(static_cast<double>(yarn.Length) * view.PictureScale + 0.5);
}

void CollectYarnData(TYarnData& yarn, const YarnControls& controls, YarnView& view)
{
    const std::size_t plies = std::min<std::size_t>(controls.PlyInfor.size(), kMaxPlies);
    yarn.PlyCount = static_cast<std::uint8_t>(plies);
    yarn.Plies.assign(plies, TInfor());
    yarn.ColorTotal = 0;
    for (std::size_t i = 0; i < plies; ++i) {
        yarn.Plies[i].Assign(controls.PlyInfor[i]);
        yarn.ColorTotal += yarn.Plies[i].ColorCount;
    }
    yarn.TwistDirection = controls.TwistDirection;
    if (controls.TwistInTPI)
        yarn.SetTwistTPI(Whole(controls.Twist));
    else
        yarn.SetTwistTPM(Whole(controls.Twist));
    yarn.Hair = controls.Hair ? 1 : 0;
    yarn.Fancy = 0;
    yarn.Count = Whole(controls.Count);
    yarn.CountUnit = controls.CountUnit;
    yarn.Resolution = kResolution;
    // Unit 2 is taken to inches (0.3937 per centimetre) before pixels: 5 cm gives 314.96,
    // truncated to 314, where 5 inches gives 800.
    yarn.Length = controls.LengthUnit == 2 ? Short(controls.Length * kResolution * 0.39370078740157477)
                                           : Short(controls.Length * kResolution);
    view.Geometry.Length = yarn.Length;
    ComputePlyGeometry(yarn, controls.PlyCountValue, controls.CountUnit, view);
    yarn.Thickness = Short(view.Geometry.Thickness[0]);
    yarn.DiameterPx = view.DiameterPx;
    // A hairy yarn gets the full 100 rows so the hair has room beside it.
    yarn.Height = yarn.Hair ? 100 : yarn.Thickness;
    yarn.Dyed = 0;
}

std::array<std::int32_t, 4> PlyCountValues(const TYarnData& yarn)
{
    std::array<std::int32_t, 4> counts{};
    for (std::size_t i = 0; i < yarn.Plies.size() && i < counts.size(); ++i) {
        const TInfor& ply = yarn.Plies[i];
        // Counts in another unit are converted; entries for absent plies stay 0.
        counts[i] = CountUnitIndex(ply.CountUnit) == CountUnitIndex(yarn.CountUnit)
                        ? ply.Count
                        : ConvertYarnCount(ply.Count, ply.CountUnit, yarn.CountUnit);
    }
    return counts;
}

std::vector<std::int32_t> BandHeights(std::int32_t total, const std::vector<std::int32_t>& thicknesses)
{
    const std::size_t n = thicknesses.size();
    std::vector<std::int32_t> h(n, 0);
    if (n == 0)
        return h;
    double sum = 0;
    for (const std::int32_t t : thicknesses)
        sum += t;
    std::vector<double> e(n);
    for (std::size_t p = 0; p < n; ++p)
        e[p] = (p > 0 ? e[p - 1] : 0.0) + (sum > 0 ? total / sum * thicknesses[p] : double(total) / n);
    // Forced to the total so rounding in the running sum cannot leave the last edge short.
    e[n - 1] = total;

    std::size_t best = 0;
    double bestLoss = 0;
    std::int64_t s = 0;
    for (std::size_t p = 0; p < n; ++p) {
        const double exact = e[p] - (p > 0 ? e[p - 1] : 0.0);
        h[p] = std::max(static_cast<std::int32_t>(exact + 0.5), 1);
        const double loss = exact - h[p];
        // The band whose rounding lost the most (the first on ties) takes any shortfall: 10 rows
        // over {1, 1, 1} round to 3, 3, 3 and band 0 becomes 4.
        if (p == 0 || loss > bestLoss) {
            best = p;
            bestLoss = loss;
        }
        s += h[p];
    }
    if (s <= total) {
        h[best] += static_cast<std::int32_t>(total - s);
        return h;
    }
    // Too many rows: the last band gives up what it can spare while it keeps
    // a row, the tallest bands the rest.
    std::int64_t excess = s - total;
    const std::int32_t fromLast = static_cast<std::int32_t>(std::min<std::int64_t>(excess, h[n - 1] - 1));
    h[n - 1] -= fromLast;
    excess -= fromLast;
    while (excess > 0) {
        const auto tallest = std::max_element(h.begin(), h.end());
        // Stops once every band is down to one row.
        if (*tallest <= 1)
            break;
        --*tallest;
        --excess;
    }
    return h;
}
