// A helper program started within hard limits: what it is given (its limits,
// its descriptors, its environment), what it may do to the program (nothing,
// however it ends), and the waits on it, which end a child that has stopped
// working but never one that works, however busy the machine (held off the
// processor by a control group's quota, or working in a process of its
// own), and keep the windows served; and an end that cannot be learnt,
// never taken for a good one, nor the pid of a child the system reaped
// signalled or measured. The children are small shell scripts.

#include "platform/sys/BusyWait.h"
#include "platform/sys/LimitedChild.h"

#include "support/BusyProcessors.h"
#include "support/InstalledBusyWait.h"
#include "support/ProcessorQuota.h"
#include "support/ScratchFolder.h"
#include "support/SanitizedBuild.h"
#include "support/StartedSignals.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A script in its own folder, executable.
struct Script {
    testenv::ScratchFolder folder;
    std::string path;

    explicit Script(const std::string& body) : path(folder.file("child"))
    {
        folder.write("child", "#!/bin/sh\n" + body + "\n");
        fs::permissions(path, fs::perms::owner_all);
    }
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// All a child sends until it closes its end.
std::string receiveAll(platform::LimitedChild& child)
{
    std::string got;
    char c = 0;
    while (child.receive(&c, 1))
        got += c;
    return got;
}

// Sends a child its one line and takes all it answers ("" when the send
// fails).
std::string answerToGo(platform::LimitedChild& child)
{
    if (!child.send("go\n", 3))
        return {};
    child.endSending();
    return receiveAll(child);
}

struct CountedWait : platform::IBusyWait {
    int begun = 0, served = 0, ended = 0;
    void begin() override { ++begun; }
    void serve() override { ++served; }
    void end() override { ++ended; }
};

// Whether the process `pid` is there and not ending: it has not ended (as
// one not yet reaped has), nor been sent SIGKILL, which a busy machine may
// leave pending for a while before the process runs and ends.
bool runs(pid_t pid)
{
    std::istringstream status(testenv::FileContents("/proc/" + std::to_string(pid) + "/status"));
    bool there = false;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("State:\t", 0) == 0)
            there = line.size() > 7 && line[7] != 'Z' && line[7] != 'X';
        if ((line.rfind("SigPnd:\t", 0) == 0 || line.rfind("ShdPnd:\t", 0) == 0)
            && (std::strtoull(line.c_str() + 8, nullptr, 16) & (1ull << (SIGKILL - 1))) != 0)
            return false;
    }
    return there;
}

// The pid the system gave last; the next new process gets the first free
// one after it. Root may set it.
constexpr const char* kLastPid = "/proc/sys/kernel/ns_last_pid";

// Whether this process may set the pid given last (it writes back the one
// there).
bool mayChooseNextPid()
{
    const std::string last = testenv::FileContents(kLastPid);
    std::FILE* file = last.empty() ? nullptr : std::fopen(kLastPid, "w");
    if (!file)
        return false;
    const bool written = std::fputs(last.c_str(), file) >= 0;
    return std::fclose(file) == 0 && written;
}

// Starts `program` (a shell's command) as a process that is no child of
// this one (a shell starts it and ends, reaped by the system while this
// process ignores SIGCHLD) as pid `pid`, and gives its pid: `pid` unless
// another process took that first.
pid_t startOthersProcessAs(pid_t pid, const std::string& program)
{
    const std::string command = "echo " + std::to_string(pid - 1) + " > " + kLastPid + "; " + program
                              + " </dev/null >/dev/null 2>&1 & echo $!";
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, out[1], 1);
    const char* arguments[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t shell = -1;
    const int spawned =
        posix_spawn(&shell, "/bin/sh", &files, nullptr, const_cast<char* const*>(arguments), environ);
    posix_spawn_file_actions_destroy(&files);
    close(out[1]);
    std::string said;
    char c = 0;
    while (spawned == 0 && ::read(out[0], &c, 1) == 1)
        said += c;
    close(out[0]);
    return spawned == 0 ? pid_t(std::atoi(said.c_str())) : -1;
}


// A child that says its pid, and that of a process of its own where it
// starts one, on its first line, before it reads a line and goes on; the
// test may hold them off the processor, and does something to the last
// pid said at a time during the wait.
struct Acting {
    const char* name;
    const char* body;
    platform::ChildLimits limits;
    bool held; // the pids said are held by the quota
    enum Act { Nothing, Answer, Stop } act;
    int actAtMs; // after the line is sent (and the processor time noted)
    const char* answer;
    platform::ChildEnd end;
    double atLeast, below; // seconds after the line is sent
};

