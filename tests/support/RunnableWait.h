#pragma once
// How long threads stood runnable, waiting for a processor (the system's
// scheduler statistics): the machine's part of a time a test bounds. A test
// that bounds how soon the program does something counts the program's own
// part, the time passed less what the threads and processes doing the work
// waited for a processor meanwhile: on a machine busy many times over that
// wait alone can pass the bound.

#include <sys/types.h>

#include <chrono>
#include <dirent.h>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace testenv {

// How long the calling thread has waited, runnable, for a processor, in
// milliseconds; -1 where the system does not say.
inline double RunnableWaitMs()
{
    std::ifstream stats("/proc/thread-self/schedstat");
    unsigned long long ranNs = 0, waitedNs = 0;
    if (!(stats >> ranNs >> waitedNs))
        return -1;
    return double(waitedNs) / 1e6;
}

// How long the threads of process `pid` have waited, runnable, for a
// processor, together, in milliseconds; -1 where the system does not say
// (the process is gone, or the system keeps no such statistics).
inline double ProcessRunnableWaitMs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir)
        return -1;
    double total = 0;
    bool any = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream stats(tasks + "/" + entry->d_name + "/schedstat");
        unsigned long long ranNs = 0, waitedNs = 0;
        if (stats >> ranNs >> waitedNs) {
            total += double(waitedNs) / 1e6;
            any = true;
        }
    }
    ::closedir(dir);
    return any ? total : -1;
}

// The time passed since its making, less what the processes it watches
// waited, runnable, for a processor meanwhile: their own part of the time
// where the work passes from one to the next (the program, the X server,
// the window manager), each running while the others wait on it. A process
// the system says nothing of counts no wait.
class OwnTime {
public:
    explicit OwnTime(std::vector<pid_t> processes) : processes_(std::move(processes)), start_(Clock::now())
    {
        for (const pid_t pid : processes_)
            waitedAtStart_.push_back(ProcessRunnableWaitMs(pid));
    }

    // The time passed, in milliseconds.
    long long wallMs() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
    }
    // The time passed less the watched processes' runnable wait since.
    long long ms() const
    {
        double waited = 0;
        for (std::size_t i = 0; i < processes_.size(); ++i) {
            const double now = ProcessRunnableWaitMs(processes_[i]);
            if (now >= 0 && waitedAtStart_[i] >= 0 && now > waitedAtStart_[i])
                waited += now - waitedAtStart_[i];
        }
        return wallMs() - static_cast<long long>(waited);
    }

private:
    using Clock = std::chrono::steady_clock;
    std::vector<pid_t> processes_;
    std::vector<double> waitedAtStart_;
    Clock::time_point start_;
};

} // namespace testenv
