/*
 * Draws a yarn picture in 24-bit strips whose pixels hold blue, green and red in that byte order.
 * FillPly colours a ply strip by its fill (plain, melange by random lookup, rainbow by runs along
 * x) and DrawTwist then shades twist grooves into those pixels. ComposePlies chooses, from the
 * twist and the ply thicknesses, how the ply strips make the yarn strip: side-by-side bands, a
 * helix wound at an angle, or plain stacking. PlaceYarnStrip centres the result in the picture and
 * DrawHair adds random hairs, taking their colours from the pixels already there. Shading works in
 * HLS, matching patterned pixels back to one of the ply's colours.
 */
#include "yarn/YarnImageMaker.h"

#include "colour/ColorConvert.h"
#include "common/Random.h"
#include "pictures/DravinaBitmap.h"

#include <algorithm>
#include <cmath>

namespace {

struct Hls {
    double h = 0, l = 0, s = 0;
};

Hls HlsOfPixel(const std::uint8_t* px)
{
    Hls c;
    // The red byte px[2] goes first because pixel bytes run blue, green, red.
    RGB2HLS(px[2], px[1], px[0], c.h, c.l, c.s);
    return c;
}

// A ply colour holds blue in its low byte, as a pixel's bytes do.
Hls HlsOfColour(std::uint32_t colour)
{
    Hls c;
    RGB2HLS(static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
            static_cast<std::uint8_t>(colour), c.h, c.l, c.s);
    return c;
}

// Lightness below 0 would come out light: it is held at 0.
void PutHls(std::uint8_t* px, double h, double l, double s)
{
    std::uint8_t r, g, b;
    HLS2RGB(h, std::max(l, 0.0), s, r, g, b);
    px[0] = b;
    px[1] = g;
    px[2] = r;
}

void PutColour(std::uint8_t* px, std::uint32_t colour)
{
    px[0] = static_cast<std::uint8_t>(colour);
    px[1] = static_cast<std::uint8_t>(colour >> 8);
    px[2] = static_cast<std::uint8_t>(colour >> 16);
}

bool IsColour(const std::uint8_t* px, std::uint32_t colour)
{
    return px[0] == static_cast<std::uint8_t>(colour) && px[1] == static_cast<std::uint8_t>(colour >> 8)
        && px[2] == static_cast<std::uint8_t>(colour >> 16);
}

void PutWhite(std::uint8_t* px) { px[0] = px[1] = px[2] = 255; }
bool IsWhite(const std::uint8_t* px) { return px[0] == 255 && px[1] == 255 && px[2] == 255; }

std::uint8_t* Row(TDravinaBitmap& bitmap, std::int32_t y) { return bitmap.GetHandle()->row(y); }
const std::uint8_t* Row(const TDravinaBitmap& bitmap, std::int32_t y) { return bitmap.GetHandle()->row(y); }

// The fill a ply is drawn with: a melange or rainbow ply without values is
// drawn as Normal.
std::uint8_t FillOf(const TInfor& ply)
{
    if (ply.YarnType == yarnfill::Normal || ply.Values.empty())
        return yarnfill::Normal;
    return ply.YarnType == yarnfill::Melange ? yarnfill::Melange : yarnfill::Rainbow;
}

std::uint32_t ColourOf(const TInfor& ply, std::int64_t c)
{
    // The index is held within the colour slots, so an index past the last slot takes the last
    // colour.
    return ply.Colors[static_cast<std::size_t>(std::clamp<std::int64_t>(c, 0, kMaxPlyColors - 1))];
}

// The colours a shaded pixel is matched against: the ply's values' colours.
int ShadeColourCount(const TInfor& ply)
{
    // At least one colour is matched even for a ply without values.
    return std::clamp(static_cast<int>(ply.Values.size()), 1, kMaxPlyColors);
}

// The first of the ply's colours equal to the pixel, else the last.
std::uint32_t MatchColour(const TInfor& ply, const std::uint8_t* px)
{
    const int count = ShadeColourCount(ply);
    for (int c = 0; c < count; ++c)
        if (IsColour(px, ply.Colors[static_cast<std::size_t>(c)]))
            return ply.Colors[static_cast<std::size_t>(c)];
    return ply.Colors[static_cast<std::size_t>(count - 1)];
}

std::int64_t Mod(std::int64_t a, std::int64_t m)
{
    // A remainder in [0, m) for positive m: Mod(-3, 8) is 5 where % gives -3.
    const std::int64_t r = a % m;
    return r < 0 ? r + m : r;
}

} // namespace

