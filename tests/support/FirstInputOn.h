#pragma once
// When the user's word reached a window, as the toolkit hands it on: the
// first key, press or close that came to the window or what lies in it.
// A test that bounds how soon the program answers the user counts from
// there; the way to it, through the X server (and the window manager, for a
// click or a close), is the machine's, and on a busy one it alone took a
// second. From there the bound counts the program's own part: the time the
// thread that took the input (the windows' thread) stood runnable, waiting
// for a processor, is the machine's too (ownMsSince).

#include "platform/sys/BusyWait.h"
#include "support/RunnableWait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

namespace testenv {

class FirstInputOn : public QObject {
public:
    // The window is asked at each event, for one that is not yet shown
    // when the watch begins (nullptr while there is none).
    explicit FirstInputOn(std::function<QWidget*()> window) : window_(std::move(window))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    explicit FirstInputOn(QWidget* window) : FirstInputOn([w = QPointer<QWidget>(window)] { return w.data(); }) {}
    ~FirstInputOn() override { QCoreApplication::instance()->removeEventFilter(this); }
    FirstInputOn(const FirstInputOn&) = delete;
    FirstInputOn& operator=(const FirstInputOn&) = delete;

    bool eventFilter(QObject* to, QEvent* event) override
    {
        // A key comes to the focus widget, or first as a shortcut (a
        // dialog's Escape is one); the window manager's close comes as the
        // window's close.
        const QEvent::Type type = event->type();
        const bool input = type == QEvent::KeyPress || type == QEvent::ShortcutOverride || type == QEvent::Shortcut
                           || type == QEvent::MouseButtonPress || type == QEvent::Close;
        if (!input || atMs_ != 0)
            return false;
        const QWidget* window = window_();
        for (const QObject* o = to; window && o; o = o->parent())
            if (o == window) {
                atMs_ = platform::MillisecondsNow();
                waitedAtMs_ = RunnableWaitMs();
            }
        return false;
    }
    // When it came (platform::MillisecondsNow), 0 until it did.
    long long atMs() const { return atMs_; }
    // The time from its coming to `endMs`, less what the windows' thread
    // stood runnable for a processor meanwhile: `waitedAtEndMs` is that
    // thread's RunnableWaitMs() at `endMs`. The time passed where the
    // system does not say; -1 while nothing came.
    long long ownMsUntil(long long endMs, double waitedAtEndMs) const
    {
        if (atMs_ == 0)
            return -1;
        const long long wall = endMs - atMs_;
        if (waitedAtEndMs < 0 || waitedAtMs_ < 0)
            return wall;
        return wall - static_cast<long long>(waitedAtEndMs - waitedAtMs_);
    }

private:
    std::function<QWidget*()> window_;
    long long atMs_ = 0;
    double waitedAtMs_ = -1;
};

} // namespace testenv