// The body of a script whose process of its own spins until it is told to
// end (SIGUSR1), while the child, once it has read its line, does `then`,
// then waits for it to end and answers.
std::string withOwnSpinning(const std::string& then)
{
    return "/bin/sh -c 'trap \"exit 0\" USR1; while :; do :; done' & echo $$ $!; read line; " + then
         + "wait; echo done";
}

// Runs each case: at its time, the wait tells the last pid said to answer
// (the quota lifted, the child let go on where it stopped itself and the
// pid sent SIGUSR1) or stops it (SIGSTOP).
void expectWaits(const std::vector<Acting>& cases, const testenv::ProcessorQuota* quota = nullptr)
{
    // At its time it notes the processor time the processes said have
    // used, then acts.
    struct ActsAt : platform::IBusyWait {
        std::vector<pid_t> told;
        std::function<void()> act;
        std::chrono::steady_clock::time_point at;
        bool acted = false;
        double usedSeconds = 0;
        void begin() override {}
        void end() override {}
        void serve() override
        {
            if (told.empty() || acted || std::chrono::steady_clock::now() < at)
                return;
            acted = true;
            for (const pid_t pid : told) {
                clockid_t clock{};
                struct timespec used{};
                if (clock_getcpuclockid(pid, &clock) == 0 && clock_gettime(clock, &used) == 0)
                    usedSeconds += double(used.tv_sec) + used.tv_nsec / 1e9;
            }
            if (act)
                act();
        }
    };
    for (const Acting& c : cases) {
        SCOPED_TRACE(c.name);
        const Script script(c.body);
        // Installed before the start, which takes the service its waits
        // serve.
        ActsAt wait;
        const testenv::InstalledBusyWait served(wait);
        platform::LimitedChild child;
        ASSERT_TRUE(child.start(script.path, {}, c.limits));
        std::string said;
        char byte = 0;
        while (child.receive(&byte, 1) && byte != '\n')
            said += byte;
        std::istringstream pids(said);
        std::vector<pid_t>& told = wait.told;
        for (pid_t pid = 0; pids >> pid;)
            told.push_back(pid);
        ASSERT_FALSE(told.empty()) << said;
        for (const pid_t pid : told)
            ASSERT_GT(pid, 1) << said;
        if (c.held) {
            ASSERT_TRUE(quota && quota->impose()) << "the quota cannot be set again";
            for (const pid_t pid : told)
                ASSERT_TRUE(quota->hold(pid)) << "could not hold " << pid;
        }
        const pid_t last = told.back();
        // The process of its own outlives the child the wait kills: it is
        // killed after the case, unless it was told to end and did.
        const bool own = told.size() > 1;
        wait.at = std::chrono::steady_clock::now() + std::chrono::milliseconds(c.actAtMs);
        if (c.act == Acting::Answer)
            wait.act = [&] {
                if (quota)
                    quota->lift();
                ::kill(told.front(), SIGCONT);
                ::kill(last, SIGUSR1);
            };
        else if (c.act == Acting::Stop)
            wait.act = [&] { ::kill(last, SIGSTOP); };
        std::string answer;
        int code = -1;
        platform::ChildEnd end{};
        double seconds = 0;
        const auto start = std::chrono::steady_clock::now();
        if (child.send("go\n", 3)) {
            child.endSending();
            answer = receiveAll(child);
        }
        end = child.finish(code);
        seconds = secondsSince(start);
        if (own && (!wait.acted || c.act != Acting::Answer))
            ::kill(last, SIGKILL);
        EXPECT_TRUE(wait.acted || c.act == Acting::Nothing) << "ended after " << seconds << " s, before the test acted";
        // Held, they had the processor a few milliseconds a second at most.
        if (c.held && wait.acted) {
            EXPECT_LT(wait.usedSeconds, 0.05 + 0.05 * c.actAtMs / 1000) << "the quota did not hold them";
        }
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(end, c.end);
        EXPECT_GE(seconds, c.atLeast);
        EXPECT_LT(seconds, c.below);
    }
}

} // namespace