// Each value is a run of table entries for its colour, so a random entry picks colour j in
// proportion to its value: values {30, 70} give entries 0–29 colour 0 and 30–99 colour 1. Entries
// past the values' total keep the last colour; with no values every entry is 0.
void BuildMelangeTable(std::array<std::uint8_t, 100>& table, const TInfor& ply)
{
    const int count = static_cast<int>(ply.Values.size());
    int i = 0;
    int j = 0;
    for (std::size_t k = 0; k < table.size(); ++k) {
        if (count > 0 && i >= ply.ValueAt(j)) {
            i = 0;
            ++j;
        }
        // Holds j at the last value's index, so the next pass never asks ValueAt past the values.
        j = std::min(j, std::max(count - 1, 0));
        table[k] = static_cast<std::uint8_t>(j);
        ++i;
    }
}

void YarnImageMaker::FillPly(TDravinaBitmap& strip, int p)
{
    TInfor& ply = Yarn.Plies[static_cast<std::size_t>(p)];
    for (int c = 0; c < ply.ColorCount && c < kMaxPlyColors; ++c) {
        std::uint32_t& colour = ply.Colors[static_cast<std::size_t>(c)];
        // Pure white becomes FEFEFE and pure black 010101, the top byte kept; this changes the
        // record's own ply colours. A ply pixel then never equals the white that notches write and
        // DrawHair tests for.
        if ((colour & 0xFFFFFF) == 0xFFFFFF)
            colour = (colour & 0xFF000000u) | 0xFEFEFE;
        else if ((colour & 0xFFFFFF) == 0)
            colour = (colour & 0xFF000000u) | 0x010101;
    }
    const std::int32_t width = strip.Width;
    // A Z ply is filled from the right edge leftwards, mirroring each row.
    const bool fromRight = ply.TwistDirection == kTwistZ;
    const std::uint8_t fill = FillOf(ply);

    // Rainbow boundaries: a running total of the runs at the picture's zoom.
    std::vector<std::int64_t> bounds;
    std::int64_t period = 0;
    if (fill == yarnfill::Rainbow) {
        double total = 0;
        for (const TInforValue& v : ply.Values) {
            // Each running total is truncated: values {10, 20} at scale 2.5 give boundaries 25 and
            // 75 and a period of 75. Totals are held at 4e18 to stay inside 64 bits.
            total = std::trunc(total + std::max<int>(v.Value, 0) * View.PictureScale);
            bounds.push_back(static_cast<std::int64_t>(std::min(total, 4e18)));
        }
        period = bounds.back();
    }
    std::array<std::uint8_t, 100> table{};
    if (fill == yarnfill::Melange)
        BuildMelangeTable(table, ply);
    // A yarn of one colour in all has its melange drawn in the first ply's first colour.
    const bool oneColour = Yarn.ColorTotal == 1 && !Yarn.Plies.empty();

    for (std::int32_t y = 0; y < strip.Height; ++y) {
        std::uint8_t* row = Row(strip, y);
        // k restarts each row, so every row of a rainbow ply repeats the same runs.
        std::size_t k = 0;
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint8_t* px = row + 3 * static_cast<std::int64_t>(fromRight ? width - 1 - x : x);
            // Plain plies, and rainbows whose runs add up to 0, keep the first colour.
            std::uint32_t colour = ply.Colors[0];
            if (fill == yarnfill::Melange) {
                // Each pixel takes a random table entry, speckling the colours by their shares.
                colour = oneColour ? Yarn.Plies[0].Colors[0] : ColourOf(ply, table[ProgramRandom::Below(100)]);
            } else if (fill == yarnfill::Rainbow && period > 0) {
                // Empty runs share their boundary with the run before: all
                // are passed at once.
                for (std::size_t step = 0; step < bounds.size() && x % period + 1 == bounds[k]; ++step)
                    k = (k + 1) % bounds.size();
                // k moves at the column before each boundary: with boundaries {25, 75}, columns
                // 0–23 take colour 0, 24–73 colour 1 and 74 colour 0 again. The step bound stops
                // the loop when every boundary is equal.
                colour = ColourOf(ply, static_cast<std::int64_t>(k));
            }
            PutColour(px, colour);
        }
    }
}

