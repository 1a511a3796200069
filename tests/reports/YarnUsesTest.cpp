#include "reports/YarnUses.h"

#include "document/NewDesign.h"
#include "document/YarnCountUnit.h"
#include "lapping/RunIn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

class YarnUsesTest : public ::testing::Test {
protected:
    // A new design of two bars: one default yarn, threaded on both.
    void SetUp() override { samples::SetNewDesign(design, layer, 2, 4); }

    Kiv& bar(int i) { return samples::BarOf(layer, i); }

    Yarn& addYarn()
    {
        layer.Yarns.push_back(std::make_unique<Yarn>());
        return *layer.Yarns.back();
    }

    YarnUse& addUse(int yarn, int barIndex, int total = 0)
    {
        auto use = std::make_unique<YarnUse>();
        use->YarnIndex = yarn;
        use->BarIndex = barIndex;
        use->Total = total;
        layer.YarnUses.push_back(std::move(use));
        return *layer.YarnUses.back();
    }

    void rebuild() { RebuildYarnUses(layer, design, guideBars); }

    // "L<bar> <yarn letter>" per use, in list order.
    std::vector<std::string> uses() const
    {
        std::vector<std::string> v;
        for (const auto& use : layer.YarnUses)
            v.push_back('L' + std::to_string(use->BarIndex + 1) + ' ' + static_cast<char>('A' + use->YarnIndex));
        return v;
    }

    MainData design;
    KivLayer layer;
    GuideBarData guideBars;
};

using Uses = std::vector<std::string>;

TEST_F(YarnUsesTest, OneUsePerThreadedYarnAndBar)
{
    rebuild();
    EXPECT_EQ(uses(), (Uses{"L1 A", "L2 A"}));

    // Yarn B threaded on bar 1 too: placed after L1 A, before L2 A.
    addYarn();
    bar(0).Threading.push_back({1, 2, 1, 0});
    rebuild();
    EXPECT_EQ(uses(), (Uses{"L1 A", "L1 B", "L2 A"}));

    // Marked Out, the run keeps its use; without the run the use goes.
    layer.YarnUses[1]->Use = 100;
    bar(0).Threading[1].Threaded = 0;
    rebuild();
    EXPECT_EQ(uses(), (Uses{"L1 A", "L1 B", "L2 A"}));
    EXPECT_EQ(layer.YarnUses[1]->Use, 100);
    bar(0).Threading.pop_back();
    rebuild();
    EXPECT_EQ(uses(), (Uses{"L1 A", "L2 A"}));

    // Threaded again, it starts from zero.
    bar(0).Threading.push_back({1, 2, 1, 0});
    rebuild();
    EXPECT_EQ(uses(), (Uses{"L1 A", "L1 B", "L2 A"}));
    EXPECT_EQ(layer.YarnUses[1]->Use, 0);
}

TEST_F(YarnUsesTest, UsesOfMissingYarnsBarsOrRunsAreDropped)
{
    addUse(0, 0, 30).Use = 10;
    addUse(0, 0, 40).Use = 20;  // repeated: dropped, the first stays
    addUse(0, 0, 50);
    addUse(-1, 0);              // no such yarn
    addUse(3, 1);               // no such yarn
    addUse(0, 2);               // no such bar
    addUse(0, -1);              // no such bar
    bar(1).Threading = {{0, 1, 1, 0}, {9, 1, 1, 0}, {-2, 1, 1, 0}}; // runs of yarns not in the list get no use
    rebuild();
    EXPECT_EQ(uses(), (Uses{"L1 A", "L2 A"}));
    EXPECT_EQ(layer.YarnUses[0]->Use, 10);
    EXPECT_EQ(layer.YarnUses[0]->Total, 30);

    // A design header with fewer bars than the layer: uses of the others go.
    design.Bar = 1;
    rebuild();
    EXPECT_EQ(uses(), (Uses{"L1 A"}));
}