TEST(LimitedChild, TalksThroughOneSocketAndEndsAsItsProgramDoes)
{
    const Script echo("exec /bin/cat");
    platform::LimitedChild child;
    ASSERT_TRUE(child.start(echo.path, {}, {std::uint64_t(512) << 20, 5, 10000}));
    const std::string small = "picture";
    ASSERT_TRUE(child.send(small.data(), small.size()));
    child.endSending();
    std::string back(small.size(), '\0');
    ASSERT_TRUE(child.receive(back.data(), back.size()));
    EXPECT_EQ(back, small);
    EXPECT_TRUE(child.receivedAll());
    int code = -1;
    EXPECT_EQ(child.finish(code), platform::ChildEnd::Exited);
    EXPECT_EQ(code, 0);

    const Script failing("exit 3");
    platform::LimitedChild second;
    ASSERT_TRUE(second.start(failing.path, {}, {}));
    EXPECT_EQ(second.finish(code), platform::ChildEnd::Exited);
    EXPECT_EQ(code, 3);
}

TEST(LimitedChild, RunsWithItsLimitsNoFileOfTheProgramAndNoneOfItsEnvironment)
{
    // Everything the child holds, said on its standard output once it has
    // been sent something (its limits hold from then on).
    const Script report("read line; ulimit -v; ulimit -t; ulimit -c; /bin/ls -vm /proc/$$/fd; /usr/bin/env");
    ::setenv("LV_SECRET_OF_THE_PROGRAM", "kept", 1);
    // A file of the program's own, open while the child starts.
    const std::string held = report.folder.file("held");
    report.folder.write("held", "x");
    std::FILE* heldOpen = std::fopen(held.c_str(), "r");
    ASSERT_NE(heldOpen, nullptr);
    platform::LimitedChild child;
    ASSERT_TRUE(child.start(report.path, {}, {std::uint64_t(300) << 20, 7, 10000}));
    const std::string said = answerToGo(child);
    std::fclose(heldOpen);
    ::unsetenv("LV_SECRET_OF_THE_PROGRAM");
    int code = -1;
    EXPECT_EQ(child.finish(code), platform::ChildEnd::Exited);
    const std::string memory = !testenv::SanitizedBuild() ? "307200\n" : "unlimited\n";
    // The shell keeps its script open at a descriptor of its own (10 and
    // up); the program's file is not among them.
    const std::string expected = memory + "7\n0\n0, 1, 2";
    EXPECT_EQ(said.substr(0, expected.size()), expected) << said;
    const std::size_t fds = said.find('\n', expected.size());
    ASSERT_NE(fds, std::string::npos);
    for (std::size_t at = said.find(", ", expected.size()); at < fds; at = said.find(", ", at + 2))
        EXPECT_GE(std::atoi(said.c_str() + at + 2), 10) << said;
    EXPECT_EQ(said.find("LV_SECRET_OF_THE_PROGRAM"), std::string::npos) << said;
    EXPECT_EQ(said.find("PATH="), std::string::npos) << said;
    EXPECT_EQ(said.find("HOME="), std::string::npos) << said;
    EXPECT_EQ(said.find(held), std::string::npos) << said;
}

