/*
 * Works out a fabric's cost sheet from its yarn uses and cost data: weights per metre, one row per
 * yarn in use, then a chain of won lines from the yarn total and knitting fee through the raw
 * price to the finished price. Each line is also given in dollars and as a percentage of the
 * finished price. An undefined division yields NaN, which carries into every later line built on
 * it rather than stopping the sheet.
 */
#include "reports/CostEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace report {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// a / b, or NaN when b is 0 (or either is not a number)
double Over(double a, double b) { return b == 0 ? kNaN : a / b; }

} // namespace

// Dividing by a zero exchange rate gives NaN, not infinity.
double CostFigures::Dollars(double wonValue) const { return Over(wonValue, exchangeRate); }

// Returns indices into sums: finite sums largest first, equal sums with the later index first,
// then non-finite ones in list order. For example, sums {5, 9, 5, NaN} give {1, 2, 0, 3}.
std::vector<std::size_t> LargestFirst(const std::vector<double>& sums)
{
    std::vector<std::size_t> order(sums.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&sums](std::size_t a, std::size_t b) {
        const bool fa = std::isfinite(sums[a]);
        const bool fb = std::isfinite(sums[b]);
        if (fa != fb)
            return fa; // finite sums before the rest
        if (!fa)
            return a < b; // the rest in list order
        if (sums[a] != sums[b])
            return sums[a] > sums[b];
        return a > b; // of equal sums the later first
    });
    return order;
}

// Material 0 takes the poly loss, 3 the span loss, and any other value the nylon loss;
// TreatmentLoss picks the same way.
double KnittingLoss(const CostData& cost, std::uint8_t material)
{
    return material == 0 ? cost.PolyLoss : material == 3 ? cost.SpanLoss : cost.NylonLoss;
}

double TreatmentLoss(const CostData& cost, std::uint8_t material)
{
    return material == 0 ? cost.PolyTreatLoss : material == 3 ? cost.SpanTreatLoss : cost.NylonTreatLoss;
}

CostFigures ComputeCost(const CostInputs& in)
{
    CostFigures f;
    const CostData& c = in.cost;
    f.exchangeRate = c.ExchangeRate;
    const double cpc = in.rawCourses;
    const double finished = in.finishedCourses;
    // a zero course density leaves every per-metre figure of the finished
    // fabric undefined
    const bool densityZero = cpc == 0 || finished == 0;

    const std::size_t yarnCount = in.yarns ? in.yarns->size() : 0;
    std::vector<double> share(yarnCount, 0.0), grams(yarnCount, 0.0);
    std::vector<bool> used(yarnCount, false);
    if (in.uses)
        for (const auto& use : *in.uses) {
            f.gramsPerYard += use->GramsPerYard;
            // A use naming no listed yarn still counts toward gramsPerYard but gets no row.
            if (use->YarnIndex < 0 || static_cast<std::size_t>(use->YarnIndex) >= yarnCount)
                continue;
            const auto j = static_cast<std::size_t>(use->YarnIndex);
            used[j] = true;
            share[j] += use->Percent;
            grams[j] += use->GramsPerYard;
        }
    f.rawWeight = f.gramsPerYard * kYardsToMetres;
    f.finishedWeight = densityZero ? kNaN : f.rawWeight / cpc * finished;
    // Raw course density over finished, in percent: 40 and 50 give 80.
    f.shrinkRatio = Over(cpc, finished) * 100;

    std::vector<std::size_t> inUse;
    std::vector<double> sums;
    for (std::size_t j = 0; j < yarnCount; ++j)
        if (used[j]) {
            inUse.push_back(j);
            sums.push_back(share[j]);
        }
    double yarnTotal = 0;
    // Rows come in order of share, largest first, so f.rows[k].yarn, not k, names the yarn.
    for (std::size_t k : LargestFirst(sums)) {
        const std::size_t j = inUse[k];
        const Yarn& yarn = *(*in.yarns)[j];
        CostYarnRow row;
        row.yarn = j;
        row.share = share[j];
        row.grams = grams[j];
        row.loss = KnittingLoss(c, yarn.Material);
        row.treatLoss = TreatmentLoss(c, yarn.Material);
        row.unitPrice = yarn.UnitPrice;
        if (densityZero) {
            row.netWeight = kNaN;
            row.amount = kNaN;
        } else {
            // Net weight splits the total weight by this yarn's share, while the amount uses the
            // yarn's own grams. A loss of 5 and a treatment loss of 2 scale the amount by 1.05 and
            // 1.02.
            row.netWeight = f.gramsPerYard * kYardsToMetres / cpc * finished * (row.share * 0.01);
            row.amount = (row.loss * 0.01 + 1) *
                         (row.grams * kYardsToMetres / cpc * finished * row.unitPrice * 0.001) *
                         (row.treatLoss * 0.01 + 1);
        }
        yarnTotal += row.amount;
        f.rows.push_back(row);
    }
    f.won[kYarnTotal] = densityZero ? kNaN : yarnTotal;

    // the knitting fee spreads the month's amounts over CAPA x days x machines
    const bool feeUndefined = c.CAPA == 0 || c.WorkDays == 0 || c.MachineCount == 0;
    double amounts = 0;
    for (std::size_t i = 0; i < 7; ++i) {
        amounts += c.CostItemAmount[i];
        f.won[kItem1 + i] = feeUndefined ? kNaN : c.CostItemAmount[i] / c.CAPA / c.WorkDays / c.MachineCount;
    }
    // For example, amounts of 3,000,000 over CAPA 100, 25 days and 10 machines give a fee of 120.
    const double fee = feeUndefined ? kNaN : amounts / c.CAPA / c.WorkDays / c.MachineCount;
    f.won[kKnittingFee] = fee;

    const double base = fee + f.won[kYarnTotal];
    f.won[kRawLoss] = base * c.RawLoss * 0.01;
    // With a base of 1000, RawLoss 5 and RawMargin 10, the loss is 50, the cost 1050, the margin
    // 105 and the price 1155.
    f.won[kRawCost] = (c.RawLoss * 0.01 + 1) * base;
    f.won[kRawMargin] = (c.RawLoss * 0.01 + 1) * base * (c.RawMargin * 0.01);
    const double rawPrice = (c.RawLoss * 0.01 + 1) * base * (c.RawMargin * 0.01 + 1);
    f.won[kRawPrice] = rawPrice;

    // The treatment fee is added before the treatment loss, so that loss is also charged on the
    // fee.
    const double b = rawPrice + c.TreatCost;
    f.won[kTreatFee] = c.TreatCost;
    f.won[kTreatLoss] = b * (c.TreatLoss * 0.01);
    f.won[kTreatCost] = b * (c.TreatLoss * 0.01) + c.TreatCost;
    f.won[kFinishedCost] = (c.TreatLoss * 0.01 + 1) * b;
    f.won[kFinishedMargin] = (c.TreatLoss * 0.01 + 1) * b * (c.TreatMargin * 0.01);
    const double price = (c.TreatLoss * 0.01 + 1) * b * (c.TreatMargin * 0.01 + 1);
    f.won[kFinishedPrice] = price;

    // a price of 0 or less is shared against 1; an undefined one leaves the
    // shares undefined
    f.divisor = !std::isfinite(price) ? kNaN : price > 0 ? price : 1;
    // A price of 0 or less divides by 1 instead, which leaves each ratio as the won amount times
    // 100.
    for (std::size_t i = 0; i < kCostLineCount; ++i) {
        f.dollars[i] = f.Dollars(f.won[i]);
        f.ratio[i] = 100 / f.divisor * f.won[i];
    }
    return f;
}

} // namespace report
