#pragma once
// A test that needs a process of its own to end (the program quitting while
// a share holds one of its requests) runs this test program again with a
// filter that names one test, and with settings of its own in the
// environment; the test so started skips wherever those settings are not
// given.

#include <cerrno>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace testenv {

struct RunAloneEnd {
    bool started = false;
    bool reaped = false;
    int status = 0; // waitpid's
};

// Runs `test` (Suite.Case) of this test program in a process of its own,
// with `settings` (NAME=VALUE) before the environment, and waits for it.
inline RunAloneEnd RunTestAlone(const std::string& test, const std::vector<std::string>& settings)
{
    const std::string filter = "--gtest_filter=" + test;
    std::vector<std::string> environment = settings;
    for (char** e = environ; *e; ++e)
        environment.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    char* argv[] = {self.data(), const_cast<char*>(filter.c_str()), nullptr};
    RunAloneEnd end;
    pid_t child = -1;
    if (::posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return end;
    end.started = true;
    pid_t reaped = 0;
    while ((reaped = ::waitpid(child, &end.status, 0)) < 0 && errno == EINTR) {
    }
    end.reaped = reaped == child;
    return end;
}

} // namespace testenv
