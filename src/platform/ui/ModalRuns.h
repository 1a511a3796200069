#pragma once
// The windows running a real modal loop, the innermost last. Private to the
// layer's sources.
//
// A modal window blocks every other window of the program, so a window shown
// while it runs (a colour book opened from the palette, say) is made its
// transient child for the toolkit, which lets input through to a modal
// window's transient children. Such a window stays with the runs as long as
// any goes on: when an inner run ends, the windows it took in pass to the run
// around it; when the outermost run ends, each goes back to the parent it had
// before.
//
// The window manager keeps a transient child above its parent, so it is told
// only the window's own parent: the modal window and the windows it took in
// can each be raised above the others, and nothing is left for the window
// manager to unlearn when a run ends. (It hears of a transient parent when a
// window is shown.) The modal window itself belongs to the window it opens
// from, for the toolkit and the window manager alike, so that it opens above
// that window.
//
// No window is made the transient parent of one of its own ancestors (a
// modal window's opener shown again while the window runs stays blocked): to
// tell which windows a modal window blocks, the toolkit follows the chain of
// parents, and a cycle would keep it searching for ever.

#include <QPointer>

class QWidget;
class QWindow;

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

    // Around the showing of `window` (nullptr: a window shown already): a
    // window opening while a modal window runs is taken into the innermost
    // run, unless it is that run's own, and is shown to the window manager
    // with its own parent.
    class Showing {
    public:
        explicit Showing(QWidget* window);
        ~Showing();
        Showing(const Showing&) = delete;
        Showing& operator=(const Showing&) = delete;

    private:
        QPointer<QWindow> window_, runParent_;
    };
};

} // namespace platform
