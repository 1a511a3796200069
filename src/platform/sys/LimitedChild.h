#pragma once
// A helper program started for one piece of work on data the program does
// not trust, within hard limits, so that whatever the data make it do (take
// all the memory, run for ever, crash) ends there and never in the program.
//
// The child is started directly (never through a shell) and its limits are
// set before it is sent a byte: its address space, its processor time, no
// core file. It keeps no file of the program open: its standard input and
// output are one socket to the program, its standard error the null
// device. Its environment holds nothing of the program's but the
// sanitizers' options. Every wait on it keeps the program's windows
// painting (BusyWait.h); a child still running when the program ends is
// killed with it once it has called EndWithParent.
//
// The processor limit bounds the child's work, however busy the machine.
// The clock ends only a child that has stopped working: every wait kills
// it once, for the stall time, its processor time has not moved, nor a
// byte passed, while none of its threads was runnable and no process it
// started worked (it sleeps, blocks, or is stopped), or at the backstop, a
// time far past what its processor time takes on a machine busy many times
// over (a child that does a little now and then, for ever). A child that
// works gets the processor, if only a share of it, but a machine busy a
// hundred times over, or a control group's quota, may keep a runnable
// child off it for seconds, and LeakSanitizer's check stops the child's
// threads for seconds while a process of the child's own works
// (TaskStates.h): neither is taken for a stall. Until its request ends
// (endSending) the child may wait on the source of what it works on, which
// is no work of its own: the program's sending, or a file the child reads
// itself from a share on a slow link, which the system asks for in
// requests of its own size and which may hold the child in one read for
// seconds while its bytes keep coming. So the backstop counts from the end
// of the request, and the stall time until then may be a longer one of its
// own (requestStallMs).
//
// A wait the user may call off (BusyWait.h) ends a child the same way once
// the user calls it off, at once.
//
// The child's end is learnt from waitpid alone. A child that cannot be
// reaped (the program ignores SIGCHLD, so the system reaps its children,
// or another wait took it) has an end that is not known, which is never
// taken for a good one; and a pid found gone is never signalled again. A
// killed child that does not end at once is stuck in the system (a file
// system that hangs holds a process killed in the middle of its request
// until it answers): no wait holds the windows for it; a thread of its own
// reaps it whenever it ends.
//
// Under AddressSanitizer, whose shadow memory takes terabytes of address
// space, the child is bound by its time alone (Sanitizers.h).

#include "platform/sys/BusyWait.h"
#include "platform/sys/TaskStates.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ChildLimits {
    // Address space in bytes; 0 for no limit.
    std::uint64_t memoryBytes = 0;
    // Processor time in seconds; 0 for no limit.
    int processorSeconds = 0;
    // Milliseconds without the child's processor time moving, nor a byte
    // passing, after which a wait kills it; 0 for none.
    int stallMs = 0;
    // Milliseconds from the end of its request (endSending) after which a
    // wait kills it whatever it does; 0 for none. Until the request ends
    // there is no backstop.
    int backstopMs = 0;
    // The stall time until the request ends, while the child may wait on
    // a slow source; 0 for stallMs.
    int requestStallMs = 0;
};

// Called first thing by a helper program: it is killed when the program
// that started it ends.
void EndWithParent();

// Whether a child's memory is limited in this build (not where the program
// runs under AddressSanitizer, as its helper programs then do).
bool ChildMemoryIsLimited();

// How a child ended.
enum class ChildEnd {
    Exited,    // of itself; exitCode tells how
    Signalled, // by a signal: a crash, or the system at its processor limit
    Stalled,   // killed by a wait: it had stopped working, or at the backstop
    Cancelled, // killed by a wait the user called off
    Unknown    // it could not be reaped, so how it ended is not known
};

class LimitedChild {
public:
    LimitedChild() = default;
    // Kills a child still running and waits for its end.
    ~LimitedChild();
    LimitedChild(const LimitedChild&) = delete;
    LimitedChild& operator=(const LimitedChild&) = delete;

    // Starts `program` (a full path) with `arguments` and, besides the
    // sanitizers' options, the environment variables given ("NAME=value").
    // False when it is not an executable file or could not be started.
    bool start(const std::string& program, const std::vector<std::string>& arguments, const ChildLimits& limits,
               const std::vector<std::string>& environment = {});

    // Sends every byte, or false (the child ended, stopped reading, or was
    // killed by the wait).
    bool send(const void* data, std::size_t size);
    // Tells the child that its request has ended: nothing more comes, the
    // backstop counts from here and the stall time is stallMs.
    void endSending();
    // Sets the child's limits anew, for work whose size the child had to
    // tell first: its memory (where this build limits it) and processor
    // time, which can only be lowered (the system lets a limit be lowered
    // at any time, but not raised past the one the child started with),
    // and its stall times and backstop. False when they cannot be set,
    // or a limit would be raised.
    bool limitAgain(const ChildLimits& limits);
    // Receives exactly `size` bytes, or false (the child ended first, or was
    // killed by the wait).
    bool receive(void* data, std::size_t size);
    // True when the child sends nothing more and closes its end.
    bool receivedAll();

    // Waits for the child to end (killing it once it has stalled) and tells
    // how.
    ChildEnd finish(int& exitCode);
private:
    // Waits until the socket is ready for `events` or the child has
    // stalled, keeping the windows painting. False once it has stalled or
    // the user called the wait off.
    bool waitFor(short events);
    // True once the child is to be killed: it has stalled, or the user has
    // called off the wait it lies in.
    bool givenUp();
    // True once the child has stalled or passed the backstop; samples its
    // processor time, and its tasks' states while that stands still.
    bool stalled();
    // Whether the child works though its processor time stands still: a
    // thread of it waits for the processor, or a process it started works
    // (TaskStates.h). Looked at once a wait's turn at most.
    bool worksStandingStill(long long now);
    // Whether the child is still this program's to measure: not reaped, by
    // this program or by the system (which reaps a child when the program
    // ignores SIGCHLD), so that its pid was its own during a measurement
    // made before the call.
    bool stillOurs() const;
    void progressed();
    // Reaps the child if it has ended, without waiting: false while it
    // runs, true once it is reaped or found gone.
    bool reapedNow();
    // Waits a little for a killed child's end (or finds it gone), then
    // leaves it to a thread that reaps it whenever it ends.
    void reapKilled();
    // Kills the child unless it is found gone or reaped, and notes why: a
    // stall, or the user's cancel.
    void killStalled();

    // Sets the child's memory and processor limits; false when they cannot
    // be set or would be raised.
    bool setLimits(const ChildLimits& limits);
    void setTimes(const ChildLimits& limits);

    int pid_ = -1;
    int socket_ = -1;
    std::uint64_t memoryBytes_ = 0; // the limits set; 0: none
    int processorSeconds_ = 0;
    int stallMs_ = 0;
    int requestStallMs_ = 0;
    int backstopMs_ = 0;
    long long requestEndedMs_ = 0; // 0: the request goes on
    long long lastProgressMs_ = 0;
    long long lastProcessorNs_ = -1;
    long long lastLookMs_ = 0;
    TaskStates tasks_;
    bool stalled_ = false;
    bool cancelled_ = false;
    int status_ = 0;
    bool reaped_ = false;
    bool lost_ = false; // gone without a status: never signalled again
    std::optional<BusyWaiting> waiting_;
};

} // namespace platform
