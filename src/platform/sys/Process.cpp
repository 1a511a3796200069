#include "platform/sys/Process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

using Disposition = void (*)(int);

// sigaction, which a forked child may call. The disposition it replaced.
Disposition SetFileSizeSignal(Disposition disposition)
{
    struct sigaction action{};
    action.sa_handler = disposition;
    sigemptyset(&action.sa_mask);
    struct sigaction previous{};
    sigaction(SIGXFSZ, &action, &previous);
    return previous.sa_handler;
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
        // The program gets the signal as any program would: ignoring it is
        // this program's own choice.
        SetFileSizeSignal(SIG_DFL);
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

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingFolder)
{
    if (!IsExecutableFile(program))
        return false;
    return SpawnDetached(program, arguments, workingFolder);
}

void IgnoreFileSizeSignal() { SetFileSizeSignal(SIG_IGN); }

DefaultFileSizeSignal::DefaultFileSizeSignal() : saved_(SetFileSizeSignal(SIG_DFL)) {}

DefaultFileSizeSignal::~DefaultFileSizeSignal() { SetFileSizeSignal(saved_); }

} // namespace platform
