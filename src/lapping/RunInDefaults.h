#pragma once
// The two ways the guide-bar window fills the default mm per rack of every
// course of a bar: from the run-in formula, or from the stitch geometry of the
// simulation's model. Both write only the courses' default values.

#include "document/KivLayer.h"
#include "document/MainData.h"
#include "document/GuideBarData.h"
#include "lapping/StitchModel.h"

#include <cstdint>

// Every course of the design that has a course state gets the formula's
// run-in x 480 for the mean yarn of the bar's threaded runs.
void SetDefaultWithFormula(Kiv& bar, const YarnList& yarns, const MainData& design, std::int32_t formula);

// The optimisation builds one stitch cell per wale of the needle repeat and
// course of the design and settles them all on the calling thread; above this
// many cells it refuses rather than hold the user interface and memory of a
// model that size (a repeat of 400 needles over 5,000 courses still runs).
inline constexpr std::int64_t kOptimizationCellBudget = 2'000'000;

enum class OptimizationResult {
    Done,
    TooManyCells,   // above kOptimizationCellBudget; nothing was changed
    NoStitchModel,  // the factory made no model; nothing was changed
};

// The cells a stitch model of the design would hold: the complete needle
// repeat (that of the threading in automatic mode) x the course count.
std::int64_t OptimizationCells(const KivLayer& layer, const MainData& design);

// Measures the bar's yarn through every stitch of a settled model and stores
// each course's mean of the non-zero lengths (0 when none); courses whose
// link or next link has no lateral lapping take the formula value instead.
// A gauge or course density that gives no geometry builds no model, and every
// course gets 0.
OptimizationResult SetDefaultWithOptimization(KivLayer& layer, int barIndex, const MainData& design,
                                              const GuideBarData& guideBars, const StitchModelFactory& makeModel);
