#include "yarn/YarnCountRules.h"

#include "YarnSamples.h"

#include <gtest/gtest.h>

using yarnsamples::Unit;

namespace {

constexpr std::uint8_t kTex = 0x00, kDenier = 0x01, kCotton = 0x80, kWorsted = 0x81;

PlyRecords Plies(std::vector<std::pair<std::uint8_t, std::int32_t>> unitAndCount)
{
    PlyRecords plies;
    for (std::size_t i = 0; i < unitAndCount.size(); ++i) {
        plies[i] = std::make_unique<TInfor>();
        plies[i]->CountUnit = Unit(unitAndCount[i].first);
        plies[i]->Count = unitAndCount[i].second;
    }
    return plies;
}

} // namespace

TEST(YarnCountRulesTest, TotalCountOfPlies)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::uint8_t, std::int32_t>> plies;
        std::uint8_t unit;
        std::int32_t version;
        double total;
        bool sameUnit;
    };
    const Case cases[] = {
        // Direct counts add up: 20 + 30.
        {"tex plies", {{kTex, 20}, {kTex, 30}}, kTex, 0, 50, true},
        // Indirect: 1 / (1/40 + 1/40) = 20.
        {"cotton plies", {{kCotton, 40}, {kCotton, 40}}, kCotton, 0, 20, true},
        // One ply of 150 denier in a Tex yarn is converted: 150 / 9 = 16.7,
        // rounded 17 (it used to stay 150, a yarn nine times too heavy).
        {"single denier ply in tex", {{kDenier, 150}}, kTex, 0, 17, false},
        // Several plies of another unit: 90 denier = 10 tex, plus 20 tex.
        {"mixed plies", {{kDenier, 90}, {kTex, 20}}, kTex, 0, 30, false},
        // A file of the old layout keeps every count as it is.
        {"old file", {{kDenier, 150}, {kTex, 20}}, kTex, 399, 170, true},
        // A ply without a count adds nothing, not a reciprocal of 0.
        {"zero ply indirect", {{kCotton, 40}, {kCotton, 0}}, kCotton, 0, 40, true},
        {"no count at all", {{kCotton, 0}}, kCotton, 0, 0, true},
    };
    for (const Case& c : cases) {
        const PlyRecords plies = Plies(c.plies);
        const TotalCount t =
            ComputeTotalCount(plies, static_cast<int>(c.plies.size()), Unit(c.unit), c.version);
        EXPECT_DOUBLE_EQ(t.Total, c.total) << c.name;
        EXPECT_EQ(t.SameUnit, c.sameUnit) << c.name;
    }
}

TEST(YarnCountRulesTest, UnitsInUseAndPlyValues)
{
    const PlyRecords plies = Plies({{kDenier, 90}, {kCotton, 0}, {kTex, 7}});
    const TotalCount t = ComputeTotalCount(plies, 3, Unit(kTex), 0);
    EXPECT_EQ(t.UnitInUse, (std::array<std::uint8_t, 6>{1, 1, 1, 0, 0, 0}));
    // 90 denier = 10 tex; a ply without a count stays 0; 7 tex as it is.
    EXPECT_EQ(t.PlyCountValue, (std::array<std::int32_t, 4>{10, 0, 7, 0}));
    // A tiny converted count is at least 1: 1 denier = 0.11 tex.
    const PlyRecords fine = Plies({{kDenier, 1}});
    EXPECT_EQ(ComputeTotalCount(fine, 1, Unit(kTex), 0).PlyCountValue[0], 1);
}

TEST(YarnCountRulesTest, CountFieldAfterTotal)
{
    struct Case {
        const char* name;
        bool fromEdit;
        double typed;
        std::int32_t last;
        double total;
        bool unitChanged;
        double shown;
    };
    const Case cases[] = {
        {"not typed shows the total", false, 7, 5, 12, false, 12},
        {"step up keeps the larger", true, 6, 5, 5.5, false, 6},
        {"step up to below the total", true, 6, 5, 8, false, 8},
        {"step down keeps the smaller", true, 4, 5, 4.5, false, 4},
        {"typed value stays", true, 30, 5, 28, false, 30},
        {"typed after a unit choice", true, 30, 5, 28, true, 28},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ChooseCountField(c.fromEdit, c.typed, c.last, c.total, c.unitChanged), c.shown) << c.name;
}