TEST(LimitedChild, EveryWaitEndsAtItsLimitsWhateverTheChildDoes)
{
    // A child that sleeps or is stopped is ended half a second after it
    // last worked, and ends within ten seconds of its start however busy
    // the machine (the start of its script included), long before its
    // sleep of 30 s would. A child whose end is not the stall's (it
    // spins, crashes or exits) gets a stall of seconds, which a busy
    // machine's pauses in a running child never reach. The backstop, where
    // there is one, lies long before anything else would end the child.
    const platform::ChildLimits stall{0, 0, 500};
    const platform::ChildLimits longStall{0, 0, 5000};
    const platform::ChildEnd stalled = platform::ChildEnd::Stalled;
    const struct {
        const char* name;
        const char* body;
        platform::ChildLimits limits;
        bool sendsMuch;     // sends more than a socket holds to a child that reads nothing
        bool stoppedByTest; // says its pid, and the test stops it
        platform::ChildEnd end;
        double atLeast, below; // seconds
    } cases[] = {
        {"sleeps", "exec /bin/sleep 30", stall, false, false, stalled, 0.5, 10},
        {"reads nothing and sleeps", "exec /bin/sleep 30", stall, true, false, stalled, 0.5, 10},
        {"stops itself", "kill -STOP $$", stall, false, false, stalled, 0.5, 10},
        // It spins for seconds before the test stops it.
        {"spins until the test stops it", "echo $$; while :; do :; done", {0, 0, 2000}, false, true, stalled, 2,
         12},
        // Only finish() waits for it.
        {"closes its socket and sleeps", "exec 0<&- 1>&-; exec /bin/sleep 30", stall, false, false, stalled, 0.5,
         10},
        // Its processor time moves a little all the while; the stall, were
        // it what ended the child, would come long after the bound.
        {"works a little now and then", "while :; do /bin/sleep 0.05; done", {0, 0, 20000, 800}, false, false,
         stalled, 0.8, 10},
        // Its second of processor time takes many on a busy machine; the
        // system counts it by its clock's ticks, which may put it a few
        // milliseconds ahead of the time that passed.
        {"runs past its processor time", "while :; do :; done", {0, 1, 5000}, false, false,
         platform::ChildEnd::Signalled, 0.95, 60},
        {"crashes", "kill -SEGV $$", longStall, false, false, platform::ChildEnd::Signalled, 0, 10},
        {"ends before it reads", "exit 0", longStall, true, false, platform::ChildEnd::Exited, 0, 10},
    };
    // Made once, before any wait is timed: its pages cost seconds on a busy
    // machine.
    const std::vector<char> much(std::size_t(64) << 20, 'x');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Script script(c.body);
        const auto start = std::chrono::steady_clock::now();
        platform::LimitedChild child;
        ASSERT_TRUE(child.start(script.path, {}, c.limits));
        if (c.sendsMuch) {
            // A send to a child that is gone fails; it does not end the
            // program with a broken pipe's signal.
            EXPECT_FALSE(child.send(much.data(), much.size()));
        }
        child.endSending();
        char byte = 0;
        if (c.stoppedByTest) {
            std::string pid;
            while (child.receive(&byte, 1) && byte != '\n')
                pid += byte;
            ASSERT_GT(std::atoi(pid.c_str()), 1) << pid;
            // The stall is timed from here: before it the child spun.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ASSERT_EQ(::kill(std::atoi(pid.c_str()), SIGSTOP), 0);
        }
        EXPECT_FALSE(child.receive(&byte, 1));
        int code = -1;
        EXPECT_EQ(child.finish(code), c.end);
        EXPECT_GE(secondsSince(start), c.atLeast);
        EXPECT_LT(secondsSince(start), c.below);
    }
}

TEST(LimitedChild, AChildThatWorksIsNotEndedByTheClockHoweverBusyTheMachine)
{
    // It works 1 s of processor time (it lowers its own limit to 1 s and
    // answers at the signal), then answers; sharing one processor with six
    // threads that spin, it takes seven times as long in all or more, far
    // past its processor limit and its stall time. The stall time is
    // seconds: a busy machine leaves a running child without the processor
    // for hundreds of milliseconds now and then.
    const Script works("trap 'echo worked; exit 0' XCPU; read line; ulimit -S -t 1; while :; do :; done");
    const int stallMs = 3000;
    const testenv::BusyProcessors busy(1, 6);
    ASSERT_TRUE(busy.held());
    const auto start = std::chrono::steady_clock::now();
    platform::LimitedChild child;
    ASSERT_TRUE(child.start(works.path, {}, {0, 2, stallMs, 120000}));
    EXPECT_EQ(answerToGo(child), "worked\n");
    int code = -1;
    EXPECT_EQ(child.finish(code), platform::ChildEnd::Exited);
    EXPECT_EQ(code, 0);
    EXPECT_GT(secondsSince(start), stallMs / 1000.0);
}