void YarnImageMaker::DrawTwist(TDravinaBitmap& strip, int p)
{
    const TInfor& ply = Yarn.Plies[static_cast<std::size_t>(p)];
    const std::int32_t H = strip.Height;
    const std::int32_t W = strip.Width;
    const double scale = View.PictureScale;

    // The period: of the yarn's TPI, of a one-ply yarn's TPM, else of the
    // ply's TPI; with none of them the strip is untwisted and has no stripes.
    double perInch = 160 * scale - 1;
    std::int32_t twist = Yarn.GetTPI();
    if (twist == 0 && plyCount() == 1 && Yarn.GetTPM() != 0) {
        // 160 pixels per inch times 39.37 inches per metre, so the same period formula works in
        // TPM.
        perInch = 6299.212598425197 * scale - 1;
        twist = Yarn.GetTPM();
    } else if (twist == 0) {
        twist = ply.GetTPI();
    }
    const bool twisted = twist != 0;
    // Pixels per twist, truncated and at least 1: at scale 1 and 8 TPI, 159 / 8 gives 19.
    std::int64_t R = twisted ? static_cast<std::int64_t>(std::min(perInch / twist, 1e12)) : 1;
    R = std::max<std::int64_t>(R, 1);
    const bool z = Yarn.TwistDirection == kTwistZ;
    const std::uint8_t fill = FillOf(ply);

    // Calls stripe(row, x) at each stripe position of row y.
    auto forEachStripe = [&](std::int32_t y, std::uint8_t* row, auto&& stripe) {
        if (!twisted)
            return;
        // Each row's stripes shift by R / H pixels (whole division), slanting them; R of 10, or R
        // below H, leaves them upright. Z stripes move right as y grows, S stripes left.
        std::int64_t c = R == 10 ? 0 : (R / H) * y;
        std::int64_t m = z ? c + 1 : R - c;
        // Example: R 19, H 10, S twist, row 3: c is 3, m 16, stripes at 4 + 16 = 20, 39, 58 and so
        // on.
        for (std::int64_t x = R / 4 + m; x < W; x += R)
            if (x >= 0)
                stripe(row, x);
    };

    if (fill == yarnfill::Normal) {
        const Hls base = HlsOfColour(ply.Colors[0]);
        if (twisted)
            R = std::max<std::int64_t>(R, 10);
        double u = base.l - 0.05;
        for (std::int32_t y = 0; y < H; ++y) {
            // Lightness climbs 0.015 a row to the middle and falls after, held between 0 and the
            // colour's own: base 0.5 over 10 rows gives 0.465, 0.48, 0.495, then 0.5 until row 5
            // drops it to 0.485, ending at 0.425.
            u += y < H / 2 ? 0.015 : -0.015;
            u = std::clamp(u, 0.0, std::max(base.l, 0.0));
            std::uint8_t* row = Row(strip, y);
            std::uint8_t plain[3];
            PutHls(plain, base.h, u, base.s);
            for (std::int32_t x = 0; x < W; ++x)
                std::copy(plain, plain + 3, row + 3 * static_cast<std::int64_t>(x));
            forEachStripe(y, row, [&](std::uint8_t* r, std::int64_t x) {
                double v = u;
                // The groove runs from half a period left of the stripe to two pixels before it:
                // lightness falls by 3/7 of its current value over R each pixel until a quarter
                // period left of the stripe, then climbs back, never below three quarters of the
                // row's lightness. Column 0 is never touched.
                for (std::int64_t q = x - (2 * R) / 4; q <= x - 2; ++q) {
                    if (q <= 0)
                        continue;
                    const double step = (v - 4 * v / 7) / R;
                    v = q < x - R / 4 ? v - step : v + step;
                    v = std::max(std::clamp(v, 0.75 * u, u), 0.0);
                    PutHls(r + 3 * q, base.h, v, base.s);
                }
            });
        }
        return;
    }

    // Patterned plies keep each pixel's own colour: it is matched back to a ply colour and only
    // its lightness is lowered, without the row gradient.
    for (std::int32_t y = 0; y < H; ++y)
        forEachStripe(y, Row(strip, y), [&](std::uint8_t* r, std::int64_t x) {
            std::int64_t e = 1;
            // K, a quarter period left of the stripe, is where the dip turns; e counts pixels so
            // it deepens before K and recovers after.
            const std::int64_t K = x - R / 4;
            double base = 0;
            bool haveBase = false;
            for (std::int64_t q = x - (2 * R) / 4; q <= x - 1; ++q) {
                if (q <= 0)
                    continue;
                const Hls c = HlsOfColour(MatchColour(ply, r + 3 * q));
                const double J = (c.l - 4 * c.l / 7) / R;
                double f = 0;
                if (q < K) {
                    f = c.l - e * J;
                } else if (q == K || !haveBase) {
                    base = c.l - e * J;
                    haveBase = true;
                    e = 1;
                    f = e * J + base;
                } else {
                    f = e * J + base;
                }
                ++e;
                f = std::clamp(f, 0.75 * c.l, c.l);
                PutHls(r + 3 * q, c.h, f, c.s);
            }
        });
}

