#pragma once
// A file served slowly from a file system of its own (the program
// slow-file-system, over FUSE), as from a share on a slow link, which can be
// made to hang. Mounting needs /dev/fuse and root: where either is missing
// (canMount() is false) a test skips.
//
// A share ends with the test that made it, however the test ends. A stopped
// server left behind would hold every process that asks its mount anything
// (a statfs of every mount, as a file dialog makes) for as long as it is
// stopped. So the server is killed by the system when the thread that made
// the share ends (make a share on the thread that lives as long as it, the
// test's own); and the server's watcher, which holds its standard input,
// kills it and detaches its mount once the test's end of that input closes,
// which the system does when the test's process ends.

#include "support/ScratchFolder.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testenv {

class SlowFileSystem {
public:
    // Serves a copy of the file at `file`, its bytes at `bytesPerSecond`
    // through the page cache, which asks it for up to 128 KiB a request
    // (the system's read-ahead); where it `hangsOpens`, it takes an open of
    // the file and answers nothing from then on; each close of the file
    // takes `closeSeconds`. It is mounted on `mountPoint`, a new folder,
    // where one is given (two shares side by side), else in a folder of
    // its own. Where it `holdsOpens`, it holds each open of the file, and
    // answers everything else, until letOpensGo(). Where it answers
    // `lateSeconds` late, every request it serves (a lookup, a measure, a
    // folder's reading, an open, a read, a close) is answered that long
    // after it is asked, one after another. With `copies` above 1 it
    // serves that many files of the bytes, named <stem>-1<extension> and on
    // (path() is the first).
    SlowFileSystem(const std::string& program, const std::string& file, double bytesPerSecond,
                   bool hangsOpens = false, double closeSeconds = 0, const std::string& mountPoint = {},
                   bool holdsOpens = false, double lateSeconds = 0, int copies = 1)
        : mountPoint_(mountPoint.empty() ? folder_.file("mount") : mountPoint)
    {
        std::string name = file.substr(file.find_last_of('/') + 1);
        if (copies > 1) {
            const std::size_t dot = name.find_last_of('.');
            name = name.substr(0, dot) + "-1" + (dot == std::string::npos ? std::string() : name.substr(dot));
        }
        const std::string copiesOption = "copies=" + std::to_string(copies);
        struct stat source{};
        if (::mkdir(mountPoint_.c_str(), 0700) != 0 || ::stat(file.c_str(), &source) != 0
            || ::access("/dev/fuse", R_OK | W_OK) != 0)
            return;
        const std::string rate = std::to_string(bytesPerSecond);
        const std::string option = hangsOpens         ? std::string("hang-opens")
                                   : holdsOpens       ? std::string("hold-opens")
                                   : closeSeconds > 0 ? "close-takes=" + std::to_string(closeSeconds)
                                   : lateSeconds > 0  ? "answers-late=" + std::to_string(lateSeconds)
                                                      : std::string();
        // The server's input: only this process holds the other end (no
        // program it starts inherits it), which the system closes when the
        // process ends.
        int input[2];
        if (::pipe2(input, O_CLOEXEC) != 0)
            return;
        const pid_t test = ::getpid();
        server_ = ::fork();
        if (server_ == 0) {
            // It ends with the test, whatever ends the test: a reader it
            // holds is let go then. A test that ended before this asked
            // for it shows as another parent.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != test)
                ::_exit(127);
            if (input[0] == STDIN_FILENO)
                ::fcntl(STDIN_FILENO, F_SETFD, 0);
            else
                ::dup2(input[0], STDIN_FILENO);
            // The options that are given, one after the other.
            const char* options[2] = {nullptr, nullptr};
            int given = 0;
            if (!option.empty())
                options[given++] = option.c_str();
            if (copies > 1)
                options[given++] = copiesOption.c_str();
            ::execl(program.c_str(), program.c_str(), mountPoint_.c_str(), file.c_str(), rate.c_str(), options[0],
                    options[1], static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(input[0]);
        testsEnd_ = input[1];
        if (server_ < 0)
            return;
        // Served once the file is seen there at its size; a server that
        // cannot mount ends.
        const std::string served = mountPoint_ + "/" + name;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            struct stat seen{};
            if (::stat(served.c_str(), &seen) == 0 && seen.st_size == source.st_size) {
                path_ = served;
                return;
            }
            int status = 0;
            if (::waitpid(server_, &status, WNOHANG) == server_) {
                server_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~SlowFileSystem() { end(); }
    SlowFileSystem(const SlowFileSystem&) = delete;
    SlowFileSystem& operator=(const SlowFileSystem&) = delete;

    static bool canMount() { return ::geteuid() == 0 && ::access("/dev/fuse", R_OK | W_OK) == 0; }
    // False where the server did not start or could not mount.
    bool served() const { return !path_.empty(); }
    // The file as served.
    const std::string& path() const { return path_; }
    // From now on nothing it serves returns (an open, a measure, a read),
    // as on a share that hangs. The stop takes effect when the server next
    // runs; this returns once it is stopped (or has ended).
    void hang() const
    {
        if (server_ <= 0)
            return;
        ::kill(server_, SIGSTOP);
        siginfo_t seen{};
        ::waitid(P_PID, static_cast<id_t>(server_), &seen, WSTOPPED | WEXITED | WNOWAIT);
    }
    // Answers the opens it holds, and every later one at once.
    void letOpensGo() const
    {
        if (server_ > 0)
            ::kill(server_, SIGUSR1);
    }
    // Holds the opens from now on again, as when it started holding them.
    void holdOpensAgain() const
    {
        if (server_ > 0)
            ::kill(server_, SIGUSR2);
    }
    // Answers again, from where it stopped.
    void goOn() const
    {
        if (server_ > 0)
            ::kill(server_, SIGCONT);
    }
    // Ends the server, which gives every request still waiting on it an
    // error (a process held in one is let go), and unmounts its file
    // system; its watcher then ends too.
    void end()
    {
        if (server_ > 0) {
            ::kill(server_, SIGKILL);
            int status = 0;
            ::waitpid(server_, &status, 0);
            server_ = -1;
        }
        ::umount2(mountPoint_.c_str(), MNT_DETACH);
        if (testsEnd_ >= 0) {
            ::close(testsEnd_);
            testsEnd_ = -1;
        }
    }
    // The server's process, while it runs.
    pid_t serverProcess() const { return server_; }

private:
    ScratchFolder folder_;
    std::string mountPoint_;
    std::string path_;
    pid_t server_ = -1;
    // This process's end of the server's standard input.
    int testsEnd_ = -1;
};

} // namespace testenv
