/*
 * Works out how much yarn a guide bar draws from its chain links: per course, per rack, and as
 * metres and grams per yard. RunInPerCourse compares each link with the next one, wrapping at the
 * end of the chain, and picks a formula by whether the link's a equals its b. RunInPerRack
 * averages all courses and scales the mean to kRackCourses. RackRunIn prefers the per-rack values
 * stored in the bar's course states, and the per-yard functions build on it. Non-finite results
 * come back as 0.
 */
#include "lapping/RunIn.h"

#include "lapping/RunInTable.h"
#include "document/YarnCountUnit.h"

#include <cmath>
#include <cstddef>

namespace {

bool usableGeometry(std::int32_t gauge, double coursesPerCm)
{
    return gauge > 0 && coursesPerCm > 0 && std::isfinite(coursesPerCm);
}

double finiteOrZero(double x)
{
    return std::isfinite(x) ? x : 0;
}

// n must be above 0; RunInPerCourse checks this before any LinkAt call. Negative indexes wrap from
// the end: -1 with n = 4 gives -1 % 4 = -1, and then 3.
std::size_t wrapIndex(int index, std::size_t n)
{
    const auto size = static_cast<std::int64_t>(n);
    const std::int64_t r = static_cast<std::int64_t>(index) % size;
    return static_cast<std::size_t>(r < 0 ? r + size : r);
}

} // namespace

const ChainLink& LinkAt(const Kiv& bar, int course)
{
    return bar.ChainLinks[wrapIndex(course, bar.ChainLinks.size())];
}

double YarnDiameter(std::int32_t formula, double denier, std::int32_t filaments)
{
    switch (formula) {
    case kFormulaD2:
        return 0.019 * std::sqrt(12.0 * filaments - 3) * (1.0 / 3);
    case kFormulaD3:
        return 0.0114 * std::sqrt(denier);
    default:
        return 0.01371 * std::sqrt(denier);
    }
}

double RunInPerCourse(const Kiv& bar, int course, std::int32_t filaments, double denier, double coursesPerCm,
                      std::int32_t gauge, std::int32_t formula)
{
    const std::size_t n = bar.ChainLinks.size();
    if (n == 0 || !usableGeometry(gauge, coursesPerCm))
        return 0;
    const double P = 10 / coursesPerCm;
    const double W = 25.4 / gauge;
    const ChainLink& cur = LinkAt(bar, course);
    // The wrapped index plus 1 is wrapped again, so the last course pairs with link 0.
    const ChainLink& next = LinkAt(bar, static_cast<int>(wrapIndex(course, n) + 1));
    // How many needle spaces the middle of the lapping moves to the next
    // course. The sums are taken in 64 bits, so no stored value overflows them.
    const std::int64_t move = (std::int64_t{next.a} + next.b) - (std::int64_t{cur.a} + cur.b);
    // Half the move, truncated, with 0.1 added against rounding: a move of (2+3)-(0+1) = 4 gives N
    // = 2, and a move of 3 gives 1.6, so N = 1.
    const auto N = static_cast<std::int64_t>(std::fabs(static_cast<double>(move)) * 0.5 + 0.1);

    double length = 0;
    // P is the course length in millimetres, taken from courses per centimetre.
    if (cur.a == cur.b) {
        if (N == 0) {
            length = P;
        } else {
            const double T = RunInTableLookup(gauge, coursesPerCm);
            const double m = static_cast<double>(N - 1) * static_cast<double>(N - 1);
            // 1000 * 0.01 / coursesPerCm equals P, so this is (sqrt(T*(N-1)^2 + 1) + 0.3) * P.
            // With N = 1 it is 1.3 * P.
            length = (std::sqrt(T * m + 1) + 0.3) * 1000 * 0.01 / coursesPerCm;
        }
    } else {
        const double d = YarnDiameter(formula, denier, filaments);
        const double N2 = static_cast<double>(N) * static_cast<double>(N);
        length = std::sqrt(P * P + N2 * W * W) + 2.05 * std::sqrt(P * P + 4 * d * d) + 7.28 * d;
    }
    return finiteOrZero(length);
}

double RunInPerRack(const Kiv& bar, std::int32_t filaments, std::int32_t gauge, std::int32_t formula,
                    double coursesPerCm, double denier)
{
    const std::size_t n = bar.ChainLinks.size();
    if (n == 0)
        return 0;
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += RunInPerCourse(bar, static_cast<int>(i), filaments, denier, coursesPerCm, gauge, formula);
    // The mean per course is scaled to a rack of kRackCourses courses.
    return finiteOrZero(sum / static_cast<double>(n) * kRackCourses);
}

double AppliedRunInPerRack(const Kiv& bar)
{
    if (bar.CourseStates.empty())
        return 0;
    double sum = 0;
    for (const CourseState2& s : bar.CourseStates)
        sum += s.MmPerRack;
    // Mean of the stored MmPerRack values, one per course state.
    return sum / static_cast<double>(bar.CourseStates.size());
}

double RackRunIn(const Kiv& bar, std::int32_t filaments, std::int32_t gauge, std::int32_t formula,
                 double coursesPerCm, double denier)
{
    return bar.CourseStates.empty() ? RunInPerRack(bar, filaments, gauge, formula, coursesPerCm, denier)
                                    : AppliedRunInPerRack(bar);
}

double YarnLengthPerYard(const Kiv& bar, std::int32_t filaments, std::int32_t gauge, std::int32_t formula,
                         double coursesPerCm, double denier)
{
    if (!(coursesPerCm > 0))
        return 0;
    const double m = RackRunIn(bar, filaments, gauge, formula, coursesPerCm, denier);
    // Dividing by kRackCourses gives mm per course. Multiplying by courses per cm gives mm per cm,
    // by 91.44 cm per yard gives mm per yard, and by 0.001 gives metres.
    return finiteOrZero(m / kRackCourses * coursesPerCm * 91.44 * 0.001);
}

double YarnWeightPerYard(const Kiv& bar, std::int32_t filaments, std::int32_t gauge, std::int32_t ends,
                         std::int32_t formula, double coursesPerCm, double denier)
{
    const double metres = YarnLengthPerYard(bar, filaments, gauge, formula, coursesPerCm, denier);
    // Denier is grams per 9000 m, so this is grams per yard over all ends.
    return finiteOrZero(metres * ends * denier / 9000);
}

MeanYarn MeanThreadedYarn(const Kiv& bar, const YarnList& yarns)
{
    double denier = 0;
    double filaments = 0;
    int runs = 0;
    for (const WaleState& run : bar.Threading) {
        // A run that names no yarn of the list (possible in a damaged file)
        // is left out rather than read past the list.
        if (!run.Threaded || run.YarnIndex < 0 || static_cast<std::size_t>(run.YarnIndex) >= yarns.size())
            continue;
        const Yarn& yarn = *yarns[static_cast<std::size_t>(run.YarnIndex)];
        denier += YarnCountInDenier(yarn);
        filaments += yarn.Filaments;
        ++runs;
    }
    // With no threaded run that names a listed yarn, the default MeanYarn is returned.
    if (runs == 0)
        return {};
    return {denier / runs, filaments / runs};
}
