#include "platform/ui/WorkBeside.h"

#include <QObject>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

// Shared by the owner and its work's threads, which may outlive it. Steps
// are posted to `receiver` on the windows' thread; deleting it drops the
// steps posted to it and not yet run.
struct WorkBeside::Link {
    std::mutex mutex;
    QObject* receiver = nullptr;
    // The processes of work done apart not yet reaped. A process leaves the
    // list before its thread reaps it, so that a call-off never signals a
    // number the system gave to another process since.
    std::vector<pid_t> apart;
};

namespace {

// A message larger than any work sends is taken as a broken stream.
constexpr std::uint32_t kLargestMessage = 64u << 20;

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// False at the end of the stream or on an error.
bool ReadAll(int fd, char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::read(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The work's process: sends through `out`, then ends without running the
// program's ends of its own (its destructors, its handlers of the exit).
[[noreturn]] void RunApart(int out, const std::function<void(const WorkBeside::Send&)>& apart)
{
    // Ended with the thread that waits for it (a program that quits ends
    // it) wherever it is not held by a share.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // It keeps nothing of the program's open but its own end of the pipe:
    // it may outlive the program, held by a share, and the window system's
    // connection, or a pipe whose reader waits for its last writer, would
    // stay open with it.
    if (out != 3) {
        if (::dup2(out, 3) < 0)
            ::_exit(127);
        out = 3;
    }
    if (::close_range(4, ~0U, 0) != 0) {
        // A system older than the call: each descriptor it may hold.
        const long open = std::min(::sysconf(_SC_OPEN_MAX), 65536L);
        for (int fd = 4; fd < open; ++fd)
            ::close(fd);
    }
    const WorkBeside::Send send = [out](const std::string& message) {
        const auto size = static_cast<std::uint32_t>(message.size());
        char header[4];
        std::memcpy(header, &size, sizeof header);
        if (message.size() > kLargestMessage || !WriteAll(out, header, sizeof header) ||
            !WriteAll(out, message.data(), message.size()))
            ::_exit(1); // the program stopped listening
    };
    try {
        apart(send);
    } catch (...) {
        ::_exit(1);
    }
    ::_exit(0);
}

} // namespace

WorkBeside::WorkBeside() : link_(std::make_shared<Link>()) { link_->receiver = new QObject(); }

WorkBeside::~WorkBeside() { callOff(); }

void WorkBeside::callOff()
{
    QObject* receiver = nullptr;
    {
        const std::lock_guard lock(link_->mutex);
        std::swap(receiver, link_->receiver);
        // Their threads reap them.
        for (const pid_t pid : link_->apart)
            ::kill(pid, SIGKILL);
    }
    delete receiver;
}

bool WorkBeside::start(std::function<void(const Hand& hand)> work)
{
    // Work called off hands its steps to nobody; later work to a new receiver.
    if (!link_->receiver) {
        link_ = std::make_shared<Link>();
        link_->receiver = new QObject();
    }
    const std::shared_ptr<Link> link = link_;
    try {
        std::thread([link, work = std::move(work)] {
            const Hand hand = [link](std::function<void()> step) {
                // Under the lock the receiver cannot be deleted meanwhile;
                // posting only queues the step.
                const std::lock_guard lock(link->mutex);
                if (!link->receiver)
                    return false;
                if (step)
                    QMetaObject::invokeMethod(link->receiver, std::move(step), Qt::QueuedConnection);
                return true;
            };
            work(hand);
        }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

bool WorkBeside::startApart(std::function<void(const Send& send)> apart,
                            std::function<void(std::string message)> receive, std::function<void(bool whole)> ended)
{
    if (!link_->receiver) {
        link_ = std::make_shared<Link>();
        link_->receiver = new QObject();
    }
    const std::shared_ptr<Link> link = link_;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    pid_t pid = -1;
    {
        // Listed before a call-off can look; the process copies the lock
        // held, which it never takes.
        const std::lock_guard lock(link->mutex);
        pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            RunApart(fds[1], apart);
        }
        if (pid > 0)
            link->apart.push_back(pid);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return false;
    }
    const int in = fds[0];
    auto listen = [link, pid, in, receive = std::move(receive), ended = std::move(ended)](const Hand& hand) {
        bool wanted = true;
        for (;;) {
            std::uint32_t size = 0;
            char header[4];
            if (!ReadAll(in, header, sizeof header))
                break;
            std::memcpy(&size, header, sizeof size);
            std::string message(size <= kLargestMessage ? size : 0, '\0');
            if (size > kLargestMessage || !ReadAll(in, message.data(), message.size()))
                break;
            if (!hand([receive, message = std::move(message)] { receive(message); })) {
                wanted = false;
                break;
            }
        }
        ::close(in);
        {
            const std::lock_guard lock(link->mutex);
            link->apart.erase(std::remove(link->apart.begin(), link->apart.end(), pid), link->apart.end());
        }
        if (!wanted)
            ::kill(pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        const bool whole = wanted && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        hand([ended, whole] { ended(whole); });
    };
    if (start(std::move(listen)))
        return true;
    // No thread to listen on: the process is ended, and not waited for, as
    // a share may hold it.
    {
        const std::lock_guard lock(link->mutex);
        link->apart.erase(std::remove(link->apart.begin(), link->apart.end(), pid), link->apart.end());
    }
    ::close(in);
    ::kill(pid, SIGKILL);
    return false;
}

} // namespace platform
