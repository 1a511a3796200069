#pragma once
// Work that may wait on a file system that is slow or stopped answering (a
// share gone to sleep), done on a thread of its own so that the windows
// never wait on it. What the work finds is handed to the windows' thread
// step by step, each step a function that runs there, in the order handed,
// when the windows next take their events.
//
// A window keeps one as a member: once it is gone, or called off, steps not
// yet run are dropped, so a step may use the window freely. A thread still
// waiting on its file system is left to end by itself when that answers or
// the program ends.

#include <functional>
#include <memory>

namespace platform {

class WorkBeside {
public:
    // Hands a step to the windows' thread; callable from the work's thread.
    using Hand = std::function<void(std::function<void()> step)>;

    WorkBeside();
    ~WorkBeside();
    WorkBeside(const WorkBeside&) = delete;
    WorkBeside& operator=(const WorkBeside&) = delete;

    // Runs `work` on a thread of its own; every step it hands runs on the
    // windows' thread unless called off first. Earlier work still running
    // goes on, its steps still handed. False, with nothing run, when no
    // thread can be made.
    bool start(std::function<void(const Hand& hand)> work);
    // Drops every step not yet run, of work started so far.
    void callOff();

private:
    struct Link;
    std::shared_ptr<Link> link_;
};

} // namespace platform
