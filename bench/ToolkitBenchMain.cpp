// The main of the benchmarks whose pages or windows the toolkit draws: an
// offscreen application and its text glyphs are set up before the runs.

#include "platform/ui/Application.h"
#include "platform/ui/ToolkitGlyphs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::Application app(argc, argv);
    platform::ToolkitTextGlyphs glyphs;
    SetTextGlyphs(&glyphs);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
