#include "kit/RulerScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace {

RulerScale Scale(TUnit unit, int dpi, double zoom, RulerKind kind = RulerKind::TwoAxis)
{
    const std::optional<RulerScale> s = MakeRulerScale(unit, dpi, zoom, kind);
    EXPECT_TRUE(s.has_value());
    return s.value_or(RulerScale{});
}

TEST(RulerScale, StepFollowsUnitDpiAndZoom)
{
    struct Case {
        const char* name;
        TUnit unit;
        int dpi;
        double zoom;
        double step;
        double value;
    };
    const Case cases[] = {
        {"inches at zoom 1", uInch, 160, 1, 20, 1.0 / 8},
        {"inches at zoom 4 shrink to 1/64", uInch, 160, 4, 10, 1.0 / 64},
        {"inches at zoom 0.1 grow to whole inches", uInch, 160, 0.1, 16, 1},
        {"centimetres at zoom 1", uCm, 160, 1, 160 * 0.3937007874015748 / 10, 0.1},
        {"centimetres at zoom 16", uCm, 160, 16, 160 * 16 * 0.3937007874015748 / 100, 0.01},
        {"dots at zoom 1", uDot, 160, 1, 10, 0.1},
        {"dots ignore the DPI", uDot, 7, 1, 10, 0.1},
        {"dots at zoom 0.5", uDot, 160, 0.5, 50, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RulerScale s = Scale(c.unit, c.dpi, c.zoom);
        EXPECT_DOUBLE_EQ(s.step, c.step);
        EXPECT_DOUBLE_EQ(s.value, c.value);
    }
    // The one-axis ruler divides by 2.54 where the two-axis one multiplies.
    EXPECT_DOUBLE_EQ(Scale(uCm, 160, 16, RulerKind::OneAxis).step, 160 * 16 / 2.54 / 100);
}

TEST(RulerScale, NoScaleForNonPositiveOrExtremeValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::tuple<TUnit, int, double> refused[] = {
        {uInch, 0, 1}, {uInch, -160, 1}, {uCm, 160, 0}, {uDot, 160, -1}, {uDot, 160, std::nan("")},
        {uInch, 160, inf}, {uDot, 160, -inf},
    };
    for (const auto& [unit, dpi, zoom] : refused)
        EXPECT_FALSE(MakeRulerScale(unit, dpi, zoom).has_value()) << dpi << " " << zoom;

    // Extreme but finite values give a usable scale, never an endless loop.
    for (double zoom : {1e300, 1e-300, std::numeric_limits<double>::denorm_min()}) {
        for (TUnit unit : {uInch, uCm, uDot}) {
            const std::optional<RulerScale> s = MakeRulerScale(unit, 1, zoom);
            if (s) {
                EXPECT_GT(s->step, 0);
                EXPECT_TRUE(std::isfinite(s->value));
            }
        }
    }
}

TEST(RulerScale, TickLevelsAndLengths)
{
    const std::tuple<TUnit, std::int64_t, int> levels[] = {
        {uInch, 0, 1}, {uInch, 8, 1}, {uInch, 3, 2}, {uInch, -8, 1}, {uInch, -3, 2},
        {uCm, 0, 0}, {uCm, 5, 2}, {uCm, 7, 3}, {uCm, 20, 0}, {uDot, -5, 2}, {uDot, -15, 2}, {uDot, -3, 3},
    };
    for (const auto& [unit, n, level] : levels)
        EXPECT_EQ(RulerTickLevel(unit, n), level) << int(unit) << " " << n;

    const RulerScale inch = Scale(uInch, 160, 1);
    const RulerScale cm = Scale(uCm, 160, 1);
    EXPECT_EQ(RulerTickOffset(inch, 24, 1), 8);
    EXPECT_EQ(RulerTickOffset(inch, 24, 2), 16);
    EXPECT_EQ(RulerTickOffset(cm, 24, 0), 0);
    EXPECT_EQ(RulerTickOffset(cm, 24, 2), 12);
    EXPECT_EQ(RulerTickOffset(cm, 24, 3), 18);
    EXPECT_EQ(RulerTickOffset(inch, 25, 2), 16);  // 25 / 3 is 8 in integers
    EXPECT_EQ(RulerTickEnd(inch, 25, 2), 16);     // 25 / 3 x 2 = 16.67, truncated
    EXPECT_EQ(RulerTickEnd(cm, 22, 3), 16);       // 22 / 4 x 3 = 16.5
}

TEST(RulerScale, LabelTexts)
{
    struct Case {
        TUnit unit;
        double zoom;
        std::int64_t n;
        const char* text;
    };
    const Case cases[] = {
        {uInch, 1, 0, "0"}, {uInch, 1, 8, "1"}, {uInch, 1, 3, "3/8"}, {uInch, 1, 12, "3/2"},
        {uInch, 1, -1, "-1/8"}, {uInch, 1, -16, "-2"},
        {uInch, 4, 8, "1/8"}, {uInch, 4, 16, "1/4"}, {uInch, 4, 24, "3/8"}, {uInch, 4, 64, "1"},
        {uInch, 0.1, 8, "8"}, {uInch, 0.1, -16, "-16"},
        {uCm, 1, 0, "0.00"}, {uCm, 1, 10, "1.00"}, {uCm, 1, 5, "0.50"}, {uCm, 1, -10, "-1.00"},
        {uCm, 16, 10, "0.10"}, {uCm, 16, 20, "0.20"},
        {uDot, 1, 20, "2.00"}, {uDot, 0.5, 10, "10.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RulerLabel(Scale(c.unit, 160, c.zoom), c.n), c.text) << int(c.unit) << " " << c.zoom << " " << c.n;
}

// Where each major tick of a strip lies, with its label; minor ticks in between.
struct Major {
    int at;
    const char* label;
};

void ExpectMajors(const std::vector<RulerTick>& ticks, bool horizontal, const std::vector<Major>& majors)
{
    std::vector<std::pair<int, std::string>> found;
    for (const RulerTick& t : ticks)
        if (!t.label.empty())
            found.emplace_back(horizontal ? t.to.x : t.to.y, t.label);
    ASSERT_GE(found.size(), majors.size());
    for (std::size_t k = 0; k < majors.size(); ++k) {
        EXPECT_EQ(found[k].first, majors[k].at) << majors[k].label;
        EXPECT_EQ(found[k].second, majors[k].label);
    }
}

TEST(RulerScale, TwoAxisTopLeftStrips)
{
    // Inches at zoom 1: a tick every 20 pixels from x = 24; whole inches end
    // 8 pixels from the outer edge, the others 16.
    const std::vector<RulerTick> ticks = Ruler2DTicks(Scale(uInch, 160, 1), csTopLeft, true, 400, 200, 24, 0);
    ASSERT_EQ(ticks.size(), 19u);  // x = 24 to 384; 404 is beyond 399
    EXPECT_EQ(ticks[0].from, (TPoint{24, 23}));
    EXPECT_EQ(ticks[0].to, (TPoint{24, 8}));
    EXPECT_EQ(ticks[1].from, (TPoint{44, 23}));
    EXPECT_EQ(ticks[1].to, (TPoint{44, 16}));
    EXPECT_TRUE(ticks[1].label.empty());
    ExpectMajors(ticks, true, {{24, "0"}, {184, "1"}, {344, "2"}});

    ExpectMajors(Ruler2DTicks(Scale(uInch, 160, 4), csTopLeft, true, 800, 200, 24, 0), true,
                 {{24, "0"}, {104, "1/8"}, {184, "1/4"}, {264, "3/8"}, {344, "1/2"}, {424, "5/8"},
                  {504, "3/4"}, {584, "7/8"}, {664, "1"}});
    ExpectMajors(Ruler2DTicks(Scale(uInch, 160, 0.1), csTopLeft, true, 400, 200, 24, 0), true,
                 {{24, "0"}, {152, "8"}, {280, "16"}});
    ExpectMajors(Ruler2DTicks(Scale(uDot, 160, 1), csTopLeft, true, 400, 200, 24, 0), true,
                 {{24, "0.00"}, {124, "1.00"}, {224, "2.00"}, {324, "3.00"}});

    // Centimetres: a tick every 6.3 pixels, the half centimetre at level 2.
    const std::vector<RulerTick> cm = Ruler2DTicks(Scale(uCm, 160, 1), csTopLeft, false, 200, 300, 24, 0);
    ASSERT_GE(cm.size(), 11u);
    EXPECT_EQ(cm[1].from, (TPoint{23, 30}));
    EXPECT_EQ(cm[1].to, (TPoint{18, 30}));
    EXPECT_EQ(cm[5].level, 2);
    EXPECT_EQ(cm[5].to, (TPoint{12, 55}));
    ExpectMajors(cm, false, {{24, "0.00"}, {86, "1.00"}, {149, "2.00"}});

    // Scrolled by 50 pixels: t0 = 2.5, so the first tick is step 3, 10 pixels in.
    const std::vector<RulerTick> scrolled = Ruler2DTicks(Scale(uInch, 160, 1), csTopLeft, true, 400, 200, 24, 50);
    ASSERT_FALSE(scrolled.empty());
    EXPECT_EQ(scrolled[0].n, 3);
    EXPECT_EQ(scrolled[0].from.x, 34);
}

TEST(RulerScale, TwoAxisBottomCorners)
{
    const RulerScale inch = Scale(uInch, 160, 1);
    // Bottom-left: the vertical scale grows upward from above the bottom strip.
    const std::vector<RulerTick> left = Ruler2DTicks(inch, csBottomLeft, false, 300, 200, 24, 0);
    ASSERT_EQ(left.size(), 9u);  // y = 175 down to 15
    EXPECT_EQ(left[0].from, (TPoint{23, 175}));
    EXPECT_EQ(left[0].to, (TPoint{8, 175}));
    EXPECT_EQ(left[8].from.y, 15);
    const std::vector<RulerTick> bottom = Ruler2DTicks(inch, csBottomLeft, true, 300, 200, 24, 0);
    EXPECT_EQ(bottom[1].from, (TPoint{44, 176}));
    EXPECT_EQ(bottom[1].to, (TPoint{44, 184}));

    // Bottom-right: both scales grow away from the corner.
    const std::vector<RulerTick> across = Ruler2DTicks(inch, csBottomRight, true, 300, 200, 24, 0);
    ASSERT_EQ(across.size(), 14u);  // x = 276 down to 16
    EXPECT_EQ(across[0].from, (TPoint{276, 176}));
    EXPECT_EQ(across[0].to, (TPoint{276, 192}));
    EXPECT_EQ(across[1].to, (TPoint{256, 184}));
    const std::vector<RulerTick> up = Ruler2DTicks(inch, csBottomRight, false, 300, 200, 24, 0);
    EXPECT_EQ(up[0].from, (TPoint{276, 175}));
    EXPECT_EQ(up[0].to, (TPoint{292, 175}));

    // A backward strip truncates the whole position: 175 - 6.2992 is 168.
    const std::vector<RulerTick> cm = Ruler2DTicks(Scale(uCm, 160, 1), csBottomLeft, false, 300, 200, 24, 0);
    EXPECT_EQ(cm[1].from.y, 168);
}

TEST(RulerScale, OneAxisLayouts)
{
    // Inches, height 24: ticks every 20 pixels from x = 0, whole inches up to
    // y = 8, the others up to y = 16; the tick at x = W is still drawn.
    const std::vector<RulerTick> hori = RulerTicks(Scale(uInch, 160, 1, RulerKind::OneAxis), soRHori, 200, 24, 0);
    ASSERT_EQ(hori.size(), 11u);
    EXPECT_EQ(hori[0].from, (TPoint{0, 24}));
    EXPECT_EQ(hori[0].to, (TPoint{0, 8}));
    EXPECT_EQ(hori[1].to, (TPoint{20, 16}));
    ExpectMajors(hori, true, {{0, "0"}, {160, "1"}});

    // Centimetres at zoom 16: labels every tenth of a centimetre, 100.8 pixels apart.
    ExpectMajors(RulerTicks(Scale(uCm, 160, 16, RulerKind::OneAxis), soRHori, 400, 20, 0), true,
                 {{0, "0.00"}, {100, "0.10"}, {201, "0.20"}, {302, "0.30"}});

    const RulerScale dot = Scale(uDot, 160, 1, RulerKind::OneAxis);
    const std::vector<RulerTick> up = RulerTicks(dot, soBVert, 20, 100, 0);
    ASSERT_FALSE(up.empty());
    EXPECT_EQ(up[0].from, (TPoint{20, 99}));
    EXPECT_EQ(up[0].to, (TPoint{0, 99}));
    EXPECT_EQ(up[1].to, (TPoint{15, 89}));
    EXPECT_EQ(up.back().from.y, 9);
    const std::vector<RulerTick> down = RulerTicks(dot, soRVert, 20, 100, 0);
    EXPECT_EQ(down[0].from, (TPoint{20, 0}));
    EXPECT_EQ(down[5].to, (TPoint{10, 50}));
    EXPECT_EQ(down.back().from.y, 100);
}

TEST(RulerScale, LabelsThinnedWhereMajorStepsLieCloserThanTheirLabels)
{
    // The chart's ruler counts cells: one inch per cell, DPI = cell width, so
    // majors lie one cell apart: 5, 10 and 20 pixels at X 1/4, X 1/2 and X 1.
    // k is the least whole number with k x spacing >= extent + gap.
    struct Case {
        const char* name;
        int dpi;
        int extent;
        int gap;
        std::int64_t every;
    };
    const Case cases[] = {
        {"X 1, three digits of 5 pixels: 20 >= 15 + 4", 20, 15, 4, 1},
        {"X 1, exactly the gap: 20 >= 16 + 4", 20, 16, 4, 1},
        {"X 1, one pixel short: 2 x 20 >= 17 + 4", 20, 17, 4, 2},
        {"X 1/2, two digits: ceil((10 + 4) / 10)", 10, 10, 4, 2},
        {"X 1/2, three digits: ceil((15 + 4) / 10)", 10, 15, 4, 2},
        {"X 1/4, three digits: ceil((15 + 4) / 5)", 5, 15, 4, 4},
        {"X 1/4, labels 11 high upright: ceil((11 + 4) / 5)", 5, 11, 4, 3},
        {"no gap asked: ceil(15 / 5)", 5, 15, 0, 3},
        {"inches at 160 DPI: 160 pixels apart", 160, 40, 4, 1},
        {"no labels at all", 5, 0, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RulerLabelEvery(Scale(uInch, c.dpi, 1), c.extent, c.gap), c.every) << c.name;
    // The default gap is a few pixels.
    EXPECT_EQ(RulerLabelEvery(Scale(uInch, 10, 1), 10), 2);

    // The labelled majors are the multiples of k majors from the scale's zero,
    // on both sides of it; minor steps never carry a label.
    const RulerScale cell = Scale(uInch, 5, 1);
    const std::pair<std::int64_t, bool> kept[] = {
        {0, true}, {8, false}, {16, false}, {24, true}, {-24, true}, {-8, false}, {48, true}, {3, false}, {27, false},
    };
    for (const auto& [n, label] : kept)
        EXPECT_EQ(RulerLabelKept(cell, 3, n), label) << n;
    EXPECT_TRUE(RulerLabelKept(cell, 1, 8));
}

TEST(RulerScale, NegativeStartKeepsTheSignOfLabels)
{
    const std::vector<RulerTick> ticks = RulerTicks(Scale(uInch, 160, 1, RulerKind::OneAxis), soRHori, 400, 24, -160);
    ExpectMajors(ticks, true, {{0, "-1"}, {160, "0"}, {320, "1"}});
    const std::vector<RulerTick> cm = RulerTicks(Scale(uCm, 160, 1, RulerKind::OneAxis), soRHori, 200, 24, -63);
    // t0 = -10.001: the first tick is step -10, the label -1.00, at x = 0.
    ASSERT_FALSE(cm.empty());
    EXPECT_EQ(cm[0].n, -10);
    EXPECT_EQ(cm[0].from.x, 0);
    EXPECT_EQ(cm[0].label, "-1.00");
}

TEST(RulerScale, EmptyStripsGiveNoTicks)
{
    const RulerScale inch = Scale(uInch, 160, 1);
    EXPECT_TRUE(RulerTicks(inch, soRHori, -1, 24, 0).empty());
    EXPECT_TRUE(Ruler2DTicks(inch, csTopLeft, true, 400, 200, -24, 0).empty());
    EXPECT_EQ(RulerTicks(inch, soRHori, 0, 24, 0).size(), 1u);
    EXPECT_TRUE(RulerTicks(inch, soRHori, 200, 24, std::numeric_limits<int>::max()).size() > 0);
}

} // namespace
