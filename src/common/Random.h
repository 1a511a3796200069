#pragma once
// The program-wide pseudo-random generator.
//
// It keeps the run-time library's contract of the original program: values 0 to
// 32,767, seeded once at start-up from the processor time used so far. Tests
// seed it themselves so that pictures that use randomness are reproducible.

#include <cstdint>

namespace ProgramRandom {

inline constexpr int kMax = 32767;

void Seed(std::uint32_t seed);
// 0 to 32,767.
int Next();
// 0 to n - 1 (0 when n <= 0), spread evenly over the whole range: one draw
// for n up to 32,768, two draws (30 bits) above.
int Below(int n);
// The seed that start-up uses: processor time used by the process so far.
std::uint32_t ProcessorTimeSeed();

} // namespace ProgramRandom
