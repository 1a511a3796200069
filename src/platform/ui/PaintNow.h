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

#include <memory>

namespace platform {

class Form;

void PaintNow(Form& form);

// The program's service for waits on the user-interface thread (a picture
// read in a process of its own): the busy cursor while a wait lasts, and
// between its steps the window system's answers and the repaints (a window
// moved over the program's, a window manager's ping) without the user's
// input, which the message loop takes once the wait is over, and without
// timers, whose handlers would start other work in the middle of the step
// the user started. Waits may nest. A wait the user may call off shows its
// window (WaitProgress.h), and for as long as it lasts, waits nested in it
// included, the user's input reaches that window alone and is dropped for
// every other; within a command that shows what the wait brought
// (InputDroppedUntilShown), until the windows show it.
class PaintWhileWaiting : public IBusyWait {
public:
    PaintWhileWaiting();
    ~PaintWhileWaiting() override;

    void begin() override;
    void serve() override;
    void end() override;
    void beginCancellable(const std::string& what) override;
    void progress(std::uint64_t done, std::uint64_t total) override;
    bool cancelled() const override;
    void beginShowing() override;
    void endShowing() override;

private:
    int depth_ = 0;
    // The wait the user may call off, and the depth it began at.
    std::unique_ptr<class WaitProgress> cancellable_;
    int cancellableDepth_ = 0;
    // Commands that show what their waits bring, and the last such wait,
    // over but still dropping input until they have shown it.
    int showing_ = 0;
    std::unique_ptr<class WaitProgress> overNotShown_;
    // The busy cursor kept from the last wait's end until then.
    bool cursorHeld_ = false;
};

} // namespace platform