TEST(LimitedChild, AChildKeptOffTheProcessorIsWaitedForButOneThatIsStoppedOrSleepsIsNot)
{
    // A control group's quota keeps the child runnable but off the
    // processor, its processor time standing still for seconds at a time,
    // as a machine busy a hundred times over may: with a stall time of
    // 300 ms it is waited for until the test lifts the quota and asks its
    // answer, and ended at the backstop, which still bounds it. Held so,
    // it is ended after the stall once it is stopped; and one that sleeps
    // is ended as ever.
    const testenv::ProcessorQuota quota;
    if (!quota.made())
        GTEST_SKIP() << "no process can be held off the processor here: " << quota.why();
    const char* spins = "trap 'echo worked; exit 0' USR1; echo $$; read line; while :; do :; done";
    const platform::ChildLimits stall{0, 0, 300, 20000};
    const std::string waits = withOwnSpinning("");
    const std::vector<Acting> cases = {
        {"spins, held, until it is asked", spins, stall, true, Acting::Answer, 1500, "worked\n",
         platform::ChildEnd::Exited, 1.5, 20},
        {"spins, held, past its backstop", spins, {0, 0, 300, 1500}, true, Acting::Nothing, 1000, "",
         platform::ChildEnd::Stalled, 1.5, 10},
        // A process held so runs a few milliseconds every few seconds (the
        // system lets it run a clock's tick, past its quota, and it pays
        // that back), and only then stops.
        {"spins, held, stopped", spins, {0, 0, 300, 60000}, true, Acting::Stop, 0, "", platform::ChildEnd::Stalled,
         0.3, 30},
        {"sleeps", "echo $$; read line; exec /bin/sleep 30", stall, false, Acting::Nothing, 0, "",
         platform::ChildEnd::Stalled, 0.3, 10},
        // Its own process, held, does its work.
        {"waits for its own process, which spins, held, until it is asked", waits.c_str(), stall, true,
         Acting::Answer, 1500, "done\n", platform::ChildEnd::Exited, 1.5, 20},
    };
    expectWaits(cases, &quota);
}

TEST(LimitedChild, AChildWhoseWorkGoesOnInAProcessOfItsOwnIsWaitedForUntilThatStops)
{
    // The child waits for a process of its own that spins, or stops itself
    // meanwhile (as LeakSanitizer's check stops a reader's threads while
    // its tracer works): with a stall time of 300 ms, it is waited for
    // until the test asks the process to end, or ended once the test stops
    // that process and the stall time has passed (from the wait's last
    // look, which may come a turn before the stop).
    const platform::ChildLimits stall{0, 0, 300, 20000};
    const std::string waits = withOwnSpinning(""), stopped = withOwnSpinning("kill -STOP $$; ");
    const std::vector<Acting> cases = {
        {"waits, until its process ends", waits.c_str(), stall, false, Acting::Answer, 1500, "done\n",
         platform::ChildEnd::Exited, 1.5, 20},
        {"waits, until its process is stopped", waits.c_str(), stall, false, Acting::Stop, 1500, "",
         platform::ChildEnd::Stalled, 1.7, 12},
        {"stopped, until its process ends", stopped.c_str(), stall, false, Acting::Answer, 1500, "done\n",
         platform::ChildEnd::Exited, 1.5, 20},
        {"stopped, until its process is stopped", stopped.c_str(), stall, false, Acting::Stop, 1500, "",
         platform::ChildEnd::Stalled, 1.7, 12},
    };
    expectWaits(cases);
}

TEST(LimitedChild, TheBackstopCountsFromTheEndOfTheRequest)
{
    // Its request comes a line every 150 ms for over two seconds, twice the
    // backstop: the child waits on it, which is no work of its own, and
    // answers once it has ended. Counted from the start, the backstop would
    // have ended it in the middle of its request.
    const Script echo("exec /bin/cat");
    platform::LimitedChild child;
    ASSERT_TRUE(child.start(echo.path, {}, {0, 5, 3000, 1000}));
    const auto start = std::chrono::steady_clock::now();
    std::string sent;
    for (int line = 0; line < 15; ++line) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const std::string text = "line " + std::to_string(line) + "\n";
        ASSERT_TRUE(child.send(text.data(), text.size())) << "at " << secondsSince(start) << " s";
        sent += text;
    }
    EXPECT_GT(secondsSince(start), 2.0);
    child.endSending();
    EXPECT_EQ(receiveAll(child), sent);
    int code = -1;
    EXPECT_EQ(child.finish(code), platform::ChildEnd::Exited);
    // From the end of the request, it holds: a child that goes on for ever
    // after its request is ended a second later, well before its stall.
    const Script spins("read line; while :; do :; done");
    platform::LimitedChild spinning;
    ASSERT_TRUE(spinning.start(spins.path, {}, {0, 60, 30000, 1000}));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const auto ended = std::chrono::steady_clock::now();
    EXPECT_EQ(answerToGo(spinning), "");
    EXPECT_EQ(spinning.finish(code), platform::ChildEnd::Stalled);
    EXPECT_GE(secondsSince(ended), 1.0);
    EXPECT_LT(secondsSince(ended), 10.0);
}