char YarnImageMaker::CompositionMethod() const
{
    // An untwisted yarn stacks its plies ('C'); a twisted one lays them in bands ('A') when their
    // thicknesses add up to at least the yarn's twist period, else winds them ('B').
    if (Yarn.GetTPI() == 0)
        return 'C';
    std::int64_t S = 0;
    for (std::int32_t i = 1; i <= plyCount() && i <= 4; ++i)
        S += View.Geometry.Thickness[static_cast<std::size_t>(i)];
    return S >= View.Geometry.Period[0] ? 'A' : 'B';
}

void YarnImageMaker::ComposePlies(TDravinaBitmap& yarnStrip, const std::vector<TDravinaBitmap*>& plyStrips)
{
    switch (CompositionMethod()) {
    case 'A': composeTight(yarnStrip, plyStrips); break;
    case 'B': composeWound(yarnStrip, plyStrips); break;
    default: composeParallel(yarnStrip, plyStrips); break;
    }
}

void YarnImageMaker::composeTight(TDravinaBitmap& yarnStrip, const std::vector<TDravinaBitmap*>& plyStrips)
{
    const std::size_t n = plyStrips.size();
    const auto& g = View.Geometry;
    double S = 0;
    for (std::size_t i = 0; i < n; ++i)
        S += g.Thickness[i + 1];
    std::vector<std::int64_t> b(n), notch(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Each ply's band width across x is its share of the yarn period, rounded and at least 1:
        // thicknesses 6 and 4 over a period of 20 give bands of 12 and 8.
        b[i] = std::max<std::int64_t>(static_cast<std::int64_t>(g.Thickness[i + 1] / S * g.Period[0] + 0.5), 1);
        // An eighth of the band, or a quarter when the band is under 8 wide: 12 gives 1, 5 gives
        // 1.
        notch[i] = b[i] / 8 != 0 ? b[i] / 8 : b[i] / 4;
    }
    const std::int32_t H = yarnStrip.Height;
    const std::int32_t W = yarnStrip.Width;
    std::int64_t c = 0;
    // Rows go bottom to top; c counts them, restarting every first-ply period, and picks the ply
    // strip's column while the position within the band picks its row, so each ply strip is read
    // crosswise. A first-ply period of 0 restarts c every row.
    for (std::int32_t y = H - 1; y >= 0; --y) {
        if (c >= g.Period[1])
            c = 0;
        std::uint8_t* row = Row(yarnStrip, y);
        std::size_t k = 0;
        std::int64_t r = 0;
        for (std::int32_t x = 0; x < W; ++x) {
            if (r >= b[k]) {
                k = (k + 1) % n;
                r = 0;
            }
            const TDravinaBitmap& ply = *plyStrips[k];
            // Band positions past the ply strip's height reuse its last row.
            const std::uint8_t* src = Row(ply, static_cast<std::int32_t>(std::min<std::int64_t>(r, ply.Height - 1)))
                                      + 3 * Mod(c, ply.Width);
            std::uint8_t* dst = row + 3 * static_cast<std::int64_t>(x);
            // The right half of each band is darkened by 0.1 lightness.
            if (r > b[k] / 2) {
                const Hls h = HlsOfPixel(src);
                PutHls(dst, h.h, h.l - 0.1, h.s);
            } else {
                std::copy(src, src + 3, dst);
            }
            ++r;
        }
        ++c;
    }
    // Notches into the top and bottom rows at each band boundary.
    for (const std::int32_t y : {0, H - 1}) {
        std::uint8_t* row = Row(yarnStrip, y);
        std::size_t k = 0;
        // Notches run notch[k] either side of each band start, column 0 included: with bands 12
        // and 8 and notches of 1, columns 0, 11–12 and 19–20 go white.
        for (std::int64_t x = 0; x < W; x += b[k], k = (k + 1) % n)
            for (std::int64_t q = x - notch[k]; q < x + notch[k]; ++q)
                if (q >= 0 && q < W)
                    PutWhite(row + 3 * q);
    }
}

