#include "platform/ui/ModalRuns.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

struct Run {
    const Form* form;
    QPointer<QWidget> window;
    // The windows given a transient parent for the run, with the one each
    // had before.
    struct Adopted {
        QPointer<QWindow> window, before, given;
    };
    std::vector<Adopted> adopted;
};

std::vector<Run>& runs()
{
    static std::vector<Run> stack;
    return stack;
}

QWindow* handleOf(QWidget* widget)
{
    if (!widget)
        return nullptr;
    QWidget* top = widget->window();
    top->winId(); // the native window, to hold a transient parent
    return top->windowHandle();
}

// True when `ancestor` is `window` itself or on the chain of its parents. A
// chain that turns in a cycle made elsewhere counts too: nothing joins it.
bool isAncestorOrSelf(const QWindow* ancestor, const QWindow* window)
{
    std::vector<const QWindow*> seen;
    for (const QWindow* w = window; w; w = w->parent(QWindow::IncludeTransients)) {
        if (w == ancestor || std::find(seen.begin(), seen.end(), w) != seen.end())
            return true;
        seen.push_back(w);
    }
    return false;
}

// Makes `parent` (nullptr: none) the transient parent of `window`, unless
// `window` is `parent` or one of its ancestors.
bool giveTransientParent(QWindow* window, QWindow* parent)
{
    if (parent && isAncestorOrSelf(window, parent))
        return false;
    if (window->transientParent() != parent)
        window->setTransientParent(parent);
    return true;
}

// Makes `window` the transient child of `owner` until `run` ends.
void adoptInto(Run& run, QWidget* window, QWidget* owner)
{
    if (!window || !owner || window == owner || !window->isWindow())
        return;
    QWindow* ownerHandle = handleOf(owner);
    QWindow* handle = handleOf(window);
    if (!ownerHandle || !handle || handle->transientParent() == ownerHandle)
        return;
    QWindow* before = handle->transientParent();
    if (giveTransientParent(handle, ownerHandle))
        run.adopted.push_back({handle, before, ownerHandle});
}

bool isRunWindow(const QWindow* window)
{
    return std::any_of(runs().begin(), runs().end(), [window](const Run& run) {
        return run.window && run.window->windowHandle() == window;
    });
}

// The first record of `window` in the runs, outermost first: it holds the
// parent the window had before any run took it in.
const Run::Adopted* firstRecordOf(const QWindow* window)
{
    for (const Run& run : runs())
        for (const Run::Adopted& a : run.adopted)
            if (a.window == window)
                return &a;
    return nullptr;
}

bool holds(const Run& run, const QWindow* window)
{
    return std::any_of(run.adopted.begin(), run.adopted.end(),
                       [window](const Run::Adopted& a) { return a.window == window; });
}

// The windows `run` took in pass to `outer` when it still runs, its own
// window apart, which is hidden as the run ends; the others go back to the
// parents they had before. A window closed, or given another parent
// meanwhile, keeps what it has.
void release(const Run& run, Run* outer)
{
    QWindow* ownWindow = run.window ? run.window->windowHandle() : nullptr;
    QWindow* outerWindow = outer && outer->window ? outer->window->windowHandle() : nullptr;
    for (auto it = run.adopted.rbegin(); it != run.adopted.rend(); ++it) {
        QWindow* window = it->window;
        if (!window || !it->given || window->transientParent() != it->given)
            continue;
        if (outerWindow && window != ownWindow && giveTransientParent(window, outerWindow)) {
            if (!holds(*outer, window))
                outer->adopted.push_back({window, it->before, outerWindow});
            continue;
        }
        if (!giveTransientParent(window, it->before))
            giveTransientParent(window, nullptr);
    }
}

} // namespace

void ModalRuns::Begin(const Form* form, QWidget* window, QWidget* opener)
{
    runs().push_back({form, window, {}});
    if (window && !window->isVisible())
        adoptInto(runs().back(), window, opener);
}

void ModalRuns::End(const Form* form)
{
    auto& stack = runs();
    const auto it =
        std::find_if(stack.rbegin(), stack.rend(), [form](const Run& run) { return run.form == form; });
    if (it == stack.rend())
        return;
    const auto index = static_cast<std::size_t>(std::distance(it, stack.rend()) - 1);
    release(stack[index], index > 0 ? &stack[index - 1] : nullptr);
    stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(index));
}

QWidget* ModalRuns::Innermost()
{
    return runs().empty() ? nullptr : runs().back().window.data();
}

ModalRuns::Showing::Showing(QWidget* window)
{
    if (!window || !window->isWindow() || runs().empty())
        return;
    // Taken into the innermost run (its own window is passed over).
    Run& innermost = runs().back();
    adoptInto(innermost, window, innermost.window);
    QWindow* handle = window->windowHandle();
    if (!handle || isRunWindow(handle))
        return;
    // The window manager hears of a transient parent as the window is shown:
    // for that moment the window has its own parent back.
    const Run::Adopted* first = firstRecordOf(handle);
    QWindow* runParent = handle->transientParent();
    if (!first || !runParent || runParent == first->before || !giveTransientParent(handle, first->before))
        return;
    window_ = handle;
    runParent_ = runParent;
}

ModalRuns::Showing::~Showing()
{
    if (window_ && runParent_)
        giveTransientParent(window_, runParent_);
}

} // namespace platform
