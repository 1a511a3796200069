// The whole simulation run, from the settings check to the treatment effect,
// as the simulation window starts it for a view of 600 x 450 pixels:
//   - the default design (2 bars of 16 courses at zoom 4);
//   - the largest design (6 bars of 5,000 courses over 12 wales, 28 wales
//     per inch, 20 courses per cm) at zoom 4: a picture of 714 x 41,000
//     pixels, 88 MB;
//   - the same at zoom 16: 714 x 164,000 pixels, 351 MB;
//   - the settings' maximum, zoom 100.9 at 1 course per cm, refused before
//     anything is allocated;
// each beside a plain fill of a picture of the same size; and the second run
// of the largest design at zoom 4 in one session; and the largest design at
// zoom 4 and 16 on 1, 4 and 8 threads. Every benchmark
// reports the peak memory its iterations reached above what the process held
// before (peak_MB) and the picture's size (picture_MB).

#include "LargestDesign.h"

#include "common/Random.h"
#include "document/DesignSize.h"
#include "document/MainData.h"
#include "pictures/DravinaBitmap.h"
#include "simulation/SimulationRun.h"
#include "simulation/SimulationSettings.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr std::int32_t kBoxWidth = 600;
constexpr std::int32_t kBoxHeight = 450;

// A size the process status gives in kB ("VmHWM:", the resident set's peak;
// "VmRSS:", what it holds now), in bytes; 0 where there is none.
std::int64_t StatusBytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stoll(line.substr(key.size())) * 1024;
    return 0;
}
std::int64_t PeakResident() { return StatusBytes("VmHWM:"); }
std::int64_t Resident() { return StatusBytes("VmRSS:"); }

// Starts a new peak from what the process holds now.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Run {
    KivLayer layer;
    MainData header;
    GuideBarData guideBar;
    TreatmentData treatment;
    SimulationData settings;
    SimulationDesignFigures figures;
    SettingsCheck check = SettingsCheck::Unparsable;

    void Check(const std::string& zoom, const std::string& width, const std::string& density)
    {
        figures = DesignFiguresOf(header, layer);
        SimulationSettingsEntry entry{zoom, width, density, "0", false, 0x808080};
        check = CheckSimulationSettings(entry, figures, kBoxWidth, kBoxHeight, settings);
    }
    SimulationSize Size() const { return SimulationSizeOf(settings, figures.RepeatWales, figures.Courses); }
    SimulationOutcome Render(TDravinaBitmap& picture, unsigned workers = 0)
    {
        const SimulationJob job{layer, guideBar, treatment, settings, figures.RepeatWales, figures.Courses, 0, workers};
        return RunSimulation(job, picture, nullptr, SimulationProgressTitles{});
    }
};

std::unique_ptr<Run> DefaultDesign()
{
    auto run = std::make_unique<Run>();
    run->header.Gauge = 28;
    run->header.Width = 105;
    run->header.Course = 16;
    SetDesignBarCount(run->header, run->layer, 2);
    run->Check("4.0", "54", "20");
    return run;
}

std::unique_ptr<Run> LargestDesign(const std::string& zoom, const std::string& density = "20")
{
    auto run = std::make_unique<Run>();
    run->header.Gauge = 28;
    run->header.Width = 54;
    run->header.Course = kMaxCourseCount;
    run->header.Bar = 6;
    bench::FillLargestDesign(run->layer, 12);
    run->layer.RepeatMode = 1;
    run->Check(zoom, "54", density);
    return run;
}

void Report(benchmark::State& state, const SimulationSize& size, std::int64_t before)
{
    state.counters["peak_MB"] = static_cast<double>(PeakResident() - before) / (1 << 20);
    state.counters["picture_MB"] = static_cast<double>(size.Pixels()) * 3 / (1 << 20);
}

