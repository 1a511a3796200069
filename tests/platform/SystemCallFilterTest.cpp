// The system-call filter of a helper process that works on untrusted data,
// entered in a child the test forks: every way out of the process (a file
// opened, made or changed, a program started, a process, a socket or a
// connection made, a descriptor it held before the filter but was not given
// as its own used, a descriptor changed or passed, a file mapped, a page
// poisoned, another architecture's call) ends the child by SIGSYS, and
// nothing it tried happened; what a read needs (its own descriptors,
// memory, threads, the clock) still works.

#include "platform/sys/Sanitizers.h"
#include "platform/sys/SystemCallFilter.h"

#include "support/ScratchFolder.h"
#include "platform/sys/LimitedChild.h"
#include "support/SanitizedBuild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <new>
#include <string>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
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

// Forks a child that enters the filter with `own` as its own descriptors,
// then does `attempt` and exits with what it returns; how the child ended.
// It is waited for however long it takes: a copy-on-write fork of this
// large process faults its pages in one by one, which a busy machine makes
// slow. A child that hangs is ended by the test's timeout, as it is killed
// when this process ends (PR_SET_PDEATHSIG).
Ending filteredChild(std::initializer_list<int> own, const std::function<int()>& attempt)
{
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent || !platform::EnterSystemCallFilter(own))
            _exit(kFilterNotEntered);
        _exit(attempt());
    }
    Ending ending;
    if (child < 0)
        return ending;
    int status = 0;
    pid_t waited = 0;
    do
        waited = waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
    if (waited != child)
        return ending;
    if (WIFSIGNALED(status))
        ending.signal = WTERMSIG(status);
    else if (WIFEXITED(status))
        ending.code = WEXITSTATUS(status);
    return ending;
}

// An exit code that tells a call that went through (it should not have).
int wentThrough(long result) { return result >= 0 ? 1 : 2; }

// A 32-bit call through int 0x80, with i386's call numbers and one argument
// (below 4 GiB, as a 32-bit call reads it).
long i386Call(long number, std::uint32_t argument)
{
    long result = number;
    // In 64-bit mode the call keeps every register but eax and r8 to r11.
    asm volatile("int $0x80" : "+a"(result) : "b"(argument) : "memory", "cc", "r8", "r9", "r10", "r11");
    return result;
}
constexpr long kI386Unlink = 10;
constexpr long kI386Getpid = 20;

// An x32 call: x86-64's own instruction with bit 30 set in the call's
// number. Every x86-64 kernel takes it to the filter, which sees the x86-64
// architecture and the number with that bit; a kernel without x32 answers
// ENOSYS where the filter lets it through, one with x32 makes it.
constexpr long kX32CallBit = 0x40000000;

// Whether this kernel runs 32-bit calls at all: a child that makes one
// unfiltered gets its own pid back, where a kernel without 32-bit emulation
// ends it by a fault.
bool kernelRuns32BitCalls()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(i386Call(kI386Getpid, 0) == getpid() ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A thread's stack, and what it does: it marks that it ran.
alignas(64) unsigned char threadStack[64 * 1024];
int markThatItRan(void* mark)
{
    static_cast<std::atomic<int>*>(mark)->store(1);
    return 0;
}

} // namespace

