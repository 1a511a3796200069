/*
 * Fills the DefaultMmPerRack of each course of a bar in one of two ways. The formula way takes the
 * run-in formula for the mean yarn of the bar's threaded runs. The optimisation way first checks
 * the bar index and the cell budget. It then builds a stitch model of the needle repeat by the
 * design's courses, places the yarns, settles them, sets loop vectors and averages the bar's
 * stitch lengths per course. Only after all that does it write the course states, and courses
 * without lateral lapping take the formula value. Both ways skip courses that have no course
 * state.
 */
#include "lapping/RunInDefaults.h"

#include "common/Helpers.h"
#include "lapping/RunIn.h"

#include <algorithm>
#include <cmath>

namespace {

// Mm per rack of one course: the per-course length times 480, truncated toward zero; for example
// 0.25 mm per course gives 120. The mean filament count is truncated too.
std::int32_t formulaDefault(const Kiv& bar, int course, const MeanYarn& yarn, const MainData& design,
                            std::int32_t formula)
{
    const double length = RunInPerCourse(bar, course, TruncToInt(yarn.Filaments), yarn.Denier, design.Cpc,
                                         design.Gauge, formula);
    return TruncToInt(length * kRackCourses);
}

// Null for a course beyond the bar's course states, so callers skip courses the design has but the
// bar lacks.
CourseState2* courseState(Kiv& bar, int course)
{
    return course >= 0 && static_cast<std::size_t>(course) < bar.CourseStates.size()
               ? &bar.CourseStates[static_cast<std::size_t>(course)]
               : nullptr;
}

std::int32_t needleRepeat(const KivLayer& layer)
{
    // Repeat mode 1 takes the layer's automatic repeat, any other mode the stored one; at least 1,
    // so a model always has a wale.
    return std::max<std::int32_t>(layer.RepeatMode == 1 ? layer.AutomaticNeedleRepeat() : layer.NeedleRepeat, 1);
}

// Gives every stitch the loop vector the stitch lengths are measured with:
// across the segment from the stitch below, widened by the loop shade there.
void setLoopVectors(StitchModel& model, std::int32_t wales, std::int32_t courses)
{
    for (int w = 0; w < wales; ++w) {
        for (int k = 0; k < courses; ++k) {
            if (!model.HasStitch(w, k))
                continue;
            // Every stitch starts at a zero vector and keeps it when no stitch lies below; for k =
            // 0 the cell below is the last course one repeat lower, since cells wrap.
            model.SetLoopVector(w, k, 0, 0);
            if (!model.HasStitch(w, k - 1))
                continue;
            double nx = 0;
            double ny = 0;
            SegmentNormal(model.CellX(w, k - 1), model.CellY(w, k - 1), model.CellX(w, k), model.CellY(w, k), nx,
                          ny);
            // The scale runs from 0.05 at shade 0 to 0.25 at shade 1; shade 0.5 gives 0.15.
            const double scale = 0.2 * model.LoopShade(w, k - 1) + 0.05;
            model.SetLoopVector(w, k, scale * nx, scale * ny);
        }
    }
}

// The mean of the non-zero stitch lengths of the bar in one course.
std::int32_t meanStitchLength(StitchModel& model, std::int32_t wales, int course, int barIndex, std::int32_t formula)
{
    std::int64_t sum = 0;
    std::int64_t count = 0;
    for (int w = 0; w < wales; ++w) {
        if (!model.HasStitch(w, course))
            continue;
        const std::int32_t length = model.StitchLength(w, course, barIndex, formula);
        // A zero length means no yarn of the bar passes the cell, so it is left out rather than
        // pulling the mean down.
        if (length != 0) {
            sum += length;
            ++count;
        }
    }
    // Integer division truncates: lengths 100 and 101 give 100.
    return count == 0 ? 0 : static_cast<std::int32_t>(sum / count);
}

} // namespace

void SetDefaultWithFormula(Kiv& bar, const YarnList& yarns, const MainData& design, std::int32_t formula)
{
    const MeanYarn yarn = MeanThreadedYarn(bar, yarns);
    // Runs over the design's course count; courses without a state are skipped by courseState.
    for (int i = 0; i < design.Course; ++i)
        if (CourseState2* state = courseState(bar, i))
            state->DefaultMmPerRack = formulaDefault(bar, i, yarn, design, formula);
}

std::int64_t OptimizationCells(const KivLayer& layer, const MainData& design)
{
    // Counted in 64 bits so the product cannot overflow. 400 wales over 5,000 courses gives
    // 2,000,000, exactly the budget, which is still allowed because only a larger count is
    // refused.
    return std::int64_t{needleRepeat(layer)} * std::max<std::int32_t>(design.Course, 0);
}

OptimizationResult SetDefaultWithOptimization(KivLayer& layer, int barIndex, const MainData& design,
                                              const GuideBarData& guideBars, const StitchModelFactory& makeModel)
{
    if (barIndex < 0 || static_cast<std::size_t>(barIndex) >= layer.Bars.size())
        return OptimizationResult::Done;
    if (OptimizationCells(layer, design) > kOptimizationCellBudget)
        return OptimizationResult::TooManyCells;

    Kiv& bar = *layer.Bars[static_cast<std::size_t>(barIndex)];
    const std::int32_t formula = guideBars.FormulaOf(barIndex);
    const std::int32_t wales = needleRepeat(layer);
    const std::int32_t courses = std::max<std::int32_t>(design.Course, 0);
    // NaN fails the > 0 test and isfinite rejects infinity, so either density builds no model.
    const bool geometry = design.Gauge > 0 && design.Cpc > 0 && std::isfinite(design.Cpc);

    // Pre-filled with 0, so a design without geometry writes 0 into every course.
    std::vector<std::int32_t> lengths(static_cast<std::size_t>(courses), 0);
    if (geometry && courses > 0) {
        std::unique_ptr<StitchModel> model =
            makeModel ? makeModel(wales, courses, 25.4 / design.Gauge, 10 / design.Cpc) : nullptr;
        if (!model)
            return OptimizationResult::NoStitchModel;
        // The order matters: Optimize needs the placed yarns, the loop vectors read the shades it
        // computes, and the stitch lengths read those vectors.
        model->PlaceYarns(layer, guideBars.ShowRunin);
        model->Optimize(1, 0, guideBars.NoTension);
        setLoopVectors(*model, wales, courses);
        for (int k = 0; k < courses; ++k)
            lengths[static_cast<std::size_t>(k)] = meanStitchLength(*model, wales, k, barIndex, formula);
    }

    // A course without lateral lapping, and the course leading into one, take
    // the formula's value, which covers them through the run-in table.
    const MeanYarn yarn = MeanThreadedYarn(bar, layer.Yarns);
    for (int k = 0; k < courses; ++k) {
        CourseState2* state = courseState(bar, k);
        if (!state)
            continue;
        state->DefaultMmPerRack = lengths[static_cast<std::size_t>(k)];
        // LinkAt needs links, so a bar without chain links keeps the measured value.
        if (bar.ChainLinks.empty())
            continue;
        const ChainLink& cur = LinkAt(bar, k);
        const ChainLink& next = LinkAt(bar, k + 1);
        // A link with a equal to b laps no sideways. For the last course, k + 1 wraps to the first
        // link.
        if (cur.a == cur.b || next.a == next.b)
            state->DefaultMmPerRack = formulaDefault(bar, k, yarn, design, formula);
    }
    return OptimizationResult::Done;
}