void YarnImageMaker::composeWound(TDravinaBitmap& yarnStrip, const std::vector<TDravinaBitmap*>& plyStrips)
{
    const std::size_t n = plyStrips.size();
    const auto& g = View.Geometry;
    // cum[i] is where ply i's band starts across the winding; S, the sum, is one full repeat.
    std::vector<std::int64_t> cum(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i)
        cum[i + 1] = cum[i] + g.Thickness[i + 1];
    const std::int64_t S = cum[n];
    const std::int32_t T = yarnStrip.Height;
    const std::int32_t W = yarnStrip.Width;
    // The winding angle has sine S / yarn period: S 10 over a period of 20 gives 30°, and on a
    // 10-row strip a notch of 10 / (3 × 0.577), truncated to 5.
    const double t = std::asin(std::min(1.0, double(S) / g.Period[0]));
    const double sinT = std::sin(t), cosT = std::cos(t), tanT = std::tan(t);
    const std::int64_t notch = static_cast<std::int64_t>(std::min(T / (3 * tanT), 1e9));
    const bool z = Yarn.TwistDirection == kTwistZ;
    const double F = W * sinT;
    // F and E shift the rotated coordinates so that b and a stay non-negative inside the strip; D
    // is the range of b, from which a Z band position is counted back.
    const std::int64_t D = static_cast<std::int64_t>(T * cosT + F);
    const double E = T * sinT + 0.5;

    std::vector<int> source(static_cast<std::size_t>(W));
    for (std::int32_t y = 0; y < T; ++y) {
        std::uint8_t* row = Row(yarnStrip, y);
        // Wind: each pixel from the ply whose band the helix puts there.
        for (std::int32_t x = 0; x < W; ++x) {
            int ply = -1;
            std::int64_t sourceRow = 0;
            // a runs along the helix and b across it; k, b within one repeat, picks the ply
            // through cum and the row within its band.
            const auto a = static_cast<std::int64_t>(z ? x * cosT + y * sinT : x * cosT - y * sinT + E);
            const auto b = static_cast<std::int64_t>(z ? y * cosT - x * sinT + F : x * sinT + y * cosT);
            // A Z band position is a truncated remainder: where b reaches D it
            // is negative and the pixel belongs to no ply.
            const std::int64_t k = z ? (D - b - 1) % S : Mod(b, S);
            // Pixels failing these checks keep what they held and count as no ply (-1).
            if (a >= 0 && b >= 0 && k >= 0) {
                std::size_t i = 0;
                while (i + 1 < n && k >= cum[i + 1])
                    ++i;
                ply = static_cast<int>(i);
                // A Z band is read in reverse, mirroring each ply's rows.
                sourceRow = z ? cum[i + 1] - k - 1 : k - cum[i];
                const TDravinaBitmap& strip = *plyStrips[i];
                const std::uint8_t* src = Row(strip, static_cast<std::int32_t>(sourceRow)) + 3 * std::int64_t{x};
                // The source column is the yarn column itself, so each ply strip must be at least
                // W wide.
                std::copy(src, src + 3, row + 3 * std::int64_t{x});
            }
            source[static_cast<std::size_t>(x)] = ply;
        }
        // Shade each run of one ply from its right end leftwards.
        const bool edgeRow = y == 0 || y == T - 1;
        std::int32_t start = 0;
        // A run closes where the source changes or at the row's end (x == W).
        for (std::int32_t x = 1; x <= W; ++x) {
            if (x < W && source[static_cast<std::size_t>(x)] == source[static_cast<std::size_t>(start)])
                continue;
            const int ply = source[static_cast<std::size_t>(start)];
            const std::int64_t h = x - start;
            if (ply >= 0) {
                const TInfor& info = Yarn.Plies[static_cast<std::size_t>(ply)];
                if (FillOf(info) != yarnfill::Melange) {
                    // The run takes its rightmost pixel's hue and saturation; lightness in percent
                    // starts max(u / 8, 15) below u and moves u / (1.5 h) a pixel, held within 15
                    // of u, turning back after 4h / 7 pixels: u 60 over 14 pixels gives 45 at the
                    // right end, 60 by the seventh pixel and about 48.6 at the left end.
                    const Hls last = HlsOfPixel(row + 3 * std::int64_t{x - 1});
                    const double u = last.l * 100;
                    double step = u == 0 ? 0 : u / (h * 1.5);
                    double o = std::max(u - std::max(u * 0.125, 15.0), 0.0);
                    for (std::int64_t j = 0; j < h; ++j) {
                        PutHls(row + 3 * (x - 1 - j), last.h, o / 100, last.s);
                        o = std::clamp(o + step, u - 15, u);
                        if (j == (4 * h) / 7)
                            step = -step;
                    }
                } else {
                    // Melange runs keep each pixel's matched colour and take the same rise and
                    // fall from the counter N, which jumps to -(4h) / 7 at the middle as the step
                    // turns negative.
                    std::int64_t N = z ? 0 : 1;
                    for (std::int64_t j = 0; j < h; ++j) {
                        std::uint8_t* px = row + 3 * (x - 1 - j);
                        const Hls c = HlsOfColour(MatchColour(info, px));
                        const double u = c.l * 100;
                        double step = u == 0 ? 0 : u / (h * 1.5);
                        if (j >= h / 2)
                            step = -step;
                        if (j == h / 2)
                            N = -(4 * h) / 7;
                        const double o = std::clamp(N * step + u - std::max(u * 0.125, 15.0), u - 15, u);
                        PutHls(px, c.h, o / 100, c.s);
                        ++N;
                    }
                }
                // On the top and bottom rows the ends of each ply run turn white: a notch of 5
                // whitens the rightmost 2 and leftmost 3 pixels.
                if (edgeRow)
                    for (std::int64_t j = 0; j < h; ++j)
                        if (j < notch / 2 || h - j <= notch - notch / 2)
                            PutWhite(row + 3 * (x - 1 - j));
            }
            start = x;
        }
    }
}

