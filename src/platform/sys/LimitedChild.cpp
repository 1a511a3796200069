#include "platform/sys/LimitedChild.h"

#include "platform/sys/Process.h"
#include "platform/sys/Sanitizers.h"
#include "platform/sys/TaskStates.h"

#include <spawn.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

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

// The states of the child's tasks are looked at no more often than this:
// as often as a wait's turn (finish() samples the processor time more
// often), and only while the processor time stands still.
constexpr long long kLookEveryMs = 20;

// A killed child ends within this, unless the system holds it.
constexpr long long kKilledEndsWithinMs = 250;

bool setLimit(pid_t pid, int resource, rlim_t soft, rlim_t hard)
{
    const struct rlimit limit{soft, hard};
    return prlimit(pid, static_cast<__rlimit_resource>(resource), &limit, nullptr) == 0;
}

} // namespace

void EndWithParent()
{
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The program may have ended before the call.
    if (getppid() != parent)
        _exit(127);
}

bool ChildMemoryIsLimited() { return !RunsUnderSanitizers(); }

LimitedChild::~LimitedChild()
{
    if (!reapedNow()) {
        ::kill(pid_, SIGKILL);
        reapKilled();
    }
    if (socket_ >= 0)
        close(socket_);
}

bool LimitedChild::start(const std::string& program, const std::vector<std::string>& arguments,
                         const ChildLimits& limits, const std::vector<std::string>& given)
{
    if (pid_ > 0 || !IsExecutableFile(program))
        return false;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environment = childEnvironment();
    environment.insert(environment.end(), given.begin(), given.end());
    std::vector<char*> envp;
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    // One socket carries the request and the answer; a send to a child that
    // is gone fails with EPIPE instead of ending the program with SIGPIPE.
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return false;
    // The child is spawned, not forked: a fork would copy the page tables
    // of the whole program first, tens of milliseconds for a program of a
    // few hundred megabytes. Standard input and output are the socket,
    // standard error the null device, nothing else stays open, and every
    // signal is at the system's default.
    posix_spawn_file_actions_t files;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, pair[1], 0);
    posix_spawn_file_actions_adddup2(&files, pair[1], 1);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&files, 3);
    posix_spawnattr_init(&attributes);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, program.c_str(), &files, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    close(pair[1]);
    if (spawned != 0) {
        close(pair[0]);
        return false;
    }
    pid_ = child;
    socket_ = pair[0];
    // The limits hold before the child reads a byte of what it is sent
    // (until then it only starts, the same way for every read); a child
    // that is not there for them is not used.
    if (!setLimit(pid_, RLIMIT_CORE, 0, 0) || !setLimits(limits))
        return false; // the destructor kills and reaps it
    fcntl(socket_, F_SETFL, fcntl(socket_, F_GETFL) | O_NONBLOCK);
    setTimes(limits);
    lastProgressMs_ = MillisecondsNow();
    lastProcessorNs_ = ProcessorNs(pid_);
    waiting_.emplace();
    return true;
}

bool LimitedChild::setLimits(const ChildLimits& limits)
{
    if (pid_ <= 0 || reaped_)
        return false;
    // A limit set (not 0) is raised by a larger one or none.
    const auto raises = [](std::uint64_t to, std::uint64_t from) { return from != 0 && (to == 0 || to > from); };
    if (raises(limits.memoryBytes, memoryBytes_)
        || raises(std::uint64_t(std::max(limits.processorSeconds, 0)), std::uint64_t(processorSeconds_)))
        return false;
    if (limits.memoryBytes > 0 && ChildMemoryIsLimited()
        && !setLimit(pid_, RLIMIT_AS, rlim_t(limits.memoryBytes), rlim_t(limits.memoryBytes)))
        return false;
    memoryBytes_ = limits.memoryBytes;
    // SIGXCPU at the limit, SIGKILL a second later.
    if (limits.processorSeconds > 0
        && !setLimit(pid_, RLIMIT_CPU, rlim_t(limits.processorSeconds), rlim_t(limits.processorSeconds) + 1))
        return false;
    processorSeconds_ = limits.processorSeconds;
    return true;
}

void LimitedChild::setTimes(const ChildLimits& limits)
{
    stallMs_ = limits.stallMs;
    requestStallMs_ = limits.requestStallMs;
    backstopMs_ = limits.backstopMs;
}