TEST(LimitedChild, UntilItsRequestEndsAChildWaitsOnItsSourceForTheRequestsOwnStallTime)
{
    // A child that waits two seconds on a slow source before it answers,
    // with a stall time of half a second and one of five for its request:
    // it is waited for; once its request has ended, a wait of the same
    // child ends it half a second after it last did anything.
    const Script waits("/bin/sleep 2; read line; echo \"$line\"; exec /bin/sleep 30");
    platform::LimitedChild child;
    ASSERT_TRUE(child.start(waits.path, {}, {0, 5, 500, 0, 5000}));
    ASSERT_TRUE(child.send("go\n", 3));
    std::string line(3, '\0');
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(child.receive(line.data(), line.size()));
    EXPECT_GE(secondsSince(start), 1.5);
    EXPECT_EQ(line, "go\n");
    child.endSending();
    const auto ended = std::chrono::steady_clock::now();
    char byte = 0;
    EXPECT_FALSE(child.receive(&byte, 1));
    int code = -1;
    EXPECT_EQ(child.finish(code), platform::ChildEnd::Stalled);
    EXPECT_GE(secondsSince(ended), 0.5);
    EXPECT_LT(secondsSince(ended), 10.0);
    // Without a stall time of its own, the request has the child's.
    const Script same("/bin/sleep 2; read line; echo \"$line\"");
    platform::LimitedChild impatient;
    ASSERT_TRUE(impatient.start(same.path, {}, {0, 5, 500}));
    ASSERT_TRUE(impatient.send("go\n", 3));
    EXPECT_FALSE(impatient.receive(line.data(), line.size()));
    EXPECT_EQ(impatient.finish(code), platform::ChildEnd::Stalled);
}

TEST(LimitedChild, ItsLimitsAreLoweredForTheWorkItToldTheSizeOfAndNeverRaised)
{
    // Started within 512 MiB and 9 s, it tells its work's size; it is held
    // to 300 MiB and 7 s before it goes on, and says what it holds.
    const Script report("read size; read line; ulimit -v; ulimit -t; ulimit -H -t");
    platform::LimitedChild child;
    ASSERT_TRUE(child.start(report.path, {}, {std::uint64_t(512) << 20, 9, 10000}));
    ASSERT_TRUE(child.send("300\n", 4));
    // Raised, or taken away, a limit is refused and left as it was.
    EXPECT_FALSE(child.limitAgain({std::uint64_t(600) << 20, 9, 10000}));
    EXPECT_FALSE(child.limitAgain({std::uint64_t(512) << 20, 10, 10000}));
    EXPECT_FALSE(child.limitAgain({0, 9, 10000}));
    EXPECT_FALSE(child.limitAgain({std::uint64_t(512) << 20, 0, 10000}));
    EXPECT_TRUE(child.limitAgain({std::uint64_t(300) << 20, 7, 10000}));
    const std::string memory = !testenv::SanitizedBuild() ? "307200\n" : "unlimited\n";
    EXPECT_EQ(answerToGo(child), memory + "7\n8\n");
    int code = -1;
    EXPECT_EQ(child.finish(code), platform::ChildEnd::Exited);
    EXPECT_EQ(code, 0);
}

TEST(LimitedChild, AChildTheSystemReapedHasNoKnownEnd)
{
    // The program ignores SIGCHLD: the system reaps the child as it ends,
    // and how it ended (here with 1, after a whole answer) is not known.
    // It is not taken for an exit with 0.
    for (const char* body : {"read line; echo answered; exit 1", "read line; echo answered; kill -ABRT $$",
                             "read line; echo answered; exit 0"}) {
        SCOPED_TRACE(body);
        const Script script(body);
        const testenv::ChildrenReapedBySystem reaped;
        platform::LimitedChild child;
        ASSERT_TRUE(child.start(script.path, {}, {0, 5, 2000}));
        EXPECT_EQ(answerToGo(child), "answered\n");
        int code = -1;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(child.finish(code), platform::ChildEnd::Unknown);
        EXPECT_EQ(code, -1);
        // At once: nothing is waited for, nor killed.
        EXPECT_LT(secondsSince(start), 1.0);
        EXPECT_EQ(child.finish(code), platform::ChildEnd::Unknown);
    }
    // And with SIGCHLD back at its default, the same child's end is known.
    const Script script("read line; echo answered; exit 1");
    platform::LimitedChild child;
    ASSERT_TRUE(child.start(script.path, {}, {0, 5, 2000}));
    EXPECT_EQ(answerToGo(child), "answered\n");
    int code = -1;
    EXPECT_EQ(child.finish(code), platform::ChildEnd::Exited);
    EXPECT_EQ(code, 1);
}

