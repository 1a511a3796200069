#pragma once
// What the program does while it waits, on the user-interface thread, for
// work it cannot hurry: a helper program that reads a picture, for example.
//
// The code that waits knows nothing of windows; the user-interface layer
// installs the service once. Through it the windows go on painting and
// answering the window system (which would otherwise mark them as not
// answering) under the busy cursor, while the user's input stays queued
// until the wait ends, as for any other step the user started. Without a
// service (a tool, a test of domain code) a wait simply waits.

namespace platform {

class IBusyWait {
public:
    virtual ~IBusyWait() = default;
    // A wait starts: the busy cursor.
    virtual void begin() = 0;
    // Called every few tens of milliseconds while it lasts.
    virtual void serve() = 0;
    // The wait is over: the cursor as it was.
    virtual void end() = 0;
};

// The steady clock in milliseconds, which waits are timed by.
long long MillisecondsNow();

// The service for the whole program; null for none.
void SetBusyWait(IBusyWait* service);

// One wait: begins on construction, ends on destruction; serve() between.
class BusyWaiting {
public:
    BusyWaiting();
    ~BusyWaiting();
    BusyWaiting(const BusyWaiting&) = delete;
    BusyWaiting& operator=(const BusyWaiting&) = delete;

    // Serves the windows when the last service lies long enough back.
    void serve();

private:
    IBusyWait* service_;
    long long lastServedMs_ = 0;
};

} // namespace platform
