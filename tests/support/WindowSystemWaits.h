#pragma once
// The window tests' waits on the window system. A window manager on a busy
// machine answers seconds late, and the program hears of it later still: a
// test waits for what it needs (the window on the screen, placed where the
// window manager put it, its frame widths written, the keyboard moved), as
// the window system says it, each wait bounded; the waits that can time out
// say so, with what did not come, and a test goes on only after what it
// waited for came.

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/WindowManager.h"

#include <QDeadlineTimer>
#include <QEvent>
#include <QObject>
#include <QRect>
#include <QWidget>
#include <QWindow>

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace testenv {

// The processes a window's way onto the screen passes through: this one,
// and the X server and the window manager where the runner names them
// (RunUnderOpenbox.sh).
inline std::vector<pid_t> WindowSystemProcesses()
{
    std::vector<pid_t> processes{::getpid()};
    for (const char* named : {"LV_TEST_X_SERVER_PID", "LV_TEST_WINDOW_MANAGER_PID"})
        if (const char* given = std::getenv(named); given && std::atoi(given) > 0)
            processes.push_back(static_cast<pid_t>(std::atoi(given)));
    return processes;
}

inline int RemainingMs(const QDeadlineTimer& deadline)
{
    return static_cast<int>(std::max<qint64>(0, deadline.remainingTime()));
}

// Processes events until `done` holds, for `ms` at most; true when it held.
inline bool ProcessUntil(const std::function<bool()>& done, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        platform::Application::Instance()->processMessages();
    }
    return true;
}

// Processes events until the window system has answered a question asked
// now: it has dealt with everything the program asked before (a window
// shown, moved, given the keyboard) and the program has taken in its
// answers. True when it answered within `ms`.
inline bool WindowSystemAnswered(int ms)
{
    QObject context; // an answer that comes later goes nowhere
    bool answered = false;
    platform::WindowManager::AfterWindowSystem(&context, [&answered] { answered = true; });
    return ProcessUntil([&answered] { return answered; }, ms);
}

// Processes events until `done` holds, and holds still once the window
// system has answered what was asked until then (an answer to an earlier
// request may undo it). True when it did within `ms`.
inline bool HoldsOnceAnswered(const std::function<bool()>& done, int ms)
{
    const QDeadlineTimer deadline(ms);
    for (;;) {
        if (!ProcessUntil(done, RemainingMs(deadline)) || !WindowSystemAnswered(RemainingMs(deadline)))
            return false;
        if (done())
            return true;
    }
}

// Counts the window's exposure events while it lives.
class ExposureCount : public QObject {
public:
    explicit ExposureCount(QWindow* window) : window_(window) { window->installEventFilter(this); }
    ~ExposureCount() override { window_->removeEventFilter(this); }
    ExposureCount(const ExposureCount&) = delete;
    ExposureCount& operator=(const ExposureCount&) = delete;

    int count() const { return count_; }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Expose)
            ++count_;
        return QObject::eventFilter(watched, event);
    }

private:
    QWindow* window_;
    int count_ = 0;
};

// Waits until `window` is on the screen as the window system has it now:
// exposed, and exposed still, without a change between, once the window
// system has answered what was asked until then (a window hidden and shown
// again is exposed for the program until it hears that it left the screen).
// Empty when it is; else what did not come.
inline std::string AwaitOnScreen(QWindow* window, int ms)
{
    if (!window)
        return "the window has no window of the window system";
    const QDeadlineTimer deadline(ms);
    for (;;) {
        if (!ProcessUntil([window] { return window->isExposed(); }, RemainingMs(deadline)))
            return "the window did not come onto the screen within " + std::to_string(ms) + " ms";
        const ExposureCount exposures(window);
        if (!WindowSystemAnswered(RemainingMs(deadline)))
            return "the window system did not answer within " + std::to_string(ms) + " ms";
        if (window->isExposed() && exposures.count() == 0)
            return {};
    }
}

// Waits until `widget`'s window stands still: `settled` holds (nothing more
// to come from the program), and the window stands where it stood before
// the window system answered what was asked until then. Empty when it does;
// else what did not come.
inline std::string AwaitStill(QWidget* widget, int ms, const std::function<bool()>& settled = [] { return true; })
{
    const QDeadlineTimer deadline(ms);
    for (;;) {
        if (!ProcessUntil(settled, RemainingMs(deadline)))
            return "the window was still being placed after " + std::to_string(ms) + " ms";
        const QRect before = widget->geometry();
        if (!WindowSystemAnswered(RemainingMs(deadline)))
            return "the window system did not answer within " + std::to_string(ms) + " ms";
        if (settled() && widget->geometry() == before)
            return {};
    }
}

// Waits until `form`'s window stands on the screen where the program and
// the window system put it: on the screen, no longer being placed (the
// window manager has had its say, Form::beingPlaced), still, and with its
// frame widths written where a window manager runs. Empty when it does;
// else what did not come.
inline std::string AwaitPlaced(const platform::Form& form, int ms)
{
    QWindow* window = form.widget()->windowHandle();
    const QDeadlineTimer deadline(ms);
    if (std::string missing = AwaitOnScreen(window, ms); !missing.empty())
        return missing;
    if (std::string missing = AwaitStill(form.widget(), RemainingMs(deadline), [&form] { return !form.beingPlaced(); });
        !missing.empty())
        return missing;
    if (!window->isExposed())
        return "the window left the screen";
    if (platform::WindowManager::Runs() && !platform::WindowManager::FrameExtents(window))
        return "the window manager wrote no frame widths on the window";
    return {};
}

} // namespace testenv
