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
//
// A wait that may take as long as its source takes (a picture file the user
// picked, on a share that may be slow or hang) is one the user can call off:
// once it lasts more than a moment the service shows what is waited for and
// how far it has come, with a way to cancel, and like any modal window it
// takes no input for the other windows meanwhile. Input made during such a
// wait is dropped, never held: it would act after the wait on windows the
// wait has changed, which the user had not seen when making it.

#include <cstdint>
#include <string>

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

    // A wait the user may call off begins, ended by end() as any other;
    // `what` names what it waits for (a file's name). Other waits may nest
    // in it.
    virtual void beginCancellable(const std::string& what)
    {
        (void)what;
        begin();
    }
    // How far the wait the user may call off has come: `done` of `total`
    // (0 while it is not known).
    virtual void progress(std::uint64_t done, std::uint64_t total)
    {
        (void)done;
        (void)total;
    }
    // Whether the user has called off the wait that may be called off.
    virtual bool cancelled() const { return false; }

    // A command begins that shows what the waits the user may call off in
    // it bring (InputDroppedUntilShown); such commands may nest.
    virtual void beginShowing() {}
    // It has taken in what they brought: the windows are painted with it
    // and from then on take the user's input again.
    virtual void endShowing() {}
};

// The steady clock in milliseconds, which waits are timed by.
long long MillisecondsNow();

// The service for the whole program; null for none. Returns the one it
// replaces.
IBusyWait* SetBusyWait(IBusyWait* service);

// One wait: begins on construction, ends on destruction; serve() between.
class BusyWaiting {
public:
    BusyWaiting();
    // A wait the user may call off, of what `what` names.
    explicit BusyWaiting(const std::string& what);
    ~BusyWaiting();
    BusyWaiting(const BusyWaiting&) = delete;
    BusyWaiting& operator=(const BusyWaiting&) = delete;

    // Serves the windows when the last service lies long enough back.
    void serve();
    // How far a wait the user may call off has come (IBusyWait::progress).
    void progress(std::uint64_t done, std::uint64_t total);
    // Whether the user has called off the wait, or one it lies in.
    bool cancelled() const;

private:
    IBusyWait* service_;
    long long lastServedMs_ = 0;
};

// Around a command that waits for something the user may call off (a
// picture file the user picked) and shows what it brought. The user's
// input to the windows, dropped during such a wait, stays dropped after it
// until the command has taken in what the wait brought and the windows
// have been painted with it: taking in and painting a large picture lasts
// up to a second, in which a click would act on a picture the user has not
// seen. From then on input acts at once. Ends on destruction or, earlier,
// through shown(), which must come before the command tells the user of
// the outcome in a window of its own: until then that window would take no
// input either.
class InputDroppedUntilShown {
public:
    InputDroppedUntilShown();
    ~InputDroppedUntilShown();
    InputDroppedUntilShown(const InputDroppedUntilShown&) = delete;
    InputDroppedUntilShown& operator=(const InputDroppedUntilShown&) = delete;

    // What the waits brought is taken in: the windows show it now, and take
    // input again.
    void shown();

private:
    IBusyWait* service_;
    bool showing_ = true;
};

} // namespace platform
