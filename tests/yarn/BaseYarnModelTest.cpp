#include "yarn/BaseYarnModel.h"

#include "YarnSamples.h"
#include "colour/Palette.h"

#include <gtest/gtest.h>

namespace {

// Entry i of this palette is the grey (i, i, i) from 1 on.
TPalette Greys()
{
    TPalette p;
    p.SetKivPalette({});
    return p;
}

std::vector<int> Values(const std::vector<TBaseData>& list)
{
    std::vector<int> v;
    for (const auto& e : list)
        v.push_back(e.Value);
    return v;
}

} // namespace

TEST(BaseYarnModelTest, NewMelangeTakesPaletteColoursAndShares)
{
    const TPalette palette = Greys();
    BaseYarnModel m;
    m.LoadFromInfor(TInfor{}, palette);
    EXPECT_EQ(m.ShowType(yarnfill::Melange, palette), 1);
    ASSERT_EQ(m.MelangeData.size(), 1u);
    EXPECT_EQ(m.MelangeData[0].Value, 100);
    EXPECT_EQ(m.MelangeData[0].Color.Rgb.rgbRed, 2);  // palette entry 2
    EXPECT_EQ(m.SetColorCount(4, palette), 4);
    EXPECT_EQ(Values(m.MelangeData), (std::vector<int>{25, 25, 25, 25}));
    EXPECT_EQ(m.MelangeData[3].Color.Rgb.rgbRed, 5);  // entries 3, 4 and 5 added
    // Three colours, nothing typed: 33, 33 and the rest, 34.
    m.SetColorCount(3, palette);
    EXPECT_EQ(Values(m.MelangeData), (std::vector<int>{33, 33, 34}));
    // Counts are held to 1 to 8.
    EXPECT_EQ(m.SetColorCount(12, palette), 8);
    EXPECT_EQ(m.SetColorCount(0, palette), 1);
}

TEST(BaseYarnModelTest, BalancingKeepsTypedShares)
{
    const TPalette palette = Greys();
    BaseYarnModel m;
    m.ShowType(yarnfill::Melange, palette);
    m.SetColorCount(3, palette);
    // The second typed as 50: the others get 25 each.
    m.ChoiceIndex = 1;
    ASSERT_TRUE(m.SetChoiceValue(50));
    EXPECT_EQ(Values(m.MelangeData), (std::vector<int>{25, 50, 25}));
    // Then the third typed as 80: typed 130, other = 25 + 50 = 75, excess 30:
    // the first 25 - 750/75 = 15, the second 50 - 1500/75 = 30.
    m.ChoiceIndex = 2;
    ASSERT_TRUE(m.SetChoiceValue(80));
    EXPECT_EQ(Values(m.MelangeData), (std::vector<int>{15, 30, 80}));
    EXPECT_FALSE(m.SharesComplete());  // 125
    // Others that add up to 0 give nothing to scale by: they stay.
    BaseYarnModel z;
    z.ShowType(yarnfill::Melange, palette);
    z.SetColorCount(2, palette);
    z.MelangeData[0] = {0, 150, {}, true};
    z.MelangeData[1] = {1, 0, {}, true};
    z.ChoiceIndex = 0;
    z.BalanceColorValues();
    EXPECT_EQ(Values(z.MelangeData), (std::vector<int>{150, 0}));
}

TEST(BaseYarnModelTest, LimitsOfTypedValues)
{
    const TPalette palette = Greys();
    BaseYarnModel m;
    m.ShowType(yarnfill::Melange, palette);
    struct Case {
        int type;
        bool inch;
        double value;
        bool valid;
    };
    const Case cases[] = {
        {yarnfill::Melange, true, 100, true},   {yarnfill::Melange, true, 101, false},
        {yarnfill::Melange, true, -1, false},   {yarnfill::Melange, true, 0, true},
        {yarnfill::Rainbow, true, 6.4, true},   // 1024 pixels
        {yarnfill::Rainbow, true, 6.41, false}, {yarnfill::Rainbow, false, 16.25, true},
        {yarnfill::Rainbow, false, 16.3, false}, {yarnfill::Rainbow, true, 0, false},
        {yarnfill::Rainbow, true, -2, false},
    };
    for (const Case& c : cases) {
        m.CurrentType = c.type;
        m.LengthInInch = c.inch;
        EXPECT_EQ(m.IsValidColorValue(c.value), c.valid) << c.type << " " << c.value;
    }
}

