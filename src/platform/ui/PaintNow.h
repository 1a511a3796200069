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

namespace platform {

class Form;

void PaintNow(Form& form);

} // namespace platform
