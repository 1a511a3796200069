#include "platform/sys/LimitedChild.h"

#include "platform/sys/Process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define LV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LV_ADDRESS_SANITIZER 1
#endif
#endif

extern char** environ;

namespace platform {

namespace {

long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The child's environment: none of the program's (its paths, preloads,
// locale, the user's ImageMagick settings), but the sanitizers' options,
// which a sanitizer build's child needs to report as the program does.
std::vector<std::string> childEnvironment()
{
    std::vector<std::string> kept;
    for (char** e = environ; e && *e; ++e)
        for (const char* name : {"ASAN_OPTIONS=", "UBSAN_OPTIONS=", "LSAN_OPTIONS="})
            if (std::strncmp(*e, name, std::strlen(name)) == 0)
                kept.emplace_back(*e);
    return kept;
}

void setLimit(int resource, rlim_t value)
{
    const struct rlimit limit{value, value};
    setrlimit(resource, &limit);
}

// Closes every descriptor from `first` on; only system calls, as a forked
// child may make.
void closeFrom(int first)
{
#if defined(SYS_close_range)
    if (syscall(SYS_close_range, static_cast<unsigned>(first), ~0U, 0U) == 0)
        return;
#endif
    struct rlimit open{};
    const long most = getrlimit(RLIMIT_NOFILE, &open) == 0 && open.rlim_cur != RLIM_INFINITY
                          ? static_cast<long>(open.rlim_cur) : 65536;
    for (long fd = first; fd < most; ++fd)
        close(static_cast<int>(fd));
}

// A descriptor of 3 or more in place of `fd`, so that none of the program's
// own is one of the three standard ones the child is given (a program
// started with its standard input closed gets 0 for its next file).
int aboveStandard(int fd)
{
    if (fd < 0 || fd > 2)
        return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    return moved;
}

} // namespace

bool ChildMemoryIsLimited()
{
#if defined(LV_ADDRESS_SANITIZER)
    return false;
#else
    return true;
#endif
}

LimitedChild::~LimitedChild()
{
    if (pid_ > 0 && !reaped_) {
        kill();
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (socket_ >= 0)
        close(socket_);
}

bool LimitedChild::start(const std::string& program, const std::vector<std::string>& arguments,
                         const ChildLimits& limits)
{
    if (pid_ > 0 || !IsExecutableFile(program))
        return false;
    // Everything the child needs is made before it is forked: between fork
    // and exec a child of a program with threads may only make system calls.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::vector<std::string> environment = childEnvironment();
    std::vector<char*> envp;
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const std::uint64_t memory = ChildMemoryIsLimited() ? limits.memoryBytes : 0;

    // One socket carries the request and the answer; a send to a child that
    // is gone fails with EPIPE instead of ending the program with SIGPIPE.
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return false;
    // Closed by a successful exec; carries the error of a failed one.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        close(pair[0]);
        close(pair[1]);
        return false;
    }
    for (int* fd : {&pair[0], &pair[1], &report[0], &report[1]})
        *fd = aboveStandard(*fd);
    const int nullDevice = aboveStandard(open("/dev/null", O_WRONLY | O_CLOEXEC));
    if (pair[0] < 0 || pair[1] < 0 || report[0] < 0 || report[1] < 0) {
        for (const int fd : {pair[0], pair[1], report[0], report[1], nullDevice})
            if (fd >= 0)
                close(fd);
        return false;
    }
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        GiveSignalsTheirDefaults();
        int error = 0;
        // Standard input and output the socket, standard error the null
        // device, the report at 3; nothing else stays open.
        if (dup2(pair[1], 0) < 0 || dup2(pair[1], 1) < 0 || (nullDevice >= 0 && dup2(nullDevice, 2) < 0)
            || (report[1] != 3 && dup3(report[1], 3, O_CLOEXEC) < 0))
            error = errno;
        closeFrom(4);
        if (memory > 0)
            setLimit(RLIMIT_AS, memory);
        if (limits.processorSeconds > 0) {
            // SIGXCPU at the limit, SIGKILL a second later.
            const struct rlimit cpu{rlim_t(limits.processorSeconds), rlim_t(limits.processorSeconds) + 1};
            setrlimit(RLIMIT_CPU, &cpu);
        }
        setLimit(RLIMIT_CORE, 0);
        if (error == 0) {
            execve(program.c_str(), argv.data(), envp.data());
            error = errno;
        }
        [[maybe_unused]] const ssize_t written = write(3, &error, sizeof error);
        _exit(127);
    }
    close(pair[1]);
    close(report[1]);
    if (nullDevice >= 0)
        close(nullDevice);
    if (child < 0) {
        close(pair[0]);
        close(report[0]);
        return false;
    }
    pid_ = child;
    socket_ = pair[0];
    int error = 0;
    ssize_t got = 0;
    do {
        got = read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got != 0) {
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        reaped_ = true;
        return false;
    }
    fcntl(socket_, F_SETFL, fcntl(socket_, F_GETFL) | O_NONBLOCK);
    deadlineAtMs_ = limits.deadlineMs > 0 ? nowMs() + limits.deadlineMs : 0;
    waiting_.emplace();
    return true;
}

long long LimitedChild::msLeft() const
{
    return deadlineAtMs_ == 0 ? 1000 : deadlineAtMs_ - nowMs();
}

void LimitedChild::kill()
{
    if (pid_ > 0 && !reaped_)
        ::kill(pid_, SIGKILL);
}

bool LimitedChild::waitFor(short events)
{
    for (;;) {
        const long long left = msLeft();
        if (left <= 0) {
            pastDeadline_ = true;
            kill();
            return false;
        }
        struct pollfd ready{socket_, events, 0};
        // Short waits, so that the windows are served between them.
        const int got = poll(&ready, 1, static_cast<int>(std::min<long long>(left, 20)));
        waiting_->serve();
        if (got > 0)
            return true;
        if (got < 0 && errno != EINTR)
            return false;
    }
}

bool LimitedChild::send(const void* data, std::size_t size)
{
    const auto* p = static_cast<const char*>(data);
    while (socket_ >= 0 && size > 0) {
        const ssize_t sent = ::send(socket_, p, std::min<std::size_t>(size, 1 << 20), MSG_NOSIGNAL);
        if (sent > 0) {
            p += sent;
            size -= std::size_t(sent);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(POLLOUT))
                return false;
        } else {
            return false;
        }
    }
    return socket_ >= 0;
}

