// A share ends with the test that made it. A test killed or crashed while
// its share's server is stopped, alone, with its whole process group or
// with every process below it (as ctest ends a test whose time ran out),
// leaves no server behind (within a second it
// is gone, and so is its watcher) and no mount that holds a statfs: the
// mount point answers again, as the folder it was made in.
//
// The test that makes the share is a child process; this process takes in
// what that child leaves (it is their nearest reaper while the case runs),
// so it sees them end and reaps them.

#include "support/ScratchFolder.h"
#include "support/SlowFileSystem.h"
#include "support/UnreapedChildren.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <ostream>
#include <sstream>
#include <poll.h>
#include <string>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How long the server and its mount may outlast the test that made them.
constexpr auto kBound = 1s;

// What a statfs of a path gave, asked by a process of its own, so that one
// held by a stopped server holds this one no longer than it waits.
struct Answer {
    bool returned = false;
    int result = -1;
    int error = 0;
    dev_t device = 0; // of what the path names, where the statfs returned
};

Answer AskStatfs(const std::string& path, std::chrono::milliseconds wait)
{
    int reply[2];
    if (::pipe2(reply, O_CLOEXEC) != 0)
        return {};
    const pid_t asker = ::fork();
    if (asker == 0) {
        Answer a;
        struct statfs fs{};
        a.result = ::statfs(path.c_str(), &fs);
        a.error = errno;
        struct stat st{};
        if (a.result == 0 && ::stat(path.c_str(), &st) == 0)
            a.device = st.st_dev;
        a.returned = true;
        (void)!::write(reply[1], &a, sizeof a);
        ::_exit(0);
    }
    ::close(reply[1]);
    Answer answer;
    pollfd ready{reply[0], POLLIN, 0};
    if (asker > 0 && ::poll(&ready, 1, static_cast<int>(wait.count())) == 1
        && ::read(reply[0], &answer, sizeof answer) != static_cast<ssize_t>(sizeof answer))
        answer = {};
    ::close(reply[0]);
    if (asker > 0) {
        // One still waiting has its request queued to a stopped server,
        // which has not taken it: a kill ends it.
        ::kill(asker, SIGKILL);
        ::waitpid(asker, nullptr, 0);
    }
    return answer;
}

struct TestsEnd {
    const char* name;
    int signal;         // what ends the test that made the share
    bool serverStopped; // whether its server was stopped then
    bool wholeGroup;    // sent to the test's whole process group (Ctrl-C)
    bool wholeTree;     // sent to every process below the test, found by parent links (ctest's timeout)
};

void PrintTo(const TestsEnd& end, std::ostream* out)
{
    *out << end.name;
}

const TestsEnd kEnds[] = {
    {"KilledWithItsServerStopped", SIGKILL, true, false, false},
    {"CrashedWithItsServerStopped", SIGSEGV, true, false, false},
    {"KilledWithItsServerAnswering", SIGKILL, false, false, false},
    {"ItsProcessGroupKilledWithItsServerStopped", SIGKILL, true, true, false},
    {"ItsProcessGroupInterruptedWithItsServerStopped", SIGINT, true, true, false},
    {"ItsProcessTreeKilledWithItsServerStopped", SIGKILL, true, false, true},
    {"ItsProcessTreeKilledWithItsServerAnswering", SIGKILL, false, false, true},
};

// The processes whose parent is `parent`, as /proc gives them.
std::vector<pid_t> ChildrenOf(pid_t parent)
{
    std::vector<pid_t> children;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return children;
    while (const dirent* entry = ::readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0)
            continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // pid (name) state parent ...: the name may hold blanks and
        // brackets, so the fields are read after its last bracket.
        const std::size_t nameEnd = line.rfind(')');
        if (nameEnd == std::string::npos)
            continue;
        std::istringstream fields(line.substr(nameEnd + 1));
        char state = 0;
        pid_t itsParent = 0;
        if (fields >> state >> itsParent && itsParent == parent)
            children.push_back(pid);
    }
    ::closedir(proc);
    return children;
}

// Sends `signal` to `root` and every process below it, as ctest ends a test
// whose time ran out: each is stopped first, so that it starts no more,
// those below it found by their parent links and ended the same way, and
// then it is sent the signal.
void SignalTree(pid_t root, int signal)
{
    ::kill(root, SIGSTOP);
    for (const pid_t child : ChildrenOf(root))
        SignalTree(child, signal);
    ::kill(root, signal);
    ::kill(root, SIGCONT);
}

