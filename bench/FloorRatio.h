#pragma once
// Figures set beside a floor measured in the same run: each benchmark times
// its iterations by hand and keeps its seconds per iteration under a key; a
// benchmark run after its floor reports the counter "ratio", its time over
// the floor's. Register the floors first.

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

namespace benchfloor {

// Seconds per iteration of the last run of each benchmark, by key.
inline std::map<std::string, double>& Seconds()
{
    static std::map<std::string, double> seconds;
    return seconds;
}

template <class F>
void Timed(benchmark::State& state, const std::string& key, F body)
{
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        body();
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Seconds()[key] = total / static_cast<double>(state.iterations());
}

inline void Ratio(benchmark::State& state, const std::string& key, const std::string& floorKey)
{
    if (Seconds().count(floorKey))
        state.counters["ratio"] = Seconds()[key] / Seconds()[floorKey];
}

} // namespace benchfloor
