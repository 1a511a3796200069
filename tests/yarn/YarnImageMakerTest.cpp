#include "yarn/YarnImageMaker.h"

#include "YarnPictureUtil.h"
#include "YarnSamples.h"
#include "common/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

using namespace yarntest;

namespace {

using yarnsamples::Ply;

TYarnData YarnOf(std::vector<TInfor> plies, std::int32_t tpi = 0)
{
    TYarnData yarn;
    yarn.Plies = std::move(plies);
    yarn.PlyCount = static_cast<std::uint8_t>(yarn.Plies.size());
    yarn.SetTwistTPI(tpi);
    for (const auto& p : yarn.Plies)
        yarn.ColorTotal += p.ColorCount;
    return yarn;
}

// A ply colour as stored: blue in the low byte.
constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;
constexpr Bgr kRedPixel{0, 0, 255}, kBluePixel{255, 0, 0}, kGreenPixel{0, 255, 0};

TEST(YarnFillTest, MelangeTable)
{
    const struct {
        std::vector<std::int16_t> shares;
        std::vector<std::pair<int, int>> firstAndLastOfColour;
    } cases[] = {
        {{50, 50}, {{0, 49}, {50, 99}}},
        {{30, 30}, {{0, 29}, {30, 99}}},  // the rest goes to the last colour
        {{60, 60}, {{0, 59}, {60, 99}}},  // shares beyond 100 are cut off
        {{20, 30, 50}, {{0, 19}, {20, 49}, {50, 99}}},
    };
    for (const auto& c : cases) {
        std::array<std::uint8_t, 100> table{};
        BuildMelangeTable(table, Ply(1, std::vector<std::uint32_t>(c.shares.size(), 1), c.shares));
        for (std::size_t colour = 0; colour < c.firstAndLastOfColour.size(); ++colour)
            for (int k = c.firstAndLastOfColour[colour].first; k <= c.firstAndLastOfColour[colour].second; ++k)
                EXPECT_EQ(table[static_cast<std::size_t>(k)], colour) << "entry " << k;
    }
}

TEST(YarnFillTest, RainbowRunsAndDirection)
{
    const struct {
        const char* name;
        std::vector<std::int16_t> lengths;
        std::uint8_t direction;
        double scale;
        std::vector<std::pair<std::int32_t, Bgr>> pixels;  // position from the left
    } cases[] = {
        // Boundaries 10 and 30, period 30: 0-8 colour 0, 9-28 colour 1, 29-38 colour 0.
        {"10 and 20", {10, 20}, kTwistS, 1.0,
         {{0, kRedPixel}, {8, kRedPixel}, {9, kBluePixel}, {28, kBluePixel}, {29, kRedPixel}, {38, kRedPixel},
          {39, kBluePixel}}},
        // An empty run is passed at once: 0-8 colour 0, then colour 2.
        {"empty run", {10, 0, 20}, kTwistS, 1.0,
         {{8, kRedPixel}, {9, kGreenPixel}, {28, kGreenPixel}, {29, kRedPixel}}},
        // At zoom 2 the boundaries are 20 and 60.
        {"zoom 2", {10, 20}, kTwistS, 2.0, {{18, kRedPixel}, {19, kBluePixel}, {58, kBluePixel}, {59, kRedPixel}}},
        // A Z ply counts from the right end (width 40): position 39 - x.
        {"Z from the right", {10, 20}, kTwistZ, 1.0, {{39, kRedPixel}, {31, kRedPixel}, {30, kBluePixel}, {11, kBluePixel}, {10, kRedPixel}}},
        {"all runs empty", {0, 0}, kTwistS, 1.0, {{0, kRedPixel}, {39, kRedPixel}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TInfor ply = Ply(2, {kRed, c.lengths.size() == 3 ? 0x000001u : kBlue, kGreen}, c.lengths);
        ply.ColorCount = static_cast<std::int32_t>(c.lengths.size());
        ply.TwistDirection = c.direction;
        TYarnData yarn = YarnOf({ply});
        YarnView view;
        view.PictureScale = c.scale;
        YarnImageMaker maker(yarn, view, 0, 0);
        auto strip = Strip(c.scale == 2.0 ? 80 : 40, 3, 0, 0, 0);
        maker.FillPly(*strip, 0);
        for (const auto& [x, pixel] : c.pixels)
            for (std::int32_t y = 0; y < 3; ++y)
                EXPECT_EQ(PixelAt(*strip, x, y), pixel) << "x " << x << " y " << y;
    }
}

TEST(YarnFillTest, ReservedColoursMelangeAndPliesWithoutValues)
{
    ProgramRandom::Seed(7);
    // White and black become 254 and 1 in the record too.
    TYarnData yarn = YarnOf({Ply(0, {0xFFFFFF}), Ply(1, {0x000000, kBlue}, {50, 50}), Ply(1, {kGreen, kRed}),
                             Ply(2, {kRed, kBlue})});
    YarnView view;
    YarnImageMaker maker(yarn, view, 0, 0);
    auto white = Strip(20, 2, 0, 0, 0);
    maker.FillPly(*white, 0);
    EXPECT_EQ(yarn.Plies[0].Colors[0], 0xFEFEFEu);
    EXPECT_EQ(PixelAt(*white, 5, 1), (Bgr{254, 254, 254}));

    auto melange = Strip(400, 2, 0, 0, 0);
    maker.FillPly(*melange, 1);
    EXPECT_EQ(yarn.Plies[1].Colors[0], 0x010101u);
    std::set<std::uint32_t> seen;
    for (std::int32_t x = 0; x < 400; ++x) {
        const Bgr p = PixelAt(*melange, x, 0);
        seen.insert(p.b | p.g << 8 | p.r << 16);
    }
    EXPECT_EQ(seen, (std::set<std::uint32_t>{0x010101, kBlue}));

    // A melange or rainbow ply without values is drawn as Normal: colour 0.
    for (int p : {2, 3}) {
        SCOPED_TRACE(p);
        auto plain = Strip(50, 2, 0, 0, 0);
        maker.FillPly(*plain, p);
        std::vector<std::int32_t> other; // the columns not in the ply's colour
        for (std::int32_t x = 0; x < 50; ++x)
            if (PixelAt(*plain, x, 1) != (p == 2 ? kGreenPixel : kRedPixel))
                other.push_back(x);
        EXPECT_EQ(other, std::vector<std::int32_t>{});
    }

    // A yarn of one colour in all: melange gives the first ply's colour.
    TYarnData single = YarnOf({Ply(1, {kGreen}, {100})});
    YarnImageMaker one(single, view, 0, 0);
    auto strip = Strip(30, 1, 0, 0, 0);
    one.FillPly(*strip, 0);
    for (std::int32_t x = 0; x < 30; ++x)
        EXPECT_EQ(PixelAt(*strip, x, 0), kGreenPixel);
}

// The pixels of a row darker than the row's plain colour.
std::set<std::int32_t> Valley(const TDravinaBitmap& strip, std::int32_t y)
{
    double plain = 0;
    for (std::int32_t x = 0; x < strip.Width; ++x)
        plain = std::max(plain, LightnessAt(strip, x, y));
    std::set<std::int32_t> darker;
    for (std::int32_t x = 0; x < strip.Width; ++x)
        if (LightnessAt(strip, x, y) < plain - 1e-9)
            darker.insert(x);
    return darker;
}

std::set<std::int32_t> Range(std::int32_t first, std::int32_t last)
{
    std::set<std::int32_t> r;
    for (std::int32_t x = first; x <= last; ++x)
        r.insert(x);
    return r;
}

std::set<std::int32_t> operator+(std::set<std::int32_t> a, const std::set<std::int32_t>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

TEST(YarnTwistTest, StripesOfSAndZTwist)
{
    // Yarn TPI 8 at zoom 1: R = (160 - 1) / 8 = 19; strip 10 high, so c =
    // (19 / 10) x y = y. S: m = 19 - y, stripes at 4 + m = 23 - y (+19); Z:
    // m = y + 1, stripes at 5 + y (+19). Before a stripe at x the pixels
    // x - 9 to x - 2 (those above 0) are a dark valley.
    const struct {
        std::uint8_t direction;
        std::int32_t row;
        std::set<std::int32_t> valley;
    } cases[] = {
        {kTwistS, 0, Range(14, 21)},                     // stripe 23
        {kTwistS, 3, Range(11, 18) + Range(30, 37)},     // stripes 20, 39
        {kTwistS, 9, Range(5, 12) + Range(24, 31)},      // stripes 14, 33
        // The valley of the stripe at 5 would start at -4: its pixels 1 to 3
        // only recover, and stay plain.
        {kTwistZ, 0, Range(15, 22)},                     // stripes 5, 24
        {kTwistZ, 5, Range(1, 8) + Range(20, 27)},       // stripes 10, 29
        {kTwistZ, 9, Range(5, 12) + Range(24, 31)},      // stripes 14, 33
    };
    for (const auto& c : cases) {
        TYarnData yarn = YarnOf({Ply(0, {0xC83C3C})}, 8);  // red 200, green and blue 60
        yarn.TwistDirection = c.direction;
        YarnView view;
        YarnImageMaker maker(yarn, view, 0, 0);
        auto strip = Strip(40, 10, 0, 0, 0);
        maker.FillPly(*strip, 0);
        maker.DrawTwist(*strip, 0);
        EXPECT_EQ(Valley(*strip, c.row), c.valley) << (c.direction ? "Z" : "S") << " row " << c.row;
    }
}

TEST(YarnTwistTest, UntwistedNormalPlyKeepsItsRowRamp)
{
    // L of 200, 60, 60 is 130 / 255 = 0.5098. u starts at L - 0.05 and moves
    // 0.015 a row: up in rows 0-4 (held at L from row 3), down in rows 5-9.
    TYarnData yarn = YarnOf({Ply(0, {0xC83C3C})}, 0);
    yarn.Plies[0].SetTwistTPI(0);
    YarnView view;
    YarnImageMaker maker(yarn, view, 0, 0);
    auto strip = Strip(40, 10, 0, 0, 0);
    maker.FillPly(*strip, 0);
    maker.DrawTwist(*strip, 0);
    const double L = 130.0 / 255;
    const double expected[10] = {L - 0.035, L - 0.02, L - 0.005, L, L, L - 0.015, L - 0.03, L - 0.045, L - 0.06, L - 0.075};
    for (std::int32_t y = 0; y < 10; ++y) {
        EXPECT_TRUE(Valley(*strip, y).empty()) << y;
        EXPECT_NEAR(LightnessAt(*strip, 17, y), expected[y], 0.004) << y;
    }
}

TEST(YarnTwistTest, MelangeStripesKeepTheirColours)
{
    // Rainbow runs of 7 and 7 under yarn TPI 8 (R = 19): shading darkens the
    // valleys but every pixel keeps the hue of the colour it was filled with.
    TYarnData yarn = YarnOf({Ply(2, {kRed, kBlue}, {7, 7})}, 8);
    YarnView view;
    YarnImageMaker maker(yarn, view, 0, 0);
    auto filled = Strip(60, 10, 0, 0, 0);
    maker.FillPly(*filled, 0);
    auto shaded = Strip(60, 10, 0, 0, 0);
    maker.FillPly(*shaded, 0);
    maker.DrawTwist(*shaded, 0);
    bool darker = false;
    for (std::int32_t y = 0; y < 10; ++y)
        for (std::int32_t x = 0; x < 60; ++x) {
            EXPECT_NEAR(HueAt(*shaded, x, y), HueAt(*filled, x, y), 1.0) << x << " " << y;
            EXPECT_LE(LightnessAt(*shaded, x, y), LightnessAt(*filled, x, y) + 1e-9);
            darker = darker || LightnessAt(*shaded, x, y) < LightnessAt(*filled, x, y) - 0.01;
        }
    EXPECT_TRUE(darker);
}

TEST(YarnComposeTest, TightTwistBandsAndNotches)
{
    // Two plies 6 high, Period[0] 10: S = 12 >= 10, method A. Bands 6 / 12 x
    // 10 + 0.5 = 5 wide, notches 5 / 4 = 1 (5 / 8 is 0). In a band the pixels
    // at r = 3 and 4 (above 5 / 2) are 0.1 darker.
    TYarnData yarn = YarnOf({Ply(0, {kRed}), Ply(0, {kBlue})}, 16);
    YarnView view;
    view.Geometry.Thickness = {4, 6, 6, 0, 0};
    view.Geometry.Period = {10, 8, 8, 0, 0};
    YarnImageMaker maker(yarn, view, 0, 0);
    ASSERT_EQ(maker.CompositionMethod(), 'A');
    auto red = Strip(20, 6, 255, 0, 0), blue = Strip(20, 6, 0, 0, 255);
    auto out = Strip(20, 4, 0, 0, 0);
    maker.ComposePlies(*out, {red.get(), blue.get()});
    for (std::int32_t x = 0; x < 20; ++x) {
        const std::int32_t r = x % 5;
        const bool redBand = (x / 5) % 2 == 0;
        const Bgr p = PixelAt(*out, x, 2);
        EXPECT_NEAR(HueAt(*out, x, 2), redBand ? 0.0 : 240.0, 1.0) << x;
        EXPECT_NEAR(LightnessAt(*out, x, 2), r > 2 ? 0.4 : 0.5, 0.003) << x;
        if (r <= 2) {
            EXPECT_EQ(p, redBand ? kRedPixel : kBluePixel) << x;
        }
        // Notches at the boundaries 0, 5, 10, 15: pixels x - 1 and x; the
        // walk stops at the width, before a boundary at 20.
        const bool notch = x % 5 == 0 || (x % 5 == 4 && x < 19);
        EXPECT_EQ(PixelAt(*out, x, 0) == kWhite, notch) << x;
        EXPECT_EQ(PixelAt(*out, x, 3) == kWhite, notch) << x;
        EXPECT_NE(PixelAt(*out, x, 1), kWhite);
    }
}

// A red and a blue ply, 3 rows each (S = 6), 60 pixels long, wound (the
// composition of plies thinner than their twist period) into a white strip
// `rows` high with the twist period `period`.
std::unique_ptr<TDravinaBitmap> WindRedAndBlue(std::uint8_t direction, std::int32_t rows, std::int32_t period)
{
    TYarnData yarn = YarnOf({Ply(0, {kRed}), Ply(0, {kBlue})}, 4);
    yarn.TwistDirection = direction;
    YarnView view;
    view.Geometry.Thickness = {rows, 3, 3, 0, 0};
    view.Geometry.Period = {period, 0, 0, 0, 0};
    YarnImageMaker maker(yarn, view, 0, 0);
    EXPECT_EQ(maker.CompositionMethod(), 'B');
    auto red = Strip(60, 3, 255, 0, 0), blue = Strip(60, 3, 0, 0, 255);
    auto out = Strip(60, rows, 255, 255, 255);
    maker.ComposePlies(*out, {red.get(), blue.get()});
    return out;
}

TEST(YarnComposeTest, WoundPliesSlantByTwistDirection)
{
    // Plies 3 and 3 (S = 6) in a yarn 10 thick, Period[0] 40: sin t = 0.15,
    // cos t = 0.98869. S twist: b = x sin t + y cos t, ply 0 while b mod 6 is
    // below 3. Row 1: b < 3 up to x = 13; row 2: up to x = 6 (the boundary
    // moves left). Z twist: F = 60 x 0.15 = 9, D = 9.887 + 9 = 18, b = y cos t
    // - x sin t + 9, k = (17 - b) mod 6. Row 1: ply 0 to x = 6 (b 9, k 2),
    // ply 1 from 7 (b 8, k 3); row 2: ply 0 to 13 (b 9), ply 1 from 14 (b 8).
    const struct {
        std::uint8_t direction;
        std::int32_t row, lastOfPly0;
    } cases[] = {{kTwistS, 1, 13}, {kTwistS, 2, 6}, {kTwistZ, 1, 6}, {kTwistZ, 2, 13}};
    for (const auto& c : cases) {
        const auto out = WindRedAndBlue(c.direction, 10, 40);
        const char* name = c.direction ? "Z" : "S";
        EXPECT_NEAR(HueAt(*out, c.lastOfPly0, c.row), 0.0, 1.0) << name << " row " << c.row;
        EXPECT_NEAR(HueAt(*out, c.lastOfPly0 + 1, c.row), 240.0, 1.0) << name << " row " << c.row;
        // Runs are shaded: a run is not of one lightness.
        std::set<int> lightness;
        for (std::int32_t x = 0; x <= c.lastOfPly0; ++x)
            lightness.insert(static_cast<int>(LightnessAt(*out, x, c.row) * 255));
        EXPECT_GT(lightness.size(), 1u) << name;
        // Notches of g = 10 / (3 tan t) = 21 pixels at the edges: the
        // 20-pixel runs of the top row are white.
        EXPECT_EQ(PixelAt(*out, 30, 0), kWhite) << name;
    }
}

TEST(YarnComposeTest, AZBandPositionBelowZeroLeavesThePixelEmpty)
{
    // Plies 3 and 3 (S = 6), Period[0] 8: sin t = 0.75, cos t = 0.661438,
    // tan t = 1.1339; a strip 3 high has notches of 3 / (3 tan t) = 0 pixels.
    // F = 60 x 0.75 = 45, D = 3 x 0.661438 + 45 = 46.98, truncated 46. Row 2,
    // x = 0: b = 2 x 0.661438 + 45 = 46.32, truncated 46 = D, so k = (46 - 46
    // - 1) mod 6 = -1: no ply, the pixel stays as it was. x = 1: b = 45.57,
    // truncated 45, k = 0: ply 0 (red). Row 1, x = 0: b = 45, k = 0: red.
    const auto out = WindRedAndBlue(kTwistZ, 3, 8);
    EXPECT_EQ(PixelAt(*out, 0, 2), kWhite);
    EXPECT_NEAR(HueAt(*out, 1, 2), 0.0, 1.0);
    EXPECT_NE(PixelAt(*out, 0, 1), kWhite);
    EXPECT_NEAR(HueAt(*out, 0, 1), 0.0, 1.0);
}

TEST(YarnComposeTest, ParallelPliesStackAndPlacement)
{
    TYarnData yarn = YarnOf({Ply(0, {kRed}), Ply(0, {kBlue}), Ply(0, {kGreen})}, 0);
    YarnView view;
    YarnImageMaker maker(yarn, view, 0, 0);
    ASSERT_EQ(maker.CompositionMethod(), 'C');
    auto a = Strip(8, 2, 255, 0, 0), b = Strip(8, 4, 0, 0, 255), c = Strip(8, 5, 0, 255, 0);
    auto out = Strip(8, 11, 0, 0, 0);
    maker.ComposePlies(*out, {a.get(), b.get(), c.get()});
    for (std::int32_t y = 0; y < 11; ++y)
        EXPECT_EQ(PixelAt(*out, 3, y), y < 2 ? kRedPixel : y < 6 ? kBluePixel : kGreenPixel) << y;

    // An 11-row strip lands in rows (100 - 11) / 2 = 44 to 54.
    auto picture = Strip(8, 100, 255, 255, 255);
    maker.PlaceYarnStrip(*picture, *out);
    for (std::int32_t y = 0; y < 100; ++y)
        EXPECT_EQ(PixelAt(*picture, 2, y) != kWhite, y >= 44 && y <= 54) << y;
    EXPECT_EQ(PixelAt(*picture, 2, 44), kRedPixel);
    EXPECT_EQ(PixelAt(*picture, 2, 54), kGreenPixel);
}

TEST(YarnHairTest, HairStaysNearTheYarnInItsColour)
{
    // A red yarn 10 thick in rows 45-54. Hair length 20: hairs of at most
    // 90 x 0.5 x 0.2 + 1 = 10 pixels from a start row 44 to 55.
    const struct {
        std::int32_t density, length;
        bool drawn;
    } cases[] = {{50, 20, true}, {100, 20, true}, {0, 50, false}, {50, 0, false}};
    for (const auto& c : cases) {
        ProgramRandom::Seed(1234);
        TYarnData yarn = YarnOf({Ply(0, {kRed})}, 5);
        YarnView view;
        view.Geometry.Thickness[0] = 10;
        YarnImageMaker maker(yarn, view, c.density, c.length);
        auto picture = Strip(300, 100, 255, 255, 255);
        auto strip = Strip(300, 10, 200, 30, 30);
        maker.PlaceYarnStrip(*picture, *strip);
        maker.DrawHair(*picture);
        std::int32_t above = 0, below = 0;
        for (std::int32_t y = 0; y < 100; ++y)
            for (std::int32_t x = 0; x < 300; ++x) {
                if (y >= 45 && y <= 54) {
                    // Hair over the yarn keeps within 0.08 of its lightness.
                    EXPECT_NEAR(LightnessAt(*picture, x, y), 115.0 / 255, 0.081);
                    continue;
                }
                if (PixelAt(*picture, x, y) == kWhite)
                    continue;
                EXPECT_TRUE(y >= 34 && y <= 65) << x << " " << y;
                EXPECT_NEAR(HueAt(*picture, x, y), 0.0, 1.0);
                (y < 45 ? above : below) += 1;
            }
        EXPECT_EQ(above > 0 && below > 0, c.drawn) << c.density << " " << c.length;
        EXPECT_EQ(above + below > 0, c.drawn);
    }
}

TEST(YarnHairTest, HairTurnsAtMostTwoEighthsAStep)
{
    const std::int32_t steps[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    for (const std::uint8_t direction : {kTwistS, kTwistZ}) {
        ProgramRandom::Seed(99);
        TYarnData yarn = YarnOf({Ply(0, {kRed})});
        yarn.TwistDirection = direction;
        YarnView view;
        YarnImageMaker maker(yarn, view, 0, 0);
        std::int32_t dir = 4, dx = 0, dy = 1;
        std::set<std::int32_t> reached;
        for (int i = 0; i < 300; ++i) {
            const std::int32_t before = dir;
            maker.HairStep(dx, dy, dir);
            const std::int32_t turn = ((dir - before) % 8 + 8) % 8;
            EXPECT_TRUE(turn <= 2 || turn >= 6) << before << " -> " << dir;
            EXPECT_EQ(dx, direction == kTwistZ ? -steps[dir][0] : steps[dir][0]);
            EXPECT_EQ(dy, steps[dir][1]);
            reached.insert(dir);
        }
        EXPECT_EQ(reached.size(), 8u);
    }
}

} // namespace