TEST_F(YarnUsesTest, OrderedByBarThroughExchanges)
{
    for (int i = 0; i < 5; ++i)
        addYarn();
    bar(0).Threading = {{1, 1, 1, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}, {5, 1, 1, 0}};
    bar(1).Threading = {{0, 1, 1, 0}, {4, 1, 1, 0}};
    const std::pair<int, int> yarnAndBar[] = {{0, 1}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 0}};
    for (const auto& [yarn, b] : yarnAndBar)
        addUse(yarn, b);
    rebuild();
    // The bars 1, 0, 0, 0, 1, 0 become 0, 0, 0, 0, 1, 1, the first use of
    // bar 2 moved to the end.
    EXPECT_EQ(uses(), (Uses{"L1 B", "L1 C", "L1 D", "L1 F", "L2 E", "L2 A"}));
}

TEST_F(YarnUsesTest, Figures)
{
    Yarn& b = addYarn();
    b.Count = 70;
    b.Filaments = 24;
    b.Ratio = -0.2;
    bar(1).Threading = {{1, 1, 1, 0}};
    bar(1).CourseStates.clear(); // no applied values: the formula decides
    guideBars.Formula[1] = kFormulaD1;
    addUse(0, 0, 100);
    addUse(1, 1, 300);
    rebuild();
    ASSERT_EQ(uses(), (Uses{"L1 A", "L2 B"}));

    // Applied 1700 per rack: 1700 / 480 x 20 x 0.09144 m; x 100 ends x 40 denier / 9000.
    const YarnUse& a = *layer.YarnUses[0];
    EXPECT_EQ(a.MmPerRack, 1700);
    EXPECT_NEAR(a.MetresPerYard, 6.477, 1e-12);
    const double gramsA = 6.477 * 100 * 40 / 9000;
    EXPECT_NEAR(a.GramsPerYard, gramsA, 1e-12);

    // From the formula d1 for 70 denier on 2-3 / 1-0 (N = 2 both courses) at
    // gauge 28 and 20 courses per cm; weighed 0.8 times:
    //   d = 0.01371 x sqrt(70) = 0.01371 x 8.3666003 = 0.1147061, d^2 = 0.01371^2 x 70 = 0.0131575
    //   L = sqrt(0.25 + 4 x (25.4 / 28)^2) + 2.05 x sqrt(0.25 + 4 d^2) + 7.28 d
    //     = 1.8819226 + 2.05 x 0.5501181 + 0.8350603 = 3.8447251 mm, x 480 = 1845.468
    //   metres per yard: 3.8447251 x 20 x 0.09144 = 7.0312332
    //   grams per yard: 7.0312332 x 300 x 70 / 9000 x 0.8 = 13.1249687
    const YarnUse& u = *layer.YarnUses[1];
    EXPECT_EQ(u.MmPerRack, 1845);
    EXPECT_NEAR(u.MetresPerYard, 7.0312332, 1e-6);
    const double gramsB = 13.1249687;
    EXPECT_NEAR(u.GramsPerYard, gramsB, 1e-6);

    EXPECT_NEAR(a.Percent, gramsA / (gramsA + gramsB) * 100, 1e-5);
    EXPECT_NEAR(u.Percent, gramsB / (gramsA + gramsB) * 100, 1e-5);
    EXPECT_NEAR(a.Percent + u.Percent, 100, 1e-9);
}

TEST_F(YarnUsesTest, NoEndsOrNoGeometryGiveZeros)
{
    rebuild();
    for (const auto& use : layer.YarnUses) {
        EXPECT_EQ(use->GramsPerYard, 0.0);
        EXPECT_EQ(use->Percent, 0.0);
        EXPECT_EQ(use->MmPerRack, 1700);
    }

    // No course states, no gauge, no density: nothing infinite or NaN.
    for (int i = 0; i < 2; ++i)
        bar(i).CourseStates.clear();
    layer.YarnUses[0]->Total = 100;
    design.Gauge = 0;
    design.Cpc = 0;
    rebuild();
    for (const auto& use : layer.YarnUses) {
        EXPECT_EQ(use->MmPerRack, 0);
        EXPECT_EQ(use->MetresPerYard, 0.0);
        EXPECT_EQ(use->GramsPerYard, 0.0);
        EXPECT_EQ(use->Percent, 0.0);
    }
}

} // namespace

