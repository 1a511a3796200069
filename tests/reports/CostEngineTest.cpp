/*
 * Tests the report cost engine on several fronts. A worked example checks each intermediate won,
 * ratio and dollar figure, and other tests cover per-material losses, the merging and ordering of
 * yarn rows, the LargestFirst order, and how empty, negative and zero inputs carry through. Each
 * test builds a Fixture whose CostInputs points at its own yarn and use lists, fills the lists,
 * then calls ComputeCost once.
 */
#include "reports/CostEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace report;

// in holds the addresses of this object's own lists, so yarns and uses added later are seen by
// ComputeCost without touching in again.
struct Fixture {
    YarnList yarns;
    YarnUseList uses;
    CostInputs in;

    Fixture()
    {
        in.yarns = &yarns;
        in.uses = &uses;
        in.rawCourses = 20;
        in.finishedCourses = 20;
    }
    // Yarns are indexed in the order they are added, and that index is the yarnIndex that use()
    // takes.
    Yarn& yarn(std::uint8_t material, double price)
    {
        yarns.push_back(std::make_unique<Yarn>());
        yarns.back()->Material = material;
        yarns.back()->UnitPrice = price;
        return *yarns.back();
    }
    void use(int yarnIndex, int bar, double grams, double percent)
    {
        auto u = std::make_unique<YarnUse>();
        u->YarnIndex = yarnIndex;
        u->BarIndex = bar;
        u->GramsPerYard = grams;
        u->Percent = percent;
        uses.push_back(std::move(u));
    }
};

// The worked example: one polyester yarn at 5000 won/kg, 100 g/y, equal
// course densities, the reset cost record with 2,350,000 won a month on the
// first line, CAPA 1000, 23.5 days and one machine.
TEST(CostEngine, WorkedExampleGivesEveryIntermediateValue)
{
    Fixture f;
    f.yarn(0, 5000);
    f.use(0, 0, 100, 100);
    f.in.cost.CostItemAmount[0] = 2350000;
    f.in.cost.CAPA = 1000;
    f.in.cost.WorkDays = 23.5;
    f.in.cost.MachineCount = 1;
    const CostFigures c = ComputeCost(f.in);

    EXPECT_DOUBLE_EQ(c.gramsPerYard, 100);
    ASSERT_EQ(c.rows.size(), 1u);
    EXPECT_NEAR(c.rows[0].netWeight, 109.3613, 1e-4); // 100 x K
    EXPECT_EQ(c.rows[0].loss, 2);                     // polyester knitting loss
    EXPECT_EQ(c.rows[0].treatLoss, 0);
    // A = 1.02 x (109.3613 x 5000 x 0.001) x 1 = 1.02 x 546.8066
    EXPECT_NEAR(c.rows[0].amount, 557.743, 5e-4);
    EXPECT_NEAR(c.won[kYarnTotal], 557.743, 5e-4);
    EXPECT_NEAR(c.won[kItem1], 100.0, 1e-9);           // 2,350,000 / 1000 / 23.5 / 1
    EXPECT_EQ(c.won[kItem2], 0);
    EXPECT_NEAR(c.won[kKnittingFee], 100.0, 1e-9);
    EXPECT_NEAR(c.won[kRawLoss], 19.732, 5e-4);        // 657.743 x 3 %
    // 557.743 + 100 + 19.732 = 677.475.
    EXPECT_NEAR(c.won[kRawCost], 677.475, 5e-4);
    EXPECT_NEAR(c.won[kRawMargin], 33.874, 5e-4);      // 5 % of the raw cost
    EXPECT_NEAR(c.won[kRawPrice], 711.349, 5e-4);
    EXPECT_EQ(c.won[kTreatFee], 0);
    // This is 3 % of the raw price 711.349, while the treatment fee stays 0.
    EXPECT_NEAR(c.won[kTreatLoss], 21.340, 5e-4);
    EXPECT_NEAR(c.won[kTreatCost], 21.340, 5e-4);
    // 711.349 + 21.340 = 732.689, and the margin that follows is 5 % of it.
    EXPECT_NEAR(c.won[kFinishedCost], 732.689, 5e-4);
    EXPECT_NEAR(c.won[kFinishedMargin], 36.634, 5e-4);
    EXPECT_NEAR(c.won[kFinishedPrice], 769.324, 5e-4);
    // shares: 557.743 / 769.324 = 72.5 %, 100 / 769.324 = 13.0 %
    EXPECT_EQ(std::floor(c.ratio[kYarnTotal] + 0.5), 72);
    EXPECT_EQ(std::floor(c.ratio[kKnittingFee] + 0.5), 13);
    EXPECT_EQ(std::floor(c.ratio[kFinishedPrice] + 0.5), 100);
    EXPECT_EQ(std::floor(c.ratio[kRawMargin] + 0.5), 4);    // 33.874 / 769.324
    EXPECT_EQ(std::floor(c.ratio[kFinishedMargin] + 0.5), 5);
    EXPECT_EQ(std::floor(c.ratio[kRawLoss] + 0.5), 3);
    EXPECT_EQ(std::floor(c.ratio[kTreatLoss] + 0.5), 3);
    // The exchange rate left at its reset value makes the dollar price the won price divided by
    // 1200.
    EXPECT_NEAR(c.dollars[kFinishedPrice], 769.324 / 1200, 1e-6);
}

