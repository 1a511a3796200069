#pragma once
// Work that may wait on a file system that is slow or stopped answering (a
// share gone to sleep), done on a thread of its own so that the windows
// never wait on it. What the work finds is handed to the windows' thread
// step by step, each step a function that runs there, in the order handed,
// when the windows next take their events.
//
// A window keeps one as a member: once it is gone, or called off, steps not
// yet run are dropped, so a step may use the window freely. The work learns
// it was called off from its next hand and stops there, so that work for a
// window already gone reads no more. A thread still waiting on its file
// system is left to end by itself when that answers or the program ends.

#include <functional>
#include <memory>
#include <string>

namespace platform {

class WorkBeside {
public:
    // Hands a step to the windows' thread; callable from the work's thread.
    // False once the work was called off (or its owner went): the step is
    // dropped and the work should stop. An empty step hands nothing and
    // only asks.
    using Hand = std::function<bool(std::function<void()> step)>;

    WorkBeside();
    ~WorkBeside();
    WorkBeside(const WorkBeside&) = delete;
    WorkBeside& operator=(const WorkBeside&) = delete;

    // Runs `work` on a thread of its own; every step it hands runs on the
    // windows' thread unless called off first. Earlier work still running
    // goes on, its steps still handed. False, with nothing run, when no
    // thread can be made.
    bool start(std::function<void(const Hand& hand)> work);
    // Drops every step not yet run, of work started so far, and ends the
    // processes of work done apart.
    void callOff();

    // Sends one message from work done apart; callable in its process only.
    using Send = std::function<void(const std::string& message)>;
    // Work whose system calls may wait without end, as on a share that took
    // a request and does not answer: a thread held so cannot be ended, and
    // holds its whole process, even one that quits, until the share
    // answers. So `apart` runs in a process of its own (a copy of this one,
    // which may use the program's plain code but no window), and sends what
    // it finds as messages; each is handed to `receive` on the windows'
    // thread, in the order sent, and `ended` runs there after the last, told
    // whether the work ran to its end. Called off, its process is ended and
    // nothing more is handed; the program's end never waits for it. False,
    // with nothing run, when no process or thread can be made.
    bool startApart(std::function<void(const Send& send)> apart, std::function<void(std::string message)> receive,
                    std::function<void(bool whole)> ended);

private:
    struct Link;
    std::shared_ptr<Link> link_;
};

} // namespace platform