void YarnImageMaker::composeParallel(TDravinaBitmap& yarnStrip, const std::vector<TDravinaBitmap*>& plyStrips)
{
    // Ply strips are stacked top to bottom in order, each row copied at the yarn strip's width;
    // rows past the yarn strip's height are dropped and rows left below keep what they held.
    std::int32_t y = 0;
    for (const TDravinaBitmap* strip : plyStrips)
        for (std::int32_t r = 0; r < strip->Height && y < yarnStrip.Height; ++r, ++y)
            std::copy(Row(*strip, r), Row(*strip, r) + 3 * std::int64_t{yarnStrip.Width}, Row(yarnStrip, y));
}

void YarnImageMaker::PlaceYarnStrip(TDravinaBitmap& picture, const TDravinaBitmap& strip)
{
    // Centres vertically: a 10-row strip in a 100-row picture lands on rows 45–54; a 120-row strip
    // starts at -10, showing its middle 100 rows. Only the narrower width is copied.
    const std::int32_t top = (picture.Height - strip.Height) / 2;
    const std::int64_t bytes = 3 * std::int64_t{std::min(picture.Width, strip.Width)};
    for (std::int32_t r = 0; r < strip.Height; ++r)
        if (top + r >= 0 && top + r < picture.Height)
            std::copy(Row(strip, r), Row(strip, r) + bytes, Row(picture, top + r));
}

