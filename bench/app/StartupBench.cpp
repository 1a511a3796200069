// Start-up without a screen: the main window and every window the program
// makes at start-up, in their order, as main() makes them after the splash.
// The windows are destroyed again between the iterations, outside the time.
// The data folder is a scratch folder holding the shipped files.

#include "app/StartupWindows.h"
#include "platform/ui/Application.h"
#include "support/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void BM_StartupWindows(benchmark::State& state)
{
    platform::Application& app = *platform::Application::Instance();
    for (auto _ : state) {
        CreateStartupWindows(app);
        state.PauseTiming();
        app.destroyForms();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupWindows)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// A scratch home for the settings and the data folder; removed at exit.
struct ScratchHome {
    testenv::ScratchFolder scratch{"lorvane-startup-bench-"};
    std::string root = scratch.path();
    ScratchHome()
    {
        const std::filesystem::path data = std::filesystem::path(root) / "data" / "Harnick" / "Lorvane";
        std::filesystem::create_directories(data);
        std::filesystem::copy(LV_SOURCE_DATA_DIR, data, std::filesystem::copy_options::recursive);
        ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    }
};

// Made before main() makes the application, which reads the settings from
// it, and removed after the application is gone.
const ScratchHome home;

} // namespace