TEST(CostEngine, MaterialsTakeTheirLosses)
{
    Fixture f;
    f.in.cost.PolyLoss = 1;
    f.in.cost.SpanLoss = 4;
    f.in.cost.NylonLoss = 7;
    f.in.cost.PolyTreatLoss = 10;
    f.in.cost.SpanTreatLoss = 40;
    f.in.cost.NylonTreatLoss = 70;
    // Only material 0 takes the polyester losses and only 3 the spandex ones; every other code
    // listed, 1, 2, 4 and 5, takes the nylon ones.
    const struct { std::uint8_t material; double loss, treat; } cases[] = {
        {0, 1, 10}, {1, 7, 70}, {2, 7, 70}, {3, 4, 40}, {4, 7, 70}, {5, 7, 70}};
    for (const auto& c : cases) {
        EXPECT_EQ(KnittingLoss(f.in.cost, c.material), c.loss) << int(c.material);
        EXPECT_EQ(TreatmentLoss(f.in.cost, c.material), c.treat) << int(c.material);
    }
    // spandex 10 g/y at 1000 won/kg: 10 x K x 1 x 1.04 x 1.4
    f.yarn(3, 1000);
    f.use(0, 0, 10, 100);
    const CostFigures c = ComputeCost(f.in);
    // A price of 1000 won/kg times 0.001 is 1, the 4 % knitting loss gives 1.04 and the 40 %
    // treatment loss gives 1.4.
    EXPECT_NEAR(c.rows.at(0).amount, 10 * kYardsToMetres * 1.04 * 1.4, 1e-9);
}

TEST(CostEngine, RowsComeLargestFirstWithEveryYarnInTheTotal)
{
    Fixture f;
    for (int j = 0; j < 4; ++j)
        f.yarn(0, 1000);
    f.use(0, 0, 10, 25);  // yarn A 25 %
    f.use(1, 1, 10, 25);  // yarn B 25 % on bar 2 ...
    f.use(1, 2, 10, 25);  // ... and on bar 3: 50 % in one row
    f.use(3, 3, 10, 25);  // yarn D 25 %, yarn C unused
    const CostFigures c = ComputeCost(f.in);
    ASSERT_EQ(c.rows.size(), 3u);
    // Yarn 1's two uses merge into one row, with shares 25 + 25 = 50 and grams 10 + 10 = 20; yarn
    // 2 has no use and so no row.
    EXPECT_EQ(c.rows[0].yarn, 1u);
    EXPECT_EQ(c.rows[0].share, 50);
    EXPECT_EQ(c.rows[0].grams, 20);
    EXPECT_EQ(c.rows[1].yarn, 3u); // equal shares: the later yarn first
    EXPECT_EQ(c.rows[2].yarn, 0u);
    EXPECT_NEAR(c.won[kYarnTotal], c.rows[0].amount + c.rows[1].amount + c.rows[2].amount, 1e-12);
}

