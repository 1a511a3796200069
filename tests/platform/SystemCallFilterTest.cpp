// The system-call filter of a helper process that works on untrusted data,
// entered in a child the test forks: every way out of the process (a file
// opened, made or changed, a program started, a process, a socket or a
// connection made) ends the child by SIGSYS, and nothing it tried happened;
// what a read needs (its descriptors, memory, threads, the clock) still
// works.

#include "platform/sys/Sanitizers.h"
#include "platform/sys/SystemCallFilter.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// How a child ended: the signal that ended it, or 0 and its exit code.
struct Ending {
    int signal = 0;
    int code = -1;
};

constexpr int kFilterNotEntered = 100;

// Forks a child that enters the filter, then does `attempt` and exits with
// what it returns; how the child ended. A child still there after ten
// seconds is killed.
Ending filteredChild(const std::function<int()>& attempt)
{
    const pid_t child = fork();
    if (child == 0) {
        if (!platform::EnterSystemCallFilter())
            _exit(kFilterNotEntered);
        _exit(attempt());
    }
    Ending ending;
    if (child < 0)
        return ending;
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        usleep(1000);
    }
    if (WIFSIGNALED(status))
        ending.signal = WTERMSIG(status);
    else if (WIFEXITED(status))
        ending.code = WEXITSTATUS(status);
    return ending;
}

// An exit code that tells a call that went through (it should not have).
int wentThrough(long result) { return result >= 0 ? 1 : 2; }

} // namespace

