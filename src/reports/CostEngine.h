#pragma once
// The figures of the total cost sheet as a pure function of the design's
// yarns and uses, its header, the finished (simulated) fabric and the cost
// record: every amount in won per metre of finished fabric, its share of the
// finished selling price and the yarn rows in the order the sheet lists them.
//
// A figure that depends on a zero divisor (exchange rate, CAPA, working days,
// machine count, either course density) is not a number (NaN), so the sheet
// prints "-" for it instead of an infinite value.
#include "document/CostData.h"
#include "document/Yarn.h"
#include "document/YarnUse.h"
#include <array>
#include <cstddef>
#include <vector>

namespace report {

inline constexpr double kYardsToMetres = 1.0936132983377078; // 1 / 0.9144
inline constexpr double kInchToCm = 0.3937007874015748;      // 1 / 2.54

struct CostInputs {
    const YarnList* yarns = nullptr;
    const YarnUseList* uses = nullptr;
    double rawCourses = 0;      // the header's courses per cm
    double finishedCourses = 0; // the simulation's courses per cm
    CostData cost;
};

// One yarn in use, with its sums over all of its uses.
struct CostYarnRow {
    std::size_t yarn = 0; // index into the yarn list
    double share = 0;     // P: sum of Percent
    double grams = 0;     // W: sum of GramsPerYard
    double netWeight = 0; // grams of this yarn per metre of finished fabric
    double loss = 0;      // knitting loss % by material
    double treatLoss = 0; // treatment loss % by material
    double unitPrice = 0; // won per kg
    double amount = 0;    // A: won per metre of finished fabric
};

// The money lines from the yarn total down, in the order of the ratio column.
enum CostLine : std::size_t {
    kYarnTotal,
    kItem1, kItem2, kItem3, kItem4, kItem5, kItem6, kItem7,
    kKnittingFee,
    kRawLoss, kRawCost, kRawMargin, kRawPrice,
    kTreatFee, kTreatLoss, kTreatCost, kFinishedCost, kFinishedMargin, kFinishedPrice,
    kCostLineCount
};

struct CostFigures {
    double gramsPerYard = 0;      // G
    double rawWeight = 0;         // G x K, grams per metre of raw fabric
    double finishedWeight = 0;    // G x K / raw courses x finished courses
    double shrinkRatio = 0;       // raw courses / finished courses x 100
    std::vector<CostYarnRow> rows; // largest share first, every yarn in use
    std::array<double, kCostLineCount> won{};
    std::array<double, kCostLineCount> dollars{};
    std::array<double, kCostLineCount> ratio{}; // % of the finished selling price
    double divisor = 1;           // D
    // In dollars: a won amount over the exchange rate (NaN when it is 0).
    double Dollars(double won) const;
    double exchangeRate = 0;
};

// The largest first order of `sums`: each time the largest remaining one,
// of equal sums the later first; sums that are not finite come last, in
// list order.
std::vector<std::size_t> LargestFirst(const std::vector<double>& sums);

// Loss % (knitting, treatment) of a yarn material: 0 polyester, 3 spandex,
// every other code nylon.
double KnittingLoss(const CostData& cost, std::uint8_t material);
double TreatmentLoss(const CostData& cost, std::uint8_t material);

CostFigures ComputeCost(const CostInputs& in);

} // namespace report
