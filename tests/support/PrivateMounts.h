#pragma once
// Gives this test process a mount table of its own, so that a share it mounts
// and stops is seen by no other process: a program that asks every mount its
// size (df, another test) is not held by it, and the share goes when the
// process ends, however it ends. Only a process of one thread moves whole
// (a thread's mount table is its own), so it is done only then: where it
// cannot be, the test's share is in the machine's table and the test keeps
// its stop short.

#include <fstream>
#include <sched.h>
#include <string>
#include <sys/mount.h>

namespace testenv {

// The number of threads of this process, 0 when the system does not tell.
inline int ThreadsOfThisProcess()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    return 0;
}

// True once this process's mounts are its own: mounted or unmounted from
// now on, nothing is seen outside it, nor anything mounted outside inside it.
inline bool MakeMountsPrivate()
{
    static bool done = false;
    if (!done && ThreadsOfThisProcess() == 1 && ::unshare(CLONE_NEWNS) == 0)
        done = ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return done;
}

} // namespace testenv
