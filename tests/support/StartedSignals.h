#pragma once
// What a started program finds of the signals of the program that started it.
//
// A program ignores signals for its own reasons (the file-size signal so that
// a save reports a full disk, the broken-pipe signal a library ignores for its
// sockets) and a thread may block some for a while; neither must reach a
// program it starts. While an IgnoredSignals object lives, the test process
// ignores a few more signals and its thread blocks one, as such a program
// would; a script made with SignalMaskScript says what its program got.

#include <csignal>
#include <pthread.h>
#include <string>
#include <utility>
#include <vector>

namespace testenv {

class IgnoredSignals {
public:
    IgnoredSignals()
    {
        for (const int signal : {SIGPIPE, SIGHUP, SIGUSR1, SIGRTMIN + 2}) {
            struct sigaction ignore{};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            struct sigaction previous{};
            ::sigaction(signal, &ignore, &previous);
            saved_.emplace_back(signal, previous);
        }
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGUSR2);
        ::pthread_sigmask(SIG_BLOCK, &blocked, &savedMask_);
    }
    ~IgnoredSignals()
    {
        ::pthread_sigmask(SIG_SETMASK, &savedMask_, nullptr);
        for (const auto& [signal, previous] : saved_)
            ::sigaction(signal, &previous, nullptr);
    }
    IgnoredSignals(const IgnoredSignals&) = delete;
    IgnoredSignals& operator=(const IgnoredSignals&) = delete;

    // Whether this process still ignores and blocks what it did.
    static bool StillHeld()
    {
        for (const int signal : {SIGPIPE, SIGHUP, SIGUSR1, SIGRTMIN + 2, SIGXFSZ}) {
            struct sigaction now{};
            if (::sigaction(signal, nullptr, &now) != 0 || now.sa_handler != SIG_IGN)
                return false;
        }
        sigset_t mask;
        return ::pthread_sigmask(SIG_BLOCK, nullptr, &mask) == 0 && sigismember(&mask, SIGUSR2) == 1;
    }

private:
    std::vector<std::pair<int, struct sigaction>> saved_;
    sigset_t savedMask_{};
};

// While it lives the process ignores SIGCHLD, as a program started so by
// another may: the system reaps its children itself, and a wait for one
// finds it gone.
class ChildrenReapedBySystem {
public:
    ChildrenReapedBySystem()
    {
        struct sigaction ignore{};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGCHLD, &ignore, &saved_);
    }
    ~ChildrenReapedBySystem() { ::sigaction(SIGCHLD, &saved_, nullptr); }
    ChildrenReapedBySystem(const ChildrenReapedBySystem&) = delete;
    ChildrenReapedBySystem& operator=(const ChildrenReapedBySystem&) = delete;

private:
    struct sigaction saved_{};
};

// A script that adds to the file `out` its blocked and ignored signal masks
// (as the system lists them for a process), then each of its arguments on a
// line of its own. An awk script: the shell clears the blocked signals
// itself when it starts, which would hide what it was given.
inline std::string SignalMaskScript(const std::string& out)
{
    return "#!/usr/bin/awk -f\n"
           "BEGIN {\n"
           "    out = \"" + out + "\"\n"
           "    while ((getline line < \"/proc/self/status\") > 0)\n"
           "        if (line ~ /^Sig(Blk|Ign):/)\n"
           "            print line >> out\n"
           "    for (i = 1; i < ARGC; i++)\n"
           "        print ARGV[i] >> out\n"
           "    exit 0\n"
           "}\n";
}

// What the script writes for a program that got every signal at its default
// and none blocked.
inline constexpr const char* kNoSignalHeld = "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n";

} // namespace testenv