class AShareEndsWithItsTest : public ::testing::TestWithParam<TestsEnd> {
protected:
    void SetUp() override
    {
        if (!testenv::SlowFileSystem::canMount())
            GTEST_SKIP() << "FUSE cannot be mounted here (it needs /dev/fuse and root)";
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0) << std::strerror(errno);
        reaper_ = true;
        before_ = testenv::UnreapedChildren();
    }
    void TearDown() override
    {
        if (!reaper_)
            return;
        // What a failed case left: the server, its mount, its watcher.
        if (server_ > 0)
            ::kill(server_, SIGKILL);
        ::umount2(mountPoint().c_str(), MNT_DETACH);
        for (const pid_t left : Left()) {
            ::kill(left, SIGKILL);
            ::waitpid(left, nullptr, 0);
        }
        if (reaper_)
            ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    }

    std::string mountPoint() const { return folder_.file("mount"); }

    // The children of this process it did not have before the case, those
    // that ended reaped first.
    std::vector<pid_t> Left() const
    {
        std::vector<pid_t> left;
        for (const pid_t child : testenv::UnreapedChildren())
            if (!std::binary_search(before_.begin(), before_.end(), child)
                && ::waitpid(child, nullptr, WNOHANG) != child)
                left.push_back(child);
        return left;
    }

    // In a child process: makes the share, stops its server where asked,
    // says which process the server is, and waits to be ended. It never
    // returns to the test program.
    [[noreturn]] void MakeTheShare(bool stopped, int say) const noexcept
    {
        // A crash writes no core file, and the share's own scratch folder
        // lies in this case's, which goes with it.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setenv("TMPDIR", folder_.path().c_str(), 1);
        testenv::SlowFileSystem share(LV_SLOW_FILE_SYSTEM, folder_.file("cloth.bmp"), 1e6, false, 0,
                                      mountPoint());
        const pid_t server = share.served() ? share.serverProcess() : -1;
        if (server > 0 && stopped)
            share.hang();
        (void)!::write(say, &server, sizeof server);
        // A crash ends the process as the system ends it, also where a
        // sanitizer's run-time would catch the signal, report and exit.
        ::signal(SIGSEGV, SIG_DFL);
        for (;;)
            ::pause();
    }

    testenv::ScratchFolder folder_;
    pid_t server_ = -1;

private:
    bool reaper_ = false;
    std::vector<pid_t> before_;
};

TEST_P(AShareEndsWithItsTest, LeavingNoServerAndNoMount)
{
    const TestsEnd& end = GetParam();
    folder_.write("cloth.bmp", std::string(64 * 1024, 'x'));
    struct stat folder{};
    ASSERT_EQ(::stat(folder_.path().c_str(), &folder), 0);

    int said[2];
    ASSERT_EQ(::pipe2(said, O_CLOEXEC), 0);
    const pid_t test = ::fork();
    ASSERT_GE(test, 0) << std::strerror(errno);
    if (test == 0) {
        // A process group of its own, with every process it starts, as a
        // test that ctest or the keyboard ends as a group.
        ::setpgid(0, 0);
        ::close(said[0]);
        MakeTheShare(end.serverStopped, said[1]);
    }
    ::close(said[1]);
    // The share is served, or its helper gives up, within 30 s.
    pollfd ready{said[0], POLLIN, 0};
    const bool told = ::poll(&ready, 1, 60'000) == 1
                      && ::read(said[0], &server_, sizeof server_) == static_cast<ssize_t>(sizeof server_);
    ::close(said[0]);
    if (!told || server_ <= 0) {
        ::kill(test, SIGKILL);
        ::waitpid(test, nullptr, 0);
        FAIL() << "the share was not served";
    }

    if (end.serverStopped) {
        // The trap this guards against: while the server is stopped, a
        // statfs of its mount point does not return.
        EXPECT_FALSE(AskStatfs(mountPoint(), 200ms).returned) << "the stopped share answered a statfs";
    }

    if (end.wholeTree)
        SignalTree(test, end.signal);
    else
        ASSERT_EQ(::kill(end.wholeGroup ? -test : test, end.signal), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(test, &status, 0), test);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == end.signal) << "status " << status;

    // The server and its watcher end within the bound.
    const auto until = Clock::now() + kBound;
    std::vector<pid_t> left = Left();
    while (!left.empty() && Clock::now() < until) {
        std::this_thread::sleep_for(10ms);
        left = Left();
    }
    EXPECT_EQ(std::count(left.begin(), left.end(), server_), 0)
        << "the server outlived its test by " << kBound.count() << " s";
    EXPECT_TRUE(left.empty()) << left.size() << " processes the share started outlived its test";
    if (std::find(left.begin(), left.end(), server_) == left.end())
        server_ = -1;

    // And the mount point answers a statfs again, as the folder it lies in.
    Answer answer;
    const auto detachedBy = Clock::now() + kBound;
    do {
        answer = AskStatfs(mountPoint(), 1000ms);
        if (answer.returned && answer.result == 0 && answer.device == folder.st_dev)
            break;
        std::this_thread::sleep_for(10ms);
    } while (Clock::now() < detachedBy);
    EXPECT_TRUE(answer.returned) << "a statfs of the mount point did not return within " << kBound.count() << " s";
    EXPECT_EQ(answer.result, 0) << std::strerror(answer.error);
    EXPECT_EQ(answer.device, folder.st_dev) << "the share is still mounted";
}

INSTANTIATE_TEST_SUITE_P(Ended, AShareEndsWithItsTest, ::testing::ValuesIn(kEnds),
                         [](const ::testing::TestParamInfo<TestsEnd>& info) { return std::string(info.param.name); });

} // namespace
