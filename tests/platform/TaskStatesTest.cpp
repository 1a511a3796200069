// Whether a process works, as the states of its tasks tell it: a runnable
// thread of its own works, though the processor is kept from it; so does a
// process it started that is runnable or whose processor time moved since
// the last look, as LeakSanitizer's tracer does while the process's threads
// stand in a tracing stop. A process that sleeps, blocks or is stopped,
// with nothing of its own that works, does not; nor one too deep or too
// many below it for a look's bounds. The processes are forked by the test,
// each in a state it holds until it is killed.

#include "platform/sys/TaskStates.h"

#include "support/ProcessorQuota.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// What a forked process does; it tells the test its pid (and those of the
// processes it starts tell theirs) through `tell` once it is set up.
using Body = std::function<void(int tell)>;

void tell(int to, pid_t pid = ::getpid())
{
    if (::write(to, &pid, sizeof pid) != sizeof pid)
        ::_exit(1);
}

[[noreturn]] void spin()
{
    for (volatile int turns = 0;;)
        turns = turns + 1;
}

[[noreturn]] void sleepForEver()
{
    for (;;)
        ::pause();
}

// Starts a process of its own that does `body`, its parent waiting for it
// (blocked in waitpid) or doing `meanwhile`.
void startOwn(int to, const Body& body, const std::function<void()>& meanwhile = {})
{
    const pid_t own = ::fork();
    if (own == 0) {
        body(to);
        ::_exit(0);
    }
    if (meanwhile)
        meanwhile();
    int status = 0;
    while (::waitpid(own, &status, 0) < 0 && errno == EINTR) {
    }
    sleepForEver();
}

// A chain of processes each started by the one before, each sleeping but
// the last, `levels` below the first, which spins.
void chainSpinningAt(int to, int levels)
{
    tell(to);
    if (levels == 0)
        spin();
    startOwn(to, [levels](int t) { chainSpinningAt(t, levels - 1); });
}

// A process the test forked in a process group of its own, killed with all
// of its group and reaped when the object goes. It tells its pids through a
// pipe.
class Forked {
public:
    explicit Forked(const Body& body)
    {
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setpgid(0, 0);
            ::close(pipe[0]);
            body(pipe[1]);
            ::_exit(0);
        }
        if (pid_ > 0)
            ::setpgid(pid_, pid_);
        ::close(pipe[1]);
        told_ = pipe[0];
    }
    ~Forked()
    {
        if (told_ >= 0)
            ::close(told_);
        if (pid_ <= 0)
            return;
        ::kill(-pid_, SIGKILL);
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    Forked(const Forked&) = delete;
    Forked& operator=(const Forked&) = delete;

    pid_t pid() const { return pid_; }

    // The next pid told, or -1 when none comes within ten seconds.
    pid_t told() const
    {
        pid_t pid = -1;
        struct pollfd ready{told_, POLLIN, 0};
        if (::poll(&ready, 1, 10000) == 1 && ::read(told_, &pid, sizeof pid) == sizeof pid)
            return pid;
        return -1;
    }

private:
    pid_t pid_ = -1;
    int told_ = -1;
};

// The state of the process's first thread (/proc/<pid>/status), '?' when
// it is gone.
char stateOf(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("State:\t", 0) == 0 && line.size() > 7)
            return line[7];
    return '?';
}

