#pragma once
// A machine busy many times over, as far as a test can make one: while a
// BusyProcessors lives, the thread that made it (and every process it
// starts meanwhile, which inherits where it may run) runs on a few of the
// processors it could use, and threads that spin without end share them.
// A child started then gets a small share of a processor, and its work
// takes many times its processor time in all. With no processors named,
// the spinners run wherever the system puts them, as other programs' work.

#include <sched.h>

#include <atomic>
#include <thread>
#include <vector>

namespace testenv {

class BusyProcessors {
public:
    BusyProcessors(int processors, int spinners)
    {
        CPU_ZERO(&before_);
        held_ = processors > 0 && ::sched_getaffinity(0, sizeof before_, &before_) == 0;
        if (held_) {
            // The last of them: the first are where the system's own work
            // tends to go.
            cpu_set_t few;
            CPU_ZERO(&few);
            int taken = 0;
            for (int cpu = CPU_SETSIZE - 1; cpu >= 0 && taken < processors; --cpu)
                if (CPU_ISSET(cpu, &before_)) {
                    CPU_SET(cpu, &few);
                    ++taken;
                }
            held_ = ::sched_setaffinity(0, sizeof few, &few) == 0;
        }
        // Made after the thread is held, the spinners run where it does.
        for (int i = 0; i < spinners; ++i)
            spinners_.emplace_back([this] {
                while (!stop_.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~BusyProcessors()
    {
        stop_ = true;
        for (std::thread& t : spinners_)
            t.join();
        if (held_)
            ::sched_setaffinity(0, sizeof before_, &before_);
    }
    BusyProcessors(const BusyProcessors&) = delete;
    BusyProcessors& operator=(const BusyProcessors&) = delete;

    // False where the thread could not be held to its processors, or none
    // were named.
    bool held() const { return held_; }

private:
    cpu_set_t before_{};
    bool held_ = false;
    std::atomic<bool> stop_{false};
    std::vector<std::thread> spinners_;
};

} // namespace testenv