TEST(LimitedChild, AWaitNeverSignalsNorMeasuresThePidOfAChildTheSystemReaped)
{
    if (!mayChooseNextPid())
        GTEST_SKIP() << "the pid a new process gets cannot be chosen here (root may)";
    // The program ignores SIGCHLD: the child ends and the system reaps it at
    // once, while a process it started holds the socket open, so that the
    // wait goes on until the child has stalled and is to be killed. By then
    // its pid is another program's process, started while the wait serves
    // the windows: the wait leaves it running. Nor is that process's work
    // taken for the child's: one that spins, runnable and its processor
    // time moving, does not keep the wait from ending the child at its
    // stall time, long before its backstop.
    const testenv::ChildrenReapedBySystem reaped;
    struct PidGivenAway : platform::IBusyWait {
        const char* program = nullptr;
        pid_t child = -1, other = -1;
        void begin() override {}
        void end() override {}
        void serve() override
        {
            if (child <= 0 || other > 0 || runs(child))
                return;
            // Another process may take the pid between its choice and the
            // start: that one is ended and the pid chosen again.
            for (int tries = 0; tries < 100 && other <= 0; ++tries) {
                const pid_t got = startOthersProcessAs(child, program);
                if (got == child)
                    other = got;
                else if (got > 0)
                    ::kill(got, SIGKILL);
            }
        }
    };
    for (const char* program : {"/bin/sleep 60", "while :; do :; done"}) {
        SCOPED_TRACE(program);
        PidGivenAway wait;
        wait.program = program;
        const Script script("read line; /bin/sleep 30 & echo $$ $!");
        pid_t holder = -1;
        double seconds = 0;
        {
            const testenv::InstalledBusyWait served(wait);
            platform::LimitedChild child;
            ASSERT_TRUE(child.start(script.path, {}, {0, 0, 3000, 20000}));
            ASSERT_TRUE(child.send("go\n", 3));
            child.endSending();
            std::string said;
            char byte = 0;
            while (child.receive(&byte, 1) && byte != '\n')
                said += byte;
            const auto answered = std::chrono::steady_clock::now();
            std::istringstream(said) >> wait.child >> holder;
            EXPECT_GT(wait.child, 1) << said;
            EXPECT_FALSE(child.receive(&byte, 1));
            int code = -1;
            EXPECT_EQ(child.finish(code), platform::ChildEnd::Stalled);
            seconds = secondsSince(answered);
        }
        if (holder > 1)
            ::kill(holder, SIGKILL);
        const bool others = wait.other == wait.child;
        EXPECT_TRUE(others) << "the child's pid was not another's during the wait";
        EXPECT_TRUE(!others || runs(wait.other)) << "the wait killed another program's process";
        if (wait.other > 1)
            ::kill(wait.other, SIGKILL);
        EXPECT_LT(seconds, 10.0) << "another program's process was taken for the child";
    }
}

TEST(LimitedChild, AProgramThatIsNotThereOrNotExecutableIsNotStarted)
{
    testenv::ScratchFolder folder;
    folder.write("plain", "#!/bin/sh\n");
    platform::LimitedChild missing, plain, aFolder;
    EXPECT_FALSE(missing.start(folder.file("missing"), {}, {}));
    EXPECT_FALSE(plain.start(folder.file("plain"), {}, {}));
    EXPECT_FALSE(aFolder.start(folder.path(), {}, {}));
}

TEST(LimitedChild, AWaitServesTheWindowsUntilItEnds)
{
    CountedWait windows;
    platform::SetBusyWait(&windows);
    {
        const Script slow("exec /bin/sleep 1");
        platform::LimitedChild child;
        ASSERT_TRUE(child.start(slow.path, {}, {0, 0, 10000}));
        child.endSending();
        char byte = 0;
        EXPECT_FALSE(child.receive(&byte, 1));
        int code = -1;
        EXPECT_EQ(child.finish(code), platform::ChildEnd::Exited);
        EXPECT_EQ(windows.begun, 1);
        EXPECT_EQ(windows.ended, 1);
    }
    platform::SetBusyWait(nullptr);
    // Every 20 ms or so over a second: fifty times on a quiet machine, and
    // more than a few however long a busy one keeps the wait from running.
    EXPECT_GE(windows.served, 5);
    EXPECT_EQ(windows.ended, 1);
}
