#include "platform/sys/TaskStates.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace platform {

namespace {

// The text of a small /proc file, cut at `size` - 1 bytes; false when it
// cannot be read (the task has ended).
bool readSmall(const std::string& path, char* text, std::size_t size)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ssize_t got = -1;
    do {
        got = ::read(fd, text, size - 1);
    } while (got < 0 && errno == EINTR);
    ::close(fd);
    if (got < 0)
        return false;
    text[got] = '\0';
    return true;
}

struct TaskStat {
    char state = '?';
    pid_t parent = 0;
    unsigned long long startTicks = 0;
};

// A task's stat: its pid, its name in brackets, then fields that hold no
// space. The name may hold anything (brackets, spaces, a state's letter:
// a process names itself), so the fields are read from the last bracket.
bool readStat(const std::string& path, TaskStat& stat)
{
    char text[1024];
    if (!readSmall(path, text, sizeof text))
        return false;
    const char* p = std::strrchr(text, ')');
    if (!p)
        return false;
    ++p;
    // The third field is the state, the fourth the parent's pid, the
    // twenty-second the start, in clock ticks after the system's.
    for (int field = 3; field <= 22; ++field) {
        while (*p == ' ')
            ++p;
        if (*p == '\0')
            return false;
        if (field == 3)
            stat.state = *p;
        else if (field == 4)
            stat.parent = pid_t(std::strtol(p, nullptr, 10));
        else if (field == 22)
            stat.startTicks = std::strtoull(p, nullptr, 10);
        while (*p != ' ' && *p != '\0')
            ++p;
    }
    return true;
}

struct Found {
    pid_t pid;
    pid_t parent;
};

} // namespace

long long ProcessorNs(pid_t pid)
{
    clockid_t clock{};
    struct timespec used{};
    if (pid <= 0 || clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0)
        return -1;
    return static_cast<long long>(used.tv_sec) * 1'000'000'000 + used.tv_nsec;
}

bool TaskStates::works(pid_t pid)
{
    if (pid <= 0)
        return false;
    std::vector<Seen> seen;
    bool works = false;
    int processes = 0, threads = 0;
    std::vector<Found> level{{pid, 0}}, below;
    for (int depth = 0; depth <= kDeepest && !level.empty(); ++depth) {
        for (const Found& process : level) {
            const std::string folder = "/proc/" + std::to_string(process.pid);
            if (depth > 0) {
                // A process the system no longer names as its parent's has
                // ended, and its pid may be another's by now.
                TaskStat stat;
                if (!readStat(folder + "/stat", stat) || stat.parent != process.parent)
                    continue;
                const long long used = ProcessorNs(process.pid);
                if (used < 0)
                    continue;
                for (const Seen& before : seen_)
                    if (before.pid == process.pid && before.startTicks == stat.startTicks
                        && before.processorNs != used)
                        works = true;
                seen.push_back({process.pid, stat.startTicks, used});
            }
            DIR* tasks = ::opendir((folder + "/task").c_str());
            if (!tasks) {
                if (depth == 0)
                    return false;
                continue;
            }
            while (const dirent* entry = ::readdir(tasks)) {
                if (entry->d_name[0] < '0' || entry->d_name[0] > '9' || threads >= kMostThreads)
                    continue;
                ++threads;
                const std::string task = folder + "/task/" + entry->d_name;
                TaskStat stat;
                if (readStat(task + "/stat", stat) && stat.state == 'R') {
                    // Working by itself: the processes it started are not
                    // looked at.
                    if (depth == 0) {
                        ::closedir(tasks);
                        return true;
                    }
                    works = true;
                }
                char children[4096];
                if (depth == kDeepest || !readSmall(task + "/children", children, sizeof children))
                    continue;
                for (char* p = children; *p != '\0' && processes < kMostProcesses;) {
                    char* end = nullptr;
                    const long child = std::strtol(p, &end, 10);
                    if (end == p)
                        break;
                    below.push_back({pid_t(child), process.pid});
                    ++processes;
                    p = end;
                }
            }
            ::closedir(tasks);
        }
        level.swap(below);
        below.clear();
    }
    seen_.swap(seen);
    return works;
}

} // namespace platform
