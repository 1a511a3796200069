// The EL notation and the pair texts at 5,000 courses, the largest design.
// The repeat finder is the heavy path: its slowest inputs are those without
// repeats, where every code starts a fresh search over the codes after it.

#include "lapping/LappingText.h"
#include "lapping/TricotELData.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <string>

namespace {

constexpr int kCourses = 5000;

std::string Joined(int count, std::string (*code)(int))
{
    std::string text;
    for (int k = 0; k < count; ++k) {
        if (k)
            text += ' ';
        text += code(k);
    }
    return text;
}

// A usual lapping: a few units of some length repeated, one after another.
std::string Lapping(int k)
{
    static const char* units[] = {"10", "23", "10", "12", "21", "10", "23", "45", "54"};
    return units[(k / 40) % 3 * 3 + k % 3];
}

// All codes differ: no unit repeats anywhere.
std::string Distinct(int k)
{
    return std::to_string(k) + "," + std::to_string(k % 7);
}

// A square-free word over three codes (from the Thue-Morse sequence): no unit
// repeats, yet long stretches agree with each other.
std::string SquareFree(int k)
{
    auto thueMorse = [](unsigned n) { return std::popcount(n) % 2; };
    static const char* codes[] = {"10", "23", "12"};
    return codes[thueMorse(static_cast<unsigned>(k) + 1) - thueMorse(static_cast<unsigned>(k)) + 1];
}

// One code throughout: every unit length repeats.
std::string Constant(int)
{
    return "10";
}

void FindRepeats(benchmark::State& state, std::string (*code)(int))
{
    const std::string flat = Joined(kCourses, code);
    for (auto _ : state) {
        TricotELData data = FindELRepeats(flat);
        benchmark::DoNotOptimize(data.Units.data());
    }
}
BENCHMARK_CAPTURE(FindRepeats, Lapping, Lapping)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FindRepeats, Distinct, Distinct)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FindRepeats, SquareFree, SquareFree)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FindRepeats, Constant, Constant)->Unit(benchmark::kMillisecond);

// Reading, expanding and counting the EL text of 5,000 courses.
void ParseAndExpand(benchmark::State& state)
{
    std::string text;
    for (int u = 0; u < kCourses / 20; ++u)
        text.append(u ? " + (" : "(").append(Joined(4, Lapping)).append(") * 5");
    for (auto _ : state) {
        const TricotELData data = ParseELText(text);
        std::string flat = ExpandELText(data);
        benchmark::DoNotOptimize(flat.data());
        benchmark::DoNotOptimize(data.TotalCourses());
    }
}
BENCHMARK(ParseAndExpand)->Unit(benchmark::kMillisecond);

// Enter on the pair text of a full bar, through both readers.
void ApplyPairText(benchmark::State& state)
{
    Kiv bar;
    bar.SetCourseCount(kCourses);
    for (int k = 0; k < kCourses; ++k)
        bar.ChainLinks[static_cast<std::size_t>(k)] = {k % 13, k % 11, 0};
    const std::string text = FormatHorzText(bar);
    for (auto _ : state) {
        ApplyHorzTextToBar(text, bar);
        ApplyHorzMemoTextToBar(text, bar);
        benchmark::DoNotOptimize(bar.ChainLinks.data());
    }
}
BENCHMARK(ApplyPairText)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
