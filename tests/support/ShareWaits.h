#pragma once
// Where a thread of this process waits, as the system tells it
// (/proc/self/task/<id>/wchan): a thread that waits for the answer of a FUSE
// file system, as on a share that stopped answering, waits in the FUSE
// driver. A thread that runs reads as "0"; where the system tells no thread's
// wait at all, every thread reads so.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/types.h>
#include <thread>
#include <unistd.h>

namespace testenv {

// Where the thread `id` of this process waits ("0" while it runs, empty when
// it is gone or the system does not say).
inline std::string WaitOfThread(pid_t id)
{
    std::ifstream wchan("/proc/self/task/" + std::to_string(id) + "/wchan");
    std::string where;
    std::getline(wchan, where);
    return where;
}

inline bool IsAShareWait(const std::string& where)
{
    return where == "request_wait_answer" || where.find("fuse") != std::string::npos;
}

// Whether a thread of this process, or a process it started, waits for the
// answer of a FUSE file system.
inline bool SomethingOfOursWaitsOnAShare()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/self/task", ec)) {
        std::ifstream wchan(task.path() / "wchan");
        std::string where;
        std::getline(wchan, where);
        if (IsAShareWait(where))
            return true;
        std::ifstream children(task.path() / "children");
        for (long pid = 0; children >> pid;) {
            std::ifstream childWchan("/proc/" + std::to_string(pid) + "/wchan");
            std::getline(childWchan, where);
            if (IsAShareWait(where))
                return true;
        }
    }
    return false;
}

// Looks every 5 ms, on a thread of its own, at where the windows' thread
// (the process's first) waits, from its making to stop().
class WindowsThreadShareWaits {
public:
    WindowsThreadShareWaits()
        : watcher_([this] {
              using Clock = std::chrono::steady_clock;
              Clock::time_point waitSince{};
              bool waiting = false;
              while (!stop_) {
                  const std::string where = WaitOfThread(::getpid());
                  const Clock::time_point now = Clock::now();
                  told_ = told_ || (!where.empty() && where != "0");
                  if (!IsAShareWait(where)) {
                      waiting = false;
                  } else {
                      if (!waiting)
                          waitSince = now;
                      waiting = true;
                      ++seen_;
                      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - waitSince);
                      longestMs_ = std::max<long long>(longestMs_, ms.count());
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          })
    {
    }
    ~WindowsThreadShareWaits() { stop(); }
    WindowsThreadShareWaits(const WindowsThreadShareWaits&) = delete;
    WindowsThreadShareWaits& operator=(const WindowsThreadShareWaits&) = delete;

    void stop()
    {
        stop_ = true;
        if (watcher_.joinable())
            watcher_.join();
    }
    // Whether the system told where the thread waited, once at least.
    bool told() const { return told_; }
    // How many looks found it waiting on a share.
    int seenWaitingOnAShare() const { return seen_; }
    // The longest the looks found it waiting on a share without a break,
    // from the first look of a wait to its last: where the windows' thread
    // asks a share that answers (a file picked there), a wait of a moment;
    // a share that has stopped holds it until the share goes on.
    long long longestShareWaitMs() const { return longestMs_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> told_{false};
    std::atomic<int> seen_{0};
    std::atomic<long long> longestMs_{0};
    std::thread watcher_;
};

} // namespace testenv
