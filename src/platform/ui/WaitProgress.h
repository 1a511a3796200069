#pragma once
// The window of a wait the user may call off (BusyWait.h): the toolkit's own
// progress dialog, shown once the wait has lasted a moment, with what is
// waited for, how much of it has come, and Cancel (Escape, or closing the
// window, too). It is modal like any other modal window. From the wait's
// start, before the window shows as after, the user's input to every other
// window (clicks, keys, shortcuts, closes) is dropped rather than held, so
// that nothing done during the wait acts after it on windows the wait
// changed.

#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>

class QLabel;
class QProgressBar;
class QProgressDialog;

namespace platform {

class ModalRun;

class WaitProgress {
public:
    // How long a wait lasts before its window shows.
    static constexpr long long kShowAfterMs = 500;

    explicit WaitProgress(const std::string& what);
    ~WaitProgress();
    WaitProgress(const WaitProgress&) = delete;
    WaitProgress& operator=(const WaitProgress&) = delete;

    // `done` of `total` bytes have come (total 0: not known yet).
    void progress(std::uint64_t done, std::uint64_t total);
    // Shows the window once the wait has lasted kShowAfterMs, brings it up
    // to date, and takes the window system's events but timers: the
    // window's own input and nobody else's.
    void serve();
    bool cancelled() const { return cancelled_; }
    // The wait is over: its window goes, while the user's input to the
    // other windows stays dropped until the WaitProgress ends.
    void close();
    // After close(), once the caller has taken in what the wait brought:
    // the windows are painted now and drawn by the window system, and what
    // the user gave before they were is dropped too.
    void outcomeTaken();

private:
    class OthersInputDropped;

    void show();
    void fitName();
    void update();

    std::string what_;
    // The name as the window shows it: shortened to fit the screen.
    std::string shownName_;
    long long begunMs_;
    std::uint64_t done_ = 0;
    std::uint64_t total_ = 0;
    bool cancelled_ = false;
    bool closed_ = false;
    bool shownChanged_ = true;
    std::unique_ptr<OthersInputDropped> gate_;
    std::unique_ptr<ModalRun> run_;
    QPointer<QProgressDialog> dialog_;
    QPointer<QProgressBar> bar_;
    QPointer<QLabel> label_;
};

} // namespace platform