TEST(BaseYarnModelTest, RainbowRunsAndTheirText)
{
    const TPalette palette = Greys();
    BaseYarnModel m;
    m.LengthInInch = true;
    m.ShowType(yarnfill::Rainbow, palette);
    m.SetColorCount(3, palette);
    EXPECT_EQ(Values(m.RainbowData), (std::vector<int>{160, 160, 160}));
    EXPECT_EQ(m.ValueText(0), "1.00");
    m.LengthInInch = false;
    EXPECT_EQ(m.ValueText(0), "2.54");
    m.ChoiceIndex = 1;
    // 2.54 cm x 0.39370078740157477 is a hair below 1 inch: 159.99..., cut.
    ASSERT_TRUE(m.SetChoiceValue(2.54));
    EXPECT_EQ(m.RainbowData[1].Value, 159);
    EXPECT_TRUE(m.SharesComplete());
}

TEST(BaseYarnModelTest, PaletteIndexWrapsAfter255)
{
    const TPalette palette = Greys();
    BaseYarnModel m;
    m.ShowType(yarnfill::Melange, palette);
    m.NextPaletteIndex = 255;
    m.SetColorCount(3, palette);
    EXPECT_EQ(m.MelangeData[1].Color.Rgb.rgbRed, 255);
    EXPECT_EQ(m.MelangeData[2].Color.Rgb.rgbRed, 2);
    EXPECT_EQ(m.NextPaletteIndex, 3);
}

TEST(BaseYarnModelTest, LoadAndWriteBack)
{
    const TPalette palette = Greys();
    TInfor ply = yarnsamples::Ply(yarnfill::Melange, {0x0000FF, 0x00FF00, 0xFF0000}, {20, 30});
    ply.Colors[5] = 0xABCDEF;
    BaseYarnModel m;
    m.LoadFromInfor(ply, palette);
    m.ShowType(yarnfill::Melange, palette);
    ASSERT_EQ(m.MelangeData.size(), 3u);
    // The third colour has no stored value: it gets 100 / 3.
    EXPECT_EQ(Values(m.MelangeData), (std::vector<int>{20, 30, 33}));
    EXPECT_EQ(m.MelangeData[0].Color.Rgb.rgbBlue, 255);  // blue in the low byte
    m.SetColorCount(3, palette);  // balance: 33, 33, 34
    m.UnitIndex = 3;
    m.WriteBack(ply, 40, true, kTwistZ, false, 300);
    EXPECT_EQ(ply.CountUnit.Value, 0x81);
    EXPECT_EQ(ply.YarnType, yarnfill::Melange);
    EXPECT_EQ(ply.Count, 40);
    EXPECT_EQ(ply.Hair, 1);
    EXPECT_EQ(ply.TwistDirection, kTwistZ);
    EXPECT_EQ(ply.GetTPM(), 300);
    EXPECT_EQ(ply.ColorCount, 3);
    EXPECT_EQ(ply.ValueCount, 3);
    EXPECT_EQ(ply.Values, (std::vector<TInforValue>{{0, 33}, {1, 33}, {2, 34}}));
    EXPECT_EQ(ply.Colors[0], 0x0000FFu);
    // Colours at and after the count are cleared.
    EXPECT_EQ(ply.Colors[5], 0u);
    // A Normal ply writes one colour and no values.
    m.ShowType(yarnfill::Normal, palette);
    m.NormalColor = ColorOfPly(0x102030);
    m.WriteBack(ply, 5, false, kTwistS, true, 5);
    EXPECT_EQ(ply.ColorCount, 1);
    EXPECT_EQ(ply.ValueCount, 0);
    EXPECT_TRUE(ply.Values.empty());
    EXPECT_EQ(ply.Colors[0], 0x102030u);
    EXPECT_EQ(ply.Colors[1], 0u);
}
