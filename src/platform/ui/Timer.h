#pragma once
// A timer whose ticks arrive through the message loop.

#include <functional>
#include <memory>
#include <string>

namespace platform {

class Form;

class Timer {
public:
    explicit Timer(Form* owner, int intervalMs = 1000, bool enabled = true);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void setInterval(int ms);
    int interval() const;
    void setEnabled(bool enabled);
    bool enabled() const;
    std::function<void()> onTimer;

    // Runs one tick now (tests).
    void tick();

private:
    Form* owner_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
