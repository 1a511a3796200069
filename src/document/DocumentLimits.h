#pragma once
// The limits of a design. Every reader checks what it takes from a file against
// them, so a corrupt count can neither allocate without bound nor build a
// design the windows cannot show.

#include <algorithm>
#include <cstddef>
#include <cstdint>

inline constexpr std::int32_t kMaxBarCount = 6;
inline constexpr std::int32_t kMaxCourseCount = 5000;

// A bar count held within 1 to 6, a course count within 0 to 5,000.
constexpr std::int32_t LimitBarCount(std::int32_t bars) { return std::clamp(bars, 1, kMaxBarCount); }
constexpr std::int32_t LimitCourseCount(std::int32_t courses) { return std::clamp(courses, 0, kMaxCourseCount); }

// No warp-knitting machine has anywhere near this many needles; a threading
// whose runs add up to more is corrupt and expands to nothing.
inline constexpr std::int64_t kMaxThreadingNeedles = 1 << 20;