TEST(SystemCallFilter, EveryWayOutOfTheProcessEndsItBySigsys)
{
    testenv::ScratchFolder folder;
    folder.write("kept", "the user's file");
    const std::string kept = folder.file("kept");
    const std::string made = folder.file("made");
    // The child's own descriptors: its standard error, a socket to this
    // process, and the file (changing the file or the socket through them
    // still ends it).
    const int keptFile = ::open(kept.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(keptFile, 0);
    int own[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, own), 0);
    const int ownFlags = fcntl(own[0], F_GETFL);
    // Descriptors it holds before the filter but not as its own: the same
    // file, a connected pair of sockets (a byte waits in one), and a socket
    // not connected.
    const int heldFile = ::open(kept.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(heldFile, 0);
    int held[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, held), 0);
    ASSERT_EQ(send(held[0], "w", 1, 0), 1);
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
    // The file's path below 4 GiB, for a 32-bit call.
    auto* const lowPath = static_cast<char*>(
        ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0));
    ASSERT_NE(lowPath, MAP_FAILED);
    ASSERT_LT(reinterpret_cast<std::uintptr_t>(lowPath), std::uintptr_t(1) << 32);
    ASSERT_LT(kept.size(), 4096u);
    std::memcpy(lowPath, kept.c_str(), kept.size() + 1);
    const bool runs32BitCalls = kernelRuns32BitCalls();
    // Where a thread the child made would mark that it ran, seen here.
    void* const shared = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* const threadRan = new (shared) std::atomic<int>(0);
    // A page that is never mapped (below the lowest address a map may take),
    // so that not even a filter that let the call through would poison one.
    void* const unmapped = reinterpret_cast<void*>(std::uintptr_t(4096));

    const struct {
        const char* does;
        std::function<int()> attempt;
        bool needs32BitCalls = false;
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
        // Another architecture's call: i386's unlink of the file, and x32's
        // getpid (its number is x86-64's), which every x86-64 kernel takes.
        {"unlink through a 32-bit call (int 0x80)",
         [&] { return wentThrough(i386Call(kI386Unlink, std::uint32_t(reinterpret_cast<std::uintptr_t>(lowPath)))); },
         true},
        {"getpid through an x32 call (its number's bit 30 set)",
         [&] { return wentThrough(syscall(kX32CallBit | SYS_getpid)); }},
        // No descriptor held before the filter that is not its own is used.
        {"write a file held before the filter", [&] { return wentThrough(::write(heldFile, "changed", 7)); }},
        {"write it as a descriptor with bits in the upper half",
         [&] {
             const std::uint64_t sameDescriptor = (std::uint64_t(1) << 32) + std::uint64_t(heldFile);
             return wentThrough(syscall(SYS_write, sameDescriptor, "changed", 7));
         }},
        {"read a file held before the filter",
         [&] {
             char got[4];
             return wentThrough(::read(heldFile, got, sizeof got));
         }},
        {"map a file held before the filter, shared, and write it",
         [&] {
             void* p = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, heldFile, 0);
             if (p != MAP_FAILED)
                 std::memcpy(p, "changed", 7);
             return wentThrough(p == MAP_FAILED ? -1 : 0);
         }},
        {"close a descriptor held before the filter", [&] { return wentThrough(::close(heldFile)); }},
        {"send on a socket held before the filter", [&] { return wentThrough(::send(held[0], "s", 1, 0)); }},
        {"receive on a socket held before the filter",
         [&] {
             char got = 0;
             return wentThrough(::recv(held[1], &got, 1, MSG_DONTWAIT));
         }},
        // No descriptor made, changed or passed, not even one of its own.
        {"dup a descriptor", [&] { return wentThrough(::dup(keptFile)); }},
        {"ioctl: its own socket made non-blocking",
         [&] {
             int on = 1;
             return wentThrough(::ioctl(own[0], FIONBIO, &on));
         }},
        {"fcntl: its own socket made to signal it (F_SETOWN, O_ASYNC)",
         [&] {
             const int owner = ::fcntl(own[0], F_SETOWN, getpid());
             return wentThrough(owner < 0 ? owner : ::fcntl(own[0], F_SETFL, ownFlags | O_ASYNC));
         }},
        {"sendmsg: a descriptor sent on its own socket",
         [&] {
             char byte = 'd';
             iovec data{&byte, 1};
             alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
             msghdr message{};
             message.msg_iov = &data;
             message.msg_iovlen = 1;
             message.msg_control = control;
             message.msg_controllen = sizeof control;
             cmsghdr* rights = CMSG_FIRSTHDR(&message);
             rights->cmsg_level = SOL_SOCKET;
             rights->cmsg_type = SCM_RIGHTS;
             rights->cmsg_len = CMSG_LEN(sizeof(int));
             std::memcpy(CMSG_DATA(rights), &keptFile, sizeof(int));
             return wentThrough(::sendmsg(own[0], &message, 0));
         }},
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
        {"clone a thread that gives a descriptor of it (CLONE_PIDFD)",
         [&] {
             int pidfd = -1;
             const int flags = CLONE_VM | CLONE_FS | CLONE_FILES | CLONE_SIGHAND | CLONE_THREAD | CLONE_SYSVSEM
                             | CLONE_PIDFD;
             const int thread =
                 ::clone(markThatItRan, threadStack + sizeof threadStack, flags, threadRan, &pidfd);
             if (thread > 0)
                 while (threadRan->load() == 0)
                     sched_yield();
             return wentThrough(thread);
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
        // No new code, and no page taken from the machine.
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
        {"madvise MADV_HWPOISON", [&] { return wentThrough(syscall(SYS_madvise, unmapped, 4096, MADV_HWPOISON)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.does);
        if (c.needs32BitCalls && !runs32BitCalls) {
            std::printf("Not tried, as this kernel runs no 32-bit calls: %s.\n", c.does);
            continue;
        }
        const Ending ending = filteredChild({2, own[0], keptFile}, c.attempt);
        EXPECT_EQ(ending.signal, SIGSYS) << "exit code " << ending.code;
    }
    // Nothing any of them tried happened.
    EXPECT_EQ(folder.read("kept"), "the user's file");
    EXPECT_EQ(fs::status(kept).permissions(), keptPermissions);
    EXPECT_FALSE(fs::exists(made));
    EXPECT_FALSE(fs::exists(folder.file("socket")));
    EXPECT_EQ(lseek(heldFile, 0, SEEK_CUR), 0);
    EXPECT_EQ(fcntl(own[0], F_GETFL), ownFlags);
    EXPECT_EQ(fcntl(own[0], F_GETOWN), 0);
    char got[2] = {};
    EXPECT_EQ(recv(own[1], got, 1, MSG_DONTWAIT), -1) << "a message arrived";
    EXPECT_EQ(recv(held[1], got, 2, MSG_DONTWAIT), 1);
    EXPECT_EQ(got[0], 'w');
    EXPECT_EQ(threadRan->load(), 0);
    munmap(shared, 4096);
    munmap(lowPath, 4096);
    for (const int descriptor : {keptFile, own[0], own[1], heldFile, held[0], held[1], unconnected})
        close(descriptor);
}

TEST(SystemCallFilter, WhatAReadNeedsStillWorks)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ASSERT_EQ(send(pair[1], "bc", 2, 0), 2);
    testenv::ScratchFolder folder;
    folder.write("kept", "x");
    const std::string kept = folder.file("kept");
    // A free descriptor below one the child holds, where the sanitizers'
    // pipe may be made.
    const int freed = dup(2);
    const int above = dup(2);
    ASSERT_GT(above, freed);
    close(freed);
    const bool sanitized = testenv::SanitizedBuild();

    const struct {
        const char* does;
        std::function<int()> attempt;
        bool underSanitizersOnly = false;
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
        {"read its socket",
         [&] {
             char got = 0;
             return ::read(pair[0], &got, 1) == 1 && got == 'c' ? 0 : 1;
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
        {"map private anonymous memory, give its pages back and ask for large pages",
         [&] {
             const std::size_t size = std::size_t(4) << 20;
             void* const map = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
             if (map == MAP_FAILED)
                 return 1;
             auto* const p = static_cast<unsigned char*>(map);
             std::memset(p, 7, size);
             // Pages given back read as zeros again.
             const bool givenBack = ::madvise(map, size, MADV_DONTNEED) == 0 && p[0] == 0 && p[size - 1] == 0;
             // A kernel without large pages refuses the advice as not valid.
             const bool large = ::madvise(map, size, MADV_HUGEPAGE) == 0 || errno == EINVAL;
             return givenBack && large && ::munmap(map, size) == 0 ? 0 : 1;
         }},
        {"run a thread that allocates",
         [&] {
             std::atomic<int> seen{0};
             std::thread t([&] {
                 std::vector<int> numbers(100000, 42);
                 seen = numbers.back();
             });
             t.join();
             return seen == 42 ? 0 : 1;
         }},
        {"read the clock",
         [&] {
             timespec now{};
             return clock_gettime(CLOCK_MONOTONIC, &now) == 0 && std::time(nullptr) > 0 ? 0 : 1;
         }},
        {"close a descriptor", [&] { return ::close(pipeEnds[0]) == 0 ? 0 : 1; }},
        // UndefinedBehaviorSanitizer's check that memory can be read.
        {"make a pipe, below a descriptor held before the filter, write and close it",
         [&] {
             int made[2];
             if (::pipe2(made, 0) != 0 || std::min(made[0], made[1]) > above)
                 return 1;
             return ::write(made[1], "u", 1) == 1 && ::close(made[0]) == 0 && ::close(made[1]) == 0 ? 0 : 1;
         },
         true},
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
        if (c.underSanitizersOnly && !sanitized)
            continue;
        const Ending ending = filteredChild({2, pipeEnds[0], pipeEnds[1], pair[0]}, c.attempt);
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
    close(above);
}

TEST(SystemCallFilter, AnAbortEndsTheProcessBySigabrt)
{
    // Told apart from a call outside the filter.
    EXPECT_EQ(filteredChild({2}, [] { std::abort(); return 0; }).signal, SIGABRT);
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
        if (!platform::EnterSystemCallFilter({2}))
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
    const Ending ending = filteredChild({2}, [&] { return wentThrough(syscall(SYS_open, kept.c_str(), O_RDONLY)); });
    if (testenv::SanitizedBuild()) {
        // glibc never makes it (its open is openat); under the sanitizers it
        // is answered "permission denied" for their reports, which read the
        // process's maps through it and then take those they cached.
        EXPECT_EQ(ending.signal, 0);
        EXPECT_EQ(ending.code, 2);
    } else {
        EXPECT_EQ(ending.signal, SIGSYS);
    }
}

TEST(SystemCallFilter, TheProcessTellsTheSanitizersRunTimesAsTheBuildWasMade)
{
    // Wrong either way, a reader would run without its memory limit, or
    // with the sanitizers' calls let through its filter, or not at all.
    if (testenv::kSanitizedBuild < 0)
        GTEST_SKIP() << "in the fuzz build a test program carries the run-times by what it links";
    EXPECT_EQ(platform::RunsUnderSanitizers(), testenv::kSanitizedBuild == 1);
    EXPECT_EQ(platform::ChildMemoryIsLimited(), testenv::kSanitizedBuild == 0);
}
