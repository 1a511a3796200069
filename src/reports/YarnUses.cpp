/*
 * Keeps a layer's yarn-use list in step with the bars' threading and fills in each use's computed
 * figures. RebuildYarnUses runs four passes in a fixed order: prune, addMissing, compute,
 * orderByBar. compute indexes the yarn and bar lists without range checks, so it relies on prune
 * having already removed every use with an out-of-range index. addMissing only appends uses with
 * valid indices, so adding after pruning keeps that guarantee. EnterYarnUseEnds stands apart: it
 * checks one typed ends value and writes it into a single use.
 */
#include "reports/YarnUses.h"

#include "common/Helpers.h"
#include "lapping/RunIn.h"
#include "document/YarnCountUnit.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Any run of the bar counts, threaded or not, so an unthreaded run still keeps an existing use
// alive.
bool barHasRunOf(const Kiv& bar, std::int32_t yarnIndex)
{
    return std::any_of(bar.Threading.begin(), bar.Threading.end(),
                       [yarnIndex](const WaleState& run) { return run.YarnIndex == yarnIndex; });
}

bool isUse(const YarnUse& use, std::int32_t yarnIndex, std::int32_t barIndex)
{
    return use.YarnIndex == yarnIndex && use.BarIndex == barIndex;
}

void prune(KivLayer& layer, std::int32_t bars)
{
    const auto yarns = static_cast<std::int32_t>(layer.Yarns.size());
    auto& uses = layer.YarnUses;
    // p advances only when the use is kept; after an erase, the next use has slid into slot p.
    for (std::size_t p = 0; p < uses.size();) {
        const YarnUse& use = *uses[p];
        // The && chain checks both indices before layer.Bars is indexed, so an out-of-range
        // BarIndex never reaches barHasRunOf.
        const bool kept = use.YarnIndex >= 0 && use.YarnIndex < yarns && use.BarIndex >= 0 && use.BarIndex < bars &&
                          barHasRunOf(*layer.Bars[static_cast<std::size_t>(use.BarIndex)], use.YarnIndex);
        if (!kept) {
            uses.erase(uses.begin() + static_cast<std::ptrdiff_t>(p));
            continue;
        }
        const std::int32_t yarn = use.YarnIndex;
        const std::int32_t bar = use.BarIndex;
        // Only later duplicates are removed, so the first use of a yarn and bar keeps its entered
        // ends. For example, (y0,b1), (y2,b0), (y0,b1) keeps the first two.
        uses.erase(std::remove_if(uses.begin() + static_cast<std::ptrdiff_t>(p) + 1, uses.end(),
                                  [yarn, bar](const auto& other) { return isUse(*other, yarn, bar); }),
                   uses.end());
        ++p;
    }
}

void addMissing(KivLayer& layer, std::int32_t bars)
{
    const auto yarns = static_cast<std::int32_t>(layer.Yarns.size());
    auto& uses = layer.YarnUses;
    for (std::int32_t b = 0; b < bars; ++b) {
        // The presence check scans the whole list, so two runs of one yarn on a bar add only one
        // use.
        for (const WaleState& run : layer.Bars[static_cast<std::size_t>(b)]->Threading) {
            // A run naming no yarn of the list (a damaged file) gets no use:
            // it would have no count to compute with.
            if (!run.Threaded || run.YarnIndex < 0 || run.YarnIndex >= yarns)
                continue;
            const bool present = std::any_of(uses.begin(), uses.end(),
                                             [&](const auto& use) { return isUse(*use, run.YarnIndex, b); });
            if (present)
                continue;
            auto use = std::make_unique<YarnUse>();
            use->YarnIndex = run.YarnIndex;
            use->BarIndex = b;
            uses.push_back(std::move(use));
        }
    }
}

// A NaN or infinite figure is stored as 0, so one bad count cannot spread into the total or the
// percentages.
double finiteOrZero(double x)
{
    return std::isfinite(x) ? x : 0;
}

