#pragma once
// The limits of a design. Every reader checks what it takes from a file against
// them, so a corrupt count can neither allocate without bound nor build a
// design the windows cannot show.

#include <cstddef>
#include <cstdint>

inline constexpr std::int32_t kMaxBarCount = 6;
inline constexpr std::int32_t kMaxCourseCount = 5000;

// No warp-knitting machine has anywhere near this many needles; a threading
// whose runs add up to more is corrupt and expands to nothing.
inline constexpr std::int64_t kMaxThreadingNeedles = 1 << 20;
