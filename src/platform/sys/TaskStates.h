#pragma once
// Whether a process works, as the states of its tasks tell it, for a wait
// that ends a process once it has stopped working, where its processor time
// alone does not tell. A thread that waits for the processor (runnable,
// state R) works, though its processor time stands still while the
// scheduler, or a control group's quota, holds it back on a machine busy
// many times over. And a process may work in a task of its own, a process it
// started: LeakSanitizer stops every thread of a process from a clone of its
// own, which reads the process's memory while the threads stand in a
// tracing stop. A process whose threads sleep, block or are stopped, with no
// process of its own that is runnable or whose processor time moves, does
// not work.
//
// The system's /proc tells it: each thread's state (/proc/<pid>/task/<tid>/
// stat) and the processes each thread started (.../children), and theirs,
// to a few levels and a few dozen processes, so that a look costs a few
// dozen small reads at most. The pid looked at must be the caller's to
// vouch for (a child it has not reaped); a process found through it is
// taken only while the system still names it as its parent's.

#include <sys/types.h>

#include <vector>

namespace platform {

// The processor time the process has used in all its threads, in
// nanoseconds; -1 when it cannot be read (it has ended).
long long ProcessorNs(pid_t pid);

class TaskStates {
public:
    // Whether a thread of the process `pid` is runnable, or a process it
    // started, or one of theirs, is runnable or has used processor time
    // since the last look that read it (one seen for the first time is
    // judged by its threads' states alone). False when the process is gone.
    bool works(pid_t pid);

    // The bounds of a look: the levels of processes below the one looked
    // at, the processes and the threads read in all.
    static constexpr int kDeepest = 4;
    static constexpr int kMostProcesses = 32;
    static constexpr int kMostThreads = 256;

private:
    struct Seen {
        pid_t pid;
        unsigned long long startTicks; // with the pid, which process it was
        long long processorNs;
    };
    std::vector<Seen> seen_;
};

} // namespace platform