void compute(KivLayer& layer, const MainData& design, const GuideBarData& guideBars)
{
    double total = 0;
    for (const auto& use : layer.YarnUses) {
        const Yarn& yarn = *layer.Yarns[static_cast<std::size_t>(use->YarnIndex)];
        const Kiv& bar = *layer.Bars[static_cast<std::size_t>(use->BarIndex)];
        const std::int32_t formula = guideBars.FormulaOf(use->BarIndex);
        const double denier = YarnCountInDenier(yarn);
        // Ends below 0 (only a damaged file holds them) weigh nothing.
        const std::int32_t ends = std::max(use->Total, 0);
        const double runIn = RackRunIn(bar, yarn.Filaments, design.Gauge, formula, design.Cpc, denier);
        use->MmPerRack = TruncToInt(runIn);
        use->MetresPerYard =
            finiteOrZero(YarnLengthPerYard(bar, yarn.Filaments, design.Gauge, formula, design.Cpc, denier));
        // The bar's weight is scaled by 1 + Ratio. Ratio 0 leaves it unchanged.
        use->GramsPerYard = finiteOrZero(
            YarnWeightPerYard(bar, yarn.Filaments, design.Gauge, ends, formula, design.Cpc, denier) *
            (1 + yarn.Ratio));
        total += use->GramsPerYard;
    }
    // Grams of 3 and 1 give a total of 4 and percents of 75 and 25. A zero or non-finite total
    // divides by 1 instead, so each percent becomes its grams times 100.
    const double divisor = total != 0 && std::isfinite(total) ? total : 1;
    for (const auto& use : layer.YarnUses)
        use->Percent = finiteOrZero(use->GramsPerYard / divisor * 100);
}

// Orders by bar through exchanges, bar by bar: each use of the bar trades
// places with the first earlier use of a later bar. Uses of one bar may change
// their relative order; stored files hold the order these exchanges give.
void orderByBar(YarnUseList& uses, std::int32_t bars)
{
    // Example: b1, b0, b0. Pass 0 swaps the first b0 with b1, giving b0, b1, b0, then swaps the
    // last b0 with b1, giving b0, b0, b1. Pass 1 finds no earlier bar above 1.
    for (std::int32_t i = 0; i < bars; ++i) {
        for (std::size_t p = 0; p < uses.size(); ++p) {
            if (uses[p]->BarIndex != i)
                continue;
            for (std::size_t q = 0; q < p; ++q) {
                if (uses[q]->BarIndex > i) {
                    std::swap(uses[p], uses[q]);
                    break;
                }
            }
        }
    }
}

} // namespace

void RebuildYarnUses(KivLayer& layer, const MainData& design, const GuideBarData& guideBars)
{
    // The design header and the layer agree on the bar count; should they
    // not, only bars both know are used.
    const auto bars = static_cast<std::int32_t>(
        std::min(static_cast<std::size_t>(std::max(design.Bar, 0)), layer.Bars.size()));
    // The order matters: compute must follow prune and addMissing, because it dereferences every
    // index in the list.
    prune(layer, bars);
    addMissing(layer, bars);
    compute(layer, design, guideBars);
    orderByBar(layer.YarnUses, bars);
}

YarnUseEntry EnterYarnUseEnds(YarnUse& use, int column, std::int32_t value)
{
    // Any column outside use, beam and total is refused before the value is looked at.
    if (column < kUseColumn || column > kTotalColumn)
        return YarnUseEntry::NotAnEndsColumn;
    if (value < 0 || value > kMaxEnds)
        return YarnUseEntry::OutOfRange;
    switch (column) {
    case kUseColumn:
        // Setting the use leaves Beam and Total as they were.
        use.Use = value;
        break;
    case kBeamColumn: {
        // The product is taken in 64 bits. Use 3000 with beam 999,999 gives 2,999,997,000, which
        // is above INT32_MAX, so the entry is refused and Beam and Total stay unchanged.
        const std::int64_t total = static_cast<std::int64_t>(use.Use) * value;
        if (total > INT32_MAX)
            return YarnUseEntry::TotalTooLarge;
        use.Beam = value;
        use.Total = static_cast<std::int32_t>(total);
        break;
    }
    default:
        // A typed total replaces the product without touching Use or Beam.
        use.Total = value;
        break;
    }
    return YarnUseEntry::Taken;
}
