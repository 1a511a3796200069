#pragma once
// The use of one yarn on one bar. The yarn composition window rebuilds the
// list of uses and computes every figure; the model only holds them.

#include <cstdint>
#include <memory>
#include <vector>

struct YarnUse {
    std::int32_t YarnIndex = 0;
    std::int32_t BarIndex = 0;
    std::int32_t Use = 0;   // ends per beam
    std::int32_t Beam = 0;  // number of beams
    std::int32_t Total = 0; // total ends
    double MetresPerYard = 0;
    double GramsPerYard = 0;
    double Percent = 0;     // share of the fabric weight
    std::int32_t MmPerRack = 0;
};

using YarnUseList = std::vector<std::unique_ptr<YarnUse>>;
