#include "platform/sys/Process.h"

#include "platform/sys/FileSystem.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

// In a forked child before it runs another program: the signals this
// program ignores (the file-size signal, the broken-pipe signal a library
// ignores for its sockets, whatever ignored them when this program was
// started) get the system's default back, and none stays blocked, so the
// program started behaves as it would started from a shell. Only sigaction
// and sigprocmask, which a forked child may call.
void GiveSignalsTheirDefaults()
{
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction action{};
        if (sigaction(signal, nullptr, &action) != 0 || (action.sa_flags & SA_SIGINFO) != 0
            || action.sa_handler != SIG_IGN)
            continue;
        action.sa_handler = SIG_DFL;
        action.sa_flags = 0;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

// The child of a detached start is reaped by its own child: the program runs
// as a grandchild that init adopts, so no zombie stays behind and the caller
// never waits for the program itself.
bool SpawnDetached(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& workingFolder)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // A pipe tells the caller whether the program could be started: it is
    // closed on a successful exec and carries the error otherwise.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        close(report[0]);
        setsid();
        const pid_t grandchild = fork();
        if (grandchild != 0)
            _exit(grandchild < 0 ? 1 : 0);
        GiveSignalsTheirDefaults();
        int error = 0;
        if (!workingFolder.empty() && chdir(workingFolder.c_str()) != 0)
            error = errno;
        if (error == 0) {
            execve(program.c_str(), argv.data(), environ);
            error = errno;
        }
        [[maybe_unused]] const ssize_t written = write(report[1], &error, sizeof error);
        _exit(127);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got = 0;
    do {
        got = read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

} // namespace

bool IsExecutableFile(const std::string& path)
{
    struct stat st{};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    if (name.empty() || name.find('/') != std::string::npos || !path)
        return {};
    const std::string folders(path);
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        // An empty or relative entry stands for the working folder or one
        // below it, which a program found by its name is never taken from.
        if (end > start && folders[start] == '/') {
            const std::string candidate = folders.substr(start, end - start) + '/' + name;
            if (IsExecutableFile(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

namespace {
std::string& helperFolder()
{
    static std::string folder;
    return folder;
}
} // namespace

std::string HelperProgram(const std::string& name)
{
    return (helperFolder().empty() ? ExecutableFolder() : helperFolder()) + "/" + name;
}

void SetHelperFolder(const std::string& folder) { helperFolder() = folder; }

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingFolder)
{
    if (!IsExecutableFile(program))
        return false;
    return SpawnDetached(program, arguments, workingFolder);
}

void IgnoreFileSizeSignal()
{
    struct sigaction action{};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
}

void DefaultChildSignal()
{
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGCHLD, &action, nullptr);
}

bool ReadAll(int fd, void* data, std::size_t size)
{
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = ::read(fd, p, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        p += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteAll(int fd, const void* data, std::size_t size)
{
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = ::write(fd, p, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        p += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

} // namespace platform