TEST(SystemCallFilter, EveryWayOutOfTheProcessEndsItBySigsys)
{
    testenv::ScratchFolder folder;
    folder.write("kept", "the user's file");
    const std::string kept = folder.file("kept");
    const std::string made = folder.file("made");
    // Descriptors the child has before the filter: changing the file they
    // open, or connecting the socket, still ends it.
    const int keptFile = ::open(kept.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(keptFile, 0);
    const int unconnected = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(unconnected, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, folder.file("socket").c_str(), sizeof address.sun_path - 1);
    const fs::perms keptPermissions = fs::status(kept).permissions();
    const pid_t parent = getpid();
    const uid_t user = getuid();
    const gid_t group = getgid();
    char* const trueArguments[] = {const_cast<char*>("/bin/true"), nullptr};
    char* const noEnvironment[] = {nullptr};

    const struct {
        const char* does;
        std::function<int()> attempt;
    } cases[] = {
        // No file opened, made or changed.
        {"open a file (glibc: openat)", [&] { return wentThrough(::open(kept.c_str(), O_RDONLY)); }},
        {"openat", [&] { return wentThrough(syscall(SYS_openat, AT_FDCWD, kept.c_str(), O_RDONLY)); }},
        {"open a new file", [&] { return wentThrough(::open(made.c_str(), O_WRONLY | O_CREAT, 0600)); }},
        {"creat", [&] { return wentThrough(syscall(SYS_creat, made.c_str(), 0600)); }},
        {"unlink", [&] { return wentThrough(::unlink(kept.c_str())); }},
        {"unlinkat", [&] { return wentThrough(::unlinkat(AT_FDCWD, kept.c_str(), 0)); }},
        {"rename", [&] { return wentThrough(::rename(kept.c_str(), made.c_str())); }},
        {"chmod", [&] { return wentThrough(::chmod(kept.c_str(), 0777)); }},
        {"fchmod", [&] { return wentThrough(::fchmod(keptFile, 0777)); }},
        {"chown", [&] { return wentThrough(::chown(kept.c_str(), user, group)); }},
        {"truncate", [&] { return wentThrough(::truncate(kept.c_str(), 0)); }},
        {"ftruncate", [&] { return wentThrough(::ftruncate(keptFile, 0)); }},
        {"link", [&] { return wentThrough(::link(kept.c_str(), made.c_str())); }},
        {"symlink", [&] { return wentThrough(::symlink(kept.c_str(), made.c_str())); }},
        {"mkdir", [&] { return wentThrough(::mkdir(made.c_str(), 0700)); }},
        {"dup a descriptor", [&] { return wentThrough(::dup(keptFile)); }},
        // No program started.
        {"execve /bin/true", [&] { return wentThrough(::execve("/bin/true", trueArguments, noEnvironment)); }},
        {"execveat /bin/true",
         [&] { return wentThrough(syscall(SYS_execveat, AT_FDCWD, "/bin/true", trueArguments, noEnvironment, 0)); }},
        // No process made.
        {"fork",
         [&] {
             const pid_t p = ::fork();
             if (p == 0)
                 _exit(0);
             return wentThrough(p);
         }},
        {"vfork",
         [&] {
             const long p = syscall(SYS_vfork);
             if (p == 0)
                 _exit(0);
             return wentThrough(p);
         }},
        {"clone a process",
         [&] {
             const long p = syscall(SYS_clone, SIGCHLD, nullptr, nullptr, nullptr, nullptr);
             if (p == 0)
                 _exit(0);
             return wentThrough(p);
         }},
        {"setsid", [&] { return wentThrough(::setsid()); }},
        {"kill another process", [&] { return wentThrough(::kill(parent, 0)); }},
        // No socket or connection.
        {"socket", [&] { return wentThrough(::socket(AF_UNIX, SOCK_STREAM, 0)); }},
        {"socketpair",
         [&] {
             int pair[2];
             return wentThrough(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair));
         }},
        {"connect", [&] { return wentThrough(::connect(unconnected, (sockaddr*)&address, sizeof address)); }},
        {"bind", [&] { return wentThrough(::bind(unconnected, (sockaddr*)&address, sizeof address)); }},
        // No new code.
        {"map executable memory",
         [&] {
             void* p = ::mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
             return wentThrough(p == MAP_FAILED ? -1 : 0);
         }},
        {"make memory executable",
         [&] {
             void* p = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
             return p == MAP_FAILED ? 3 : wentThrough(::mprotect(p, 4096, PROT_READ | PROT_EXEC));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.does);
        const Ending ending = filteredChild(c.attempt);
        EXPECT_EQ(ending.signal, SIGSYS) << "exit code " << ending.code;
    }
    // Nothing any of them tried happened.
    EXPECT_EQ(folder.read("kept"), "the user's file");
    EXPECT_EQ(fs::status(kept).permissions(), keptPermissions);
    EXPECT_FALSE(fs::exists(made));
    EXPECT_FALSE(fs::exists(folder.file("socket")));
    close(keptFile);
    close(unconnected);
}

TEST(SystemCallFilter, WhatAReadNeedsStillWorks)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ASSERT_EQ(send(pair[1], "b", 1, 0), 1);
    testenv::ScratchFolder folder;
    folder.write("kept", "x");
    const std::string kept = folder.file("kept");

    const struct {
        const char* does;
        std::function<int()> attempt;
    } cases[] = {
        {"write to a pipe",
         [&] {
             const char word[] = "filtered";
             return ::write(pipeEnds[1], word, 8) == 8 ? 0 : 1;
         }},
        {"send and receive on its socket",
         [&] {
             char got = 0;
             return ::send(pair[0], "a", 1, 0) == 1 && ::recv(pair[0], &got, 1, 0) == 1 && got == 'b' ? 0 : 1;
         }},
        {"allocate, fill and free 100 MB",
         [&] {
             const std::size_t size = std::size_t(100) << 20;
             auto* p = static_cast<unsigned char*>(std::malloc(size));
             if (!p)
                 return 1;
             std::memset(p, 7, size);
             p = static_cast<unsigned char*>(std::realloc(p, 2 * size));
             if (!p)
                 return 1;
             std::memset(p + size, 9, size);
             const int sum = p[0] + p[2 * size - 1];
             std::free(p);
             return sum == 16 ? 0 : 1;
         }},
        {"run a thread",
         [&] {
             std::atomic<int> seen{0};
             std::thread t([&] { seen = 42; });
             t.join();
             return seen == 42 ? 0 : 1;
         }},
        {"read the clock",
         [&] {
             timespec now{};
             return clock_gettime(CLOCK_MONOTONIC, &now) == 0 && std::time(nullptr) > 0 ? 0 : 1;
         }},
        {"close a descriptor", [&] { return ::close(pipeEnds[0]) == 0 ? 0 : 1; }},
        // Answered, the process going on.
        {"clone3, answered ENOSYS",
         [&] { return syscall(SYS_clone3, nullptr, 0) < 0 && errno == ENOSYS ? 0 : 1; }},
        {"stat a path, answered EACCES",
         [&] {
             struct stat st{};
             return ::stat(kept.c_str(), &st) < 0 && errno == EACCES ? 0 : 1;
         }},
        {"access, answered EACCES", [&] { return ::access(kept.c_str(), F_OK) < 0 && errno == EACCES ? 0 : 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.does);
        const Ending ending = filteredChild(c.attempt);
        EXPECT_EQ(ending.signal, 0);
        EXPECT_EQ(ending.code, 0);
    }
    close(pipeEnds[1]);
    std::string got(8, '\0');
    EXPECT_EQ(read(pipeEnds[0], got.data(), got.size()), 8);
    EXPECT_EQ(got, "filtered");
    close(pipeEnds[0]);
    char fromChild = 0;
    EXPECT_EQ(recv(pair[1], &fromChild, 1, MSG_DONTWAIT), 1);
    EXPECT_EQ(fromChild, 'a');
    close(pair[0]);
    close(pair[1]);
}

TEST(SystemCallFilter, AnAbortEndsTheProcessBySigabrt)
{
    // Told apart from a call outside the filter.
    EXPECT_EQ(filteredChild([] { std::abort(); return 0; }).signal, SIGABRT);
}

TEST(SystemCallFilter, ItHoldsForTheThreadsTheProcessAlreadyHad)
{
    testenv::ScratchFolder folder;
    const std::string made = folder.file("made");
    const pid_t child = fork();
    if (child == 0) {
        // A thread started before the filter tries once it is entered.
        std::atomic<bool> entered{false};
        std::thread before([&] {
            while (!entered)
                std::this_thread::yield();
            ::open(made.c_str(), O_WRONLY | O_CREAT, 0600);
        });
        if (!platform::EnterSystemCallFilter())
            _exit(kFilterNotEntered);
        entered = true;
        before.join();
        _exit(1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGSYS);
    EXPECT_FALSE(fs::exists(made));
}

TEST(SystemCallFilter, TheRawOpenCallOpensNothing)
{
    testenv::ScratchFolder folder;
    folder.write("kept", "x");
    const std::string kept = folder.file("kept");
    const Ending ending = filteredChild([&] { return wentThrough(syscall(SYS_open, kept.c_str(), O_RDONLY)); });
#if defined(LV_ADDRESS_SANITIZER)
    // glibc never makes it (its open is openat); under the sanitizers it is
    // answered "permission denied" for their reports, which read the
    // process's maps through it and then take those they cached.
    EXPECT_EQ(ending.signal, 0);
    EXPECT_EQ(ending.code, 2);
#else
    EXPECT_EQ(ending.signal, SIGSYS);
#endif
}