TEST(CostEngine, LargestFirstTakesNegativeAndNonFiniteSums)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The two 3s come later index first (4, then 1), followed by -1 and -5. NaN and infinity come
    // after every finite sum, with infinity last even though it is the largest.
    EXPECT_EQ(LargestFirst({-5, 3, nan, -1, 3, inf}), (std::vector<std::size_t>{4, 1, 3, 0, 2, 5}));
    EXPECT_TRUE(LargestFirst({}).empty());
}

TEST(CostEngine, NoUsesShareTheFeeAlone)
{
    Fixture f;
    f.yarn(0, 1000);
    f.in.cost.CostItemAmount[0] = 1000;
    const CostFigures c = ComputeCost(f.in);
    EXPECT_TRUE(c.rows.empty());
    EXPECT_EQ(c.won[kYarnTotal], 0);
    // The fee alone uses the default CAPA of 1, 23.5 days and one machine, and it still gets a
    // positive share with no yarn at all.
    EXPECT_EQ(c.won[kKnittingFee], 1000 / 1.0 / 23.5 / 1.0);
    EXPECT_GT(c.ratio[kKnittingFee], 0);
}

TEST(CostEngine, NonPositivePriceSharesAgainstOne)
{
    Fixture f;
    f.yarn(0, -5000);
    f.use(0, 0, 100, 100);
    const CostFigures c = ComputeCost(f.in);
    EXPECT_LT(c.won[kFinishedPrice], 0);
    // With a negative finished price the divisor is 1, so each ratio is 100 times its won value.
    EXPECT_EQ(c.divisor, 1);
    EXPECT_DOUBLE_EQ(c.ratio[kYarnTotal], 100 * c.won[kYarnTotal]);
}

TEST(CostEngine, ZeroDivisorsLeaveTheirDependentsUndefined)
{
    const auto nan = [](double x) { return std::isnan(x); };
    {
        Fixture f;
        f.in.cost.ExchangeRate = 0;
        f.yarn(0, 1000);
        f.use(0, 0, 10, 100);
        const CostFigures c = ComputeCost(f.in);
        EXPECT_FALSE(nan(c.won[kFinishedPrice]));
        for (double d : c.dollars)
            EXPECT_TRUE(nan(d));
    }
    // Each of the three fields is zeroed in turn through a pointer to member.
    for (double CostData::*field : {&CostData::CAPA, &CostData::WorkDays, &CostData::MachineCount}) {
        Fixture f;
        f.in.cost.*field = 0;
        f.yarn(0, 1000);
        f.use(0, 0, 10, 100);
        const CostFigures c = ComputeCost(f.in);
        EXPECT_FALSE(nan(c.won[kYarnTotal]));
        EXPECT_TRUE(nan(c.won[kItem1]) && nan(c.won[kKnittingFee]) && nan(c.won[kFinishedPrice]));
        EXPECT_TRUE(nan(c.ratio[kYarnTotal])); // the price it is shared by is undefined
    }
    for (double CostInputs::*field : {&CostInputs::rawCourses, &CostInputs::finishedCourses}) {
        Fixture f;
        f.in.*field = 0;
        f.yarn(0, 1000);
        f.use(0, 0, 10, 100);
        const CostFigures c = ComputeCost(f.in);
        // Zero courses make the weights and yarn amounts NaN but leave the knitting fee and the
        // raw weight defined.
        EXPECT_TRUE(nan(c.finishedWeight) && nan(c.rows.at(0).amount) && nan(c.rows.at(0).netWeight));
        EXPECT_TRUE(nan(c.won[kYarnTotal]) && nan(c.won[kRawPrice]));
        EXPECT_FALSE(nan(c.won[kKnittingFee]));
        EXPECT_FALSE(nan(c.rawWeight));
    }
}

} // namespace
