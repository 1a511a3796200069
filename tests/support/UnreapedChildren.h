#pragma once
// The children of this process that have not been reaped yet, as the
// system lists them for each of its threads: a helper program left behind
// by a read shows here until it is reaped.

#include <sys/types.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace testenv {

inline std::vector<pid_t> UnreapedChildren()
{
    std::vector<pid_t> found;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream listed(task.path().string() + "/children");
        for (pid_t pid = 0; listed >> pid;)
            found.push_back(pid);
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace testenv
