#include "yarn/YarnGeometry.h"

#include "YarnSamples.h"

#include <gtest/gtest.h>

namespace {

using yarnsamples::Unit;

TEST(YarnGeometryTest, ThicknessZoomAndPeriods)
{
    const struct {
        const char* name;
        std::uint8_t unit;
        std::int32_t count, tpi;
        std::vector<std::int32_t> plyCounts, plyTPI;
        std::int16_t length;
        std::int32_t thickness0, period0, lcm, zoomIn, zoomOut, pictureLength;
        std::vector<std::int32_t> plyThickness, plyPeriod;
        double scale;
    } cases[] = {
        // 150 denier: d = sqrt(150) x 160 / 2023 = 0.968656, zoom 10 / d =
        // 10.32358; 16 / 10.32358 = 1.55 stays below 2: view 15 : 10
        // (16 x 0.9687); 800 x 10.32358 + 0.5 = 8259.4.
        // A ply of 100 denier: 10 x sqrt(100 / 150) = 8.16.
        {"150 denier untwisted", 0x01, 150, 0, {100}, {0}, 800, 10, 0, 0, 15, 10, 8259, {8}, {0}, 10.32358},
        // Plies of 75 denier: 10 x sqrt(75 / 150) = 7.07; periods
        // 160 x 10.32358 / TPI + 0.5: 6 -> 275.8, 12 -> 138.1, 10 -> 165.7;
        // lcm(275, 138, 165) = 37950.
        {"two plies of 75 denier", 0x01, 150, 6, {75, 75}, {12, 10}, 160, 10, 275, 37950, 15, 10, 1652,
         {7, 7}, {138, 165}, 10.32358},
        // 1 Y.S.W.: d = 160 / 13.5 = 11.85, at least 10: zoom 1, view 16 : 1; 160 / 8 = 20.
        {"thick yarn", 0x82, 1, 8, {1}, {8}, 160, 11, 20, 20, 16, 1, 160, {11}, {20}, 1.0},
        // 600 denier: d = 1.93733, zoom 5.16173, 16 / zoom = 3.0997: view 3 : 1 and
        // the zoom settled at 16 / 3 after the period (160 x 5.16173 / 10 = 82.6)
        // and the thickness; 160 x 16 / 3 + 0.5 = 853.8.
        // A ply of 300 denier: 10 x sqrt(300 / 600) = 7.07.
        {"zoom made whole", 0x01, 600, 10, {300}, {10}, 160, 10, 83, 83, 3, 1, 853, {7}, {83}, 16.0 / 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TYarnData yarn;
        yarn.Count = c.count;
        yarn.SetTwistTPI(c.tpi);
        yarn.Length = c.length;
        std::array<std::int32_t, 4> counts{};
        for (std::size_t i = 0; i < c.plyCounts.size(); ++i) {
            yarn.Plies.emplace_back();
            yarn.Plies.back().SetTwistTPI(c.plyTPI[i]);
            counts[i] = c.plyCounts[i];
        }
        YarnView view;
        ComputePlyGeometry(yarn, counts, Unit(c.unit), view);
        EXPECT_EQ(view.Geometry.Thickness[0], c.thickness0);
        EXPECT_EQ(view.Geometry.Period[0], c.period0);
        EXPECT_EQ(view.PeriodLcm, c.lcm);
        EXPECT_EQ(view.ZoomIn, c.zoomIn);
        EXPECT_EQ(view.ZoomOut, c.zoomOut);
        EXPECT_EQ(view.Geometry.Length, c.pictureLength);
        EXPECT_NEAR(view.PictureScale, c.scale, 1e-5);
        for (std::size_t i = 0; i < c.plyCounts.size(); ++i) {
            EXPECT_EQ(view.Geometry.Thickness[i + 1], c.plyThickness[i]) << i;
            EXPECT_EQ(view.Geometry.Period[i + 1], c.plyPeriod[i]) << i;
        }
    }
}

TEST(YarnGeometryTest, CollectsTheControls)
{
    YarnControls controls;
    controls.PlyInfor.resize(2);
    controls.PlyInfor[1].ColorCount = 3;
    controls.PlyInfor[1].ValueCount = 3;
    controls.PlyInfor[1].Values = {{5, 20}, {6, 30}, {7, 50}};
    controls.PlyCountValue = {75, 75};
    controls.CountUnit = Unit(0x01);
    controls.TwistDirection = kTwistZ;
    controls.TwistInTPI = false;
    controls.Twist = 200.7;     // 200 TPM: TPI -(200 x 0.0254) = -5
    controls.Hair = true;
    controls.Count = 150.9;
    controls.Length = 2.5;      // cm: 2.5 x 160 / 2.54 = 157.48
    controls.LengthUnit = 2;
    TYarnData yarn;
    yarn.Fancy = 1;
    YarnView view;
    CollectYarnData(yarn, controls, view);
    EXPECT_EQ(yarn.PlyCount, 2);
    EXPECT_EQ(yarn.ColorTotal, 4);
    EXPECT_EQ(yarn.Plies[1].Values[2], (TInforValue{2, 50}));
    EXPECT_EQ(yarn.TPM, 200);
    EXPECT_EQ(yarn.TPI, -5);
    EXPECT_EQ(yarn.TwistDirection, kTwistZ);
    EXPECT_EQ(yarn.Count, 150);
    EXPECT_EQ(yarn.Fancy, 0);
    EXPECT_EQ(yarn.Hair, 1);
    EXPECT_EQ(yarn.Resolution, 160);
    EXPECT_EQ(yarn.Length, 157);
    EXPECT_EQ(yarn.Thickness, 10);
    EXPECT_EQ(yarn.Height, 100);  // hair
    EXPECT_NEAR(yarn.DiameterPx, 0.968656, 1e-6);
    EXPECT_NEAR(yarn.DiameterMm, 0.968656 * 25.4 / 160, 1e-7);
    // 157 x 10.32358 + 0.5 = 1621.3
    EXPECT_EQ(view.Geometry.Length, 1621);
}

TEST(YarnGeometryTest, BandHeightsOfParallelPlies)
{
    const struct {
        const char* name;
        std::int32_t total;
        std::vector<std::int32_t> thicknesses, heights;
    } cases[] = {
        // Edges 1.43, 5.71, 10: heights 1, 4, 4; band 0 loses most (0.43) and
        // takes the missing row.
        {"one row short", 10, {1, 3, 3}, {2, 4, 4}},
        // 2.75 each rounds to 3: one row too many, taken from the last band.
        {"one row too many", 11, {1, 1, 1, 1}, {3, 3, 3, 2}},
        // 4.55 rounds to 5 three times and 0.35 to 1: two rows too many, which
        // the last band cannot give; the tallest bands give them.
        {"last band keeps its row", 14, {13, 13, 13, 1}, {4, 4, 5, 1}},
        {"equal plies", 10, {5, 5}, {5, 5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BandHeights(c.total, c.thicknesses), c.heights) << c.name;
}

TEST(YarnGeometryTest, PlyCountsOfALoadedYarnInItsUnit)
{
    TYarnData yarn;
    yarn.CountUnit = Unit(0x80);  // cotton
    yarn.Plies.resize(3);
    yarn.Plies[0].CountUnit = Unit(0x01);
    yarn.Plies[0].Count = 150;    // 5315 / 150 = 35.4
    yarn.Plies[1].CountUnit = Unit(0x80);
    yarn.Plies[1].Count = 30;
    yarn.Plies[2].CountUnit = Unit(0x81);
    yarn.Plies[2].Count = 60;     // 60 x 0.665 = 39.9
    EXPECT_EQ(PlyCountValues(yarn), (std::array<std::int32_t, 4>{35, 30, 40, 0}));
}

} // namespace
