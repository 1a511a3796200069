#include "common/Random.h"

#include <ctime>

namespace ProgramRandom {

namespace {
// A linear congruential generator with the constants of the original run-time
// library, so that a given seed gives the same sequence on every machine.
std::uint32_t state = 1;
} // namespace

void Seed(std::uint32_t seed) { state = seed; }

int Next()
{
    state = state * 22695477u + 1u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

int Below(int n)
{
    if (n <= 0)
        return 0;
    constexpr std::int64_t range = std::int64_t{kMax} + 1;
    if (n <= range)
        return static_cast<int>((static_cast<std::int64_t>(Next()) * n) / range);
    // One draw reaches only 32,768 of the values.
    const std::int64_t high = Next();
    const std::int64_t wide = high * range + Next();
    return static_cast<int>((wide * n) / (range * range));
}

std::uint32_t ProcessorTimeSeed() { return static_cast<std::uint32_t>(std::clock()); }

} // namespace ProgramRandom
