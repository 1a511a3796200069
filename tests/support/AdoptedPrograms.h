#pragma once
// Waiting for a program that the code under test starts detached.
//
// A detached start leaves the program running as an orphan. While an
// AdoptedPrograms object lives, the test process adopts such orphans of its
// own descendants (it is their subreaper), so a test waits for the program to
// end instead of polling for its output against a clock.

#include <cerrno>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace testenv {

class AdoptedPrograms {
public:
    AdoptedPrograms() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~AdoptedPrograms() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
    AdoptedPrograms(const AdoptedPrograms&) = delete;
    AdoptedPrograms& operator=(const AdoptedPrograms&) = delete;

    // Waits until one adopted program has ended; its exit code, or -1 when it
    // was killed or there was none to wait for.
    int WaitForOne() const
    {
        int status = 0;
        pid_t ended = 0;
        while ((ended = ::waitpid(-1, &status, 0)) < 0 && errno == EINTR) {
        }
        return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

} // namespace testenv
