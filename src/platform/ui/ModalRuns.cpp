#include "platform/ui/ModalRuns.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

struct Run {
    const QWidget* key; // the window, also once it is gone
    QPointer<QWidget> window;
    QPointer<QWidget> opener;
    // Where the keyboard belongs while the run goes on, when not in the
    // run's own window.
    QPointer<QWindow> keyboardHome;
    // Set when a run inside this one ended and gave the keyboard back to
    // keyboardHome, until the user works in a window of the run.
    bool keyboardOwed = false;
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

// The program outside every run: where the keyboard belongs when no run
// goes on (it has no window and takes in none).
Run& outside()
{
    static Run level{};
    return level;
}

// The innermost run, or the program outside every run.
Run& innermostLevel() { return runs().empty() ? outside() : runs().back(); }

QWidget* widgetOf(const QWindow* window)
{
    if (!window)
        return nullptr;
    const QWidgetList tops = QApplication::topLevelWidgets();
    const auto it =
        std::find_if(tops.begin(), tops.end(), [window](const QWidget* w) { return w->windowHandle() == window; });
    return it == tops.end() ? nullptr : *it;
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

// True when `run` lets `window` take input: its own window, and the windows
// whose chain of transient parents reaches it. A bounded walk: a cycle of
// parents made elsewhere ends it.
bool letsThrough(const Run& run, const QWindow* window)
{
    if (!window)
        return false;
    if (window->type() == Qt::Popup || window->type() == Qt::ToolTip || &run == &outside())
        return true;
    const QWindow* own = run.window ? run.window->windowHandle() : nullptr;
    int steps = 0;
    for (const QWindow* w = window; w && own && steps < 64; w = w->parent(QWindow::IncludeTransients), ++steps)
        if (w == own)
            return true;
    return false;
}

} // namespace

void ModalRuns::Begin(QWidget* window, QWidget* opener)
{
    runs().push_back({window, window, opener, {}, false, {}});
    if (window && !window->isVisible())
        adoptInto(runs().back(), window, opener);
}

void ModalRuns::End(QWidget* window)
{
    auto& stack = runs();
    const auto it =
        std::find_if(stack.rbegin(), stack.rend(), [window](const Run& run) { return run.key == window; });
    if (it == stack.rend())
        return;
    const auto index = static_cast<std::size_t>(std::distance(it, stack.rend()) - 1);
    Run* outer = index > 0 ? &stack[index - 1] : nullptr;
    release(stack[index], outer);
    // A box opened from a window the run around it took in (a confirmation
    // asked from a colour library opened from the palette) gives the
    // keyboard back to that window, not to the run's own; the last run to
    // end gives it back to the window it was opened from.
    Run& around = outer ? *outer : outside();
    if (stack[index].opener) {
        QWindow* opener = stack[index].opener->windowHandle();
        if (letsThrough(around, opener)) {
            around.keyboardHome = opener;
            around.keyboardOwed = true;
        }
    }
    stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(index));
}

QWidget* ModalRuns::Innermost()
{
    return runs().empty() ? nullptr : runs().back().window.data();
}

QWidget* ModalRuns::Opener()
{
    const Run& level = innermostLevel();
    QWindow* home = level.keyboardHome;
    if (home && home->isVisible() && letsThrough(level, home))
        if (QWidget* widget = widgetOf(home))
            return widget;
    return runs().empty() ? QApplication::activeWindow() : Innermost();
}

bool ModalRuns::TakesInput(const QWindow* window)
{
    return runs().empty() || letsThrough(runs().back(), window);
}

QWindow* ModalRuns::KeyboardHome()
{
    if (runs().empty())
        return nullptr;
    const Run& run = runs().back();
    QWindow* home = run.keyboardHome;
    if (home && home->isVisible() && home->isExposed() && letsThrough(run, home))
        return home;
    return run.window ? run.window->windowHandle() : nullptr;
}

QWindow* ModalRuns::KeyboardOwedTo()
{
    if (runs().empty() || !runs().back().keyboardOwed)
        return nullptr;
    return KeyboardHome();
}

void ModalRuns::WorkedIn(QWindow* window)
{
    if (!window || window->type() == Qt::Popup || window->type() == Qt::ToolTip)
        return;
    if (Run& level = innermostLevel(); letsThrough(level, window)) {
        level.keyboardHome = window;
        level.keyboardOwed = false;
    }
}

void ModalRuns::KeyboardCameTo(QWindow* window)
{
    if (!window || window->type() == Qt::Popup || window->type() == Qt::ToolTip)
        return;
    if (Run& level = innermostLevel(); !level.keyboardOwed && letsThrough(level, window))
        level.keyboardHome = window;
}

namespace {

// Hears the user's keys and clicks and the keyboard's moves for ModalRuns.
class UserWatch : public QObject {
public:
    UserWatch()
    {
        QCoreApplication::instance()->installEventFilter(this);
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [](QWindow* window) {
            ModalRuns::KeyboardCameTo(window);
        });
    }
    ~UserWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    UserWatch(const UserWatch&) = delete;
    UserWatch& operator=(const UserWatch&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::KeyPress || type == QEvent::MouseButtonPress) && watched->isWindowType())
            ModalRuns::WorkedIn(static_cast<QWindow*>(watched));
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

std::unique_ptr<QObject> ModalRuns::WatchTheUser() { return std::make_unique<UserWatch>(); }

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

ModalRun::ModalRun(QWidget* window, std::function<void()> showAgain)
    : key_(window), window_(window), opener_(ModalRuns::Opener())
{
    if (!window)
        return;
    window->setWindowModality(Qt::ApplicationModal);
    raisedAboveTools_ = window->isWindow() && !window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (raisedAboveTools_)
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    ModalRuns::Begin(window, opener_);
    QWindow* handle = nullptr;
    if (window->isWindow()) {
        window->winId();
        handle = window->windowHandle();
    }
    keepAbove_.emplace(handle);
    // The watch starts before the window is shown: showing it can take a
    // while on a busy machine, and the events it waits on meanwhile may
    // already be the ones the watch must hear.
    watch_.emplace(window, std::move(showAgain));
}

ModalRun::~ModalRun()
{
    watch_.reset();
    ModalRuns::End(key_);
    // Hidden while still modal: the toolkit lifts the block on the other
    // windows only when a modal window hides; one made non-modal first would
    // keep them blocked for good.
    if (window_)
        window_->hide();
    // The keyboard goes back to the window the run opened from, which takes
    // input again or, a modal window itself, goes on running; with that
    // window gone, to where a run begun now would open from.
    QWidget* back = opener_ ? opener_.data() : ModalRuns::Opener();
    if (back && back->isVisible()) {
        QWindow* handle = back->window()->windowHandle();
        if (handle && handle->isExposed())
            WindowManager::Activate(handle);
    }
    keepAbove_.reset();
    if (!window_)
        return;
    window_->setWindowModality(Qt::NonModal);
    if (raisedAboveTools_)
        window_->setWindowFlag(Qt::WindowStaysOnTopHint, false);
}

} // namespace platform
