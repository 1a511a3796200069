#pragma once
// Painting a window while the program is busy on the user-interface thread.
//
// A long computation never returns to the message loop, yet its progress must
// show. Repainting alone is not enough for a window shown during that work:
// the window system answers its showing (exposure, placement) through the
// event queue, and until that answer is taken nothing reaches the screen.
// PaintNow takes those answers and the pending repaints, leaves the user's
// input queued for the message loop (so no command can start in between), and
// paints the window.

#include "platform/sys/BusyWait.h"

namespace platform {

class Form;

void PaintNow(Form& form);

// The program's service for waits on the user-interface thread (a picture
// read in a process of its own): the busy cursor while a wait lasts, and
// between its steps the window system's answers and the repaints (a window
// moved over the program's, a window manager's ping) without the user's
// input, which the message loop takes once the wait is over, and without
// timers, whose handlers would start other work in the middle of the step
// the user started. Waits may nest.
class PaintWhileWaiting : public IBusyWait {
public:
    void begin() override;
    void serve() override;
    void end() override;

private:
    int depth_ = 0;
};

} // namespace platform