void LimitedChild::endSending()
{
    if (socket_ >= 0)
        shutdown(socket_, SHUT_WR);
}

bool LimitedChild::receive(void* data, std::size_t size)
{
    auto* p = static_cast<char*>(data);
    while (socket_ >= 0 && size > 0) {
        const ssize_t got = recv(socket_, p, size, 0);
        if (got > 0) {
            p += got;
            size -= std::size_t(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(POLLIN))
                return false;
        } else {
            return false; // the child closed its end, or the socket failed
        }
    }
    return socket_ >= 0;
}

bool LimitedChild::receivedAll()
{
    char extra = 0;
    for (;;) {
        const ssize_t got = recv(socket_, &extra, 1, 0);
        if (got == 0)
            return true;
        if (got > 0)
            return false;
        if (errno == EINTR)
            continue;
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || !waitFor(POLLIN))
            return false;
    }
}

ChildEnd LimitedChild::finish(int& exitCode)
{
    exitCode = -1;
    while (pid_ > 0 && !reaped_) {
        const pid_t got = waitpid(pid_, &status_, WNOHANG);
        if (got == pid_) {
            reaped_ = true;
            break;
        }
        if (got < 0 && errno != EINTR)
            break;
        if (msLeft() <= 0) {
            pastDeadline_ = true;
            kill();
            while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
            }
            reaped_ = true;
            break;
        }
        // The child has closed its end or is about to: wait a little.
        usleep(2000);
        if (waiting_)
            waiting_->serve();
    }
    waiting_.reset();
    if (pastDeadline_)
        return ChildEnd::PastDeadline;
    if (WIFSIGNALED(status_))
        return ChildEnd::Signalled;
    exitCode = WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    return ChildEnd::Exited;
}

} // namespace platform
