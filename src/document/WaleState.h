#pragma once
// One threading run of a bar: consecutive needles that carry the same yarn.

#include <cstdint>

struct WaleState {
    std::int32_t YarnIndex = 0; // 0-based into the design's yarn list (yarn 'A' + index)
    std::int32_t Needles = 1;   // needle count of the run
    std::uint8_t Threaded = 1;  // 1 "In", 0 "Out"
    std::uint8_t Mark = 0;      // shown "O" (set) or "X" for a threaded run
};