// Waits up to ten seconds until each process is in its state at once.
// A process waiting for another is woken a moment when that one stops,
// after the stopped one's state reads T: on a busy machine it may then wait
// for the processor (runnable) long after, so a case whose process waits
// for a stop tells its pids only once that wake-up came and went.
bool comeTo(const std::vector<pid_t>& pids, const std::string& states)
{
    const auto until = Clock::now() + std::chrono::seconds(10);
    for (;;) {
        bool all = true;
        for (std::size_t i = 0; i < pids.size(); ++i)
            all = all && stateOf(pids[i]) == states[i];
        if (all)
            return true;
        if (Clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string statesOf(const std::vector<pid_t>& pids)
{
    std::string states;
    for (const pid_t pid : pids)
        states += stateOf(pid);
    return states;
}

// Traces the process that started this one: its threads stop (tracing
// stop), as LeakSanitizer's tracer stops the threads of the process it
// checks. Returns once the tracer has seen them stopped.
void traceParent()
{
    const pid_t parent = ::getppid();
    int status = 0;
    if (::ptrace(PTRACE_ATTACH, parent, nullptr, nullptr) != 0 || ::waitpid(parent, &status, __WALL) != parent)
        ::_exit(1);
}

struct Case {
    const char* name;
    Body body;
    // The states the processes that tell their pids come to, in the order
    // told.
    std::string states;
    bool works;
};

// Forks each case's process, waits until each of its processes is in its
// state (held by the quota first, where there is one), and looks.
void expectLooks(const std::vector<Case>& cases, const testenv::ProcessorQuota* quota = nullptr)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Forked process(c.body);
        ASSERT_GT(process.pid(), 0);
        // Held once all are started: a fork held to a thousandth of a
        // processor would take many seconds (a sanitizer build's process
        // has page tables for terabytes).
        std::vector<pid_t> told;
        for (std::size_t i = 0; i < c.states.size(); ++i) {
            told.push_back(process.told());
            ASSERT_GT(told.back(), 0) << "process " << i << " did not tell its pid";
        }
        for (std::size_t i = 0; quota && i < told.size(); ++i)
            ASSERT_TRUE(quota->hold(told[i])) << "process " << i << " could not be held";
        ASSERT_TRUE(comeTo(told, c.states)) << "the processes did not come to " << c.states << " but stayed "
                                            << statesOf(told);
        platform::TaskStates tasks;
        EXPECT_EQ(tasks.works(process.pid()), c.works);
        // A second look has the first's processor times: the same answer
        // for a process that holds its state.
        EXPECT_EQ(tasks.works(process.pid()), c.works);
    }
}

} // namespace

TEST(TaskStates, AProcessWorksWhenAThreadOrAProcessOfItsOwnIsRunnable)
{
    const auto waits = [](const Body& own) { return [own](int to) { tell(to), startOwn(to, own); }; };
    const auto spins = [](int to) { tell(to), spin(); };
    const auto sleeps = [](int to) { tell(to), sleepForEver(); };
    const auto stops = [](int to) { tell(to), ::raise(SIGSTOP), sleepForEver(); };
    const std::vector<Case> cases = {
        {"spins", spins, "R", true},
        {"sleeps", sleeps, "S", false},
        {"stopped", stops, "T", false},
        {"sleeps while a thread of its own spins",
         [](int to) {
             std::thread(spin).detach();
             tell(to);
             sleepForEver();
         },
         "S", true},
        // Its name is its own: one that reads as a runnable task's stat
        // does not make it one.
        {"sleeps, named like a runnable one",
         [](int to) {
             ::prctl(PR_SET_NAME, "x) R 1 (y");
             tell(to);
             sleepForEver();
         },
         "S", false},
        {"waits for a process of its own that spins", waits(spins), "SR", true},
        {"waits for a process of its own that sleeps", waits(sleeps), "SS", false},
        // It tells the stopped one's pid once it has seen the stop, and
        // waits on.
        {"waits for a process of its own that is stopped",
         [](int to) {
             tell(to);
             const pid_t own = ::fork();
             if (own == 0)
                 ::raise(SIGSTOP), sleepForEver();
             int status = 0;
             while (::waitpid(own, &status, WUNTRACED) < 0 && errno == EINTR) {
             }
             tell(to, own);
             while (::waitpid(own, &status, 0) < 0 && errno == EINTR) {
             }
             sleepForEver();
         },
         "ST", false},
        {"stopped while a process of its own spins",
         [spins](int to) {
             tell(to);
             startOwn(to, spins, [] { ::raise(SIGSTOP); });
         },
         "TR", true},
        // LeakSanitizer's check: a process of its own traces it, its
        // threads stand in a tracing stop, and the tracer works.
        {"traced by a process of its own that works",
         [](int to) {
             tell(to);
             startOwn(to, [](int t) { traceParent(), tell(t), spin(); });
         },
         "tR", true},
        {"traced by a process of its own that sleeps",
         [](int to) {
             tell(to);
             startOwn(to, [](int t) { traceParent(), tell(t), sleepForEver(); });
         },
         "tS", false},
        {"its process spinning as deep as a look goes",
         [](int to) { chainSpinningAt(to, platform::TaskStates::kDeepest); },
         std::string(platform::TaskStates::kDeepest, 'S') + "R", true},
        {"its process spinning deeper than a look goes",
         [](int to) { chainSpinningAt(to, platform::TaskStates::kDeepest + 1); },
         std::string(platform::TaskStates::kDeepest + 1, 'S') + "R", false},
        // Started after as many as a look reads, which sleep, a process
        // that spins (runnable from its start) is not looked at.
        {"its process spinning past as many as a look reads",
         [](int to) {
             tell(to);
             for (int i = 0; i < platform::TaskStates::kMostProcesses; ++i)
                 if (::fork() == 0)
                     tell(to), sleepForEver();
             startOwn(to, [](int) { spin(); });
         },
         std::string(platform::TaskStates::kMostProcesses + 1, 'S'), false},
    };
    expectLooks(cases);
}