void YarnImageMaker::HairStep(std::int32_t& dx, std::int32_t& dy, std::int32_t& direction)
{
    // The eight directions clockwise from one row up.
    static constexpr std::int32_t steps[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    std::int32_t next = direction;
    for (;;) {
        next = ProgramRandom::Next() % 8;
        // Only turns of up to two eighths either way are kept, so a hair bends at most 90° at a
        // step; other draws are retried.
        const std::int32_t turn = static_cast<std::int32_t>(Mod(next - direction, 8));
        if (turn <= 2 || turn >= 6)
            break;
    }
    direction = next;
    dx = steps[next][0];
    dy = steps[next][1];
    // Z hairs lean the other way.
    if (Yarn.TwistDirection == kTwistZ)
        dx = -dx;
}

void YarnImageMaker::DrawHair(TDravinaBitmap& picture)
{
    const std::int32_t d = std::clamp(HairDensity, 0, 100);
    const std::int32_t l = std::clamp(HairLength, 0, 100);
    const std::int32_t T = std::max(View.Geometry.Thickness[0], 1);
    if (d == 0 || l == 0)
        return;
    const std::int32_t W = picture.Width;
    const std::int32_t Hp = picture.Height;
    // The yarn's top row in the 100-row picture: thickness 10 gives 45.
    const std::int32_t top = (100 - T) / 2;
    // Density sets the number of hair lines and their spacing: density 50 on thickness 10 gives 10
    // lines with roots at random multiples of 4 pixels apart.
    const std::int32_t lines = d * 2 / T;
    const double spacing = 100.0 / d * 2;
    std::int32_t previous = -1;
    for (std::int32_t j = 0; j < lines; ++j) {
        std::int32_t r = 0;
        do {
            // The first third of the lines root in the yarn's top three rows, the last third in
            // rows 7–9 below its top, the rest between; consecutive lines never share a root row.
            if (j < lines / 3)
                r = top + ProgramRandom::Next() % 3;
            else if (j > 2 * lines / 3)
                r = top + 7 + ProgramRandom::Next() % 3;
            else
                r = top + 3 + ProgramRandom::Next() % 4;
        } while (r == previous);
        previous = r;
        // Roots in the picture's lower half grow downward, others upward.
        const bool down = r >= 50;
        for (std::int64_t x = 0; x < W;) {
            std::int32_t y = r;
            // A white root, such as a notch, moves one row toward the middle so the hair takes a
            // yarn colour.
            if (r >= 0 && r < Hp && IsWhite(Row(picture, r) + 3 * x))
                y = down ? r - 1 : r + 1;
            if (y >= 0 && y < Hp) {
                const Hls c = HlsOfPixel(Row(picture, y) + 3 * x);
                // A little darker than the root: 0.003 less, at least 0.2, but never more than
                // 0.08 below it.
                const double lightness = std::max(std::clamp(std::clamp(c.l - 0.003, 0.2, 1.0), c.l - 0.08, c.l), 0.0);
                // The length percent sets a share of the margin beside the yarn, divided by a
                // random divisor: thickness 10 at length 100 gives 46 steps with divisor 1.
                const auto steps = static_cast<std::int32_t>((100 - T) * 0.5 * l * 0.01 / (ProgramRandom::Next() % 3 + 1) + 1);
                std::int32_t direction = 4, dx = 0, dy = 1;
                std::int64_t hx = x, hy = y;
                // The direction changes only on every second step, starting straight out; pixels
                // off the picture are skipped while the path goes on.
                bool turn = true;
                for (std::int32_t s = 0; s < steps; ++s) {
                    if (down) {
                        hx -= dx;
                        hy += dy;
                    } else {
                        hx += dx;
                        hy -= dy;
                    }
                    if (hx >= 0 && hx < W && hy >= 0 && hy < Hp)
                        PutHls(Row(picture, static_cast<std::int32_t>(hy)) + 3 * hx, c.h, lightness, c.s);
                    if (!turn)
                        HairStep(dx, dy, direction);
                    turn = !turn;
                }
            }
            x += static_cast<std::int64_t>((ProgramRandom::Next() % 5 + 1) * spacing);
        }
    }
}
