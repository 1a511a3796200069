// Start-up reads the four colour books. The benchmark reads the full-size
// sample books (written once into a scratch folder) as start-up does, beside
// reading the same files' bytes in the same run, the floor of any reader on
// this machine; start-up should spend well under 100 ms on them.

#include "colour/ColourBooks.h"
#include "colour/SampleBooks.h"
#include "support/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string& BookFolder()
{
    static const testenv::ScratchFolder folder("lorvane-bench-books-");
    static const bool written = (WriteSampleBooks(folder.path()), true);
    (void)written;
    return folder.path();
}

const char* const kBooks[] = {"Standard.dvk", "Textile.dvk", "Thousand.ptc", "Textile.ptc"};

void BM_ReadColourBooksAsStartUp(benchmark::State& state)
{
    const std::string folder = BookFolder();
    for (auto _ : state) {
        TStandardColor standard(folder + "/Standard.dvk");
        TTextileColor textile(folder + "/Textile.dvk");
        TPantone1000 thousand(folder + "/Thousand.ptc");
        TPantoneTextile textilePt(folder + "/Textile.ptc");
        benchmark::DoNotOptimize(standard.PageCount() + textile.PageCount() + thousand.PageCount() +
                                 textilePt.PageCount());
    }
}
BENCHMARK(BM_ReadColourBooksAsStartUp)->Unit(benchmark::kMillisecond);

void BM_ReadColourBookBytes(benchmark::State& state)
{
    const std::string folder = BookFolder();
    for (auto _ : state) {
        std::size_t total = 0;
        for (const char* name : kBooks) {
            std::ifstream in(folder + "/" + name, std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            total += bytes.size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadColourBookBytes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
