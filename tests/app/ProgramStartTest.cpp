// The built program as another program starts it: whatever signals it was
// started with, those its helper programs need are its own once it runs.

#include "platform/sys/Process.h"
#include "support/ScratchFolder.h"
#include "support/StartedSignals.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// The value of the line `name` of the process's status ("SigIgn"), empty
// when there is none.
std::string statusOf(pid_t pid, const std::string& name)
{
    std::istringstream status(testenv::FileContents("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name + ":\t", 0) == 0)
            return line.substr(name.size() + 2);
    return {};
}

// This process's environment with the variables given in place of its own
// of the same names.
std::vector<std::string> environmentWith(const std::vector<std::string>& given)
{
    std::vector<std::string> result;
    for (char** e = environ; e && *e; ++e) {
        const char* equals = std::strchr(*e, '=');
        bool replaced = false;
        for (const std::string& g : given)
            replaced = replaced || (equals && g.compare(0, g.find('=') + 1, *e, equals - *e + 1) == 0);
        if (!replaced)
            result.emplace_back(*e);
    }
    result.insert(result.end(), given.begin(), given.end());
    return result;
}

} // namespace

TEST(ProgramStart, SIGCHLDIgnoredByWhatStartedTheProgramIsAtItsDefaultOnceItRuns)
{
    // Started with SIGCHLD ignored (a program that ignores it starts every
    // program so), the program would have its picture reader reaped by the
    // system, whose end it then cannot learn: it would refuse every picture.
    const std::string program = platform::HelperProgram("lorvane");
    ASSERT_TRUE(platform::IsExecutableFile(program)) << program;
    // A home and data folders of its own, offscreen.
    const testenv::ScratchFolder home;
    namespace fs = std::filesystem;
    fs::create_directories(home.file(".config"));
    fs::create_directories(home.file(".local/share"));
    fs::create_directories(home.file(".runtime"));
    fs::permissions(home.file(".runtime"), fs::perms::owner_all, fs::perm_options::replace);
    const std::vector<std::string> environment =
        environmentWith({"HOME=" + home.path(), "XDG_CONFIG_HOME=" + home.file(".config"),
                         "XDG_DATA_HOME=" + home.file(".local/share"), "XDG_RUNTIME_DIR=" + home.file(".runtime"),
                         "QT_QPA_PLATFORM=offscreen"});
    std::vector<char*> envp;
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const std::string said = home.file("said");
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    char* const arguments[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = -1;
    int spawned = 0;
    {
        // A started program gets the signals its starter ignores ignored.
        const testenv::ChildrenReapedBySystem ignored;
        spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, arguments, envp.data());
    }
    posix_spawn_file_actions_destroy(&files);
    ASSERT_EQ(spawned, 0);

    // It runs once it has loaded the toolkit's offscreen platform, which
    // its main does after it has set its signals; it has ended if it could
    // be reaped.
    bool running = false, ended = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!running && !ended && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        running = testenv::FileContents("/proc/" + std::to_string(pid) + "/maps").find("libqoffscreen")
               != std::string::npos;
        int status = 0;
        ended = !running && waitpid(pid, &status, WNOHANG) == pid;
    }
    const std::string ignoredMask = statusOf(pid, "SigIgn");
    if (!ended) {
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    ASSERT_TRUE(running) << "the program did not start:\n" << testenv::FileContents(said);
    ASSERT_FALSE(ignoredMask.empty());
    const unsigned long long ignored = std::strtoull(ignoredMask.c_str(), nullptr, 16);
    EXPECT_EQ(ignored & (1ull << (SIGCHLD - 1)), 0u) << "SigIgn " << ignoredMask;
}
