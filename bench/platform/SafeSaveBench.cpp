// Saves refused for their symbolic links: a link that names a path through
// itself by 100 and by 2,000 names, folder links that each name the next
// twice 30 deep, and a chain of 41 links. The floor of each is the system's
// own answer for the same path, a stat that follows its links until it gives
// up, measured in the same run; the counter "ratio" of a refused save is its
// time over that floor's, and "peak MB" the process's largest resident size
// so far.

#include "platform/sys/SafeSave.h"
#include "support/ScratchFolder.h"

#include "FloorRatio.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

using benchfloor::Ratio;
using benchfloor::Timed;

struct Scene {
    const char* name;
    std::string save;  // the path saved to, in the scratch folder
};

std::string Repeated(const std::string& text, int count)
{
    std::string repeated;
    for (int i = 0; i < count; ++i)
        repeated += text;
    return repeated;
}

// The scratch folder with every scene's links in it; removed at exit.
const std::vector<Scene>& Scenes()
{
    static const testenv::ScratchFolder folder("lorvane-save-bench-");
    static const std::vector<Scene> scenes = [] {
        namespace fs = std::filesystem;
        const std::string at = folder.path();
        fs::create_symlink("through100" + Repeated("/x", 99), at + "/through100");
        fs::create_symlink("through2000" + Repeated("/x", 1999), at + "/through2000");
        for (int i = 0; i < 30; ++i) {
            const std::string next = "twice" + std::to_string(i + 1);
            fs::create_symlink(next + "/../" + next, at + "/twice" + std::to_string(i));
        }
        fs::create_directory(at + "/end");
        fs::create_symlink("end", at + "/twice30");
        for (int i = 0; i < 41; ++i)
            fs::create_symlink(i == 40 ? "end/d.trc" : "hop" + std::to_string(i + 1), at + "/hop" + std::to_string(i));
        return std::vector<Scene>{
            {"link through itself by 100 names", at + "/through100"},
            {"link through itself by 2,000 names", at + "/through2000"},
            {"folder links naming the next twice, 30 deep", at + "/twice0/d.trc"},
            {"chain of 41 links", at + "/hop0"},
        };
    }();
    return scenes;
}

void BM_SystemAnswer(benchmark::State& state)
{
    const Scene& scene = Scenes()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(scene.name);
    Timed(state, "floor " + std::to_string(state.range(0)), [&] {
        struct stat st {};
        benchmark::DoNotOptimize(::stat(scene.save.c_str(), &st));
    });
}

void BM_RefusedSave(benchmark::State& state)
{
    const Scene& scene = Scenes()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(scene.name);
    Timed(state, "save " + std::to_string(state.range(0)), [&] {
        platform::SafeSave save(scene.save);
        if (save.isOpen())
            state.SkipWithError("the save was not refused");
        benchmark::DoNotOptimize(save.error());
    });
    Ratio(state, "save " + std::to_string(state.range(0)), "floor " + std::to_string(state.range(0)));
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Floors first, so that each ratio has its floor from the same run.
BENCHMARK(BM_SystemAnswer)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefusedSave)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