bool LimitedChild::stalled()
{
    const long long now = MillisecondsNow();
    if (requestEndedMs_ != 0 && backstopMs_ > 0 && now - requestEndedMs_ >= backstopMs_)
        return true;
    const int stallMs = requestEndedMs_ == 0 && requestStallMs_ > 0 ? requestStallMs_ : stallMs_;
    if (stallMs <= 0)
        return false;
    // A child that cannot be measured (it has just ended) has not moved;
    // nor has one reaped, whose pid may be another process's.
    const long long used = reaped_ ? -1 : ProcessorNs(pid_);
    if (used >= 0 && used != lastProcessorNs_ && stillOurs()) {
        lastProcessorNs_ = used;
        lastProgressMs_ = now;
    } else if (worksStandingStill(now)) {
        lastProgressMs_ = now;
    }
    return now - lastProgressMs_ >= stallMs;
}

bool LimitedChild::worksStandingStill(long long now)
{
    if (reaped_ || now - lastLookMs_ < kLookEveryMs)
        return false;
    lastLookMs_ = now;
    return tasks_.works(pid_) && stillOurs();
}

bool LimitedChild::stillOurs() const
{
    siginfo_t info{};
    return !reaped_ && waitid(P_PID, id_t(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

void LimitedChild::progressed() { lastProgressMs_ = MillisecondsNow(); }

bool LimitedChild::reapedNow()
{
    if (pid_ <= 0 || reaped_)
        return true;
    for (;;) {
        const pid_t got = waitpid(pid_, &status_, WNOHANG);
        if (got == pid_) {
            reaped_ = true;
            return true;
        }
        if (got == 0)
            return false;
        if (errno == EINTR)
            continue;
        // Not a child to wait for any more: the system or another wait
        // reaped it, and its pid may be another process's by now.
        reaped_ = true;
        lost_ = true;
        return true;
    }
}

void LimitedChild::reapKilled()
{
    const long long until = MillisecondsNow() + kKilledEndsWithinMs;
    while (!reapedNow()) {
        if (MillisecondsNow() >= until) {
            // Stuck in the system: its end comes when the system lets it go,
            // and is reaped then; its pid stays this program's until then,
            // and is never signalled again.
            const pid_t stuck = pid_;
            try {
                std::thread([stuck] {
                    int status = 0;
                    while (waitpid(stuck, &status, 0) < 0 && errno == EINTR) {
                    }
                }).detach();
            } catch (const std::system_error&) {
            }
            reaped_ = lost_ = true;
            return;
        }
        usleep(2000);
        if (waiting_)
            waiting_->serve();
    }
}

bool LimitedChild::givenUp()
{
    if (!cancelled_ && waiting_ && waiting_->cancelled())
        cancelled_ = true;
    return cancelled_ || stalled();
}

void LimitedChild::killStalled()
{
    stalled_ = !cancelled_;
    // SIGKILL ends a stopped child as well as a running one.
    if (!reapedNow())
        ::kill(pid_, SIGKILL);
}

bool LimitedChild::waitFor(short events)
{
    for (;;) {
        if (givenUp()) {
            killStalled();
            return false;
        }
        struct pollfd ready{socket_, events, 0};
        // Short waits, so that the windows are served and the child's
        // processor time sampled between them.
        const int got = poll(&ready, 1, 20);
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
            progressed();
            // A child that takes all as fast as it comes never makes the
            // send wait: the windows are served between the pieces too.
            if (waiting_)
                waiting_->serve();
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

bool LimitedChild::limitAgain(const ChildLimits& limits)
{
    if (!setLimits(limits))
        return false;
    setTimes(limits);
    return true;
}

void LimitedChild::endSending()
{
    if (socket_ >= 0)
        shutdown(socket_, SHUT_WR);
    if (requestEndedMs_ == 0)
        requestEndedMs_ = MillisecondsNow();
}

bool LimitedChild::receive(void* data, std::size_t size)
{
    auto* p = static_cast<char*>(data);
    while (socket_ >= 0 && size > 0) {
        const ssize_t got = recv(socket_, p, size, 0);
        if (got > 0) {
            p += got;
            size -= std::size_t(got);
            progressed();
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
    while (!reapedNow()) {
        if (givenUp()) {
            killStalled();
            reapKilled();
            break;
        }
        // The child has closed its end or is about to: wait a little.
        usleep(2000);
        if (waiting_)
            waiting_->serve();
    }
    waiting_.reset();
    if (cancelled_)
        return ChildEnd::Cancelled;
    if (stalled_)
        return ChildEnd::Stalled;
    if (pid_ <= 0 || lost_)
        return ChildEnd::Unknown;
    if (WIFSIGNALED(status_))
        return ChildEnd::Signalled;
    exitCode = WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    return ChildEnd::Exited;
}

} // namespace platform
