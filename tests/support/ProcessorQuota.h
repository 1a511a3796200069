#pragma once
// A control group that holds the processes put in it to a thousandth of a
// processor (a millisecond of processor time a second, which the system
// gives as a clock's tick every few seconds), as a machine busy many times
// over may hold a process: it stays runnable (state R) all the while, its
// processor time standing still for seconds. Made under the cpu
// controller of cgroup v1 (cpu.cfs_quota_us) or v2 (cpu.max), which takes
// root; where neither can be written, made() is false and why() says so.
// The group goes with the object, also when its test fails: the quota is
// lifted first (a held process that was killed ends only once it runs),
// what is left in it is moved to the group above, and it is removed.

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <thread>

namespace testenv {

class ProcessorQuota {
public:
    ProcessorQuota()
    {
        const std::string name = "lorvane-test-quota-" + std::to_string(::getpid());
        std::ifstream mounts("/proc/self/mounts");
        std::string v1, v2;
        for (std::string line; std::getline(mounts, line);) {
            std::istringstream fields(line);
            std::string device, where, type, options;
            fields >> device >> where >> type >> options;
            if (type == "cgroup" && hasWord("," + options + ",", ",cpu,"))
                v1 = where;
            else if (type == "cgroup2" && hasWord(" " + read(where + "/cgroup.controllers") + " ", " cpu "))
                v2 = where;
        }
        if (!v1.empty() && ::mkdir((v1 + "/" + name).c_str(), 0755) == 0) {
            above_ = v1;
            group_ = v1 + "/" + name;
            v2_ = false;
        } else if (!v2.empty() && write(v2 + "/cgroup.subtree_control", "+cpu")
                   && ::mkdir((v2 + "/" + name).c_str(), 0755) == 0) {
            above_ = v2;
            group_ = v2 + "/" + name;
            v2_ = true;
        } else {
            why_ = v1.empty() && v2.empty() ? "no control group with the cpu controller is mounted"
                                            : "a control group cannot be made (root may)";
            return;
        }
        made_ = impose();
        if (!made_)
            why_ = "the group's quota cannot be set";
    }
    ~ProcessorQuota()
    {
        if (group_.empty())
            return;
        lift();
        // A process ends in its own time once it runs; the group can be
        // removed when none is left in it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (::rmdir(group_.c_str()) != 0 && errno == EBUSY && std::chrono::steady_clock::now() < until) {
            std::istringstream left(read(group_ + "/cgroup.procs"));
            for (std::string pid; left >> pid;)
                write(above_ + "/cgroup.procs", pid);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ProcessorQuota(const ProcessorQuota&) = delete;
    ProcessorQuota& operator=(const ProcessorQuota&) = delete;

    bool made() const { return made_; }
    const std::string& why() const { return why_; }

    // Puts the process `pid` (all its threads) in the group: false when it
    // cannot.
    bool hold(pid_t pid) const { return made_ && write(group_ + "/cgroup.procs", std::to_string(pid)); }
    // Holds the processes in the group to the quota (again, after lift()).
    bool impose() const
    {
        return v2_ ? write(group_ + "/cpu.max", "1000 1000000")
                   : write(group_ + "/cpu.cfs_period_us", "1000000") && write(group_ + "/cpu.cfs_quota_us", "1000");
    }
    // Lets the processes in the group run as they would outside it.
    void lift() const
    {
        if (v2_)
            write(group_ + "/cpu.max", "max 1000000");
        else
            write(group_ + "/cpu.cfs_quota_us", "-1");
    }

private:
    static bool hasWord(const std::string& text, const std::string& word)
    {
        return text.find(word) != std::string::npos;
    }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static bool write(const std::string& path, const std::string& text)
    {
        std::ofstream out(path);
        out << text;
        out.flush();
        return bool(out);
    }

    std::string above_, group_, why_;
    bool v2_ = false;
    bool made_ = false;
};

} // namespace testenv