TEST(TaskStates, ARunnableProcessThatTheProcessorIsKeptFromWorks)
{
    const testenv::ProcessorQuota quota;
    if (!quota.made())
        GTEST_SKIP() << "no process can be held off the processor here: " << quota.why();
    const auto spins = [](int to) { tell(to), spin(); };
    // Every process of a case is held.
    const std::vector<Case> cases = {
        {"spins, held", spins, "R", true},
        {"waits for a process of its own that spins, held", [spins](int to) { tell(to), startOwn(to, spins); },
         "SR", true},
        {"stopped, and held", [](int to) { tell(to), ::raise(SIGSTOP), sleepForEver(); }, "T", false},
    };
    expectLooks(cases, &quota);
}

TEST(TaskStates, AProcessOfItsOwnThatWorkedSinceTheLastLookWorks)
{
    // A process of its own that works a moment whenever the test asks
    // (20 ms of processor time), sleeping before and after: its processor
    // time tells what it did between two looks.
    int ask[2], done[2];
    ASSERT_EQ(::pipe2(ask, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(done, O_CLOEXEC), 0);
    const Forked process([&](int to) {
        tell(to);
        startOwn(to, [&](int t) {
            tell(t);
            for (char byte = 0; ::read(ask[0], &byte, 1) == 1;) {
                const std::clock_t start = std::clock();
                while (std::clock() - start < CLOCKS_PER_SEC / 50) {
                }
                if (::write(done[1], &byte, 1) != 1)
                    ::_exit(1);
            }
        });
    });
    ::close(ask[0]);
    ::close(done[1]);
    const pid_t parent = process.told(), own = process.told();
    ASSERT_GT(parent, 0);
    ASSERT_GT(own, 0);
    const auto worksOnce = [&] {
        char byte = 1;
        struct pollfd ready{done[0], POLLIN, 0};
        return ::write(ask[1], &byte, 1) == 1 && ::poll(&ready, 1, 30000) == 1 && ::read(done[0], &byte, 1) == 1
            && comeTo({parent, own}, "SS");
    };
    ASSERT_TRUE(comeTo({parent, own}, "SS"));
    platform::TaskStates tasks;
    // Seen first, it sleeps.
    EXPECT_FALSE(tasks.works(parent));
    ASSERT_TRUE(worksOnce()) << "the process of its own did not work when asked";
    EXPECT_TRUE(tasks.works(parent));
    // Nothing since.
    EXPECT_FALSE(tasks.works(parent));
    // Nor for another look, which has not seen it before.
    ASSERT_TRUE(worksOnce()) << "the process of its own did not work when asked";
    EXPECT_FALSE(platform::TaskStates().works(parent));
    EXPECT_TRUE(tasks.works(parent));
    ::close(ask[1]);
    ::close(done[0]);
}

TEST(TaskStates, AProcessThatIsGoneDoesNotWork)
{
    pid_t gone = -1;
    {
        const Forked ended([](int) {});
        gone = ended.pid();
    }
    ASSERT_GT(gone, 0);
    platform::TaskStates tasks;
    EXPECT_FALSE(tasks.works(gone));
    EXPECT_FALSE(tasks.works(0));
}
