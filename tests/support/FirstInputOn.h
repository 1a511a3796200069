#pragma once
// When the user's word reached a window, as the toolkit hands it on: the
// first key, press or close that came to the window or what lies in it.
// A test that bounds how soon the program answers the user counts from
// there; the way to it, through the X server (and the window manager, for a
// click or a close), is the machine's, and on a busy one it alone took a
// second.

#include "platform/sys/BusyWait.h"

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
            if (o == window)
                atMs_ = platform::MillisecondsNow();
        return false;
    }
    // When it came (platform::MillisecondsNow), 0 until it did.
    long long atMs() const { return atMs_; }

private:
    std::function<QWidget*()> window_;
    long long atMs_ = 0;
};

} // namespace testenv