TEST(YarnCountRulesTest, DistributesATypedTotal)
{
    // 30 Cotton over two equal plies: indirect, so each ply is 60.
    PlyRecords cotton = Plies({{kCotton, 40}, {kCotton, 40}});
    DistributeCount(cotton, 2, Unit(kCotton), 30, true);
    EXPECT_EQ(cotton[0]->Count, 60);
    EXPECT_EQ(cotton[1]->Count, 60);
    // 150 Denier over two plies, the second in Tex: 75 denier each, the Tex
    // ply 75 / 9 = 8.3, rounded 8.
    PlyRecords mixed = Plies({{kDenier, 10}, {kTex, 10}});
    DistributeCount(mixed, 2, Unit(kDenier), 150, false);
    EXPECT_EQ(mixed[0]->Count, 75);
    EXPECT_EQ(mixed[1]->Count, 8);
    // No plies: nothing, and no division by zero.
    PlyRecords none;
    DistributeCount(none, 0, Unit(kCotton), 30, true);
}

TEST(YarnCountRulesTest, LengthInPixels)
{
    struct Case {
        double value;
        std::uint8_t unit;
        std::int32_t pixels;
        bool tooShort;
    };
    const Case cases[] = {
        {1, 2, 63, false},     // 160 x 0.3937 + 0.5 = 63.49
        {10, 2, 630, false},   // 629.9 + 0.5
        {1, 1, 160, false},
        {0.1, 1, 16, true},    // 16 pixels: below 17
        {0.11, 1, 17, false},  // 17.6 cut to 17
        {0.001, 2, 16, true},  // 0.56 rounds below 1
    };
    for (const Case& c : cases) {
        bool tooShort = false;
        EXPECT_EQ(LengthPixels(c.value, c.unit, tooShort), c.pixels) << c.value;
        EXPECT_EQ(tooShort, c.tooShort) << c.value;
    }
}

TEST(YarnCountRulesTest, PlyAndUnitLabels)
{
    TInfor ply;
    ply.Count = 40;
    EXPECT_EQ(PlyLabel(ply, 2, Unit(kWorsted)), "2)   Normal ,  1/40");
    EXPECT_EQ(PlyLabel(ply, 2, Unit(kTex)), "2)   Normal ,  40/1");
    EXPECT_EQ(PlyLabel(ply, 2, Unit(0x82)), "2)   Normal ,  1/40");
    ply.YarnType = yarnfill::Melange;
    EXPECT_EQ(PlyLabel(ply, 1, Unit(kCotton)), "1)   Melange ,  40/1");
    ply.YarnType = yarnfill::Rainbow;
    EXPECT_EQ(PlyLabel(ply, 3, Unit(kTex)), "3)   Rainbow ,  40/1");
    ply.CountUnit = Unit(kDenier);
    EXPECT_EQ(PlyUnitLabel(ply, Unit(kTex), 0), "(Unit : Denier )");
    EXPECT_EQ(PlyUnitLabel(ply, Unit(kTex), 411), "(Unit : Denier )");
    // A file of version 399 shows the designer's unit.
    EXPECT_EQ(PlyUnitLabel(ply, Unit(kTex), 399), "(Unit : Tex )");
    ply.Count = 0;
    EXPECT_EQ(PlyLabel(ply, 4, Unit(kTex)), "4)   None");
    EXPECT_EQ(PlyUnitLabel(ply, Unit(kTex), 0), "");
}

TEST(YarnCountRulesTest, PlyRecordsFollowThePlyCount)
{
    PlyRecords plies = Plies({{kTex, 5}, {kTex, 9}, {kTex, 9}});
    plies[1]->YarnType = yarnfill::Melange;
    plies[1]->Colors[0] = 0x123456;
    EnsurePlyRecords(plies, 1, Unit(kDenier));
    EXPECT_TRUE(plies[0]);
    EXPECT_FALSE(plies[1]);
    EXPECT_FALSE(plies[2]);
    EnsurePlyRecords(plies, 3, Unit(kDenier));
    ASSERT_TRUE(plies[1] && plies[2]);
    // Made again reset: the designer's unit, count 5, 5 TPI, one black colour.
    EXPECT_EQ(plies[1]->CountUnit.Value, kDenier);
    EXPECT_EQ(plies[1]->Count, 5);
    EXPECT_EQ(plies[1]->GetTPI(), 5);
    EXPECT_EQ(plies[1]->ColorCount, 1);
    EXPECT_EQ(plies[1]->Colors[0], 0u);
    EXPECT_EQ(plies[1]->YarnType, yarnfill::Normal);
    EXPECT_EQ(plies[0]->Count, 5);
    EXPECT_FALSE(plies[3]);
    EXPECT_TRUE(PlyUnitDiffers(plies, 3, Unit(kTex)));
    // The last ply decides, though the first (Tex) differs from Denier.
    EXPECT_FALSE(PlyUnitDiffers(plies, 3, Unit(kDenier)));
}
