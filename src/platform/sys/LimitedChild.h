#pragma once
// A helper program started for one piece of work on data the program does
// not trust, within hard limits, so that whatever the data make it do (take
// all the memory, run for ever, crash) ends there and never in the program.
//
// The child is started directly (never through a shell) and its limits are
// set before it is sent a byte: its address space, its processor time, no
// core file, and a deadline after which it is killed. It keeps no file of
// the program open: its standard input and output are one socket to the
// program, its standard error the null device. Its environment holds
// nothing of the program's but the sanitizers' options. Every wait on it
// keeps the program's windows painting (BusyWait.h) and ends at the
// deadline; a child still running when the program ends is killed with it
// once it has called EndWithParent.
//
// Under AddressSanitizer, whose shadow memory takes terabytes of address
// space, the child is bound by its time alone.

#include "platform/sys/BusyWait.h"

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
    // Milliseconds from the start until the child has answered and ended;
    // 0 for no deadline.
    int deadlineMs = 0;
};

// Called first thing by a helper program: it is killed when the program
// that started it ends.
void EndWithParent();

// Whether a child's memory is limited in this build (not under
// AddressSanitizer).
bool ChildMemoryIsLimited();

// How a child ended.
enum class ChildEnd {
    Exited,      // of itself; exitCode tells how
    Signalled,   // by a signal: a crash, or the system at its processor limit
    PastDeadline // killed at the deadline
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

    // Sends every byte, or false (the child ended, stopped reading, or the
    // deadline passed).
    bool send(const void* data, std::size_t size);
    // Tells the child that nothing more comes.
    void endSending();
    // Receives exactly `size` bytes, or false (the child ended first, or the
    // deadline passed).
    bool receive(void* data, std::size_t size);
    // True when the child sends nothing more and closes its end.
    bool receivedAll();

    // Waits for the child to end (killing it at the deadline) and tells how.
    ChildEnd finish(int& exitCode);
private:
    // Waits until the socket is ready for `events` or the deadline passes,
    // keeping the windows painting. False at the deadline.
    bool waitFor(short events);
    long long msLeft() const;
    void kill();

    int pid_ = -1;
    int socket_ = -1;
    long long deadlineAtMs_ = 0; // 0: none
    bool pastDeadline_ = false;
    int status_ = 0;
    bool reaped_ = false;
    std::optional<BusyWaiting> waiting_;
};

} // namespace platform
