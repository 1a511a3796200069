// A test program leaves nothing in the temporary folder: its home folder goes
// with the process, whether its tests pass, fail or end it early.
//
// The test runs its own program again with TMPDIR pointed at an empty folder
// and only a probe test selected, then looks at that folder. The probe is
// registered only in that child run, by the LV_HOME_PROBE variable naming how
// it ends.

#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

class HomeProbe : public ::testing::Test {
public:
    explicit HomeProbe(std::string end) : end_(std::move(end)) {}
    void TestBody() override
    {
        // Something in each pinned folder, as the program's settings and data
        // would be, and the home folder named for the parent to check.
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
            const char* folder = std::getenv(variable);
            ASSERT_NE(folder, nullptr) << variable;
            std::ofstream(std::string(folder) + "/probe-file") << variable;
        }
        std::printf("home=%s\n", std::getenv("HOME"));
        std::fflush(stdout);
        {
            // A test's scratch folder goes when the test's scope ends.
            testenv::ScratchFolder scratch;
            scratch.write("left", "x");
        }
        if (end_ == "fail")
            ADD_FAILURE() << "the probe fails on purpose";
        if (end_ == "exit")
            std::exit(3);
    }

private:
    std::string end_;
};

[[maybe_unused]] const bool probeRegistered = [] {
    const char* end = std::getenv("LV_HOME_PROBE");
    if (!end)
        return false;
    ::testing::RegisterTest("HomeFolderProbe", end, nullptr, nullptr, __FILE__, __LINE__,
                            [e = std::string(end)]() -> HomeProbe* { return new HomeProbe(e); });
    return true;
}();

struct ProbeRun {
    int exitCode = -1;
    std::string output;
};

// Runs this program's probe with TMPDIR set to `tmp`, waiting for it to end.
// `platform` is exported as QT_QPA_PLATFORM.
ProbeRun RunProbe(const std::string& end, const std::string& platform, const std::string& tmp,
                  const std::string& log)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("TMPDIR=", 0) != 0 && entry.rfind("LV_HOME_PROBE=", 0) != 0 &&
            entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("DISPLAY=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("TMPDIR=" + tmp);
    env.push_back("LV_HOME_PROBE=" + end);
    env.push_back("QT_QPA_PLATFORM=" + platform);
    env.push_back("DISPLAY=:9999");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=HomeFolderProbe.*";
    char* argv[] = {self.data(), filter.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ProbeRun run;
    if (spawned != 0)
        return run;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

TEST(TestEnvTest, ARunLeavesNothingInTheTemporaryFolder)
{
    struct Case {
        const char* end;
        const char* platform; // exported by the developer's shell
        int exitCode;
    };
    // gtest's exit code is 1 when a test failed; the probe's own std::exit(3).
    // Window tests run offscreen whatever platform is exported: with the X
    // platform and no display the toolkit would end the run at once.
    for (const Case& c : {Case{"pass", "offscreen", 0}, Case{"fail", "offscreen", 1}, Case{"exit", "offscreen", 3},
                          Case{"pass", "xcb", 0}}) {
        SCOPED_TRACE(std::string(c.end) + " " + c.platform);
        testenv::ScratchFolder folder;
        const std::string tmp = folder.file("tmp");
        fs::create_directory(tmp);
        const ProbeRun run = RunProbe(c.end, c.platform, tmp, folder.file("log"));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        // The probe ran, and made its home inside the temporary folder given.
        EXPECT_NE(run.output.find("home=" + tmp + "/lorvane-home-"), std::string::npos) << run.output;
        std::vector<std::string> left;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(tmp))
            left.push_back(entry.path().string());
        EXPECT_EQ(left, std::vector<std::string>{});
    }
}

} // namespace
