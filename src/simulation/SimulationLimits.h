#pragma once
// The largest simulation picture and stitch grid the program makes or reads;
// beyond them memory runs out long before a picture is done, and picture
// sizes leave 32 bits.

#include <cstdint>

inline constexpr std::int64_t kMaxSimulationPixels = 600'000'000;
inline constexpr std::int64_t kMaxSimulationCells = 30'000'000;
