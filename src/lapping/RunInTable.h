#pragma once
// The run-in table of courses without lateral lapping: a factor per gauge and
// course density, roughly the square of needle spacing over course spacing,
// kept as fixed measured data and not computed from that formula.

#include <cstdint>

// The table's value for a gauge (read as 6 to 32) and a course density (read
// as 3.0 to 32.0 courses per cm), interpolated linearly between whole
// densities in steps of 0.1. 0 for a density that is not a number.
double RunInTableLookup(std::int32_t gauge, double coursesPerCm);
