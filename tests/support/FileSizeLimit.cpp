#include "support/FileSizeLimit.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <grp.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testenv {

namespace {

// Lowers the limit; the one it replaced.
rlimit LowerFileSizeLimit(std::int64_t limit)
{
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit lowered = saved;
    lowered.rlim_cur = static_cast<rlim_t>(limit);
    ::setrlimit(RLIMIT_FSIZE, &lowered);
    return saved;
}

// Runs `body` in a forked child after `prepare`; what it returned, or how
// the child ended.
std::string RunInChild(const std::function<void()>& prepare, const std::function<std::string()>& body)
{
    int report[2];
    if (::pipe(report) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return "no fork";
    }
    if (child == 0) {
        ::close(report[0]);
        prepare();
        const std::string result = body();
        // The pipe is no file: the limit does not apply to it.
        for (std::size_t sent = 0; sent < result.size();) {
            const ssize_t n = ::write(report[1], result.data() + sent, result.size() - sent);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        // Nothing of the test's state is the child's to tear down.
        ::_exit(0);
    }
    ::close(report[1]);
    std::string result;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(report[0], buffer, sizeof buffer);
        if (n > 0)
            result.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(report[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        return "ended by signal " + std::to_string(WTERMSIG(status)) + " (" + ::strsignal(WTERMSIG(status)) + ")";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "exited with " + std::to_string(WEXITSTATUS(status));
    return result;
}

} // namespace

FileSizeLimit::FileSizeLimit(std::int64_t limit) : saved_(LowerFileSizeLimit(limit)) {}

FileSizeLimit::~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }

std::string RunWithFileSizeLimit(std::uint64_t limit, const std::function<std::string()>& body)
{
    // The child ends with the limit in place: nothing needs it back.
    return RunInChild([limit] { LowerFileSizeLimit(static_cast<std::int64_t>(limit)); }, body);
}

std::string RunWithoutPermissionOverride(const std::function<std::string()>& body)
{
    return RunInChild(
        [] {
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            __user_cap_data_struct caps[_LINUX_CAPABILITY_U32S_3]{};
            if (::syscall(SYS_capget, &header, caps) != 0)
                return;
            const std::uint32_t overrides =
                (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER) | (1u << CAP_CHOWN);
            // The permitted set too: access() checks the superuser against it.
            caps[0].effective &= ~overrides;
            caps[0].permitted &= ~overrides;
            caps[0].inheritable &= ~overrides;
            ::syscall(SYS_capset, &header, caps);
        },
        body);
}

std::string RunAsUser(uid_t uid, gid_t gid, const std::function<std::string()>& body)
{
    return RunInChild(
        [uid, gid] {
            // The groups first: once the user is given up, they can no longer be.
            if (::setgroups(1, &gid) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0)
                ::_exit(3);
        },
        body);
}

std::string LeftoverSaveFiles(const std::string& folder)
{
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 1 && name[0] == '.') {
            if (!names.empty())
                names += ' ';
            names += name;
        }
    }
    return names;
}

} // namespace testenv