void Simulate(benchmark::State& state, Run& run, unsigned workers = 0)
{
    if (run.check != SettingsCheck::Ok) {
        state.SkipWithError("the settings check failed");
        return;
    }
    TDravinaBitmap picture;
    const std::int64_t before = Resident();
    ResetPeak();
    SimulationOutcome outcome = SimulationOutcome::Rendered;
    for (auto _ : state) {
        ProgramRandom::Seed(1);
        outcome = run.Render(picture, workers);
        benchmark::DoNotOptimize(picture.GetHandle());
        // Every run starts from no picture and nothing kept, as the first
        // run of a session.
        state.PauseTiming();
        picture.Free();
        ReleaseSimulationBuffers();
        state.ResumeTiming();
    }
    Report(state, run.Size(), before);
    state.counters["refused"] = outcome == SimulationOutcome::TooLarge ? 1 : 0;
    if (outcome == SimulationOutcome::NoMemory)
        state.SkipWithError("memory ran out");
}

// The second run of a session: the first, untimed, leaves its picture and
// blocks to the one measured.
void SimulateAgain(benchmark::State& state, Run& run)
{
    TDravinaBitmap picture;
    const std::int64_t before = Resident();
    ResetPeak();
    for (auto _ : state) {
        state.PauseTiming();
        picture.Free();
        ReleaseSimulationBuffers();
        ProgramRandom::Seed(1);
        run.Render(picture);
        ProgramRandom::Seed(1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(run.Render(picture));
        benchmark::DoNotOptimize(picture.GetHandle());
    }
    picture.Free();
    ReleaseSimulationBuffers();
    Report(state, run.Size(), before);
}

// What merely filling a picture of the run's size costs.
void PlainFill(benchmark::State& state, Run& run)
{
    const SimulationSize size = run.Size();
    TDravinaBitmap picture;
    const std::int64_t before = Resident();
    ResetPeak();
    for (auto _ : state) {
        if (!picture.Create(static_cast<std::int32_t>(size.PictureWidth),
                            static_cast<std::int32_t>(size.PictureHeight), 24, nullptr, PixelFill::Uninitialised)) {
            state.SkipWithError("no picture");
            break;
        }
        picture.FillRect(0x808080, {0, 0, picture.Width, picture.Height});
        benchmark::DoNotOptimize(picture.GetHandle());
        state.PauseTiming();
        picture.Free();
        state.ResumeTiming();
    }
    Report(state, size, before);
}

void BM_DefaultDesign(benchmark::State& state) { Simulate(state, *DefaultDesign()); }
void BM_DefaultDesignPlainFill(benchmark::State& state) { PlainFill(state, *DefaultDesign()); }
void BM_LargestDesignZoom4(benchmark::State& state) { Simulate(state, *LargestDesign("4.0")); }
void BM_LargestDesignZoom4Again(benchmark::State& state) { SimulateAgain(state, *LargestDesign("4.0")); }
void BM_LargestDesignZoom4PlainFill(benchmark::State& state) { PlainFill(state, *LargestDesign("4.0")); }
void BM_LargestDesignZoom16(benchmark::State& state) { Simulate(state, *LargestDesign("16.0")); }
void BM_LargestDesignZoom16PlainFill(benchmark::State& state) { PlainFill(state, *LargestDesign("16.0")); }
void BM_SettingsMaximumRefused(benchmark::State& state) { Simulate(state, *LargestDesign("100.9", "1")); }

// The first run on 1, 4 and 8 threads.
void BM_LargestDesignZoom4Threads(benchmark::State& state)
{
    Simulate(state, *LargestDesign("4.0"), static_cast<unsigned>(state.range(0)));
}
void BM_LargestDesignZoom16Threads(benchmark::State& state)
{
    Simulate(state, *LargestDesign("16.0"), static_cast<unsigned>(state.range(0)));
}

BENCHMARK(BM_DefaultDesign)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DefaultDesignPlainFill)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargestDesignZoom4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_LargestDesignZoom4Again)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_LargestDesignZoom4PlainFill)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargestDesignZoom16)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_LargestDesignZoom16PlainFill)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargestDesignZoom4Threads)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_LargestDesignZoom16Threads)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_SettingsMaximumRefused)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
