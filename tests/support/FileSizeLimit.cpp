#include "support/FileSizeLimit.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace testenv {

FileSizeLimit::FileSizeLimit(std::int64_t limit)
{
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = static_cast<rlim_t>(limit);
    ::setrlimit(RLIMIT_FSIZE, &lowered);
}

FileSizeLimit::~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }

std::string RunWithFileSizeLimit(std::uint64_t limit, const std::function<std::string()>& body)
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
        const FileSizeLimit lowered(static_cast<std::int64_t>(limit));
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