namespace {

TEST_F(YarnUsesTest, DesignedYarnsWeighByTheirCountInDenier)
{
    // Yarn A at applied 1700 per rack: 6.477 m per yard and end (Figures).
    // A designed yarn of 10 tex is 90 denier; one of Cotton 30 is
    // 5315 / 30 = 177.17, rounded 177 denier.
    const struct {
        const char* name;
        double count;
        std::uint8_t designed;
        int unit;
        double denier;
    } cases[] = {
        {"typed in the list", 40, 0, 0, 40},
        {"designed, tex", 10, 1, 0, 90},
        {"designed, denier", 75, 1, 1, 75},
        {"designed, cotton", 30, 1, 2, 177},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Yarn& a = *layer.Yarns[0];
        a.Count = c.count;
        a.Designed = c.designed;
        a.CountUnit = CountUnitCode(c.unit);
        EXPECT_EQ(YarnCountInDenier(a), c.denier);
        layer.YarnUses.clear();
        addUse(0, 0, 100);
        rebuild();
        // 6.477 m x 100 ends x denier / 9000.
        EXPECT_NEAR(layer.YarnUses[0]->GramsPerYard, 6.477 * 100 * c.denier / 9000, 1e-9);
    }
}

TEST_F(YarnUsesTest, NegativeTotalsFromAFileWeighNothing)
{
    addUse(0, 0, -500);
    rebuild();
    EXPECT_EQ(layer.YarnUses[0]->GramsPerYard, 0.0);
    EXPECT_EQ(layer.YarnUses[0]->Total, -500); // the ends themselves stay as stored
}

TEST(YarnUseEntryTest, EndsAreTakenWithinTheirLimits)
{
    const struct {
        const char* name;
        int column;
        std::int32_t value;
        YarnUseEntry result;
        std::int32_t use, beam, total;
    } cases[] = {
        // Starting from use 100, beam 3, total 300.
        {"use", kUseColumn, 120, YarnUseEntry::Taken, 120, 3, 300},
        {"beam sets the total", kBeamColumn, 4, YarnUseEntry::Taken, 100, 4, 400},
        {"total alone", kTotalColumn, 250, YarnUseEntry::Taken, 100, 3, 250},
        {"largest number", kUseColumn, 999'999, YarnUseEntry::Taken, 999'999, 3, 300},
        {"negative", kTotalColumn, -1, YarnUseEntry::OutOfRange, 100, 3, 300},
        {"a million", kBeamColumn, 1'000'000, YarnUseEntry::OutOfRange, 100, 3, 300},
        {"other column", 6, 5, YarnUseEntry::NotAnEndsColumn, 100, 3, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        YarnUse use;
        use.Use = 100;
        use.Beam = 3;
        use.Total = 300;
        EXPECT_EQ(EnterYarnUseEnds(use, c.column, c.value), c.result);
        EXPECT_EQ(use.Use, c.use);
        EXPECT_EQ(use.Beam, c.beam);
        EXPECT_EQ(use.Total, c.total);
    }
    // 999,999 x 999,999 does not fit 32 bits: refused, nothing changes.
    YarnUse big;
    big.Use = 999'999;
    EXPECT_EQ(EnterYarnUseEnds(big, kBeamColumn, 999'999), YarnUseEntry::TotalTooLarge);
    EXPECT_EQ(big.Beam, 0);
    EXPECT_EQ(big.Total, 0);
    // 2,147 x 999,999 = 2,146,997,853 still fits.
    big.Use = 2147;
    EXPECT_EQ(EnterYarnUseEnds(big, kBeamColumn, 999'999), YarnUseEntry::Taken);
    EXPECT_EQ(big.Total, 2'146'997'853);
}

} // namespace
