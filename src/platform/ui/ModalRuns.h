#pragma once
// The windows running a real modal loop, the innermost last. Private to the
// layer's sources.
//
// A modal window blocks every other window of the program, so a window shown
// while it runs (a colour book opened from the palette, say) is made its
// transient child: the toolkit lets input through to a modal window's
// transient children, and the window manager keeps them above it. Such a
// window stays with the runs as long as any goes on: when an inner run ends,
// the windows it took in pass to the run around it; when the outermost run
// ends, each goes back to the parent it had before.
//
// The modal window itself becomes the transient child of the window it opens
// from, so that the window manager puts it above that window and not below.
//
// No window is made the transient parent of one of its own ancestors (a
// modal window's opener shown again while the window runs stays blocked): to
// tell which windows a modal window blocks, the toolkit follows the chain of
// parents, and a cycle would keep it searching for ever.

class QWidget;

namespace platform {

class Form;

class ModalRuns {
public:
    // Starts the run of `form`, whose window is `window`, not shown yet: it
    // becomes the transient child of `opener` for the run.
    static void Begin(const Form* form, QWidget* window, QWidget* opener);
    // Ends the run of `form`.
    static void End(const Form* form);
    // The window of the innermost run; nullptr when none runs.
    static QWidget* Innermost();

    // Takes `window` of `form`, about to be shown, into the innermost run,
    // unless it is that run's own window.
    static void TakeIn(const Form* form, QWidget* window);
};

} // namespace platform
