#pragma once
// What a bar keeps per course besides its chain link.

#include <cstdint>

struct CourseState2 {
    std::int32_t MmPerRack = 1700;      // applied mm per rack
    std::int32_t DefaultMmPerRack = 0;  // computed by the run-in formulas or the optimisation; 0 until then
    std::int32_t RunInRatio = 100;      // percent
};
