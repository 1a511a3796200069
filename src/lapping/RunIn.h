#pragma once
// Run-in: the length of yarn a guide bar consumes per course, per rack of 480
// courses ("mm/Rack") and per yard of fabric, from the bar's lapping, the
// machine figures and the yarn.
//
// Lengths are in mm unless a name says otherwise. The pattern repeats: the
// course after the last is the first. A machine figure that gives no geometry
// (a gauge or course density of 0 or less) and a yarn that gives no diameter
// (0 filaments under d2) yield 0, never an infinity or NaN.

#include "document/Kiv.h"
#include "document/Yarn.h"

#include <cstdint>

// Courses per rack.
inline constexpr int kRackCourses = 480;

// Yarn-diameter formulas, the bar's `Formula` in GuideBarData.
enum RunInFormula : std::int32_t { kFormulaD1 = 0, kFormulaD2 = 1, kFormulaD3 = 2 };

// The yarn diameter in mm by formula: d1 0.01371 x sqrt(denier), d2 0.019 x
// sqrt(12 x filaments - 3) / 3, d3 0.0114 x sqrt(denier); any other index as
// d1. NaN when the root has no real value.
double YarnDiameter(std::int32_t formula, double denier, std::int32_t filaments);

// The chain link of a course, the index wrapped into the bar's links; the bar
// must have links.
const ChainLink& LinkAt(const Kiv& bar, int course);

// The yarn length of the bar in one course (0-based; other indices wrap).
// 0 for a bar without chain links.
double RunInPerCourse(const Kiv& bar, int course, std::int32_t filaments, double denier, double coursesPerCm,
                      std::int32_t gauge, std::int32_t formula);

// The mean run-in per course over all the bar's chain links, x 480; 0 for a
// bar without chain links.
double RunInPerRack(const Kiv& bar, std::int32_t filaments, std::int32_t gauge, std::int32_t formula,
                    double coursesPerCm, double denier);

// The mean applied mm per rack of the bar's course states; 0 without any.
double AppliedRunInPerRack(const Kiv& bar);

// The mm per rack the yield figures use: the applied values when the bar has
// course states, else those of the formula.
double RackRunIn(const Kiv& bar, std::int32_t filaments, std::int32_t gauge, std::int32_t formula,
                 double coursesPerCm, double denier);

// Metres of yarn per end per yard of fabric: RackRunIn / 480 x courses per cm
// x 91.44 x 0.001.
double YarnLengthPerYard(const Kiv& bar, std::int32_t filaments, std::int32_t gauge, std::int32_t formula,
                         double coursesPerCm, double denier);

// Grams per yard of `ends` ends: YarnLengthPerYard x ends x denier / 9000.
double YarnWeightPerYard(const Kiv& bar, std::int32_t filaments, std::int32_t gauge, std::int32_t ends,
                         std::int32_t formula, double coursesPerCm, double denier);

// The yarn the default run-in of a bar is computed for: the plain means of
// the count and of the filaments over the bar's threaded runs, each run once
// whatever its needle count. 40 denier and 20 filaments when no threaded run
// names a yarn of the list.
struct MeanYarn {
    double Denier = 40.0;
    double Filaments = 20.0;
};
MeanYarn MeanThreadedYarn(const Kiv& bar, const YarnList& yarns);
